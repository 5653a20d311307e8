#pragma once

#include "ekyc_sdk/src/utils/camera_image.h"
#include "ekyc_sdk/src/utils/rgba_image.h"
#include "ekyc_sdk/src/utils/sdk_config.h"

#include <memory>
#include <optional>

namespace ekyc_sdk {

/// A camera frame as the checks see it: converted and turned clockwise by `degrees`, the whole
/// of it or only its guide-frame crop. The picture is made the first time it is asked for, on
/// the thread that asks: the detection worker finds faces without either picture, its owner
/// seldom reads the whole one, and only the frames the liveness worker classifies need the crop.
/// Copies share the frame, which is never changed; each copy makes its own picture.
class ConvertedFrame
{
public:
    ConvertedFrame() = default;
    /// The whole frame.
    ConvertedFrame(std::shared_ptr<const CameraImage> frame, int degrees)
        : m_frame(std::move(frame))
        , m_degrees(degrees)
    {}
    /// The part of the frame under `crop`'s guide frame, as ImageUtils::cropImage cuts it.
    ConvertedFrame(std::shared_ptr<const CameraImage> frame, int degrees, const SdkConfig &crop)
        : m_frame(std::move(frame))
        , m_degrees(degrees)
        , m_crop(crop)
    {}
    /// A picture made already.
    explicit ConvertedFrame(RgbaImage picture)
        : m_image(std::move(picture))
    {}

    /// The converted, turned picture; empty for a frame that cannot be converted (or none).
    const RgbaImage &image() const;

private:
    std::shared_ptr<const CameraImage> m_frame;
    int m_degrees = 0;
    std::optional<SdkConfig> m_crop;
    mutable std::optional<RgbaImage> m_image;
};

} // namespace ekyc_sdk
