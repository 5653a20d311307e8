#pragma once

namespace ekyc {

/// While it lives, the on-device checks write into the module's log (its sink and its level)
/// instead of their own stderr default, so a host reads every line in one place.
class LogFromChecks
{
public:
    LogFromChecks();
    ~LogFromChecks();
    LogFromChecks(const LogFromChecks &) = delete;
    LogFromChecks &operator=(const LogFromChecks &) = delete;
};

} // namespace ekyc
