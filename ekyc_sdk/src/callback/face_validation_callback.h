#pragma once

#include "ekyc_sdk/src/ai_service/models/detection.h"
#include "ekyc_sdk/src/utils/converted_frame.h"

#include <functional>
#include <string>
#include <vector>

namespace ekyc_sdk {

/// What the liveness screen receives for each detection result: the faces in the guide-frame
/// crop, the crop (its picture made only if the screen reads it), whether the result is valid, the
/// verdict's name and English message, and the head-turn value (-100..100; 0 when not valid). Runs
/// on the owner's thread.
using FaceDetectionCallBack = std::function<void(
    const std::vector<Detection> &faceInBox, const ConvertedFrame &boxImage, bool isValid,
    const std::string &name, const std::string &enMessage, double headTurn)>;

/// What the liveness screen receives for each liveness judgement: validity, the verdict's name
/// and Vietnamese message. Runs on the owner's thread.
using FaceLivenessCallBack =
    std::function<void(bool isValid, const std::string &name, const std::string &vnMessage)>;

} // namespace ekyc_sdk
