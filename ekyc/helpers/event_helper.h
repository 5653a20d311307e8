#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace ekyc {

class HostMessenger;

/// One detail of an analytics event.
struct EventKeyValue
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString value MEMBER value)

public:
    QString key;
    QString value;

    friend bool operator==(const EventKeyValue &, const EventKeyValue &) = default;
};

/// Reports the customer's milestones to the host on the "event" channel, without waiting for
/// the host and without ever failing its caller.
class EventHelper : public QObject
{
    Q_OBJECT

public:
    explicit EventHelper(HostMessenger &host, QObject *parent = nullptr);

    Q_INVOKABLE void registerEventOnly(const QString &name);
    /// Sends the one detail only when both key and value are non-empty.
    Q_INVOKABLE void registerEvent(const QString &name, const QString &key, const QString &value);
    /// Sends every detail in order, including those with an empty value.
    Q_INVOKABLE void registerEvents(const QString &name, const QList<EventKeyValue> &details);

    /// The event text: {"dataArray": [{"key": "value"},...]} with JSON string escaping.
    static QString buildText(const QList<EventKeyValue> &details);

private:
    enum class LogOrder
    {
        BeforeCall,
        AfterCall
    };
    void send(const QString &name, const QList<EventKeyValue> &details, LogOrder order);

    HostMessenger &m_host;
};

} // namespace ekyc
