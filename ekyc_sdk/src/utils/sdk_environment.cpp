/*
 * Keeps one environment for the whole process behind a mutex. The getter returns a copy, so later
 * changes do not reach a caller that already has one.
 */
#include "ekyc_sdk/src/utils/sdk_environment.h"

#include <mutex>

namespace ekyc_sdk {

namespace {
std::mutex &environmentMutex()
{
    // Built on first use, so static initialisers may call in too.
    static std::mutex m;
    return m;
}
SdkEnvironment &environmentStorage()
{
    static SdkEnvironment env;
    return env;
}
} // namespace

std::filesystem::path SdkEnvironment::assetPath(const std::string &name) const
{
    return bundleRoot / ("assets/" + name);
}

void setSdkEnvironment(SdkEnvironment environment)
{
    std::lock_guard lock(environmentMutex());
    environmentStorage() = std::move(environment);
}

SdkEnvironment sdkEnvironment()
{
    std::lock_guard lock(environmentMutex());
    return environmentStorage();
}

} // namespace ekyc_sdk
