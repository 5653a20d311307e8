#pragma once

#include "desktop/camera/camera_open_gate.h"
#include "desktop/camera/simulated_scenes.h"
#include "ekyc/platform/camera/camera_service.h"

namespace ekyc {

class Platform;

/// Two simulated phone cameras (0: back, sensor at 90 degrees; 1: front, at 270) whose frames
/// follow the platform's layout: YUV planes when posing as Android, BGRA when posing as iOS.
class SimulatedCameraService : public CameraService
{
public:
    /// `autoTick` false leaves the frames to `SimulatedCameraController::advanceFrames`.
    explicit SimulatedCameraService(const Platform &platform,
                                    QString initialScene = QStringLiteral("face"),
                                    bool autoTick = true);

    static QList<CameraDescription> cameras();

    QCoro::Task<CameraListResult> availableCameras() override;
    std::unique_ptr<CameraController> createController(const CameraDescription &camera,
                                                       ResolutionPreset preset) override;

    SimulatedScenes &scenes() { return m_scenes; }
    CameraOpenGate &openGate() { return m_openGate; }

private:
    const Platform &m_platform;
    SimulatedScenes m_scenes;
    CameraOpenGate m_openGate;
    bool m_autoTick;
};

} // namespace ekyc
