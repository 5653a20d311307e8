#pragma once

#include "ekyc_sdk/src/ai_service/models/detection.h"
#include "ekyc_sdk/src/utils/camera_image.h"
#include "ekyc_sdk/src/utils/converted_frame.h"
#include "ekyc_sdk/src/utils/rgba_image.h"
#include "ekyc_sdk/src/utils/sdk_config.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ekyc_sdk {

/// Runs a task on the owner's thread (the module posts it onto the UI thread). Callable from
/// any thread.
using Executor = std::function<void(std::function<void()>)>;

/// Kind 1: what the detection worker found in one frame.
struct DetectionAnswer
{
    static constexpr int kind = 1;
    std::vector<Detection> detections;      // in the whole frame
    ConvertedFrame image;                   // the converted (on Android rotated) frame
    std::vector<Detection> faceInCenterBox; // in the guide-frame crop
    ConvertedFrame boxImage;                // the crop
    /// Why the frame could not be examined (unconvertible frame, no usable model); empty when
    /// the lists above are the result. The owner needs the answer either way to accept frames
    /// again.
    std::string error;
};

/// Kind 2: the liveness scores of one crop, or none.
struct LivenessAnswer
{
    static constexpr int kind = 2;
    std::optional<std::vector<float>> scores;
    ConvertedFrame boxImage;
};

using IsolateAnswer = std::variant<DetectionAnswer, LivenessAnswer>;

/// Where a worker sends its answers. Called on the worker's thread; the owner's port hands
/// each answer to the owner's executor.
using AnswerPort = std::function<void(IsolateAnswer)>;

/// A detection request.
struct IsolateData
{
    CameraImage cameraImage;
    uint64_t interpreterAddress = 0;
    AnswerPort responsePort;
    SdkConfig sdkConfig;
};

/// A liveness request.
struct FaceLivenessIsolateData
{
    ConvertedFrame image; // the crop, made by the liveness worker
    uint64_t interpreterAddress = 0;
    AnswerPort responsePort;
    std::vector<Detection> detections;
};

} // namespace ekyc_sdk
