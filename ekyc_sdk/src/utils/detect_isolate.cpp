#include "ekyc_sdk/src/utils/detect_isolate.h"

#include "ekyc_sdk/src/ai_service/detector.h"
#include "ekyc_sdk/src/utils/image_utils.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"

namespace ekyc_sdk {

DetectIsolate::DetectIsolate()
    : m_worker(kInferenceIsolateName, [](IsolateData &request) {
        DetectionAnswer answer = handle(request);
        if (request.responsePort)
            request.responsePort(std::move(answer));
    })
{}

DetectionAnswer DetectIsolate::handle(const IsolateData &request)
{
    DetectionAnswer answer;
    // A fresh detector per request around the owner's interpreter: its anchors are rebuilt
    // each time, which is cheap next to the two inferences.
    Detector detector(TfliteInterpreter::fromAddress(request.interpreterAddress));

    auto converted = ImageUtils::convertCameraImage(request.cameraImage);
    if (!converted) {
        answer.error = converted.error();
        return answer;
    }
    RgbaImage image = std::move(converted).value();
    // An upright sensor needs no rotation; skipping it saves a copy of the whole frame.
    const int orientation = request.sdkConfig.camera.sensorOrientation;
    if (sdkEnvironment().isAndroid() && orientation % 360 != 0) {
        auto rotated =
            ImageUtils::rotateClockwise(image, request.sdkConfig.camera.sensorOrientation);
        if (!rotated) {
            answer.error = rotated.error();
            return answer;
        }
        image = std::move(rotated).value();
    }

    auto whole = detector.predict(image);
    if (!whole) {
        answer.error = "the face detector gave no result";
        return answer;
    }
    RgbaImage crop = ImageUtils::cropImage(image, request.sdkConfig);
    // A guide frame entirely outside the picture holds no face; there is nothing to run on.
    if (!crop.isEmpty()) {
        auto inCrop = detector.predict(crop);
        if (!inCrop) {
            answer.error = "the face detector gave no result for the guide frame";
            return answer;
        }
        answer.faceInCenterBox = std::move(inCrop).value();
    }
    answer.detections = std::move(whole).value();
    answer.image = std::move(image);
    answer.boxImage = std::move(crop);
    return answer;
}

} // namespace ekyc_sdk
