// The liveness screen inside the real module: the simulated front camera, the real face models
// on their worker threads, a backend on 127.0.0.1, and every timer of the screen on a manual
// clock. Frames are delivered by the test, one camera period at a time.
#include "module_fixture.h"

#include "desktop/camera/simulated_camera_controller.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/step_three/ekyc_step_three_liveness_camera.h"
#include "ekyc/step_three/ekyc_step_three_liveness_notifier.h"

#include "sandbox_context.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <filesystem>

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

/// The sandbox backend with leads whose card photographs were both read.
class Sandbox : public SandboxBackend
{
public:
    using SandboxBackend::SandboxBackend;
    /// A lead whose next step is the face video.
    QString leadAtLiveness(const std::string &pid, const std::string &phone)
    {
        return leadAt("3-2", pid, phone);
    }
    std::string lastStep(const QString &token)
    {
        return locked([&](sandbox::SandboxContext &ctx) {
            const auto lead = ctx.leadForToken(token.toStdString());
            return lead ? lead->lastStep : std::string();
        });
    }
};

/// The file part of a one-file multipart body.
QByteArray filePart(const QByteArray &body)
{
    const QByteArray boundary = body.left(body.indexOf("\r\n"));
    const qsizetype start = body.indexOf("\r\n\r\n") + 4;
    const qsizetype end = body.lastIndexOf("\r\n" + boundary);
    return start >= 4 && end > start ? body.mid(start, end - start) : QByteArray();
}

/// The length in seconds of an MP4 file as ffprobe reads it; -1 when it is no MP4.
double mp4Seconds(const QString &file)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral(EKYC_FFPROBE),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("format=duration,format_name"), QStringLiteral("-of"),
                   QStringLiteral("json"), file});
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return -1;
    const QJsonObject format =
        QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object()[u"format"].toObject();
    if (!format[u"format_name"].toString().contains(u"mp4"))
        return -1;
    return format[u"duration"].toString().toDouble();
}

/// Threads of this process running a face-check worker.
int faceWorkerThreads()
{
    int count = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("InferenceIsolat"))
            ++count;
    }
    return count;
}

class LivenessScreen : public ::testing::TestWithParam<DesktopPlatform::Os>,
                       public SimulatedCameraFixture
{
protected:
    LivenessScreen()
        : SimulatedCameraFixture(GetParam())
    {
        addPage(QStringLiteral("EKycStepFourPointOne"),
                "import QtQuick\nItem { objectName: \"stepFourStandIn\" }");
    }
    void started() override { state().setClock(&clock); }

    EKycStepThreeLivenessNotifier &state()
    {
        return h.module->registry().get<EKycStepThreeLivenessNotifier>();
    }
    EKycStepThreeLivenessCamera *liveness()
    {
        QQuickItem *page = item(QStringLiteral("EKycStepThreeLiveness"));
        return page ? qobject_cast<EKycStepThreeLivenessCamera *>(
                          page->property("liveness").value<QObject *>())
                    : nullptr;
    }
    SimulatedCameraController *camera()
    {
        EKycStepThreeLivenessCamera *screen = liveness();
        return screen ? qobject_cast<SimulatedCameraController *>(screen->controller()) : nullptr;
    }
    /// Opens the screen and waits through its two start delays until the camera runs and both
    /// face-check workers have started.
    bool openLiveness()
    {
        h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeLiveness"));
        if (!open(QStringLiteral("EKycStepThreeLiveness")))
            return false;
        return cameraBack();
    }
    bool cameraBack()
    {
        clock.advance(EKycStepThreeLivenessCamera::startDelayMs * 2);
        return h.waitUntil([&] {
            EKycStepThreeLivenessCamera *screen = liveness();
            return screen && screen->isCameraReady() && camera() && screen->faceValidation() &&
                   screen->faceValidation()->workersReady();
        });
    }
    /// One frame of `scene` through both face checks: waits a check period on the clock,
    /// delivers frames until one is taken and waits for both verdicts.
    bool judge(const QString &scene, int waitMs = 300)
    {
        simulated.scenes().setScene(scene);
        const ekyc_sdk::FaceValidation *checks = liveness()->faceValidation();
        clock.advance(waitMs);
        bool taken = h.waitUntil([&] {
            camera()->advanceFrames(1);
            return checks->isDetecting();
        });
        return taken &&
               h.waitUntil([&] { return !checks->isDetecting() && !checks->isRecognising(); });
    }
    /// One second of the recording: the countdown's tick, a second of frames for the video,
    /// and the first of them judged by the face checks.
    bool recordSecond(const QString &scene)
    {
        simulated.scenes().setScene(scene);
        const ekyc_sdk::FaceValidation *checks = liveness()->faceValidation();
        clock.advance(1000);
        camera()->advanceFrames(SimulatedCameraController::kFramesPerSecond);
        return h.waitUntil([&] { return !checks->isDetecting() && !checks->isRecognising(); });
    }
    /// Presses record on a judged face and records the whole countdown on `scene`.
    bool recordVideo(const QString &scene = QStringLiteral("face"))
    {
        if (!judge(QStringLiteral("face"), 1000) ||
            state().saptureButtonState() != EKycStepThreeLivenessNotifier::ready)
            return false;
        tap(QStringLiteral("livenessRecordButton"));
        if (!h.waitUntil([&] {
                return state().saptureButtonState() == EKycStepThreeLivenessNotifier::recording &&
                       camera()->isRecordingVideo();
            }))
            return false;
        for (int second = 0; second < EKycStepThreeLivenessCamera::countdownSeconds; ++second)
            if (!recordSecond(scene))
                return false;
        // The eighth second, ended by the tick that finds the countdown at 0.
        camera()->advanceFrames(SimulatedCameraController::kFramesPerSecond);
        clock.advance(1000);
        return true;
    }
    bool dialogShown(const char *key)
    {
        return h.waitUntil([&] { return dialogOpen(key); });
    }
    /// A dialog is a popup, not an item: its first button stands for it.
    bool dialogOpen(const char *key)
    {
        return shown(QString::fromLatin1(key) + QStringLiteral("_button_0"));
    }
    QStringList videosLeft() const { return filesLeft(QStringLiteral("*.mp4")); }
};

QString platformName(DesktopPlatform::Os os)
{
    return os == DesktopPlatform::Os::IOS ? QStringLiteral("ios") : QStringLiteral("android");
}

// A face that is covered, doubled or missing keeps the record button disabled; a press then
// does nothing; the first liveness result on the bare face enables it.
TEST_P(LivenessScreen, CoveredFacesNeverEnableRecordingTheBareFaceDoes)
{
    start(h.server.baseUrl());
    ASSERT_TRUE(openLiveness());
    EXPECT_EQ(liveness()->cameraIndex(), 1);
    EXPECT_EQ(liveness()->faceValidation()->sdkConfig().camera.lensDirection,
              ekyc_sdk::CameraLensDirection::front);
    const QString shot = QStringLiteral("liveness-%1-").arg(platformName(GetParam()));
    const struct
    {
        const char *scene;
        const char *message;
    } cases[] = {
        {"empty", "Vui lòng đưa khuôn mặt vào khung hình"},
        {"face-cover", "Khuôn mặt đang bị che"},
        {"face-hand", "Khuôn mặt đang bị che"},
        {"face-mask", "Vui lòng bỏ khẩu trang"},
        {"face-sunglasses", "Vui lòng bỏ kính"},
        {"two-faces", "Xuất hiện nhiều khuôn mặt trong hình"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(judge(QString::fromLatin1(c.scene), 1000));
        EXPECT_EQ(state().saptureButtonState(), EKycStepThreeLivenessNotifier::notReady);
        EXPECT_EQ(text(QStringLiteral("livenessMessage")), QString::fromUtf8(c.message));
        EXPECT_TRUE(shown(QStringLiteral("livenessRecordDisabled")));
        tap(QStringLiteral("livenessRecordButton"));
        h.settle();
        EXPECT_FALSE(camera()->isRecordingVideo());
        if (std::string_view(c.scene) == "empty" || std::string_view(c.scene) == "face-cover")
            h.screenshot(shot + QString::fromLatin1(c.scene));
    }
    // Uncovered: enabled by the very next liveness result.
    ASSERT_TRUE(judge(QStringLiteral("face")));
    EXPECT_EQ(state().saptureButtonState(), EKycStepThreeLivenessNotifier::ready);
    EXPECT_TRUE(shown(QStringLiteral("livenessRecordReady")));
    clock.advance(1000);
    ASSERT_TRUE(judge(QStringLiteral("face")));
    EXPECT_EQ(text(QStringLiteral("livenessMessage")), u"Vui lòng ấn nút quay");
    h.screenshot(shot + QStringLiteral("ready"));
    EXPECT_TRUE(h.events.isEmpty());
}

// The prompts follow the head: straight first, then the left turn, then the right one; the
// whole countdown is filmed and sent as an MP4, the flow asks for step 4.1 and no video stays.
TEST_P(LivenessScreen, PromptsFollowTheHeadAndTheVideoIsSent)
{
    QTemporaryDir db;
    Sandbox sandbox(db.path());
    const std::string pid =
        GetParam() == DesktopPlatform::Os::IOS ? "079188005678" : "079188001234";
    token = sandbox.leadAtLiveness(pid, "0912345678");
    start(sandbox.baseUrl());
    ASSERT_TRUE(openLiveness());
    ASSERT_TRUE(judge(QStringLiteral("face"), 1000));
    ASSERT_EQ(state().saptureButtonState(), EKycStepThreeLivenessNotifier::ready);
    tap(QStringLiteral("livenessRecordButton"));
    ASSERT_TRUE(h.waitUntil([&] { return camera()->isRecordingVideo(); }));
    EXPECT_EQ(state().saptureButtonState(), EKycStepThreeLivenessNotifier::recording);
    EXPECT_EQ(liveness()->promptStep(), -1);
    EXPECT_EQ(text(QStringLiteral("livenessCountdown")), u"00:07");
    // The prompt follows the press at once, and the camera stays the one that films.
    EXPECT_EQ(text(QStringLiteral("livenessMessage")), u"Vui lòng để chính giữa khuôn mặt");
    EXPECT_FALSE(item(QStringLiteral("livenessSwitchCamera"))->property("enabled").toBool());
    EXPECT_LT(item(QStringLiteral("livenessSwitchCamera"))->opacity(), 1.0);
    tap(QStringLiteral("livenessSwitchCamera"));
    EXPECT_EQ(liveness()->cameraIndex(), 1);
    EXPECT_TRUE(camera()->isRecordingVideo());

    // Each prompt is shown one detection after the move that called for it.
    const struct
    {
        const char *scene;
        int step;
        const char *message;
    } turns[] = {
        {"face", 1, "Vui lòng để chính giữa khuôn mặt"},
        {"face-left", 2, "Vui lòng quay mặt sang trái"},
        {"face-right", 3, "Vui lòng quay mặt sang phải"},
        {"face-left", 3, "Vui lòng giữ nguyên khuôn mặt"},
    };
    const QString shot = QStringLiteral("liveness-%1-").arg(platformName(GetParam()));
    for (const auto &t : turns) {
        SCOPED_TRACE(t.scene);
        ASSERT_TRUE(recordSecond(QString::fromLatin1(t.scene)));
        EXPECT_EQ(liveness()->promptStep(), t.step);
        EXPECT_EQ(text(QStringLiteral("livenessMessage")), QString::fromUtf8(t.message));
        if (t.step == 2)
            h.screenshot(shot + QStringLiteral("recording"));
    }
    for (int second = 4; second < EKycStepThreeLivenessCamera::countdownSeconds; ++second)
        ASSERT_TRUE(recordSecond(QStringLiteral("face")));
    EXPECT_EQ(text(QStringLiteral("livenessCountdown")), u"00:00");
    camera()->advanceFrames(SimulatedCameraController::kFramesPerSecond);
    clock.advance(1000);

    ASSERT_TRUE(h.waitUntil([&] { return item(QStringLiteral("stepFourStandIn")); }));
    EXPECT_EQ(sandbox.lastStep(token), "3-3");
    EXPECT_EQ(state().livenessMessage(), u"Thành công");
    // Events reach the host without the module waiting for it.
    EXPECT_TRUE(h.waitUntil([&] { return h.events.size() >= 3; }));
    EXPECT_EQ(h.events, (QStringList{"REGISTER_eKYC_VIDEO_START", "reg_ekyc_liveness_start",
                                     "REGISTER_eKYC_VIDEO"}));
    EXPECT_TRUE(videosLeft().isEmpty());
    // Back from step four: the camera films again.
    h.module->navigator().pop();
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeLiveness")));
    EXPECT_TRUE(h.waitUntil([&] { return liveness()->isCameraReady(); }));
    h.module.reset();
}

// The raw server sees the upload itself: one file part "liveness.mp4" that is an MP4 of the
// whole countdown. Failed answers show their texts (the default one for an empty message or an
// unreadable body); the third failure adds the too-many-attempts dialog, whose button leads
// back to the module's first screen.
TEST_P(LivenessScreen, FailedUploadsShowTheirTextsAndTheThirdEndsTheAttempts)
{
    start(h.server.baseUrl());
    ASSERT_TRUE(openLiveness());
    const QString shot = QStringLiteral("liveness-%1-").arg(platformName(GetParam()));
    h.server.enqueue(ScriptedAnswer::held(
        R"({"status":"FAIL","code":"LIV-01","message":"Xác thực khuôn mặt không thành công"})"));
    h.server.enqueue(
        ScriptedAnswer::json(200, R"({"status":"FAIL","code":"LIV-01","message":""})"));
    h.server.enqueue(ScriptedAnswer::html(502, "<html>Bad gateway</html>"));
    const char *messages[] = {"Xác thực khuôn mặt không thành công",
                              EKycStepThreeLivenessCamera::defaultErrorMessage,
                              EKycStepThreeLivenessCamera::defaultErrorMessage};
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(recordVideo());
        ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() == attempt + 1; }));
        if (attempt == 0) {
            EXPECT_TRUE(shown(QStringLiteral("livenessUploading")));
            EXPECT_EQ(text(QStringLiteral("livenessMessage")), u"Đang xử lý video");
            EXPECT_FALSE(
                item(QStringLiteral("livenessSwitchCamera"))->property("enabled").toBool());
            // The video being sent is readable by this user only.
            ASSERT_EQ(videosLeft().size(), 1);
            EXPECT_EQ(std::filesystem::status(videosLeft().front().toStdString()).permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
            h.screenshot(shot + QStringLiteral("uploading"));
            const RecordedRequest &sent = h.server.requests.front();
            EXPECT_TRUE(sent.target.endsWith("user-api/lead-auth/private/api/pid/liveness"));
            EXPECT_TRUE(sent.body.contains("filename=\"liveness.mp4\""));
            EXPECT_TRUE(sent.body.contains("Content-Type: file/mp4"));
            // The whole countdown, eight seconds of frames, as one MP4.
            QFile video(temp.filePath(QStringLiteral("sent.mp4")));
            ASSERT_TRUE(video.open(QIODevice::WriteOnly));
            video.write(filePart(sent.body));
            video.close();
            EXPECT_NEAR(mp4Seconds(video.fileName()), 8.0, 0.05);
            std::cout << "liveness video: " << video.size() << " bytes\n";
            video.remove();
            ASSERT_TRUE(h.server.releaseHeld());
        }
        ASSERT_TRUE(dialogShown(EKycStepThreeLivenessCamera::errorDialogKey));
        EXPECT_TRUE(h.findText(QString::fromUtf8(messages[attempt])));
        EXPECT_EQ(liveness()->controller(), nullptr) << "the camera is released for the dialog";
        EXPECT_TRUE(videosLeft().isEmpty());
        EXPECT_EQ(dialogOpen(EKycStepThreeLivenessCamera::tooManyAttemptsDialogKey), attempt == 2);
        if (attempt < 2) {
            tap(QStringLiteral("alert_dialog_liveness_error_button_0"));
            ASSERT_TRUE(cameraBack());
        }
    }
    h.screenshot(shot + QStringLiteral("too-many-attempts"));
    EXPECT_EQ(liveness()->failedAttempts(), 3);
    EXPECT_TRUE(h.waitUntil([&] { return h.events.size() >= 4; }));
    EXPECT_EQ(h.events, (QStringList{"REGISTER_eKYC_VIDEO_START", "reg_ekyc_liveness_start",
                                     "REGISTER_eKYC_VIDEO_RETRY", "REGISTER_eKYC_VIDEO_RETRY"}));
    // "Bỏ qua" closes the liveness screen; the limit dialog stays above what is below it.
    tap(QStringLiteral("alert_dialog_liveness_error_button_1"));
    ASSERT_TRUE(h.waitUntil([&] { return !item(QStringLiteral("EKycStepThreeLiveness")); }));
    EXPECT_TRUE(dialogOpen(EKycStepThreeLivenessCamera::tooManyAttemptsDialogKey));
    tap(QStringLiteral("alert_dialog_liveness_button_0"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepOne")));
    EXPECT_EQ(h.module->navigator().depth(), 1);
}

// The X control during the upload: a new instruction screen replaces the liveness screen, the
// face-check workers end with it, and the answer that comes afterwards changes nothing.
TEST_P(LivenessScreen, TheScreenIsHeldWhileTheVideoIsSent)
{
    // The backend keeps the video it judged: X is inert during the upload, so the answer always
    // reaches this screen.
    start(h.server.baseUrl());
    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeLivenessInstruction"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeLivenessInstruction")));
    ASSERT_TRUE(openLiveness());
    h.server.enqueue(ScriptedAnswer::held(R"({"status":"FAIL","code":"LIV-01","message":"x"})"));
    ASSERT_TRUE(recordVideo());
    ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() == 1; }));
    EXPECT_LT(item(QStringLiteral("livenessClose"))->opacity(), 1.0) << "X shows it is off";

    tap(QStringLiteral("livenessClose"));
    h.settle();
    EXPECT_EQ(h.topPage()->objectName(), u"EKycStepThreeLiveness");
    EXPECT_EQ(state().saptureButtonState(), EKycStepThreeLivenessNotifier::uploading);
    ASSERT_TRUE(h.server.releaseHeld());
    ASSERT_TRUE(
        h.waitUntil([&] { return dialogOpen(EKycStepThreeLivenessCamera::errorDialogKey); }));
    EXPECT_EQ(h.server.requests.size(), 1);
    EXPECT_TRUE(videosLeft().isEmpty());
}

// Any other status than 200 is a failed attempt, even with a body that says SUCCESS: the error
// dialog with the default text, no step four.
TEST_P(LivenessScreen, AnAnswerOtherThan200FailsWhateverItsBodySays)
{
    start(h.server.baseUrl());
    ASSERT_TRUE(openLiveness());
    const int statuses[] = {500, 201};
    for (const int status : statuses) {
        SCOPED_TRACE(status);
        h.server.enqueue(ScriptedAnswer::json(
            status, R"({"status":"SUCCESS","code":"LIV-00","message":"Thành công"})"));
        ASSERT_TRUE(recordVideo());
        ASSERT_TRUE(dialogShown(EKycStepThreeLivenessCamera::errorDialogKey));
        EXPECT_TRUE(
            h.findText(QString::fromUtf8(EKycStepThreeLivenessCamera::defaultErrorMessage)));
        EXPECT_FALSE(item(QStringLiteral("stepFourStandIn")));
        EXPECT_TRUE(videosLeft().isEmpty());
        // The transport's toast said it too; it lies over the record button until it goes.
        const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
        EXPECT_TRUE(h.findText(generic));
        tap(QStringLiteral("alert_dialog_liveness_error_button_0"));
        ASSERT_TRUE(cameraBack());
        ASSERT_TRUE(h.waitUntil([&] { return !h.findText(generic); }));
    }
    EXPECT_EQ(liveness()->failedAttempts(), 2);
    EXPECT_EQ(h.server.requests.size(), 2);
}

// The X control, also in the middle of a recording: back to the instruction screen it came
// from (not a second one above it), or a new one in its place when it came from elsewhere; no
// video is left and nothing is sent.
TEST_P(LivenessScreen, CloseReturnsToTheInstructionScreenAndLeavesNoVideo)
{
    start(h.server.baseUrl());
    for (const bool fromInstruction : {true, false}) {
        SCOPED_TRACE(fromInstruction ? "from the instruction screen" : "opened directly");
        h.module->navigator().popToFirst();
        h.settle();
        QObject *instruction = nullptr;
        if (fromInstruction) {
            h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeLivenessInstruction"));
            ASSERT_TRUE(open(QStringLiteral("EKycStepThreeLivenessInstruction")));
            instruction = h.topPage();
        }
        const int depth = h.module->navigator().depth();
        ASSERT_TRUE(openLiveness());
        ASSERT_TRUE(judge(QStringLiteral("face"), 1000));
        tap(QStringLiteral("livenessRecordButton"));
        ASSERT_TRUE(h.waitUntil([&] { return camera() && camera()->isRecordingVideo(); }));
        ASSERT_TRUE(recordSecond(QStringLiteral("face")));
        tap(QStringLiteral("livenessClose"));
        ASSERT_TRUE(open(QStringLiteral("EKycStepThreeLivenessInstruction")));
        EXPECT_EQ(h.module->navigator().depth(), fromInstruction ? depth : depth + 1);
        if (fromInstruction) {
            EXPECT_EQ(h.topPage(), instruction);
        }
        clock.advance(10 * 1000);
        EXPECT_TRUE(h.waitUntil([&] { return videosLeft().isEmpty(); }));
        EXPECT_TRUE(h.server.requests.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, LivenessScreen,
                         ::testing::Values(DesktopPlatform::Os::Android, DesktopPlatform::Os::IOS),
                         [](const ::testing::TestParamInfo<DesktopPlatform::Os> &param) {
                             return param.param == DesktopPlatform::Os::IOS ? "iOS" : "Android";
                         });

class LivenessWithoutWorkingCamera : public LivenessScreen
{};

// No camera at all, or one that is listed but will not open (permission refused, in use): the
// bubble and the text under the record button say which, and the button is off and says it
// too; a lone camera is the one the screen films with.
TEST_P(LivenessWithoutWorkingCamera, ACameraThatCannotFilmSaysWhy)
{
    const CameraDescription only{QStringLiteral("only"), LensDirection::Back, 90};
    const struct
    {
        const char *name;
        QList<CameraDescription> cameras;
        const char *message;
    } cases[] = {
        {"none", {}, EKycStepThreeLivenessCamera::noCameraMessage},
        {"one that cannot open", {only}, EKycStepThreeLivenessCamera::cameraFailedMessage},
    };
    startWithoutWorkingCamera({});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        h.module->registry().get<EKycStepOneNotifier>().setCameras(c.cameras);
        h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeLiveness"));
        ASSERT_TRUE(open(QStringLiteral("EKycStepThreeLiveness")));
        clock.advance(2 * EKycStepThreeLivenessCamera::startDelayMs);
        const QString message = QString::fromUtf8(c.message);
        ASSERT_TRUE(
            h.waitUntil([&] { return text(QStringLiteral("livenessNoCamera")) == message; }));
        EXPECT_TRUE(shown(QStringLiteral("livenessNoCamera")));
        EXPECT_EQ(text(QStringLiteral("livenessMessage")), message);
        QQuickItem *record = item(QStringLiteral("livenessRecordButton"));
        EXPECT_EQ(record->property("accessibleName").toString(), message);
        EXPECT_FALSE(record->property("enabled").toBool());
        tap(QStringLiteral("livenessRecordButton"));
        tap(QStringLiteral("livenessSwitchCamera"));
        h.settle();
        EXPECT_EQ(h.topPage()->objectName(), u"EKycStepThreeLiveness");
        EXPECT_EQ(state().saptureButtonState(), EKycStepThreeLivenessNotifier::notReady);
        if (c.cameras.isEmpty()) {
            EXPECT_EQ(liveness()->faceValidation(), nullptr);
        } else {
            EXPECT_EQ(liveness()->cameraIndex(), 0);
            ASSERT_NE(liveness()->faceValidation(), nullptr);
            EXPECT_EQ(liveness()->faceValidation()->sdkConfig().camera.lensDirection,
                      ekyc_sdk::CameraLensDirection::back);
        }
        h.screenshot(
            QStringLiteral("liveness-camera-%1")
                .arg(c.cameras.isEmpty() ? QStringLiteral("none") : QStringLiteral("failed")));
        h.module->navigator().pop();
        h.settle();
    }
    EXPECT_TRUE(h.server.requests.isEmpty());
}

// The controls stay reachable on the smallest phone and the largest.
TEST_P(LivenessWithoutWorkingCamera, ControlsFitTheSmallestAndLargestPhone)
{
    startWithoutWorkingCamera({});
    for (const QSize size : {QSize(320, 568), QSize(390, 844)}) {
        SCOPED_TRACE(size.width());
        h.window.resize(size);
        h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeLiveness"));
        ASSERT_TRUE(open(QStringLiteral("EKycStepThreeLiveness")));
        h.window.grabWindow();
        h.settle();
        QQuickItem *flick = item(QStringLiteral("liveness"));
        flick->setProperty(
            "contentY", std::max(0.0, flick->property("contentHeight").toReal() - flick->height()));
        h.window.grabWindow();
        h.settle();
        for (const char *name : {"livenessRecordButton", "livenessSwitchCamera", "livenessClose",
                                 "livenessMessage", "livenessNoCamera"}) {
            QQuickItem *control = item(QString::fromLatin1(name));
            ASSERT_TRUE(control) << name;
            const QRectF box =
                control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
            EXPECT_GE(box.top(), 0) << name;
            EXPECT_LE(box.bottom(), size.height()) << name;
        }
        // The oval is round (its drawn proportions at every size), inside the band the face
        // checks look at, below the bubble and above the countdown.
        const QRectF oval = item(QStringLiteral("livenessFaceOverlay"))->property("oval").toRectF();
        const auto sceneBox = [&](const char *name) {
            QQuickItem *found = item(QString::fromLatin1(name));
            return found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
        };
        EXPECT_GT(oval.height(), 150);
        EXPECT_NEAR(oval.width() / oval.height(), 125.0 / 170.0, 0.001);
        EXPECT_NEAR(oval.center().x(), size.width() / 2.0, 0.5);
        EXPECT_GE(oval.top(), EKycStepThreeLivenessCamera::maskTop);
        EXPECT_LE(oval.bottom(), size.height() - EKycStepThreeLivenessCamera::maskTop);
        EXPECT_LE(sceneBox("livenessBubble").bottom(), oval.top());
        EXPECT_GE(sceneBox("livenessCountdown").top(), oval.bottom());
        h.screenshot(QStringLiteral("liveness-%1x%2").arg(size.width()).arg(size.height()));
        h.module->navigator().pop();
        h.settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Android, LivenessWithoutWorkingCamera,
                         ::testing::Values(DesktopPlatform::Os::Android));

} // namespace
} // namespace ekyc::test
