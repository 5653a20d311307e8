#pragma once

#include "ekyc_sdk/src/utils/camera_image.h"
#include "ekyc_sdk/src/utils/rgba_image.h"

#include <optional>

namespace ekyc_sdk {

/// A camera frame as the checks see it: converted and turned clockwise by `degrees`. The
/// picture is made the first time it is asked for; the detection worker finds faces without
/// it, and its owner seldom reads it, so most frames are never converted whole.
class ConvertedFrame
{
public:
    ConvertedFrame() = default;
    ConvertedFrame(CameraImage frame, int degrees)
        : m_frame(std::move(frame))
        , m_degrees(degrees)
    {}

    /// The converted, turned picture; empty for a frame that cannot be converted (or none).
    const RgbaImage &image() const;

private:
    CameraImage m_frame;
    int m_degrees = 0;
    mutable std::optional<RgbaImage> m_image;
};

} // namespace ekyc_sdk
