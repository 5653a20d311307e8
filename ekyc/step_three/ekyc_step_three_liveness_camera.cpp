#include "ekyc/step_three/ekyc_step_three_liveness_camera.h"

#include "ekyc/apis/api_helper.h"
#include "ekyc/apis/json_reader.h"
#include "ekyc/apis/models/response/capture_liveness_response_model.h"
#include "ekyc/helpers/app_config.h"
#include "ekyc/helpers/event_helper.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/outcome_reporter.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/dialog_service.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/screen_guard.h"
#include "ekyc/platform/services.h"
#include "ekyc/step_three/capture_folder.h"
#include "ekyc/step_three/checks_unavailable.h"
#include "ekyc/step_three/ekyc_step_three_card_camera.h"
#include "ekyc/step_three/ekyc_step_three_liveness_notifier.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#include <chrono>
#include <exception>
#include <optional>
#include <utility>

namespace ekyc {
namespace {

using Notifier = EKycStepThreeLivenessNotifier;

// Pairs the UTF-8 text for the customer with the capture button state that goes with it. The
// message points at a string literal, so it stays valid after verdictFor returns.
struct Verdict
{
    const char *message;
    int state;
};

/// What the screen shows for a liveness verdict.
Verdict verdictFor(const std::string &name)
{
    // Names are matched exactly, including case, and "VALID" is the one name that makes the button
    // ready.
    if (name == "MASK")
        return {"Vui lòng bỏ khẩu trang", Notifier::notReady};
    if (name == "COVER" || name == "HAND")
        return {"Khuôn mặt đang bị che", Notifier::notReady};
    if (name == "SUNGLASSES")
        return {"Vui lòng bỏ kính", Notifier::notReady};
    if (name == "TWO_FACE")
        return {"Xuất hiện nhiều khuôn mặt trong hình", Notifier::notReady};
    if (name == "SMALL_FACE")
        return {"Vui lòng tiến sát mặt vào khung hình", Notifier::notReady};
    if (name == "VALID")
        return {"Vui lòng ấn nút quay", Notifier::ready};
    if (name == "NO_FACE")
        return {"Vui lòng đưa khuôn mặt vào khung hình", Notifier::notReady};
    // An unknown name blocks the button and clears the text, because onFaceLivenessCallback passes
    // the empty message on like any other.
    return {"", Notifier::notReady};
}

// The order of the buttons matters: _handleVideoError takes index 0 as the retry and any other
// result as leaving the page.
AlertDialog errorDialog(const QString &message)
{
    // The backend's text is shown as it is, never read as markup.
    return {QString::fromLatin1(EKycStepThreeLivenessCamera::errorDialogKey),
            QStringLiteral("Thông báo"),
            {message.toHtmlEscaped()},
            {QStringLiteral("Thử lại"), QStringLiteral("Bỏ qua")}};
}

// The name the liveness screen is registered under, as the host hears it in an outcome.
const QString screenName = QStringLiteral("EKycStepThreeLiveness");

AlertDialog tooManyAttemptsDialog()
{
    return {QString::fromLatin1(EKycStepThreeLivenessCamera::tooManyAttemptsDialogKey),
            QStringLiteral("Thông báo"),
            {QStringLiteral("Quý khách đã thử quá số lần cho phép, quý khách vui lòng thử lại hoặc "
                            "đến quầy giao dịch/chi nhánh gần nhất để đăng ký tài khoản.")},
            {QStringLiteral("Đóng")}};
}

} // namespace

EKycStepThreeLivenessCamera::EKycStepThreeLivenessCamera(const Services &services, Clock &clock,
                                                         EKycStepThreeLivenessNotifier &notifier,
                                                         QList<CameraDescription> cameras,
                                                         const CaptureFolder &captures,
                                                         QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_clock(clock)
    , m_notifier(notifier)
    , m_cameras(std::move(cameras))
    , m_camera(services.config)
    , m_requests(services.navigator, {})
    , m_captures(captures)
{
    // The face video is personal data: it is written where only this user can read it.
    m_camera.setVideoDirectory(m_captures.path());
    connect(&m_camera, &EKycStepThreeScreenCamera::changed, this,
            &EKycStepThreeLivenessCamera::changed);
    connect(&m_foreground, &AppForeground::wentToBackground, this,
            &EKycStepThreeLivenessCamera::onWentToBackground);
    connect(&m_foreground, &AppForeground::cameToForeground, this,
            &EKycStepThreeLivenessCamera::onCameToForeground);
    connect(&services.navigator, &Navigator::depthChanged, this,
            &EKycStepThreeLivenessCamera::onPagesChanged);
    // The front camera is the second of the list; a phone with one camera films with that one.
    if (m_cameras.size() == 1) {
        m_cameraIndex = 0;
        Log(QStringLiteral("liveness: the device has one camera only; filming with %1")
                .arg(m_cameras.front().name));
    } else if (m_cameras.isEmpty()) {
        Log(QStringLiteral("Camera Error no camera on the device"));
        m_cameraProblem = QString::fromUtf8(noCameraMessage);
        reportOutcome(m_services.host, {3, screenName, OutcomeReason::CameraUnavailable});
    }
    m_startTimer = m_clock.startTimer(startDelayMs, [this] { _resetState(); });
}

EKycStepThreeLivenessCamera::~EKycStepThreeLivenessCamera()
{
    // The timer callbacks capture this without a guard, so they have to be cancelled before the
    // object goes.
    m_startTimer.cancel();
    cancelCountdown();
    m_livenessMessageThrottler.dispose();
    m_buttonStateThrottler.dispose();
    m_headTurnThrottler.dispose();
    // Stops both workers; answers still queued for the checks are then dropped. The screen
    // camera then lets the camera go without waiting for it.
    m_faceValidation.reset();
}

// Maps m_promptStep to its text: -1 is the opening prompt set by startTimer, and 1 to 3 are set
// from the head turn in onFaceDetectionCallback.
QString EKycStepThreeLivenessCamera::promptMessage(int step)
{
    switch (step) {
    case -1:
        return QStringLiteral("Vui lòng để chính giữa khuôn mặt");
    case 1:
        return QStringLiteral("Vui lòng quay mặt sang trái");
    case 2:
        return QStringLiteral("Vui lòng quay mặt sang phải");
    case 3:
        return QStringLiteral("Vui lòng giữ nguyên khuôn mặt");
    default:
        return {};
    }
}

void EKycStepThreeLivenessCamera::cancelCountdown()
{
    m_countdownTimer.cancel();
    m_countdownTimer = {};
}

void EKycStepThreeLivenessCamera::_resetState()
{
    m_startTimer = m_clock.startTimer(startDelayMs, [this] {
        m_promptStep = 0;
        m_notifier.clearData();
        if (std::exchange(m_recordingInterrupted, false)) {
            // Said for a while, so the customer knows why he films again from the start.
            m_notifier.setLivenessMessage(QString::fromUtf8(recordingInterruptedMessage));
            m_noticeUntilMs = m_clock.nowMs() + interruptedNoticeMs;
        } else {
            m_notifier.setLivenessMessage(QStringLiteral("Vui lòng đưa mặt vào khung hình"));
        }
        m_notifier.setSaptureButtonState(Notifier::notReady);
        cancelCountdown();
        m_countdown = countdownSeconds;
        emit changed();
        // Last, so that what a camera that will not open says is not overwritten.
        startCamera();
    });
}

void EKycStepThreeLivenessCamera::startCamera()
{
    if (!AppForeground::isForeground()) {
        // A hidden app gets no camera: it opens when the app is back in front.
        m_reopenInFront = true;
        return;
    }
    if (m_cameraIndex < 0 || m_cameraIndex >= m_cameras.size()) {
        Log(QStringLiteral("Camera Error no camera at index %1").arg(m_cameraIndex));
        setCameraProblem(QString::fromUtf8(noCameraMessage));
        return;
    }
    onNewCameraSelected(m_cameras.at(m_cameraIndex));
}

void EKycStepThreeLivenessCamera::setCameraProblem(const QString &problem)
{
    // The bubble says it too: its prompt to show the face would wait for frames that never come.
    if (!problem.isEmpty())
        m_notifier.setLivenessMessage(problem);
    if (problem == m_cameraProblem)
        return;
    m_cameraProblem = problem;
    emit changed();
}

QCoro::Task<> EKycStepThreeLivenessCamera::onNewCameraSelected(CameraDescription camera)
{
    QPointer<EKycStepThreeLivenessCamera> self(this);
    const EKycStepThreeScreenCamera::Start started = co_await m_camera.start(std::move(camera));
    if (!self || started == EKycStepThreeScreenCamera::Start::Dropped)
        co_return;
    CameraController *opening = m_camera.controller();
    if (started == EKycStepThreeScreenCamera::Start::Failed || !opening->isInitialized()) {
        // Permission refused or the camera busy: the screen says so instead of staying dark.
        setCameraProblem(QString::fromUtf8(cameraFailedMessage));
        emit changed();
        reportOutcome(m_services.host, {3, screenName, OutcomeReason::CameraUnavailable});
        co_return;
    }
    if (!m_cameraProblem.isEmpty())
        m_notifier.setLivenessMessage(QStringLiteral("Vui lòng đưa mặt vào khung hình"));
    setCameraProblem(QString());
    emit changed();
    const CameraResult streaming = opening->startImageStream([this](const auto &frame) {
        if (m_faceValidation)
            m_faceValidation->runDetect(frame);
    });
    if (!streaming.ok())
        Log(QStringLiteral("Camera Error ") + streaming.error.value_or(QString()));
}

// Not a coroutine itself: it hands on the release task, which some callers await and others let
// run by itself.
QCoro::Task<> EKycStepThreeLivenessCamera::_disposeCamera()
{
    return m_camera.release();
}

void EKycStepThreeLivenessCamera::initVARNELSDK(double screenWidth, double screenHeight)
{
    if (m_faceValidation)
        return;
    if (!hasCamera()) {
        Log(QStringLiteral("liveness: no camera, the face checks are not set up"));
        return;
    }
    ekyc_sdk::SdkConfig config;
    config.screenSize = {screenWidth, screenHeight};
    config.maskView = {0, maskTop, screenWidth, screenHeight - 2 * maskTop};
    config.validationStep = ekyc_sdk::ValidationStep::CARDBACK;
    // The camera the preview shows: its orientation turns the frames and signs the head turn.
    config.camera = EKycStepThreeCardCamera::sdkCamera(m_cameras.at(m_cameraIndex));

    ekyc_sdk::FaceValidation::Dependencies dependencies;
    dependencies.clock = [clock = &m_clock] {
        return ekyc_sdk::Throttler::TimePoint(std::chrono::milliseconds(clock->nowMs()));
    };
    m_faceValidation = std::make_unique<ekyc_sdk::FaceValidation>(
        config,
        // Called from the workers' threads: the answer is run on the UI thread's event loop.
        [](std::function<void()> task) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task),
                                      Qt::QueuedConnection);
        },
        [this](const std::vector<ekyc_sdk::Detection> &, const ekyc_sdk::ConvertedFrame &,
               bool isValid, const std::string &, const std::string &,
               double headTurn) { onFaceDetectionCallback(isValid, headTurn); },
        [this](bool isValid, const std::string &name, const std::string &) {
            onFaceLivenessCallback(isValid, name);
        },
        std::move(dependencies));
    if (!m_faceValidation->modelsLoaded()) {
        // No frame will ever be judged, so the record button could never come on: say why.
        m_unavailableMessage = checksUnavailableMessage(m_services.settings.hotline);
        emit changed();
        reportOutcome(m_services.host, {3, screenName, OutcomeReason::ChecksUnavailable});
    }
}

void EKycStepThreeLivenessCamera::onFaceLivenessCallback(bool, const std::string &name)
{
    Log(QStringLiteral("onFaceLivenessCallback"));
    const int state = m_notifier.saptureButtonState();
    if (state != Notifier::notReady && state != Notifier::ready)
        return;
    const Verdict verdict = verdictFor(name);
    m_buttonStateThrottler.run([&] { m_notifier.setSaptureButtonState(verdict.state); });
    if (m_clock.nowMs() < m_noticeUntilMs)
        return;
    m_livenessMessageThrottler.run(
        [&] { m_notifier.setLivenessMessage(QString::fromUtf8(verdict.message)); });
}

void EKycStepThreeLivenessCamera::onFaceDetectionCallback(bool isValid, double headTurn)
{
    Log(QStringLiteral("onFaceDetectionCallback"));
    if (m_notifier.saptureButtonState() != Notifier::recording)
        return;
    // Read before the step moves on, so the text belongs to the step the customer was in and the
    // new step's prompt comes with a later detection.
    const QString message = promptMessage(m_promptStep);
    if (isValid && m_promptStep < 3) {
        // The next step depends on headTurn alone: -60 gives 2, 60 gives 3, and anything from -50
        // to 50 gives 1. Step 3 is final for this recording, because the condition above then
        // stops further changes.
        m_promptStep = headTurn < -50 ? 2 : headTurn > 50 ? 3 : 1;
        emit changed();
    }
    m_headTurnThrottler.run([&] { m_notifier.setLivenessMessage(message); });
}

void EKycStepThreeLivenessCamera::startVideoRecording()
{
    if (m_notifier.saptureButtonState() != Notifier::ready)
        return;
    record();
}

QCoro::Task<> EKycStepThreeLivenessCamera::record()
{
    CameraController *camera = m_camera.controller();
    if (!camera || !camera->isInitialized()) {
        m_services.toasts.showError(QString::fromUtf8(noCameraMessage));
        co_return;
    }
    if (camera->isRecordingVideo())
        co_return;
    QPointer<EKycStepThreeLivenessCamera> self(this);
    // The button counts as recording from the press on, so a second press starts nothing.
    m_notifier.setSaptureButtonState(Notifier::recording);
    // Made again if something removed it; a folder that cannot be made fails the recording.
    m_captures.prepare();
    const CameraResult prepared = co_await camera->prepareForVideoRecording();
    if (!self)
        co_return;
    CameraResult started = prepared;
    if (prepared.ok() && m_camera.controller() == camera) {
        started = co_await camera->startVideoRecording();
        if (!self)
            co_return;
    }
    if (m_camera.controller() != camera) {
        Log(QStringLiteral("liveness: the camera was released before the recording started"));
        m_notifier.setSaptureButtonState(Notifier::notReady);
        co_return;
    }
    if (!started.ok()) {
        Log(QStringLiteral("Camera Error ") + started.error.value_or(QString()));
        m_services.toasts.showError(QString::fromUtf8(recordFailedMessage));
        m_notifier.setSaptureButtonState(Notifier::ready);
        co_return;
    }
    if (m_failedAttempts != 0) {
        m_services.events.registerEventOnly(QStringLiteral("REGISTER_eKYC_VIDEO_RETRY"));
    } else {
        m_services.events.registerEventOnly(QStringLiteral("REGISTER_eKYC_VIDEO_START"));
        m_services.events.registerEventOnly(QStringLiteral("reg_ekyc_liveness_start"));
    }
    m_notifier.setSaptureButtonState(Notifier::recording);
    startTimer();
}

void EKycStepThreeLivenessCamera::startTimer()
{
    m_promptStep = -1;
    // The prompt follows the recording at once; "Vui lòng ấn nút quay" is no longer true.
    m_noticeUntilMs = 0;
    m_notifier.setLivenessMessage(promptMessage(m_promptStep));
    cancelCountdown();
    emit changed();
    m_countdownTimer = m_clock.startTimer(1000, [this] { onTick(); });
}

void EKycStepThreeLivenessCamera::onTick()
{
    // From 7, seven ticks bring the count to 0 and an eighth one ends the recording, so filming
    // lasts about 8 seconds and the 0 stays visible for one of them.
    if (m_countdown != 0) {
        --m_countdown;
        emit changed();
        m_countdownTimer = m_clock.startTimer(1000, [this] { onTick(); });
        return;
    }
    cancelCountdown();
    stopAndUpload();
}

QCoro::Task<> EKycStepThreeLivenessCamera::stopAndUpload()
{
    QPointer<EKycStepThreeLivenessCamera> self(this);
    const ScreenGuard screen(m_services.navigator);
    VideoFileResult video;
    if (CameraController *camera = m_camera.controller())
        video = co_await camera->stopVideoRecording();
    else
        video.error = QStringLiteral("NoCamera: the camera was released");
    if (!self || screen.left()) {
        Log(QStringLiteral("liveness: the recording ended after leaving the screen; not sent"));
        if (!video.path.isEmpty())
            QFile::remove(video.path);
        co_return;
    }
    if (!video.ok() || video.path.isEmpty()) {
        Log(QStringLiteral("Camera Error ") + video.error.value_or(QStringLiteral("no file")));
        if (!video.path.isEmpty())
            QFile::remove(video.path);
        const QString message = QString::fromUtf8(defaultErrorMessage);
        co_await _handleVideoError(message);
        co_return;
    }
    const QString file = video.path;
    // Whatever mode the recorder gave it: readable by this user only.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    co_await upload(file);
}

QCoro::Task<> EKycStepThreeLivenessCamera::upload(QString file)
{
    if (m_requests.isRunning(Upload)) {
        QFile::remove(file);
        co_return;
    }
    // The backend keeps the video it judged: the screen is held (back and X inert) until its
    // answer is handled, so a success always opens step four.
    RunningRequest request = m_requests.start(Upload, OnLeaving::HoldScreen);
    m_notifier.setLivenessMessage(QStringLiteral("Đang xử lý video"));
    m_notifier.setSaptureButtonState(Notifier::uploading);

    std::optional<ApiResponse> response;
    try {
        response = co_await ApiHelper(m_services).uploadVideo(file);
    } catch (const std::exception &error) {
        Log(QStringLiteral("liveness: the video upload failed: ") +
            QString::fromUtf8(error.what()));
    } catch (...) {
        Log(QStringLiteral("liveness: the video upload failed"));
    }
    // A video of the customer's face is personal data: it goes once it was sent, whatever the
    // answer.
    QFile::remove(file);
    // The shared liveness holder may already serve the next liveness screen: a late answer of
    // this one touches nothing.
    if (!request.current()) {
        Log(QStringLiteral("liveness: the video answer came after leaving the screen; ignored"));
        co_return;
    }

    std::optional<CaptureLivenessResponseModel> answer;
    if (response) {
        try {
            answer =
                CaptureLivenessResponseModel::fromJson(JsonReader::parseObject(response->body));
        } catch (const std::exception &error) {
            Log(QStringLiteral("liveness: the video answer is not readable: ") +
                QString::fromUtf8(error.what()));
        }
    }
    // Another status code than 200 is a failure whatever its body says, as for the card photos.
    const bool succeeded = answer && answer->status == u"SUCCESS";
    if (succeeded && response->statusCode == 200) {
        co_await openStepFour(std::move(request));
        co_return;
    }
    // Ended first: the error dialog's way out closes this screen.
    request.finish();
    const bool lastAllowed = m_failedAttempts == 2;
    ++m_failedAttempts;
    if (lastAllowed) {
        reportOutcome(m_services.host, {3, screenName, OutcomeReason::LivenessAttemptsExhausted,
                                        answer ? answer->code : QString()});
        showLivenessErrorDialog();
    }
    // The message of a body that says SUCCESS is no reason for a failure.
    QString message = answer && !succeeded ? answer->message : QString();
    if (message.isEmpty())
        message = QString::fromUtf8(defaultErrorMessage);
    co_await _handleVideoError(message);
}

QCoro::Task<> EKycStepThreeLivenessCamera::openStepFour(RunningRequest upload)
{
    QPointer<EKycStepThreeLivenessCamera> self(this);
    m_services.events.registerEventOnly(QStringLiteral("REGISTER_eKYC_VIDEO"));
    m_notifier.setSaptureButtonState(Notifier::ready);
    m_notifier.setLivenessMessage(QStringLiteral("Thành công"));
    co_await _disposeCamera();
    if (!self || upload.orphaned())
        co_return;
    const QString stepFour = QStringLiteral("EKycStepFourPointOne");
    QCoro::Task<QVariant> shown = m_services.navigator.push(stepFour);
    // Step four is open: the hold ends, and this screen may be gone back to later.
    upload.finish();
    co_await std::move(shown);
    if (!self)
        co_return;
    // Step four may have been replaced by another screen above this one: two screens would
    // then hold the camera, so this one waits until it is on top again.
    if (!m_services.navigator.isTopPage(parent())) {
        m_reopenOnTop = true;
        co_return;
    }
    startCamera();
}

// Releases the camera before asking the customer, so a retry has to go through _resetState, which
// opens it again after its delay.
QCoro::Task<> EKycStepThreeLivenessCamera::_handleVideoError(QString message)
{
    QPointer<EKycStepThreeLivenessCamera> self(this);
    const ScreenGuard screen(m_services.navigator);
    co_await _disposeCamera();
    if (!self || screen.left())
        co_return;
    AlertDialog dialog = errorDialog(message);
    const int pressed = co_await m_services.dialogs.alert(std::move(dialog));
    if (!self || screen.left()) {
        Log(QStringLiteral("liveness: the error dialog was answered after leaving the screen"));
        co_return;
    }
    if (pressed == 0)
        _resetState();
    else
        m_services.navigator.popPage();
}

QCoro::Task<> EKycStepThreeLivenessCamera::showLivenessErrorDialog()
{
    // Taken before the wait because this object may be gone afterwards; past that point the
    // coroutine uses only this local reference and no member.
    Navigator &navigator = m_services.navigator;
    AlertDialog dialog = tooManyAttemptsDialog();
    co_await m_services.dialogs.alert(std::move(dialog));
    // The way out, whichever screen the customer has reached meanwhile: the module's first one.
    navigator.popToFirst();
}

void EKycStepThreeLivenessCamera::onWentToBackground()
{
    const int state = m_notifier.saptureButtonState();
    if (state == Notifier::uploading) {
        // The video is complete and on its way; its answer decides what the screen does next.
        _disposeCamera();
        return;
    }
    if (!m_camera.controller())
        return;
    m_reopenInFront = true;
    if (state == Notifier::recording) {
        // Filming stops with the camera; the cut video is deleted, never sent, and the customer
        // films again from the start, told why once the app is back.
        Log(QStringLiteral("liveness: the app went to the background while filming; the video "
                           "is dropped"));
        cancelCountdown();
        m_recordingInterrupted = true;
        m_notifier.setSaptureButtonState(Notifier::notReady);
        m_notifier.setLivenessMessage(QString::fromUtf8(recordingInterruptedMessage));
    } else {
        Log(QStringLiteral("liveness: the app went to the background; the camera is released"));
    }
    _disposeCamera();
}

// The exchange clears the flag even if another page is on top, so one trip to the background leads
// to at most one reopening here. parent() is the page that is compared with the top one.
void EKycStepThreeLivenessCamera::onCameToForeground()
{
    // Only the screen the customer sees takes its camera back.
    if (!std::exchange(m_reopenInFront, false) || !m_services.navigator.isTopPage(parent()))
        return;
    _resetState();
}

void EKycStepThreeLivenessCamera::onPagesChanged()
{
    if (!m_reopenOnTop || !m_services.navigator.isTopPage(parent()))
        return;
    m_reopenOnTop = false;
    _resetState();
}

void EKycStepThreeLivenessCamera::switchCamera()
{
    if (!canSwitchCamera()) {
        Log(QStringLiteral("liveness: no other camera to switch to"));
        return;
    }
    const int state = m_notifier.saptureButtonState();
    if (m_camera.isStarting() || state == Notifier::recording || state == Notifier::uploading) {
        // Another camera now would cut the video short or take the camera from the upload.
        Log(QStringLiteral("liveness: the camera is not switched while filming or sending"));
        return;
    }
    m_camera.markNotReady();
    // Toggles between the first two entries, so a third camera in the list is not reached.
    m_cameraIndex = m_cameraIndex == 0 ? 1 : 0;
    const CameraDescription camera = m_cameras.at(m_cameraIndex);
    onNewCameraSelected(camera);
    // The checks must learn of the new camera too, since its orientation affects how they turn
    // frames and sign the head turn.
    if (m_faceValidation)
        m_faceValidation->changeCamera(EKycStepThreeCardCamera::sdkCamera(camera));
}

void EKycStepThreeLivenessCamera::close(bool toInstruction)
{
    if (m_services.navigator.leavingHeld()) {
        Log(QStringLiteral("liveness: closing is held while the video is sent"));
        return;
    }
    _disposeCamera();
    Navigator &navigator = m_services.config.getBuildContext();
    // The instruction screen holds nothing, so the one below is as fresh as a new one; another
    // on top of it would only make back land on a copy.
    if (toInstruction)
        navigator.popPage();
    else
        navigator.replace(QStringLiteral("EKycStepThreeLivenessInstruction"));
}

} // namespace ekyc
