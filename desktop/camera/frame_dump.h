#pragma once

#include "ekyc/platform/camera/camera_types.h"
#include "ekyc_sdk/src/utils/camera_image.h"

#include <QString>

#include <optional>

namespace ekyc {

/// Writes a frame as the checks' command-line tool reads it: FRAME.json with the format, size,
/// planes (files beside it) and the camera's lens direction and sensor orientation.
class FrameDump
{
public:
    /// Writes into `folder` (created if needed); gives the error text on failure.
    static std::optional<QString> write(const ekyc_sdk::CameraImage &frame,
                                        const CameraDescription &camera, const QString &folder);
};

} // namespace ekyc
