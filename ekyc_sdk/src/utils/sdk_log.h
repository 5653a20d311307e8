#pragma once

#include <functional>
#include <string>

namespace ekyc_sdk {

/// Where the checks' plain debug lines go; stderr unless the host replaces it.
using SdkLogSink = std::function<void(const std::string &line)>;

/// Replaces the sink (an empty function restores stderr). Thread-safe.
void setSdkLogSink(SdkLogSink sink);
/// Writes one line to the debug log. Callable from any thread.
void sdkPrint(const std::string &line);

} // namespace ekyc_sdk
