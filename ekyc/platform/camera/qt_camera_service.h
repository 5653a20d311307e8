#pragma once

#include "ekyc/platform/camera/camera_service.h"

namespace ekyc {

/// Real cameras through Qt Multimedia; on a machine without one it reports an empty list.
class QtCameraService : public CameraService
{
public:
    QCoro::Task<CameraListResult> availableCameras() override;
    std::unique_ptr<CameraController> createController(const CameraDescription &camera,
                                                       ResolutionPreset preset) override;
};

} // namespace ekyc
