#include "ekyc/platform/host_bridge/host_messenger.h"

#include <QPointer>

#include <coroutine>
#include <memory>

namespace ekyc {
namespace {

/// Suspends until the event loop of `context`'s thread runs again, or until the context is
/// destroyed (the messenger went away first); yields whether the context is still there. Waiting
/// for the next turn alone would leave the sending coroutines suspended, and never freed, when
/// the host ends with a message in flight.
class NextEventLoopTurn
{
public:
    explicit NextEventLoopTurn(QObject *context)
        : m_context(context)
    {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Whichever comes first resumes; the other finds the handle taken.
        auto pending = std::make_shared<std::coroutine_handle<>>(handle);
        m_gone = QObject::connect(m_context, &QObject::destroyed, [this, pending] {
            m_contextGone = true;
            if (*pending)
                std::exchange(*pending, {}).resume();
        });
        QMetaObject::invokeMethod(
            m_context,
            [this, pending] {
                QObject::disconnect(m_gone);
                if (*pending)
                    std::exchange(*pending, {}).resume();
            },
            Qt::QueuedConnection);
    }
    bool await_resume() const noexcept { return !m_contextGone; }

private:
    QObject *m_context;
    QMetaObject::Connection m_gone;
    bool m_contextGone = false;
};

} // namespace

InProcessHostMessenger::InProcessHostMessenger() = default;
InProcessHostMessenger::~InProcessHostMessenger() = default;

void InProcessHostMessenger::setHandler(const QString &channel, Handler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

void InProcessHostMessenger::setHandler(const QString &channel, SyncHandler handler)
{
    if (!handler) {
        m_handlers.remove(channel);
        return;
    }
    setHandler(channel, Handler([handler = std::move(handler)](QByteArray message) {
                   return [](QByteArray reply) -> QCoro::Task<QByteArray> {
                       co_return reply;
                   }(handler(message));
               }));
}

void InProcessHostMessenger::removeHandler(const QString &channel)
{
    m_handlers.remove(channel);
}

void InProcessHostMessenger::setTrace(Trace trace)
{
    m_trace = std::move(trace);
}

QCoro::Task<HostReply> InProcessHostMessenger::send(QString channel, QByteArray message)
{
    if (m_trace)
        m_trace(channel, "call", message);

    // A platform channel always answers from a later turn of the event loop; callers rely on
    // not being resumed from inside send().
    if (!co_await NextEventLoopTurn(&m_context))
        co_return HostReply{HostReply::Outcome::NoHandler, {}};

    const auto found = m_handlers.constFind(channel);
    if (found == m_handlers.cend())
        co_return HostReply{HostReply::Outcome::NoHandler, {}};

    // Copies keep the handler (and whatever its coroutine captured) alive even if it is replaced
    // or the messenger goes away while the reply is pending.
    const Handler handler = *found;
    const Trace trace = m_trace;
    const QPointer<QObject> alive(&m_context);
    QByteArray reply = co_await handler(std::move(message));
    if (alive && trace)
        trace(channel, "reply", reply);
    co_return HostReply{HostReply::Outcome::Replied, std::move(reply)};
}

} // namespace ekyc
