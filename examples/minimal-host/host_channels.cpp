#include "host_channels.h"

#include "ekyc/platform/host_bridge/standard_method_codec.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using ekyc::StandardMethodCodec;

namespace {

void print(const QJsonObject &line)
{
    std::puts(QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

/// The text as JSON when it is JSON, else the text itself.
QJsonValue jsonOrText(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(text);
}

/// The result text with its "data", which travels as JSON text inside it, decoded as well.
QJsonValue finishResult(const QString &text)
{
    QJsonValue result = jsonOrText(text);
    if (result.isObject()) {
        QJsonObject outer = result.toObject();
        outer[QStringLiteral("data")] = jsonOrText(outer.value(QStringLiteral("data")).toString());
        result = outer;
    }
    return result;
}

QByteArray reply(const QVariant &value)
{
    return StandardMethodCodec::encodeSuccessEnvelope(value).value;
}

/// Answers calls of one method; an empty reply tells the module nobody handles the others.
ekyc::InProcessHostMessenger::SyncHandler
method(const QString &name, std::function<QByteArray(const QVariant &arguments)> answer)
{
    return [name, answer](const QByteArray &message) -> QByteArray {
        const auto call = StandardMethodCodec::decodeMethodCall(message);
        if (!call.ok())
            return StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("bad-call"), call.error)
                .value;
        return call.value.method == name ? answer(call.value.arguments) : QByteArray();
    };
}

} // namespace

void answerChannels(ekyc::InProcessHostMessenger &messenger, const QString &configJson)
{
    // The configuration travels as a JSON text, not as a map.
    messenger.setHandler(QStringLiteral("config"),
                         method(QStringLiteral("set_config"), [configJson](const QVariant &) {
                             print({{"type", "config"}, {"reply", jsonOrText(configJson)}});
                             return reply(configJson);
                         }));
    messenger.setHandler(
        QStringLiteral("close"), method(QStringLiteral("close"), [](const QVariant &arguments) {
            print({{"type", "close"}, {"data", arguments.toMap().value("data").toString()}});
            return reply(QStringLiteral("true"));
        }));
    // The argument map's "data" is the finish result as JSON text, whose own "data" is JSON text
    // again.
    messenger.setHandler(
        QStringLiteral("success"), method(QStringLiteral("success"), [](const QVariant &arguments) {
            print({{"type", "success"},
                   {"data", finishResult(arguments.toMap().value("data").toString())}});
            return reply({});
        }));
    // The method name is the event's name; the argument is its details as JSON text.
    messenger.setHandler(QStringLiteral("event"),
                         ekyc::InProcessHostMessenger::SyncHandler([](const QByteArray &message) {
                             const auto call = StandardMethodCodec::decodeMethodCall(message);
                             if (call.ok())
                                 print({{"type", "event"},
                                        {"name", call.value.method},
                                        {"data", jsonOrText(call.value.arguments.toString())}});
                             return reply({});
                         }));
}
