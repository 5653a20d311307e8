#include "desktop_host_channels.h"

#include "host_options.h"

#include "ekyc/platform/host_bridge/standard_method_codec.h"

#include <nlohmann/json.hpp>

#include <cstdio>

using ekyc::StandardMethodCodec;
using Json = nlohmann::ordered_json;

namespace {

// A value that has no text form, such as the invalid variant of a missing map key, becomes an
// empty string rather than an error.
std::string text(const QVariant &value)
{
    return value.toString().toStdString();
}

QByteArray success(const QVariant &value)
{
    return StandardMethodCodec::encodeSuccessEnvelope(value).value;
}

QByteArray error(const QString &code, const QString &message)
{
    return StandardMethodCodec::encodeErrorEnvelope(code, message).value;
}

/// Decodes a call, or answers with an error envelope when the bytes are not a method call.
std::optional<ekyc::MethodCall> decodeCall(const QByteArray &message, QByteArray *errorReply)
{
    auto call = StandardMethodCodec::decodeMethodCall(message);
    // The reply is written on failure alone, so callers return it as soon as the optional comes
    // back empty.
    if (!call.ok()) {
        *errorReply = error(QStringLiteral("bad-call"), call.error);
        return std::nullopt;
    }
    return call.value;
}

} // namespace

DesktopHostChannels::DesktopHostChannels(ekyc::InProcessHostMessenger &messenger,
                                         const HostOptions &options)
    : m_messenger(messenger)
{
    if (!options.traceFile.isEmpty())
        openTrace(options.traceFile);
    // Runs even when the trace could not be opened; the caller learns of that from isReady().
    installHandlers(options);
}

void DesktopHostChannels::printLine(const QByteArray &json)
{
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    std::fputc('\n', stdout);
    // stdout is block-buffered when it goes to a pipe, so without the flush a reading process
    // would see the line late.
    std::fflush(stdout);
}

void DesktopHostChannels::openTrace(const QString &path)
{
    // The file is a member because the callback installed below writes to it long after this
    // method has returned.
    m_trace = std::make_unique<QFile>(path);
    if (!m_trace->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "ekyc-host: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(m_trace->errorString()));
        m_ready = false;
        // Leaving before setTrace() means the callback is never installed over a file that did not
        // open.
        return;
    }
    m_messenger.setTrace(
        [this](const QString &channel, const char *direction, const QByteArray &bytes) {
            // Hex keeps the line valid JSON whatever the bytes are, since dump() throws on strings
            // that are not UTF-8. The bytes 07 and 05, for example, are written as "0705".
            const Json line = {{"channel", channel.toStdString()},
                               {"direction", direction},
                               {"hex", bytes.toHex().toStdString()}};
            m_trace->write(QByteArray::fromStdString(line.dump()) + '\n');
            // Flushing per message keeps the trace complete up to the last one if the process ends
            // abruptly.
            m_trace->flush();
        });
}

void DesktopHostChannels::installHandlers(const HostOptions &options)
{
    using Sync = ekyc::InProcessHostMessenger::SyncHandler;
    const QString configJson = options.configJson;
    m_messenger.setHandler(QStringLiteral("config"), Sync([configJson](const QByteArray &message) {
                               QByteArray reply;
                               const auto call = decodeCall(message, &reply);
                               if (!call)
                                   return reply;
                               return call->method == u"set_config" ? success(configJson)
                                                                    : QByteArray();
                           }));

    const QString closeReply =
        options.closeReply ? QStringLiteral("true") : QStringLiteral("false");
    m_messenger.setHandler(
        QStringLiteral("close"), Sync([closeReply](const QByteArray &message) {
            QByteArray reply;
            const auto call = decodeCall(message, &reply);
            if (!call)
                return reply;
            if (call->method != u"close")
                return QByteArray();
            printLine(QByteArray::fromStdString(Json{
                {"type", "close"},
                {"data", text(call->arguments.toMap().value(QStringLiteral("data")))},
                {"reply", closeReply.toStdString()}}.dump()));
            return success(closeReply);
        }));

    m_messenger.setHandler(QStringLiteral("success"), Sync([this](const QByteArray &message) {
                               QByteArray reply;
                               const auto call = decodeCall(message, &reply);
                               if (!call)
                                   return reply;
                               if (call->method != u"success")
                                   return QByteArray();
                               const std::string data =
                                   text(call->arguments.toMap().value(QStringLiteral("data")));
                               // The payload is the finish result as JSON text; print it as JSON
                               // when it is.
                               Json payload = Json::parse(data, nullptr, false);
                               if (payload.is_discarded())
                                   payload = data;
                               printLine(QByteArray::fromStdString(
                                   Json{{"type", "success"}, {"data", payload}}.dump()));
                               if (m_listener)
                                   m_listener(QStringLiteral("success"), call->method);
                               return success({});
                           }));

    // Why the onboarding stopped, when it did not end in success: printed as the events are.
    m_messenger.setHandler(QStringLiteral("outcome"), Sync([this](const QByteArray &message) {
                               QByteArray reply;
                               const auto call = decodeCall(message, &reply);
                               if (!call)
                                   return reply;
                               const std::string data = text(call->arguments);
                               Json outcome = Json::parse(data, nullptr, false);
                               if (outcome.is_discarded())
                                   outcome = data;
                               printLine(QByteArray::fromStdString(
                                   Json{{"type", "outcome"}, {"data", outcome}}.dump()));
                               return success({});
                           }));

    m_messenger.setHandler(QStringLiteral("event"), Sync([this](const QByteArray &message) {
                               QByteArray reply;
                               const auto call = decodeCall(message, &reply);
                               if (!call)
                                   return reply;
                               const std::string data = text(call->arguments);
                               Json details = Json::parse(data, nullptr, false);
                               if (details.is_discarded())
                                   details = data;
                               printLine(QByteArray::fromStdString(Json{
                                   {"type", "event"},
                                   {"name", call->method.toStdString()},
                                   {"data", details}}.dump()));
                               if (m_listener)
                                   m_listener(QStringLiteral("event"), call->method);
                               return success({});
                           }));
}
