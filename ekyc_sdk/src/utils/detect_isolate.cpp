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
        AnswerPort port = std::move(request.responsePort);
        DetectionAnswer answer = handle(std::move(request));
        if (port)
            port(std::move(answer));
    })
{}

DetectionAnswer DetectIsolate::handle(IsolateData request)
{
    DetectionAnswer answer;
    // A fresh detector per request around the owner's interpreter (the anchors are shared).
    Detector detector(TfliteInterpreter::fromAddress(request.interpreterAddress));
    // Neither detection needs a picture: each converts only the frame rows its model's input
    // samples, from the whole frame and from the guide frame's rectangle, turned as they are
    // read, straight into the input. Both pictures leave with the answer, to be made only by
    // whoever reads them: the owner seldom reads the whole one, and only the crops the liveness
    // worker classifies are needed.
    const int orientation =
        sdkEnvironment().isAndroid() ? request.sdkConfig.camera.sensorOrientation : 0;
    auto whole = detector.predict(request.cameraImage, orientation);
    if (!whole)
        return failed(whole.error());
    // A guide frame entirely outside the picture holds no face: nothing is run on it.
    auto inCrop = detector.predictInCrop(request.cameraImage, orientation, request.sdkConfig);
    if (!inCrop)
        return failed("the face detector gave no result for the guide frame");
    answer.detections = std::move(whole).value();
    answer.faceInCenterBox = std::move(inCrop).value();
    const auto frame = std::make_shared<const CameraImage>(std::move(request.cameraImage));
    answer.image = ConvertedFrame(frame, orientation);
    answer.boxImage = ConvertedFrame(frame, orientation, request.sdkConfig);
    return answer;
}

} // namespace ekyc_sdk
