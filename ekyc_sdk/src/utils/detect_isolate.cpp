#include "ekyc_sdk/src/utils/detect_isolate.h"

#include "ekyc_sdk/src/ai_service/detector.h"
#include "ekyc_sdk/src/utils/image_utils.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"

namespace ekyc_sdk {

namespace {

// A failed frame goes back without its pictures: the owner only logs the reason.
DetectionAnswer failed(std::string error)
{
    DetectionAnswer answer;
    answer.error = std::move(error);
    return answer;
}

} // namespace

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

    // The frame that leaves with the answer is a new buffer each time; it is written once,
    // converted and turned upright together, and never filled beforehand.
    const int orientation =
        sdkEnvironment().isAndroid() ? request.sdkConfig.camera.sensorOrientation : 0;
    if (std::string error =
            ImageUtils::convertTurnedInto(request.cameraImage, orientation, answer.image);
        !error.empty())
        return failed(std::move(error));

    auto whole = detector.predict(answer.image);
    if (!whole)
        return failed("the face detector gave no result");
    ImageUtils::cropImageInto(answer.image, request.sdkConfig, answer.boxImage);
    // A guide frame entirely outside the picture holds no face; there is nothing to run on.
    if (!answer.boxImage.isEmpty()) {
        auto inCrop = detector.predict(answer.boxImage);
        if (!inCrop)
            return failed("the face detector gave no result for the guide frame");
        answer.faceInCenterBox = std::move(inCrop).value();
    }
    answer.detections = std::move(whole).value();
    return answer;
}

} // namespace ekyc_sdk
