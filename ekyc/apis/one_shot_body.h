#pragma once

#include <QByteArray>
#include <QIODevice>

namespace ekyc {

/// A request body that can be read once and never rewound. Qt's HTTP client silently sends a
/// rewindable body again on a new connection when the server closes before answering; with this
/// body (and `DoNotBufferUploadDataAttribute`) it fails the call with `ContentReSendError`
/// instead, so a state-changing request reaches the backend at most once per press.
class OneShotBody : public QIODevice
{
    Q_OBJECT
public:
    explicit OneShotBody(QByteArray bytes, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    qint64 size() const override { return m_bytes.size(); }
    bool reset() override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    qint64 m_offset = 0;
};

/// A multipart/form-data body with one file part, laid out as QHttpMultiPart lays it out, but
/// as plain bytes so that it can travel as a one-shot body.
struct MultipartFile
{
    QByteArray boundary;
    QByteArray body;

    static MultipartFile encode(const QByteArray &disposition, const QByteArray &contentType,
                                const QByteArray &content);
};

} // namespace ekyc
