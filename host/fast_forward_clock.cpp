#include "fast_forward_clock.h"

FastForwardClock::FastForwardClock()
{
    m_real.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { fireDue(); });
}

qint64 FastForwardClock::nowMs() const
{
    return m_baseClock + (m_real.elapsed() - m_baseReal) * m_speed;
}

ekyc::TimerHandle FastForwardClock::startTimer(int milliseconds, std::function<void()> action)
{
    auto state = std::make_shared<ekyc::TimerHandle::State>();
    const auto entry =
        m_pending.emplace(nowMs() + std::max(0, milliseconds), Pending{state, std::move(action)});
    // A cancelled timer leaves the queue at once, so it never keeps the wake-up timer busy.
    state->cancelHook = [this, entry] { m_pending.erase(entry); };
    schedule();
    return ekyc::TimerHandle(std::move(state));
}

void FastForwardClock::setSpeed(int speed)
{
    m_baseClock = nowMs();
    m_baseReal = m_real.elapsed();
    m_speed = std::max(1, speed);
    schedule();
}

void FastForwardClock::fireDue()
{
    // One timer per turn of the event loop, in deadline order, as real timers would fire.
    if (!m_pending.empty() && m_pending.begin()->first <= nowMs()) {
        Pending due = std::move(m_pending.begin()->second);
        m_pending.erase(m_pending.begin());
        due.state->active = false;
        due.state->cancelHook = nullptr;
        due.action();
    }
    schedule();
}

void FastForwardClock::schedule()
{
    if (m_pending.empty()) {
        m_timer.stop();
        return;
    }
    const qint64 wait = std::max<qint64>(0, m_pending.begin()->first - nowMs());
    m_timer.start(int((wait + m_speed - 1) / m_speed));
}
