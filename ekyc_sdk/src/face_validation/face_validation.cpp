/*
 * Camera frames pass through a throttler to a detection worker, and the worker's answer comes back
 * as a task posted through the executor. That answer is judged and reported to the detection
 * callback, after which the same crop may go to the liveness worker, whose scores are judged
 * against the detections stored when the crop was taken. One busy flag for each worker keeps a
 * single request in flight, and each flag falls once its answer has been handled. The flags and
 * the stored detections have no lock, so calls and posted answers must share one thread.
 */
#include "ekyc_sdk/src/face_validation/face_validation.h"

#include "ekyc_sdk/src/card_validation/card_validation.h"
#include "ekyc_sdk/src/utils/detect_isolate.h"
#include "ekyc_sdk/src/utils/face_liveness_isolate.h"
#include "ekyc_sdk/src/utils/sdk_log.h"
#include "ekyc_sdk/src/utils/sdk_numbers.h"

#include <algorithm>
#include <cmath>

namespace ekyc_sdk {

namespace {

constexpr std::chrono::milliseconds kFramePeriod{300};

// Clears a busy flag however the handling of an answer ends, so that a callback that throws
// cannot leave the checks waiting for an answer that already came.
class ClearOnExit
{
public:
    explicit ClearOnExit(bool &flag)
        : m_flag(flag)
    {}
    ~ClearOnExit() { m_flag = false; }
    // A copy would lower the flag when it was destroyed, before the handling it stands for had
    // ended.
    ClearOnExit(const ClearOnExit &) = delete;
    ClearOnExit &operator=(const ClearOnExit &) = delete;

private:
    bool &m_flag;
};

// Replaces a null dependency with a default-made detector, so _detector is never null and
// isLoaded() can be asked without a null check.
std::unique_ptr<Detector> orLoaded(std::unique_ptr<Detector> detector)
{
    return detector ? std::move(detector) : std::make_unique<Detector>();
}

std::unique_ptr<FaceLiveness> orLoaded(std::unique_ptr<FaceLiveness> faceLiveness)
{
    return faceLiveness ? std::move(faceLiveness) : std::make_unique<FaceLiveness>();
}

} // namespace

struct FaceValidation::Workers
{
    DetectIsolate detect;
    FaceLivenessIsolate liveness;
};

FaceValidation::FaceValidation(SdkConfig config, Executor executor,
                               FaceDetectionCallBack detectionCallBack,
                               FaceLivenessCallBack livenessCallBack)
    : FaceValidation(std::move(config), std::move(executor), std::move(detectionCallBack),
                     std::move(livenessCallBack), Dependencies{})
{}

FaceValidation::FaceValidation(SdkConfig config, Executor executor,
                               FaceDetectionCallBack detectionCallBack,
                               FaceLivenessCallBack livenessCallBack, Dependencies dependencies)
    : _sdkConfig(std::move(config))
    , _executor(std::move(executor))
    , _detectionCallBack(std::move(detectionCallBack))
    , _livenessCallBack(std::move(livenessCallBack))
    , throttler(kFramePeriod, std::move(dependencies.clock))
    , _detector(orLoaded(std::move(dependencies.detector)))
    , _faceLiveness(orLoaded(std::move(dependencies.faceLiveness)))
    , _alive(std::make_shared<FaceValidation *>(this))
    , _workers(std::make_unique<Workers>())
{
    // The workers are left unstarted here, because an answer could only be delivered by calling an
    // empty function.
    if (!_executor) {
        sdkLog(SdkLogLevel::Error,
               "Face checks need an executor for the workers' answers; none given");
        return;
    }
    _workers->detect.start(_executor);
    _workers->liveness.start(_executor);
}

FaceValidation::~FaceValidation()
{
    // Must come before the stops: tasks already queued on the executor, and answers that arrive
    // while a worker finishes its request, then find the weak pointer expired and return. The
    // models are members, so they still exist while stop() waits for a worker that uses them.
    _alive.reset();
    _workers->detect.stop();
    _workers->liveness.stop();
}

bool FaceValidation::workersReady() const
{
    return _workers->detect.isReady() && _workers->liveness.isReady();
}

AnswerPort FaceValidation::receivePort()
{
    if (!_receivePort) {
        // The port captures a weak pointer and its own copy of the executor instead of `this`, so
        // calling it never reads a member of an object that may be gone.
        std::weak_ptr<FaceValidation *> owner = _alive;
        _receivePort = [owner, executor = _executor](IsolateAnswer answer) {
            // Sharing the answer lets the posted task be copied without copying the detections and
            // picture inside, and still lets the handler move them out.
            auto shared = std::make_shared<IsolateAnswer>(std::move(answer));
            executor([owner, shared] {
                // This lock keeps only the stored pointer alive, not the FaceValidation itself.
                // The check therefore holds only if the object is destroyed on the thread that
                // runs these tasks.
                const auto self = owner.lock();
                if (!self)
                    return;
                // The owner's loop must never see an exception from the callbacks.
                try {
                    (*self)->handleAnswer(std::move(*shared));
                } catch (const std::exception &e) {
                    sdkLog(SdkLogLevel::Error,
                           std::string("Face check callback failed: ") + e.what());
                } catch (...) {
                    sdkLog(SdkLogLevel::Error, "Face check callback failed");
                }
            });
        };
    }
    return *_receivePort;
}

bool FaceValidation::runDetect(const CameraImage &frame)
{
    return runDetect([&frame]() -> const CameraImage & { return frame; });
}

bool FaceValidation::runDetect(const FrameSource &frame)
{
    bool sent = false;
    throttler.run([&] {
        if (_isDetecting)
            return;
        // Only the detection side is needed to send a frame; without the liveness model, detection
        // verdicts are still reported. isLoaded() is tested before interpreter() is dereferenced
        // below, and a return here leaves the frame source uncalled.
        if (!_workers->detect.isReady() || !_detector->isLoaded())
            return;
        _isDetecting = true;
        sent = _workers->detect.send(
            IsolateData{frame(), _detector->interpreter()->address(), receivePort(), _sdkConfig});
        // No answer will come for a request that was not sent, so nothing else would lower the
        // flag and later frames would all be dropped.
        if (!sent)
            _isDetecting = false;
    });
    return sent;
}

void FaceValidation::changeCamera(const CameraDescription &camera)
{
    _sdkConfig.camera = camera;
}

void FaceValidation::handleAnswer(IsolateAnswer answer)
{
    if (auto *detection = std::get_if<DetectionAnswer>(&answer))
        handleDetection(std::move(*detection));
    else if (auto *liveness = std::get_if<LivenessAnswer>(&answer))
        handleLiveness(std::move(*liveness));
}

void FaceValidation::handleDetection(DetectionAnswer answer)
{
    // Placed before the error check so that the early return clears the flag too. It stays raised
    // during the callbacks, so a runDetect call made from inside one sends nothing.
    const ClearOnExit detectionDone(_isDetecting);
    if (!answer.error.empty()) {
        // The frame could not be examined; say so in the log and take the next one.
        sdkLog(SdkLogLevel::Warning, "Face detection failed for a frame: " + answer.error);
        return;
    }
    // Has to run before the crop is moved into _forRecogBoxImage below, since the callback reads
    // it.
    _faceDetectValidation(answer.detections, answer.faceInCenterBox, answer.boxImage);

    // While a liveness request is pending, newer detections are reported but do not replace the
    // stored ones, so the scores are judged against the faces of the frame they came from.
    if (!_isRecog && _faceLiveness->isLoaded() && _workers->liveness.isReady()) {
        _forRecogDetections = answer.detections;
        _forRecogFaceInCenterBox = answer.faceInCenterBox;
        _forRecogBoxImage = std::move(answer.boxImage); // the answer is done with
        _isRecog = true;
        bool sent = false;
        // Only a crop with exactly one face goes to the classifier. With none or several, `sent`
        // stays false and the verdict is given at once.
        if (_forRecogFaceInCenterBox.size() == 1)
            sent = _workers->liveness.send(
                FaceLivenessIsolateData{_forRecogBoxImage, _faceLiveness->interpreter()->address(),
                                        receivePort(), _forRecogFaceInCenterBox});
        // No liveness answer will follow, so the verdict is made here without scores and the flag
        // is released at the end of this block.
        if (!sent) {
            const ClearOnExit judged(_isRecog);
            _faceLivenessValidation(std::nullopt);
        }
    }
}

void FaceValidation::handleLiveness(LivenessAnswer answer)
{
    const ClearOnExit judged(_isRecog);
    _faceLivenessValidation(answer.scores);
}

// Unknown indexes are caught instead of being cast to the enum: index 6 gives NO_FACE, where a
// cast would give SMALL_FACE.
FaceValidationClass FaceValidation::livenessClassFromIndex(int index)
{
    switch (index) {
    case 0:
        return FaceValidationClass::VALID;
    case 1:
        return FaceValidationClass::HAND;
    case 2:
        return FaceValidationClass::MASK;
    case 3:
        return FaceValidationClass::SUNGLASSES;
    case 4:
        return FaceValidationClass::COVER;
    default:
        return FaceValidationClass::NO_FACE;
    }
}

FaceValidation::DetectVerdict FaceValidation::judgeDetections(std::span<const Detection> inFrame,
                                                              std::span<const Detection> inBox,
                                                              const SdkConfig &config,
                                                              TargetPlatform platform)
{
    // The whole frame is counted first, so one face in the box and another outside it give
    // TWO_FACE. A single face outside the box falls through to NO_FACE.
    if (inFrame.size() >= 2)
        return {FaceValidationClass::TWO_FACE, false, 0.0};
    if (!inBox.empty())
        return {FaceValidationClass::VALID, true, headTurnValue(inBox[0], config.camera, platform)};
    return {FaceValidationClass::NO_FACE, false, 0.0};
}

void FaceValidation::_faceDetectValidation(const std::vector<Detection> &inFrame,
                                           const std::vector<Detection> &inBox,
                                           const ConvertedFrame &boxImage)
{
    const DetectVerdict v = judgeDetections(inFrame, inBox, _sdkConfig, sdkEnvironment().platform);
    if (_detectionCallBack)
        _detectionCallBack(inBox, boxImage, v.isValid, name(v.verdict), enMessage(v.verdict),
                           v.headTurn);
}

FaceValidationClass FaceValidation::judgeLiveness(std::span<const Detection> inFrame,
                                                  std::span<const Detection> inBox,
                                                  const std::optional<std::vector<float>> &scores)
{
    // Without scores the whole-frame count decides: two faces in the box give TWO_FACE, while one
    // face outside it gives NO_FACE.
    if (inBox.size() != 1 || !scores)
        return inFrame.size() >= 2 ? FaceValidationClass::TWO_FACE : FaceValidationClass::NO_FACE;
    // The highest of no scores (or of NaNs only) would read as index 0, the live face: a model
    // that gives nothing usable must not let a recording through.
    if (std::none_of(scores->begin(), scores->end(), [](float s) { return std::isfinite(s); })) {
        sdkLog(SdkLogLevel::Warning, "liveness: the model gave no usable score (" +
                                         std::to_string(scores->size()) +
                                         " values); not taken as a live face");
        return FaceValidationClass::NO_FACE;
    }
    FaceValidationClass verdict = livenessClassFromIndex(_getMaxIndex(*scores));
    const double faceShare = inBox[0].width * inBox[0].height;
    sdkLog(SdkLogLevel::Debug, "livess check small face = " + formatReal(faceShare));
    sdkLog(SdkLogLevel::Debug,
           "liveness smallFaceThreshold = " + formatReal(currentSmallFaceThreshold));
    // Size overrides whatever the classifier said, HAND or MASK included. A box of 0.4 by 0.5 has
    // a share of 0.2 and is too small; 0.5 by 0.5 is exactly 0.25 and keeps its class.
    if (faceShare < currentSmallFaceThreshold)
        verdict = FaceValidationClass::SMALL_FACE;
    return verdict;
}

void FaceValidation::_faceLivenessValidation(const std::optional<std::vector<float>> &scores)
{
    const FaceValidationClass verdict =
        judgeLiveness(_forRecogDetections, _forRecogFaceInCenterBox, scores);
    const bool isValid = verdict == FaceValidationClass::VALID;
    if (_livenessCallBack)
        _livenessCallBack(isValid, name(verdict), vnMessage(verdict));
}

// For (0,0), (4,0) and (0,3) the bounding box is 12, the slanted edge takes off 6 and the two
// axis-parallel edges nothing, leaving 6. The order of the points does not matter.
double FaceValidation::_triangle_area(const Landmark &p1, const Landmark &p2, const Landmark &p3)
{
    const double maxY = std::max({p1.y, p2.y, p3.y});
    const double minY = std::min({p1.y, p2.y, p3.y});
    const double maxX = std::max({p1.x, p2.x, p3.x});
    const double minX = std::min({p1.x, p2.x, p3.x});
    return (maxY - minY) * (maxX - minX) - 0.5 * std::abs((p2.x - p3.x) * (p2.y - p3.y)) -
           0.5 * std::abs((p2.x - p1.x) * (p2.y - p1.y)) -
           0.5 * std::abs((p3.x - p1.x) * (p3.y - p1.y));
}

// Equal areas give 0, and the scale reaches its ends when a1 holds 80% or 20% of the sum. Areas 3
// and 2 give (0.6 - 0.5) / 0.3, about 33; areas 9 and 1 give 1.33, which is clamped to 100.
double FaceValidation::_computePercent(double a1, double a2)
{
    const double r = (a1 / (a1 + a2) - 0.5) / 0.3;
    if (r > 1)
        return 100;
    if (r < -1)
        return -100;
    return r * 100;
}

double FaceValidation::headTurnValue(const Detection &detection, const CameraDescription &camera,
                                     TargetPlatform platform)
{
    const std::vector<Landmark> &k = detection.landmarks;
    // Landmarks 0 to 5 are indexed below, so a shorter list returns 0, the same value as two equal
    // areas.
    if (k.size() < 6)
        return 0;
    const double a1 = _triangle_area(k[4], k[0], k[3]);
    const double a2 = _triangle_area(k[5], k[1], k[3]);
    const double value = _computePercent(a1, a2);
    // Android frames and back cameras see the face mirrored relative to the iOS front camera,
    // whose picture the sign of the value is defined on.
    const bool mirrored =
        camera.lensDirection == CameraLensDirection::back || platform == TargetPlatform::android;
    // The sign flips once even when both conditions hold, so a back camera on Android gives the
    // same sign as a front one there.
    return mirrored ? -value : value;
}

int FaceValidation::_getMaxIndex(std::span<const float> scores)
{
    // The same rule as the card check: strictly greater wins, so ties keep the first index.
    return CardValidation::_getMaxIndex(scores);
}

} // namespace ekyc_sdk
