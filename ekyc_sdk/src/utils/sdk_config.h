#pragma once

#include <string>

namespace ekyc_sdk {

/// Which side of the identity card a check expects.
enum class ValidationStep
{
    CARDFRONT,
    CARDBACK
};

/// Printed form, e.g. "ValidationStep.CARDFRONT".
std::string toString(ValidationStep step);

enum class CameraLensDirection
{
    front,
    back,
    external
};

/// The camera in use, as the platform's camera list describes it.
struct CameraDescription
{
    std::string name;
    CameraLensDirection lensDirection = CameraLensDirection::back;
    int sensorOrientation = 0; // degrees clockwise: 0, 90, 180 or 270
};

/// Logical size of the screen the preview fills.
struct ScreenSize
{
    double width = 0;
    double height = 0;
};

/// The guide rectangle drawn over the preview, in logical screen pixels.
struct MaskView
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

/// Geometry and context of one on-device check.
struct SdkConfig
{
    ScreenSize screenSize;
    MaskView maskView;
    ValidationStep validationStep = ValidationStep::CARDFRONT;
    CameraDescription camera;
};

} // namespace ekyc_sdk
