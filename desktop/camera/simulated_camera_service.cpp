#include "desktop/camera/simulated_camera_service.h"

#include "desktop/camera/simulated_camera_controller.h"
#include "ekyc/platform/platform.h"

namespace ekyc {

SimulatedCameraService::SimulatedCameraService(const Platform &platform, QString initialScene,
                                               bool autoTick)
    : m_platform(platform)
    , m_scenes(std::move(initialScene))
    , m_autoTick(autoTick)
{}

QList<CameraDescription> SimulatedCameraService::cameras()
{
    return {{QStringLiteral("simulated-back"), LensDirection::Back, 90},
            {QStringLiteral("simulated-front"), LensDirection::Front, 270}};
}

QCoro::Task<CameraListResult> SimulatedCameraService::availableCameras()
{
    CameraListResult result;
    result.cameras = cameras();
    co_return result;
}

std::unique_ptr<CameraController>
SimulatedCameraService::createController(const CameraDescription &camera, ResolutionPreset preset)
{
    // The layout is read when the controller is made, so a host that switches the pose between
    // screens gets the new layout with the next camera.
    return std::make_unique<SimulatedCameraController>(
        camera, preset, m_platform.isIOS() ? FrameLayout::IOS : FrameLayout::Android, m_scenes,
        m_autoTick, &m_openGate);
}

} // namespace ekyc
