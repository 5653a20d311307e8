#pragma once

#include <functional>
#include <string>

namespace ekyc_sdk {

/// How much a line of the checks matters. Debug lines come with every checked frame.
enum class SdkLogLevel
{
    Debug,
    Info,
    Warning,
    Error
};

/// Where the checks' plain lines go. Without one, lines from info on go to stderr; the module
/// routes them into its own log.
using SdkLogSink = std::function<void(SdkLogLevel level, const std::string &line)>;

/// Replaces the sink (an empty function restores stderr). Thread-safe.
void setSdkLogSink(SdkLogSink sink);
/// Writes one line to the log. Callable from any thread.
void sdkLog(SdkLogLevel level, const std::string &line);

} // namespace ekyc_sdk
