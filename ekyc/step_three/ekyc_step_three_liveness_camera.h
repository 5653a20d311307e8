#pragma once

#include "ekyc/helpers/clock.h"
#include "ekyc/helpers/throttler.h"
#include "ekyc/platform/app_foreground.h"
#include "ekyc/platform/camera/camera_controller.h"
#include "ekyc/platform/camera/camera_types.h"
#include "ekyc/platform/request_tracker.h"
#include "ekyc/step_three/ekyc_step_three_screen_camera.h"
#include "ekyc_sdk/src/face_validation/face_validation.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <memory>
#include <string>

namespace ekyc {

class CaptureFolder;
class EKycStepThreeLivenessNotifier;
struct Services;

/// The working parts of one liveness screen: the front camera and its frame stream, the face
/// checks fed with those frames, the throttled verdicts, the recording with its countdown and
/// head-turn prompts, and the upload of the video.
class EKycStepThreeLivenessCamera : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *controller READ controllerObject NOTIFY changed)
    Q_PROPERTY(bool isCameraReady READ isCameraReady NOTIFY changed)
    Q_PROPERTY(bool hasCamera READ hasCamera CONSTANT)
    /// Why the screen films nothing: no camera, or one that would not open ("" when it films).
    Q_PROPERTY(QString cameraProblem READ cameraProblem NOTIFY changed)
    Q_PROPERTY(bool canSwitchCamera READ canSwitchCamera CONSTANT)
    Q_PROPERTY(int cameraIndex READ cameraIndex NOTIFY changed)
    Q_PROPERTY(int countdown READ countdown NOTIFY changed)
    Q_PROPERTY(int promptStep READ promptStep NOTIFY changed)
    /// Why filming cannot start ("" when it can): the face checks' models are missing or unfit.
    Q_PROPERTY(QString unavailableMessage READ unavailableMessage NOTIFY changed)
public:
    static constexpr double maskTop = 173;
    static constexpr int startDelayMs = 300;
    static constexpr int countdownSeconds = 7;

    static constexpr auto noCameraMessage = "Lỗi, không tìm thấy camera";
    static constexpr auto cameraFailedMessage =
        "Không mở được camera, vui lòng kiểm tra quyền truy cập camera";
    static constexpr auto recordingInterruptedMessage =
        "Quá trình quay video đã bị dừng, vui lòng quay lại từ đầu";
    /// How long that message stays in the bubble once the camera is back.
    static constexpr int interruptedNoticeMs = 4000;
    static constexpr auto recordFailedMessage = "Lỗi, không quay được video";
    static constexpr auto defaultErrorMessage = "Không nhận diện được khuôn mặt, vui lòng thử lại";
    static constexpr auto errorDialogKey = "alert_dialog_liveness_error";
    static constexpr auto tooManyAttemptsDialogKey = "alert_dialog_liveness";

    /// Opens nothing yet: the camera starts after the two start delays. Videos are recorded
    /// into `captures`.
    EKycStepThreeLivenessCamera(const Services &services, Clock &clock,
                                EKycStepThreeLivenessNotifier &notifier,
                                QList<CameraDescription> cameras, const CaptureFolder &captures,
                                QObject *parent = nullptr);
    ~EKycStepThreeLivenessCamera() override;

    CameraController *controller() const { return m_camera.controller(); }
    bool isCameraReady() const { return m_camera.isReady(); }
    bool hasCamera() const { return !m_cameras.isEmpty(); }
    const QString &cameraProblem() const { return m_cameraProblem; }
    bool canSwitchCamera() const { return m_cameras.size() > 1; }
    int cameraIndex() const { return m_cameraIndex; }
    int countdown() const { return m_countdown; }
    int promptStep() const { return m_promptStep; }
    const QString &unavailableMessage() const { return m_unavailableMessage; }
    int failedAttempts() const { return m_failedAttempts; }
    /// Set up by initVARNELSDK; absent before the first layout and on a device without camera.
    const ekyc_sdk::FaceValidation *faceValidation() const { return m_faceValidation.get(); }

    /// Sets up the face checks for a screen of this size; only the first call counts.
    Q_INVOKABLE void initVARNELSDK(double screenWidth, double screenHeight);
    /// The record button.
    Q_INVOKABLE void startVideoRecording();
    Q_INVOKABLE void switchCamera();
    /// The X control: back to the instruction screen below when there is one (`toInstruction`,
    /// which the screen knows), else a new one in place of this screen.
    Q_INVOKABLE void close(bool toInstruction);

    /// The two verdicts of the face checks (public for the tests that feed them directly).
    void onFaceLivenessCallback(bool isValid, const std::string &name);
    void onFaceDetectionCallback(bool isValid, double headTurn);

    /// The prompt text of a step ("" for step 0 and unknown steps).
    static QString promptMessage(int step);

signals:
    void changed();

private:
    QObject *controllerObject() const { return m_camera.controller(); }
    void _resetState();
    void startCamera();
    QCoro::Task<> onNewCameraSelected(CameraDescription camera);
    QCoro::Task<> _disposeCamera();
    QCoro::Task<> record();
    void startTimer();
    void onTick();
    QCoro::Task<> stopAndUpload();
    QCoro::Task<> upload(QString file);
    QCoro::Task<> openStepFour(RunningRequest upload);
    QCoro::Task<> _handleVideoError(QString message);
    QCoro::Task<> showLivenessErrorDialog();
    void cancelCountdown();
    void onWentToBackground();
    void onCameToForeground();
    void onPagesChanged();
    void setCameraProblem(const QString &problem);

    enum Request
    {
        Upload
    };

    const Services &m_services;
    Clock &m_clock;
    EKycStepThreeLivenessNotifier &m_notifier;
    const QList<CameraDescription> m_cameras;
    EKycStepThreeScreenCamera m_camera;
    RequestTracker m_requests;
    int m_cameraIndex = 1;
    std::unique_ptr<ekyc_sdk::FaceValidation> m_faceValidation;
    Throttler m_livenessMessageThrottler{1000, m_clock};
    Throttler m_buttonStateThrottler{300, m_clock};
    Throttler m_headTurnThrottler{1000, m_clock};
    int m_failedAttempts = 0;
    int m_promptStep = 0;
    QString m_unavailableMessage;
    int m_countdown = countdownSeconds;
    TimerHandle m_countdownTimer;
    TimerHandle m_startTimer;
    AppForeground m_foreground;
    /// The camera was in use (or due to start) when the app went to the background.
    bool m_reopenInFront = false;
    /// Step four closed while another screen covered this one: the camera opens once it is on
    /// top again.
    bool m_reopenOnTop = false;
    /// The app went to the background while filming: the customer is told once it is back.
    bool m_recordingInterrupted = false;
    /// Until then (clock time) the bubble keeps saying that the recording was stopped.
    qint64 m_noticeUntilMs = 0;
    QString m_cameraProblem;
    const CaptureFolder &m_captures;
};

} // namespace ekyc
