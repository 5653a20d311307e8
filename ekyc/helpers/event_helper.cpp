#include "ekyc/helpers/event_helper.h"

#include "ekyc/helpers/log.h"
#include "ekyc/platform/host_bridge/method_channel.h"

#include <exception>

namespace ekyc {
namespace {

const QString EventChannel = QStringLiteral("event");

// Keys and values are mostly fixed words and digits, but account data comes from outside, so
// anything that would break the JSON text is escaped; plain text passes through unchanged.
void appendJsonString(QString &out, const QString &text)
{
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'\b':
            out += u"\\b";
            break;
        case u'\f':
            out += u"\\f";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}

void logEvent(const QString &text)
{
    Log(QStringLiteral("LOG_EVENT"));
    Log(text);
}

} // namespace

EventHelper::EventHelper(HostMessenger &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{}

void EventHelper::registerEventOnly(const QString &name)
{
    send(name, {}, LogOrder::AfterCall);
}

void EventHelper::registerEvent(const QString &name, const QString &key, const QString &value)
{
    QList<EventKeyValue> details;
    if (!key.isEmpty() && !value.isEmpty())
        details.append({key, value});
    send(name, details, LogOrder::AfterCall);
}

void EventHelper::registerEvents(const QString &name, const QList<EventKeyValue> &details)
{
    send(name, details, LogOrder::BeforeCall);
}

QString EventHelper::buildText(const QList<EventKeyValue> &details)
{
    QString text = QStringLiteral("{\"dataArray\": [");
    for (qsizetype i = 0; i < details.size(); ++i) {
        if (i > 0)
            text += u',';
        text += u'{';
        appendJsonString(text, details[i].key);
        text += u": ";
        appendJsonString(text, details[i].value);
        text += u'}';
    }
    text += u"]}";
    return text;
}

void EventHelper::send(const QString &name, const QList<EventKeyValue> &details, LogOrder order)
{
    // Reporting is best effort: nothing here may reach the screen or state holder that reported.
    try {
        const QString text = buildText(details);
        if (order == LogOrder::BeforeCall)
            logEvent(text);
        // Not awaited: the task runs on by itself and its result is of no interest.
        MethodChannel(m_host, EventChannel).invokeMethod(name, text);
        if (order == LogOrder::AfterCall)
            logEvent(text);
    } catch (const std::exception &error) {
        Log(QStringLiteral("LOG_EVENT failed: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        Log(QStringLiteral("LOG_EVENT failed"));
    }
}

} // namespace ekyc
