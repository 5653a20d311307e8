#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

inline constexpr std::size_t kMaxImageBytes = 5u * 1024 * 1024;
inline constexpr std::size_t kMaxVideoBytes = 30u * 1024 * 1024;

/// Why bytes are not an acceptable card photograph (JPEG), or nothing when they are.
std::optional<std::string> jpegProblem(std::string_view bytes);

/// Why bytes are not an acceptable liveness video (MP4 starting with its ftyp box).
std::optional<std::string> mp4Problem(std::string_view bytes);

} // namespace sandbox
