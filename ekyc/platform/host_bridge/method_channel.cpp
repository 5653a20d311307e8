/*
 * Calls a method on the host and turns the outcome into a MethodResult. invokeMethod() hands over
 * to call(), which encodes the request, sends it and awaits the reply, and interpret() decodes
 * that reply. A failure becomes an Error result whose code names the stage: encode-error,
 * channel-error or decode-error. Callers therefore need not catch what the messenger throws.
 */
#include "ekyc/platform/host_bridge/method_channel.h"

#include "ekyc/platform/host_bridge/standard_method_codec.h"

#include <exception>

namespace ekyc {
namespace {

MethodResult failure(const QString &code, const QString &message)
{
    MethodResult result;
    result.kind = MethodResult::Kind::Error;
    result.errorCode = code;
    result.errorMessage = message;
    return result;
}

MethodResult interpret(const HostReply &reply)
{
    // A missing handler and an empty reply, by which a handler says it lacks the method, give the
    // same default result.
    if (reply.outcome == HostReply::Outcome::NoHandler || reply.bytes.isEmpty())
        return {};
    const CodecResult<MethodEnvelope> decoded = StandardMethodCodec::decodeEnvelope(reply.bytes);
    if (!decoded.ok())
        return failure(QStringLiteral("decode-error"), decoded.error);

    const MethodEnvelope &envelope = decoded.value;
    MethodResult result;
    if (envelope.isError) {
        result.kind = MethodResult::Kind::Error;
        result.errorCode = envelope.errorCode;
        result.errorMessage = envelope.errorMessage.value_or(QString());
        result.errorDetails = envelope.errorDetails;
    } else {
        result.kind = MethodResult::Kind::Success;
        result.value = envelope.value;
    }
    return result;
}

// The strings and arguments come by value so that the coroutine keeps its own copies while
// suspended; the messenger is a reference and must outlive the call.
QCoro::Task<MethodResult> call(HostMessenger &messenger, QString channel, QString method,
                               QVariant arguments)
{
    const CodecResult<QByteArray> encoded =
        StandardMethodCodec::encodeMethodCall(method, arguments);
    if (!encoded.ok())
        co_return failure(QStringLiteral("encode-error"), encoded.error);
    try {
        const HostReply reply = co_await messenger.send(std::move(channel), encoded.value);
        co_return interpret(reply);
    } catch (const std::exception &error) {
        co_return failure(QStringLiteral("channel-error"), QString::fromUtf8(error.what()));
    } catch (...) {
        co_return failure(QStringLiteral("channel-error"), QStringLiteral("unknown failure"));
    }
}

} // namespace

MethodChannel::MethodChannel(HostMessenger &messenger, QString name)
    : m_messenger(messenger)
    , m_name(std::move(name))
{}

QCoro::Task<MethodResult> MethodChannel::invokeMethod(QString method, QVariant arguments) const
{
    // The name is copied into the task, so the channel object itself may go away while a reply is
    // pending.
    return call(m_messenger, m_name, std::move(method), std::move(arguments));
}

} // namespace ekyc
