#include "ekyc/helpers/log_from_checks.h"

#include "ekyc/helpers/log.h"
#include "ekyc_sdk/src/utils/sdk_log.h"

#include <QString>

#include <atomic>

namespace ekyc {
namespace {

LogLevel moduleLevel(ekyc_sdk::SdkLogLevel level)
{
    switch (level) {
    case ekyc_sdk::SdkLogLevel::Debug:
        return LogLevel::Debug;
    case ekyc_sdk::SdkLogLevel::Info:
        return LogLevel::Info;
    case ekyc_sdk::SdkLogLevel::Warning:
        return LogLevel::Warning;
    case ekyc_sdk::SdkLogLevel::Error:
        return LogLevel::Error;
    }
    return LogLevel::Error;
}

// Several modules may live at once (one per engine); the checks keep writing into the log until
// the last one ends.
std::atomic<int> modulesAlive = 0;

} // namespace

LogFromChecks::LogFromChecks()
{
    if (modulesAlive++ > 0)
        return;
    ekyc_sdk::setSdkLogSink([](ekyc_sdk::SdkLogLevel level, const std::string &line) {
        const LogLevel mapped = moduleLevel(level);
        // The per-frame lines are dropped before they are converted.
        if (mapped >= logLevel())
            Log(mapped, QString::fromStdString(line));
    });
}

LogFromChecks::~LogFromChecks()
{
    if (--modulesAlive > 0)
        return;
    ekyc_sdk::setSdkLogSink({});
}

} // namespace ekyc
