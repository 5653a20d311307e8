#pragma once

#include "ekyc_sdk/src/utils/result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ekyc_modelkit {

/// The three model files of the module, by asset name ("models/..."), built from the upstream
/// short-range face detector and the stand-in prototypes. Each is validated and then loaded
/// and run once with the TFLite runtime before it is returned.
ekyc_sdk::Result<std::map<std::string, std::vector<uint8_t>>>
buildModelSet(const std::filesystem::path &upstreamDetector);

/// Builds the set and writes it under `assetsDir` (each asset at assetsDir / asset name).
std::optional<std::string> writeModelSet(const std::filesystem::path &upstreamDetector,
                                         const std::filesystem::path &assetsDir);

} // namespace ekyc_modelkit
