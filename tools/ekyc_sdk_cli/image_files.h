#pragma once

#include "ekyc_sdk/src/utils/result.h"
#include "ekyc_sdk/src/utils/rgba_image.h"

#include <filesystem>

namespace ekyc_cli {

/// Writes `.rgba` (raw R,G,B,A bytes, row-major) or `.png`, chosen by the extension.
ekyc_sdk::Result<bool> writeImage(const ekyc_sdk::RgbaImage &image,
                                  const std::filesystem::path &file);
/// Reads any picture format Qt can decode (PNG, JPEG, ...).
ekyc_sdk::Result<ekyc_sdk::RgbaImage> readImage(const std::filesystem::path &file);

} // namespace ekyc_cli
