#pragma once

#include <string>

namespace ekyc_sdk {

/// Verdicts of the face checks, each with an English and a Vietnamese message.
enum class FaceValidationClass
{
    VALID,
    HAND,
    MASK,
    SUNGLASSES,
    COVER,
    NO_FACE,
    SMALL_FACE,
    BIG_FACE,
    TWO_FACE,
    NO_FACE_FRONT,
    NO_FACE_RIGHT,
    NO_FACE_LEFT,
    MISS_TRACKING_FACE,
    DEEPFAKE,
    CLOSE_EYES,
};

inline constexpr int kFaceValidationClassCount = 15;

/// The bare name, e.g. "TWO_FACE".
std::string name(FaceValidationClass value);
/// Printed form, e.g. "FaceValidationClass.TWO_FACE".
std::string toString(FaceValidationClass value);
std::string enMessage(FaceValidationClass value);
std::string vnMessage(FaceValidationClass value);

} // namespace ekyc_sdk
