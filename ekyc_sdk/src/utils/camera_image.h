#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ekyc_sdk {

/// Pixel layout of a camera frame as the platform's frame stream reports it.
enum class ImageFormatGroup
{
    unknown,
    yuv420,   // three planes Y, U, V (Android default)
    bgra8888, // one interleaved plane (iOS default)
    jpeg,
    nv21,
};

/// One plane of a camera frame: its bytes and how they are laid out.
struct CameraPlane
{
    std::vector<uint8_t> bytes;
    int bytesPerRow = 0;              // row stride in bytes
    std::optional<int> bytesPerPixel; // pixel stride; absent on some platforms
    std::optional<int> width;         // plane size in pixels; absent on some platforms
    std::optional<int> height;
};

/// A raw camera frame exactly as the camera stream delivers it.
struct CameraImage
{
    ImageFormatGroup format = ImageFormatGroup::unknown;
    int width = 0;
    int height = 0;
    std::vector<CameraPlane> planes;
};

} // namespace ekyc_sdk
