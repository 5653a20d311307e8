#pragma once

#include "ekyc/helpers/clock.h"

namespace ekyc::AppFunc {

/// Runs the action once after the delay; cancel the handle to prevent it.
inline TimerHandle setTimeout(Clock &clock, std::function<void()> action, int milliseconds)
{
    return clock.startTimer(milliseconds, std::move(action));
}

} // namespace ekyc::AppFunc
