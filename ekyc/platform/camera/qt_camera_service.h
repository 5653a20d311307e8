#pragma once

#include "ekyc/platform/camera/camera_service.h"

namespace ekyc {

/// Real cameras through Qt Multimedia; on a machine without one it reports an empty list.
class QtCameraService : public CameraService
{
public:
    /// Frames are laid out as the platform's stream would deliver them (`FrameLayout`).
    explicit QtCameraService(FrameLayout layout = FrameLayout::Android)
        : m_layout(layout)
    {}

    QCoro::Task<CameraListResult> availableCameras() override;
    std::unique_ptr<CameraController> createController(const CameraDescription &camera,
                                                       ResolutionPreset preset) override;

private:
    FrameLayout m_layout;
};

} // namespace ekyc
