#pragma once

#include "ekyc/helpers/clock.h"

namespace ekyc {

/// Leading-edge throttle: runs the action now unless the previous run was less than the interval
/// ago; calls inside the interval are dropped, not deferred.
class Throttler
{
public:
    Throttler(int milliseconds, Clock &clock)
        : milliseconds(milliseconds)
        , m_clock(clock)
    {}
    ~Throttler() { dispose(); }
    Throttler(const Throttler &) = delete;
    Throttler &operator=(const Throttler &) = delete;

    void run(const std::function<void()> &action)
    {
        if (_timer.isActive())
            return;
        _timer.cancel();
        action();
        _timer = m_clock.startTimer(milliseconds, [] {});
    }

    void dispose() { _timer.cancel(); }

    const int milliseconds;

private:
    Clock &m_clock;
    TimerHandle _timer;
};

} // namespace ekyc
