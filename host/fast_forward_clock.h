#pragma once

#include "ekyc/helpers/clock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <map>

/// Real time that the host can run faster for a while: the autopilot's customer "waits" for the
/// OTP countdown without the wait costing real time. At speed 1 it is the plain UI-thread clock.
class FastForwardClock : public ekyc::Clock
{
public:
    FastForwardClock();

    qint64 nowMs() const override;
    ekyc::TimerHandle startTimer(int milliseconds, std::function<void()> action) override;

    /// From now on, `speed` clock milliseconds pass per real millisecond (at least 1).
    void setSpeed(int speed);
    int speed() const { return m_speed; }

private:
    struct Pending
    {
        std::shared_ptr<ekyc::TimerHandle::State> state;
        std::function<void()> action;
    };

    void fireDue();
    void schedule();

    QElapsedTimer m_real;
    qint64 m_baseClock = 0;
    qint64 m_baseReal = 0;
    int m_speed = 1;
    std::multimap<qint64, Pending> m_pending;
    QTimer m_timer;
};
