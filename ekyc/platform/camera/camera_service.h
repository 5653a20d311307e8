#pragma once

#include "ekyc/platform/camera/camera_controller.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace ekyc {

/// Lists the device's cameras and creates controllers for them.
class CameraService
{
public:
    virtual ~CameraService() = default;

    virtual QCoro::Task<CameraListResult> availableCameras() = 0;
    /// Creates, without initialising, a controller for the camera.
    virtual std::unique_ptr<CameraController> createController(const CameraDescription &camera,
                                                               ResolutionPreset preset) = 0;
};

} // namespace ekyc
