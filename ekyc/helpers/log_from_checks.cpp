#include "ekyc/helpers/log_from_checks.h"

#include "ekyc/helpers/log.h"
#include "ekyc_sdk/src/utils/sdk_log.h"

#include <QString>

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

} // namespace

LogFromChecks::LogFromChecks()
{
    ekyc_sdk::setSdkLogSink([](ekyc_sdk::SdkLogLevel level, const std::string &line) {
        const LogLevel mapped = moduleLevel(level);
        // The per-frame lines are dropped before they are converted.
        if (mapped >= logLevel())
            Log(mapped, QString::fromStdString(line));
    });
}

LogFromChecks::~LogFromChecks()
{
    ekyc_sdk::setSdkLogSink({});
}

} // namespace ekyc
