#pragma once

#include "ekyc_sdk/src/utils/camera_image.h"
#include "ekyc_sdk/src/utils/rgba_image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ekyc_test {

/// The colour formula computed the obvious way, in doubles (exact: all terms are dyadic).
uint32_t referenceYuv2rgb(int y, int u, int v);

/// A random YUV 4:2:0 frame with `rowPadding` extra bytes per row and the given chroma pixel
/// stride (2 = interleaved chroma as on Android; the gaps hold random bytes).
ekyc_sdk::CameraImage randomYuvFrame(int width, int height, int rowPadding, int pixelStride,
                                     uint32_t seed);
/// A random BGRA frame with `rowPadding` extra bytes per row.
ekyc_sdk::CameraImage randomBgraFrame(int width, int height, int rowPadding, uint32_t seed);
/// Straightforward per-pixel conversion of either frame kind, honouring all strides.
ekyc_sdk::RgbaImage referenceConvert(const ekyc_sdk::CameraImage &frame);

ekyc_sdk::RgbaImage solidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b);

/// A YUV frame whose every pixel converts to (about) the given colour.
ekyc_sdk::CameraImage solidYuvFrame(int width, int height, uint8_t r, uint8_t g, uint8_t b);

/// Collects the checks' debug lines while alive.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string> &lines() const { return *m_lines; }
    bool contains(const std::string &line) const;

private:
    std::shared_ptr<std::vector<std::string>> m_lines;
};

/// A fresh folder under the system temp dir, removed with the object.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace ekyc_test
