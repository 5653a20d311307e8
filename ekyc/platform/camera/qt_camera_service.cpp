/*
 * Maps Qt's video inputs to camera descriptions and builds controllers for them. The device id
 * serves as the camera's name, by which QtCameraController::openCamera() finds the device again,
 * so both must convert the id to text in the same way.
 */
#include "ekyc/platform/camera/qt_camera_service.h"

#include "ekyc/platform/camera/qt_camera_controller.h"

#include <QCameraDevice>
#include <QMediaDevices>

namespace ekyc {

QCoro::Task<CameraListResult> QtCameraService::availableCameras()
{
    CameraListResult result;
    for (const QCameraDevice &device : QMediaDevices::videoInputs()) {
        CameraDescription camera;
        camera.name = QString::fromUtf8(device.id());
        switch (device.position()) {
        case QCameraDevice::FrontFace:
            camera.lensDirection = LensDirection::Front;
            break;
        case QCameraDevice::BackFace:
            camera.lensDirection = LensDirection::Back;
            break;
        // A new description starts as Back, so a device of unknown position has to be set to
        // External explicitly.
        case QCameraDevice::UnspecifiedPosition:
            camera.lensDirection = LensDirection::External;
            break;
        }
        // Qt 6.4 does not report the sensor orientation; desktop cameras are upright.
        camera.sensorOrientation = 0;
        result.cameras.append(camera);
    }
    co_return result;
}

std::unique_ptr<CameraController> QtCameraService::createController(const CameraDescription &camera,
                                                                    ResolutionPreset preset)
{
    // The device is looked up when the camera is opened, so one unplugged since the listing fails
    // there, not here.
    return std::make_unique<QtCameraController>(camera, preset, m_layout);
}

} // namespace ekyc
