#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace ekyc {

/// A codec answer: the value, or the reason the input could not be encoded or decoded.
template <typename T> struct CodecResult
{
    T value{};
    QString error; // empty on success

    bool ok() const { return error.isEmpty(); }
};

/// One method call as it travels on a host channel.
struct MethodCall
{
    QString method;
    QVariant arguments;
};

/// A decoded reply envelope: either a success value or an error with code, message and details.
struct MethodEnvelope
{
    bool isError = false;
    QVariant value;
    QString errorCode;
    std::optional<QString> errorMessage;
    QVariant errorDetails;
};

/// The host platform's standard binary message codec for single values.
///
/// Values are QVariants: invalid (null), bool, int, qint64, double, QString, QByteArray,
/// QList<qint32>, QList<qint64>, QList<double>, QVariantList and QVariantMap (QStringList and
/// QVariantHash are accepted when encoding, other integer widths and float are widened).
/// Integers that fit in 32 bits always travel as int32 and decode as int.
class StandardMessageCodec
{
public:
    static CodecResult<QByteArray> encode(const QVariant &value);
    static CodecResult<QVariant> decode(const QByteArray &bytes);
};

/// The host platform's standard method codec: method calls and reply envelopes on top of
/// StandardMessageCodec.
class StandardMethodCodec
{
public:
    static CodecResult<QByteArray> encodeMethodCall(const QString &method,
                                                    const QVariant &arguments = {});
    static CodecResult<MethodCall> decodeMethodCall(const QByteArray &bytes);

    static CodecResult<QByteArray> encodeSuccessEnvelope(const QVariant &value);
    static CodecResult<QByteArray> encodeErrorEnvelope(const QString &code,
                                                       const std::optional<QString> &message = {},
                                                       const QVariant &details = {});
    static CodecResult<MethodEnvelope> decodeEnvelope(const QByteArray &bytes);
};

} // namespace ekyc
