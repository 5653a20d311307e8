/*
 * Turns a face verdict into its printable name or its English or Vietnamese message. The four
 * public functions share one constant table, reached through a single lookup, and each returns its
 * own string copy.
 */
#include "ekyc_sdk/src/face_validation/face_validation_class.h"

#include <array>

namespace ekyc_sdk {

namespace {

struct Texts
{
    const char *name;
    const char *en;
    const char *vn;
};

// Shared by the four covered-face verdicts, so only the name tells them apart.
constexpr const char *kCoveredEn = "Make sure your face is unobstructed";
// The trailing space is part of the text the screens show.
constexpr const char *kCoveredVn = "Đảm bảo khuôn mặt không bị che khuất ";

// Rows must follow the enum's declaration order: TWO_FACE has value 8 and so reads the ninth row.
// A missing row would still compile, leaving null pointers at the end.
constexpr std::array<Texts, kFaceValidationClassCount> kTexts{{
    {"VALID", "Valid Face", "Khuôn mặt hợp lệ"},
    {"HAND", kCoveredEn, kCoveredVn},
    {"MASK", kCoveredEn, kCoveredVn},
    {"SUNGLASSES", kCoveredEn, kCoveredVn},
    {"COVER", kCoveredEn, kCoveredVn},
    {"NO_FACE", "No face detected", "Không xác định được khuôn mặt"},
    {"SMALL_FACE", "Please move your face closer to the oval", "Đưa mặt lại gần khung chụp"},
    {"BIG_FACE", "Please move your face further from the oval", "Đưa mặt ra xa khung chụp"},
    {"TWO_FACE", "Make sure there is only 1 face in the frame",
     "Đảm bảo chỉ có 1 khuôn mặt trong khung hình"},
    {"NO_FACE_FRONT", "Keep your face traight", "Giữ thẳng khuôn mặt"},
    {"NO_FACE_RIGHT", "Turn right", "Quay phải"},
    {"NO_FACE_LEFT", "Turn left", "Quay trái"},
    {"MISS_TRACKING_FACE", "Please keep your face within the oval",
     "Giữ khuôn mặt trong khung chụp"},
    {"DEEPFAKE", "Invalid Face", "Khuôn mặt không hợp lệ"},
    {"CLOSE_EYES", "Invalid Face", "Khuôn mặt không hợp lệ"},
}};

const Texts &texts(FaceValidationClass value)
{
    // The index is not range-checked, so the value must be a declared enumerator.
    return kTexts[static_cast<size_t>(value)];
}

} // namespace

std::string name(FaceValidationClass value)
{
    return texts(value).name;
}

std::string toString(FaceValidationClass value)
{
    // The prefix is made a std::string first because two C strings cannot be joined with +.
    return std::string("FaceValidationClass.") + texts(value).name;
}

std::string enMessage(FaceValidationClass value)
{
    return texts(value).en;
}

std::string vnMessage(FaceValidationClass value)
{
    return texts(value).vn;
}

} // namespace ekyc_sdk
