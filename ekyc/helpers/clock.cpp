/*
 * Runs one-shot timers on Qt's event loop or on a time line moved by hand. In both clocks the
 * returned handle shares a State with the pending timer, and its active flag decides whether the
 * action still runs. Firing and cancelling both clear that flag first, so an action runs at most
 * once.
 */
#include "ekyc/helpers/clock.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace ekyc {

void TimerHandle::cancel()
{
    if (!m_state || !m_state->active)
        return;
    m_state->active = false;
    // Moved out before the call, so the hook runs once; manual timers have none and rely on the
    // flag alone.
    if (m_state->cancelHook)
        std::exchange(m_state->cancelHook, {})();
}

struct QtClock::Impl
{
    QElapsedTimer elapsed;
    QObject timers; // parent of the pending timers, so none outlives the clock
};

QtClock::QtClock()
    : m_impl(std::make_unique<Impl>())
{
    m_impl->elapsed.start();
}

QtClock::~QtClock() = default;

qint64 QtClock::nowMs() const
{
    return m_impl->elapsed.elapsed();
}

TimerHandle QtClock::startTimer(int milliseconds, std::function<void()> action)
{
    auto state = std::make_shared<TimerHandle::State>();
    auto *timer = new QTimer(&m_impl->timers); // deleted once it fired or was cancelled
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, action = std::move(action)] {
        timer->deleteLater();
        if (!state->active)
            return;
        // The handle already reads inactive while the action runs, and cancelling it from there
        // does nothing.
        state->active = false;
        state->cancelHook = {};
        action();
    });
    // A handle can outlive the clock and its timers; the guard is then null and the hook does
    // nothing.
    QPointer<QTimer> guard(timer);
    state->cancelHook = [guard] {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
    };
    timer->start(std::max(0, milliseconds));
    return TimerHandle(state);
}

TimerHandle ManualClock::startTimer(int milliseconds, std::function<void()> action)
{
    auto state = std::make_shared<TimerHandle::State>();
    m_pending.emplace(m_now + std::max(0, milliseconds), Pending{state, std::move(action)});
    return TimerHandle(state);
}

void ManualClock::advance(qint64 milliseconds)
{
    const qint64 target = m_now + std::max<qint64>(0, milliseconds);
    // Actions may start new timers, so take the earliest due one afresh each time.
    while (!m_pending.empty() && m_pending.begin()->first <= target) {
        // Extracted first, so the action can add timers freely: from 0, advance(100) fires a 30 ms
        // timer, then the 50 ms one it starts at 80.
        auto node = m_pending.extract(m_pending.begin());
        m_now = node.key();
        Pending &due = node.mapped();
        if (!due.state->active)
            continue;
        due.state->active = false;
        due.action();
    }
    m_now = target;
}

int ManualClock::pendingTimers() const
{
    // Cancelled entries stay in the map until their deadline passes, so they are left out here.
    return int(std::count_if(m_pending.begin(), m_pending.end(),
                             [](const auto &entry) { return entry.second.state->active; }));
}

} // namespace ekyc
