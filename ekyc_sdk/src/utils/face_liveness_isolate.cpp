#include "ekyc_sdk/src/utils/face_liveness_isolate.h"

#include "ekyc_sdk/src/ai_service/face_liveness.h"

namespace ekyc_sdk {

FaceLivenessIsolate::FaceLivenessIsolate()
    : m_worker(kInferenceIsolateName, [](FaceLivenessIsolateData &request) {
        for (LivenessAnswer &answer : handle(request))
            if (request.responsePort)
                request.responsePort(std::move(answer));
    })
{}

std::vector<LivenessAnswer> FaceLivenessIsolate::handle(const FaceLivenessIsolateData &request)
{
    std::vector<LivenessAnswer> answers;
    if (request.detections.empty()) {
        answers.push_back({std::nullopt, request.image});
        return answers;
    }
    for (size_t i = 0; i < request.detections.size(); ++i) {
        // The box is not used to cut the crop further: the whole crop is classified.
        FaceLiveness faceLiveness(TfliteInterpreter::fromAddress(request.interpreterAddress));
        answers.push_back({faceLiveness.predict(request.image), request.image});
    }
    return answers;
}

} // namespace ekyc_sdk
