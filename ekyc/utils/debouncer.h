#pragma once

#include "ekyc/helpers/clock.h"

namespace ekyc {

/// Trailing-edge debounce: only the last call of a burst runs, the interval after that call.
class Debouncer
{
public:
    Debouncer(int milliseconds, Clock &clock)
        : milliseconds(milliseconds)
        , m_clock(clock)
    {}
    ~Debouncer() { _timer.cancel(); }
    Debouncer(const Debouncer &) = delete;
    Debouncer &operator=(const Debouncer &) = delete;

    void run(std::function<void()> action)
    {
        _timer.cancel();
        _timer = m_clock.startTimer(milliseconds, std::move(action));
    }

    const int milliseconds;

private:
    Clock &m_clock;
    TimerHandle _timer;
};

} // namespace ekyc
