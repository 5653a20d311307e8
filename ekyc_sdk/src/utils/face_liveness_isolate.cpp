#include "ekyc_sdk/src/utils/face_liveness_isolate.h"

#include "ekyc_sdk/src/ai_service/face_liveness.h"

namespace ekyc_sdk {

FaceLivenessIsolate::FaceLivenessIsolate()
    : m_worker(kInferenceIsolateName, [](FaceLivenessIsolateData &request) {
        const AnswerPort port = std::move(request.responsePort);
        for (LivenessAnswer &answer : handle(std::move(request)))
            if (port)
                port(std::move(answer));
    })
{}

std::vector<LivenessAnswer> FaceLivenessIsolate::handle(FaceLivenessIsolateData request)
{
    std::vector<LivenessAnswer> answers;
    if (request.detections.empty()) {
        answers.push_back({std::nullopt, std::move(request.image)});
        return answers;
    }
    for (size_t i = 0; i < request.detections.size(); ++i) {
        // The box is not used to cut the crop further: the whole crop is classified.
        FaceLiveness faceLiveness(TfliteInterpreter::fromAddress(request.interpreterAddress));
        auto scores = faceLiveness.predict(request.image.image());
        // The crop is the request's own copy: the last answer takes it along.
        const bool last = i + 1 == request.detections.size();
        answers.push_back({std::move(scores), last ? std::move(request.image) : request.image});
    }
    return answers;
}

} // namespace ekyc_sdk
