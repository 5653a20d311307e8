// The system-camera plugin's entry point (see openSystemCameras).
#include "system_camera.h"

#include "ekyc/platform/camera/qt_camera_service.h"

extern "C" __attribute__((visibility("default"))) ekyc::CameraService *
ekyc_create_system_cameras(ekyc::FrameLayout layout)
{
    return new ekyc::QtCameraService(layout);
}
