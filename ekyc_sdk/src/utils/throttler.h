#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace ekyc_sdk {

/// Lets an action run at most once per period; actions offered meanwhile are dropped, never
/// run later. Used on one thread (the owner's).
class Throttler
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    /// The monotonic clock it reads; replaceable so tests can step time by hand.
    using Clock = std::function<TimePoint()>;

    explicit Throttler(std::chrono::milliseconds period, Clock clock = {});

    /// Runs the action now unless the previous run is less than one period ago.
    /// Returns whether it ran.
    bool run(const std::function<void()> &action);

    std::chrono::milliseconds period() const { return m_period; }

private:
    std::chrono::milliseconds m_period;
    Clock m_clock;
    std::optional<TimePoint> m_lastRun;
};

} // namespace ekyc_sdk
