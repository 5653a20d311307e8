/*
 * Serves a byte array as a forward-only stream and frames a single file as multipart bytes. The
 * constructor opens the device itself, and each read moves m_offset forward with nothing to move
 * it back. MultipartFile::encode keeps the boundary beside the body because the request's
 * Content-Type header must name the same one.
 */
#include "ekyc/apis/one_shot_body.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cstring>

namespace ekyc {

OneShotBody::OneShotBody(QByteArray bytes, QObject *parent)
    : QIODevice(parent)
    , m_bytes(std::move(bytes))
{
    open(QIODevice::ReadOnly);
}

qint64 OneShotBody::bytesAvailable() const
{
    // The base class counts bytes already pulled into its read buffer but not yet handed out;
    // m_offset has passed those.
    return m_bytes.size() - m_offset + QIODevice::bytesAvailable();
}

qint64 OneShotBody::readData(char *data, qint64 maxSize)
{
    const qint64 count = std::min<qint64>(maxSize, m_bytes.size() - m_offset);
    // Ten bytes read eight at a time give 8, 2, then -1 for the end; 0 means nothing was asked
    // for.
    if (count <= 0)
        return m_offset >= m_bytes.size() ? -1 : 0;
    std::memcpy(data, m_bytes.constData() + m_offset, size_t(count));
    m_offset += count;
    return count;
}

MultipartFile MultipartFile::encode(const QByteArray &disposition, const QByteArray &contentType,
                                    const QByteArray &content)
{
    // The boundary Qt's encoder makes: a fixed prefix and 24 random bytes in Base64, so no file
    // content can be expected to contain it.
    std::array<quint32, 6> random{};
    QRandomGenerator::global()->fillRange(random.data(), qsizetype(random.size()));
    MultipartFile file;
    file.boundary =
        "boundary_.oOo._" +
        QByteArray(reinterpret_cast<const char *>(random.data()), sizeof(random)).toBase64();
    file.body.reserve(content.size() + 256);
    file.body += "--" + file.boundary + "\r\n";
    file.body += "Content-Disposition: " + disposition + "\r\n";
    file.body += "Content-Type: " + contentType + "\r\n\r\n";
    file.body += content;
    // The CRLF before the closing boundary belongs to the delimiter, not to the file's content.
    file.body += "\r\n--" + file.boundary + "--\r\n";
    return file;
}

} // namespace ekyc
