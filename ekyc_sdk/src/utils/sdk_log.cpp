/*
 * Hands log lines one at a time, under a single mutex, to a replaceable sink or else to stderr.
 */
#include "ekyc_sdk/src/utils/sdk_log.h"

#include <cstdio>
#include <mutex>

namespace ekyc_sdk {

namespace {
std::mutex &sinkMutex()
{
    static std::mutex m;
    return m;
}
SdkLogSink &sinkStorage()
{
    // Built on first use, so logging works even during static initialisation.
    static SdkLogSink sink;
    return sink;
}
} // namespace

void setSdkLogSink(SdkLogSink sink)
{
    std::lock_guard lock(sinkMutex());
    sinkStorage() = std::move(sink);
}

void sdkLog(SdkLogLevel level, const std::string &line)
{
    std::lock_guard lock(sinkMutex());
    if (sinkStorage()) {
        // Runs with the non-recursive mutex held, so a sink must not call sdkLog or setSdkLogSink.
        sinkStorage()(level, line);
        return;
    }
    if (level >= SdkLogLevel::Info)
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace ekyc_sdk
