#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

namespace ekyc {

/// What came back from a host channel.
struct HostReply
{
    enum class Outcome
    {
        Replied,
        NoHandler
    };
    Outcome outcome = Outcome::NoHandler;
    QByteArray bytes; // the reply envelope, when Replied
};

/// Named byte channels to the host application; the module always calls, the host answers.
class HostMessenger
{
public:
    virtual ~HostMessenger() = default;
    virtual QCoro::Task<HostReply> send(QString channel, QByteArray message) = 0;
};

/// A host living in the same process (the desktop host, tests): channel handlers are plain
/// functions, and replies still arrive through the event loop as from a real platform channel.
class InProcessHostMessenger : public HostMessenger
{
public:
    /// Answers one message; may suspend (a test can hold a reply back). An empty reply means
    /// the handler does not implement the method.
    using Handler = std::function<QCoro::Task<QByteArray>(QByteArray message)>;
    using SyncHandler = std::function<QByteArray(const QByteArray &message)>;
    /// Sees every message received ("call") and every reply sent ("reply").
    using Trace =
        std::function<void(const QString &channel, const char *direction, const QByteArray &bytes)>;

    InProcessHostMessenger();
    ~InProcessHostMessenger() override;

    void setHandler(const QString &channel, Handler handler);
    void setHandler(const QString &channel, SyncHandler handler);
    void removeHandler(const QString &channel);
    void setTrace(Trace trace);

    QCoro::Task<HostReply> send(QString channel, QByteArray message) override;

private:
    QHash<QString, Handler> m_handlers;
    Trace m_trace;
    // Replies are posted through this object, so none is delivered after the messenger is gone.
    QObject m_context;
};

} // namespace ekyc
