#pragma once

#include "ekyc_sdk/src/utils/camera_image.h"
#include "ekyc_sdk/src/utils/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ekyc_cli {

/// A frame named on the command line: a JSON descriptor or format/size/plane flags.
struct FrameSource
{
    std::filesystem::path descriptor; // --frame FRAME.json
    std::string format;               // --format yuv420|bgra8888
    int width = 0;                    // --width
    int height = 0;                   // --height
    std::vector<std::string> planes;  // --plane FILE[:ROWSTRIDE[:PIXELSTRIDE]]

    bool given() const { return !descriptor.empty() || !format.empty() || !planes.empty(); }
};

/// What a frame dump says of the camera that took it; absent where the descriptor says nothing.
struct FrameCamera
{
    std::optional<std::string> lensDirection; // "front", "back" or "external"
    std::optional<int> sensorOrientation;     // 0, 90, 180 or 270
};

/// Reads a frame descriptor; plane files are relative to the descriptor's folder.
ekyc_sdk::Result<ekyc_sdk::CameraImage> readFrameDescriptor(const std::filesystem::path &file);
/// Builds a frame from the flag form. Omitted strides default to tightly packed planes with
/// pixel stride 1 (YUV) or 4 (BGRA); a BGRA plane takes the frame's width and height.
ekyc_sdk::Result<ekyc_sdk::CameraImage> readFrameFlags(const FrameSource &source);
ekyc_sdk::Result<ekyc_sdk::CameraImage> readFrame(const FrameSource &source);
/// The camera a descriptor names; values of the wrong kind or out of range are errors.
ekyc_sdk::Result<FrameCamera> readFrameCamera(const std::filesystem::path &descriptor);

} // namespace ekyc_cli
