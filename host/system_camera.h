#pragma once

#include "ekyc/platform/camera/camera_service.h"
#include "ekyc/platform/camera/camera_types.h"

#include <QString>

#include <memory>

/// The computer's own cameras through Qt Multimedia (`--camera system`). They live in a plugin
/// beside the host, so that the host's usual start with the simulated cameras never loads Qt
/// Multimedia and its audio libraries; the plugin uses the module inside the host.
/// Null, with the reason in `error`, when the plugin cannot be loaded.
std::unique_ptr<ekyc::CameraService> openSystemCameras(ekyc::FrameLayout layout, QString *error);

/// The plugin's entry point.
using CreateSystemCameras = ekyc::CameraService *(*)(ekyc::FrameLayout layout);
inline constexpr char kCreateSystemCamerasSymbol[] = "ekyc_create_system_cameras";
