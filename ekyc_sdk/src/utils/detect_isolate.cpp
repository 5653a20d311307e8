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
    // Neither detection needs the whole frame as a picture: the whole-frame detector converts
    // only the pixels its input samples, straight into its input, and the crop is converted
    // from the frame's own rectangle. Both are turned as they are read, the same pixels as
    // converting and turning the frame.
    const int orientation =
        sdkEnvironment().isAndroid() ? request.sdkConfig.camera.sensorOrientation : 0;
    auto whole = detector.predict(request.cameraImage, orientation);
    if (!whole)
        return failed(whole.error());
    if (std::string error = ImageUtils::convertTurnedCropInto(request.cameraImage, orientation,
                                                              request.sdkConfig, answer.boxImage);
        !error.empty())
        return failed(std::move(error));
    // A guide frame entirely outside the picture holds no face; there is nothing to run on.
    if (!answer.boxImage.isEmpty()) {
        auto inCrop = detector.predict(answer.boxImage);
        if (!inCrop)
            return failed("the face detector gave no result for the guide frame");
        answer.faceInCenterBox = std::move(inCrop).value();
    }
    answer.detections = std::move(whole).value();
    // The whole picture still leaves with the answer, made only if the owner asks for it.
    answer.image = ConvertedFrame(std::move(request.cameraImage), orientation);
    return answer;
}

} // namespace ekyc_sdk
