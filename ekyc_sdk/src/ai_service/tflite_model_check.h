#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ekyc_sdk {

/// Structural check of a TFLite model file, run before the runtime sees the bytes: the runtime
/// trusts its input, so a truncated file or an operator with the wrong options table would
/// crash it instead of failing. Returns the first problem found, or nothing when sound.
std::optional<std::string> checkTfliteModel(std::span<const uint8_t> bytes);

} // namespace ekyc_sdk
