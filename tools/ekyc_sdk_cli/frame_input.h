#pragma once

#include "ekyc_sdk/src/utils/camera_image.h"
#include "ekyc_sdk/src/utils/result.h"

#include <filesystem>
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

/// Reads a frame descriptor; plane files are relative to the descriptor's folder.
ekyc_sdk::Result<ekyc_sdk::CameraImage> readFrameDescriptor(const std::filesystem::path &file);
/// Builds a frame from the flag form. Omitted strides default to tightly packed planes with
/// pixel stride 1 (YUV) or 4 (BGRA); a BGRA plane takes the frame's width and height.
ekyc_sdk::Result<ekyc_sdk::CameraImage> readFrameFlags(const FrameSource &source);
ekyc_sdk::Result<ekyc_sdk::CameraImage> readFrame(const FrameSource &source);

} // namespace ekyc_cli
