#pragma once

#include "ekyc_sdk/src/ai_service/detector.h"
#include "ekyc_sdk/src/ai_service/face_liveness.h"
#include "ekyc_sdk/src/callback/face_validation_callback.h"
#include "ekyc_sdk/src/face_validation/face_validation_class.h"
#include "ekyc_sdk/src/utils/camera_image.h"
#include "ekyc_sdk/src/utils/messages.h"
#include "ekyc_sdk/src/utils/sdk_config.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"
#include "ekyc_sdk/src/utils/throttler.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace ekyc_sdk {

/// The face checks of the liveness screen: throttles camera frames, has the workers find and
/// classify the face, and reports a detection verdict (face count, head turn) and a liveness
/// verdict (covered or small face) through the screen's callbacks. Lives on one thread, the
/// one the executor posts to.
class FaceValidation
{
public:
    /// What a caller may supply instead of the bundled models and the steady clock.
    struct Dependencies
    {
        std::unique_ptr<Detector> detector;         // null: load from the asset bundle
        std::unique_ptr<FaceLiveness> faceLiveness; // null: load from the asset bundle
        Throttler::Clock clock;                     // empty: the steady clock
    };

    /// `executor` runs the workers' answers on this object's thread; it must stay callable for
    /// this object's lifetime. Either callback may be empty.
    FaceValidation(SdkConfig config, Executor executor, FaceDetectionCallBack detectionCallBack,
                   FaceLivenessCallBack livenessCallBack);
    FaceValidation(SdkConfig config, Executor executor, FaceDetectionCallBack detectionCallBack,
                   FaceLivenessCallBack livenessCallBack, Dependencies dependencies);
    /// Stops both workers, waiting for a request in hand; their answers are then dropped.
    ~FaceValidation();
    FaceValidation(const FaceValidation &) = delete;
    FaceValidation &operator=(const FaceValidation &) = delete;

    /// Gives the frame being offered; called at most once, and only for a frame that is sent.
    using FrameSource = std::function<const CameraImage &()>;

    /// Offers one camera frame; true when it was sent to the detection worker.
    bool runDetect(const CameraImage &frame);
    /// The same for a frame whose image is made only when asked for: the frames the throttler
    /// or a request in flight drop (all but one every 300 ms) are never converted.
    bool runDetect(const FrameSource &frame);
    /// Follows a camera switch (the rotation and the head-turn sign depend on the camera).
    void changeCamera(const CameraDescription &camera);

    const SdkConfig &sdkConfig() const { return _sdkConfig; }
    bool isDetecting() const { return _isDetecting; }
    bool isRecognising() const { return _isRecog; }
    /// Both workers have sent their ports.
    bool workersReady() const;
    /// Both models loaded; without them no frame is ever judged.
    bool modelsLoaded() const { return _detector->isLoaded() && _faceLiveness->isLoaded(); }

    /// The verdict of the detection rule for whole-frame and crop detections.
    struct DetectVerdict
    {
        FaceValidationClass verdict = FaceValidationClass::NO_FACE;
        bool isValid = false;
        double headTurn = 0;
    };
    static DetectVerdict judgeDetections(std::span<const Detection> inFrame,
                                         std::span<const Detection> inBox, const SdkConfig &config,
                                         TargetPlatform platform);
    /// The liveness verdict for stored detections and the classifier's scores (or none).
    static FaceValidationClass judgeLiveness(std::span<const Detection> inFrame,
                                             std::span<const Detection> inBox,
                                             const std::optional<std::vector<float>> &scores);

    /// Area of the bounding box of three points less the three right triangles around them.
    static double _triangle_area(const Landmark &p1, const Landmark &p2, const Landmark &p3);
    /// Head-turn value -100..100 from the two cheek triangle areas.
    static double _computePercent(double a1, double a2);
    /// The head-turn value of a detection, signed for the camera and platform.
    static double headTurnValue(const Detection &detection, const CameraDescription &camera,
                                TargetPlatform platform);
    /// The liveness class of a classifier output index; NO_FACE beyond the five classes.
    static FaceValidationClass livenessClassFromIndex(int index);
    /// First index holding the highest score (NaN never wins).
    static int _getMaxIndex(std::span<const float> scores);

    /// Below this share of the crop covered by the face box, the face is too small.
    static constexpr double currentSmallFaceThreshold = 0.25;

private:
    void handleAnswer(IsolateAnswer answer);
    void handleDetection(DetectionAnswer answer);
    void handleLiveness(LivenessAnswer answer);
    void _faceDetectValidation(const std::vector<Detection> &inFrame,
                               const std::vector<Detection> &inBox, const ConvertedFrame &boxImage);
    void _faceLivenessValidation(const std::optional<std::vector<float>> &scores);
    AnswerPort receivePort();

    SdkConfig _sdkConfig;
    Executor _executor;
    FaceDetectionCallBack _detectionCallBack;
    FaceLivenessCallBack _livenessCallBack;
    Throttler throttler;

    // The models outlive the workers that use them by address (members end in reverse order).
    std::unique_ptr<Detector> _detector;
    std::unique_ptr<FaceLiveness> _faceLiveness;

    bool _isDetecting = false;
    bool _isRecog = false;
    std::vector<Detection> _forRecogDetections;
    std::vector<Detection> _forRecogFaceInCenterBox;
    ConvertedFrame _forRecogBoxImage;

    // Answers queued on the executor check this before touching the object.
    std::shared_ptr<FaceValidation *> _alive;
    std::optional<AnswerPort> _receivePort;
    // The detection and liveness workers; their threads and mailboxes stay out of this header.
    struct Workers;
    std::unique_ptr<Workers> _workers;
};

} // namespace ekyc_sdk
