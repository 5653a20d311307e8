#include "ekyc_sdk/src/utils/throttler.h"

namespace ekyc_sdk {

Throttler::Throttler(std::chrono::milliseconds period, Clock clock)
    : m_period(period)
    , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
{}

bool Throttler::run(const std::function<void()> &action)
{
    const TimePoint now = m_clock();
    if (m_lastRun && now - *m_lastRun < m_period)
        return false;
    // The period starts before the action so that an action that offers again is throttled too.
    m_lastRun = now;
    if (action)
        action();
    return true;
}

} // namespace ekyc_sdk
