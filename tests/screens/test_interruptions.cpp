// The camera screens when the phone hides the app and shows it again: inside the real module,
// with the simulated phone cameras (frames delivered by the test), a backend on 127.0.0.1 and
// the application state set as a phone's system sets it.
#include "module_fixture.h"

#include "desktop/app_state.h"
#include "desktop/camera/simulated_camera_controller.h"
#include "desktop/camera/simulated_camera_service.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/step_three/ekyc_step_three_card_camera.h"
#include "ekyc/step_three/ekyc_step_three_liveness_camera.h"
#include "ekyc/step_three/ekyc_step_three_liveness_notifier.h"
#include "ekyc/step_three/ekyc_step_three_notifier.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

const QByteArray frontAnswer =
    R"({"status":"SUCCESS","code":"PID-00","message":"","data":{"pid":"079090000001",
        "name":"Nguyễn Văn Hùng","dob":"12/03/1990","doe":"12/03/2030"}})";

class Interruptions : public ::testing::Test, public SimulatedCameraFixture
{
protected:
    Interruptions()
        : SimulatedCameraFixture(DesktopPlatform::Os::Android)
    {}
    ~Interruptions() override { AppState::bringToForeground(); }

    void SetUp() override { start(h.server.baseUrl()); }
    void started() override
    {
        h.module->registry().get<EKycStepThreeLivenessNotifier>().setClock(&clock);
    }

    /// The camera object of the named page (its "camera" or "liveness" property).
    template <typename Camera> Camera *screenCamera(const QString &screen, const char *property)
    {
        QQuickItem *page = item(screen);
        return page ? qobject_cast<Camera *>(page->property(property).value<QObject *>()) : nullptr;
    }
    EKycStepThreeCardCamera *front()
    {
        return screenCamera<EKycStepThreeCardCamera>(QStringLiteral("EKycStepThreeFrontCamera"),
                                                     "camera");
    }
    EKycStepThreeLivenessCamera *liveness()
    {
        return screenCamera<EKycStepThreeLivenessCamera>(QStringLiteral("EKycStepThreeLiveness"),
                                                         "liveness");
    }
    static SimulatedCameraController *simulatedOf(CameraController *controller)
    {
        return qobject_cast<SimulatedCameraController *>(controller);
    }
    /// Opens the front capture screen and waits for a frame of `scene`.
    bool openFront(const QString &scene)
    {
        simulated.scenes().setScene(scene);
        h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeFrontCamera"));
        return open(QStringLiteral("EKycStepThreeFrontCamera")) && frontShowsFrame();
    }
    bool frontShowsFrame()
    {
        if (!h.waitUntil([&] { return front() && front()->isCameraReady(); }))
            return false;
        simulatedOf(front()->controller())->advanceFrames(1);
        h.settle();
        return front()->hasFrame();
    }
    QStringList filesLeft() const
    {
        return SimulatedCameraFixture::filesLeft(QStringLiteral("*.jpg")) +
               SimulatedCameraFixture::filesLeft(QStringLiteral("*.mp4"));
    }
};

// A phone's camera is not to be had by a hidden app: one opened then fails, and one that was
// open delivers nothing more. A screen that kept or reopened its camera would be left dark.
TEST_F(Interruptions, TheSimulatedCameraIsTakenAwayInTheBackground)
{
    const CameraDescription back = SimulatedCameraService::cameras().front();
    auto open = simulated.createController(back, ResolutionPreset::Medium);
    ASSERT_TRUE(QCoro::waitFor(open->initialize()).ok());
    AppState::sendToBackground();
    auto *opened = simulatedOf(open.get());
    opened->advanceFrames(3);
    EXPECT_EQ(opened->framesDelivered(), 0);
    const CameraResult refused =
        QCoro::waitFor(simulated.createController(back, ResolutionPreset::Medium)->initialize());
    EXPECT_FALSE(refused.ok());
    AppState::bringToForeground();
    EXPECT_TRUE(
        QCoro::waitFor(simulated.createController(back, ResolutionPreset::Medium)->initialize())
            .ok());
}

// Hidden, the capture screen lets its camera go; back in front it opens the camera it was
// using (here the other one, switched to) and captures with it, no error shown.
TEST_F(Interruptions, CaptureScreenReleasesInTheBackgroundAndReopensTheCameraInUse)
{
    ASSERT_TRUE(openFront(QStringLiteral("card-chip-front")));
    tap(QStringLiteral("stepThreeFrontSwitchCamera"));
    ASSERT_TRUE(
        h.waitUntil([&] { return front()->cameraIndex() == 1 && front()->isCameraReady(); }));

    AppState::sendToBackground();
    EXPECT_EQ(front()->controller(), nullptr);
    EXPECT_FALSE(front()->isCameraReady());
    EXPECT_FALSE(front()->hasFrame());
    h.settle();
    EXPECT_EQ(front()->controller(), nullptr);

    AppState::bringToForeground();
    ASSERT_TRUE(frontShowsFrame());
    EXPECT_EQ(front()->cameraIndex(), 1);
    EXPECT_EQ(front()->controller()->description().name, u"simulated-front");
    EXPECT_FALSE(h.module->registry().get<EKycStepThreeNotifier>().isCaptureFrontCameraError());
    h.screenshot(QStringLiteral("interruptions-front-back-in-app"));
}

// A phone's camera takes a while to open. Hidden and shown again before it opened, the
// capture screen still gets a camera: the start that lost its camera does not hold up the next.
TEST_F(Interruptions, HiddenAndShownWhileTheCameraOpensTheScreenStillGetsIt)
{
    simulated.openGate().hold();
    simulated.scenes().setScene(QStringLiteral("card-chip-front"));
    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeFrontCamera"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeFrontCamera")));
    ASSERT_TRUE(h.waitUntil([&] { return front() && front()->controller(); }));
    EXPECT_FALSE(front()->isCameraReady());

    AppState::sendToBackground();
    EXPECT_EQ(front()->controller(), nullptr);
    AppState::bringToForeground();
    simulated.openGate().letGo();
    EXPECT_TRUE(frontShowsFrame());
    EXPECT_FALSE(h.module->registry().get<EKycStepThreeNotifier>().isCaptureFrontCameraError());
}

// An upload in flight when the app is hidden goes on; its review opens meanwhile. Back in
// front, the capture screen under the review keeps its camera released until the customer
// retakes.
TEST_F(Interruptions, ReviewOnTopKeepsTheCaptureCameraReleased)
{
    h.server.enqueue(ScriptedAnswer::held(frontAnswer));
    ASSERT_TRUE(openFront(QStringLiteral("card-chip-front")));
    tap(QStringLiteral("stepThreeFrontCaptureButton"));
    ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() == 1; }));
    AppState::sendToBackground();
    ASSERT_TRUE(h.server.releaseHeld());
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeFrontCameraReview")));

    AppState::bringToForeground();
    h.settle();
    EXPECT_EQ(front()->controller(), nullptr);
    tap(QStringLiteral("stepThreeFrontReviewRetake"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeFrontCamera")));
    EXPECT_TRUE(frontShowsFrame());
    EXPECT_TRUE(h.waitUntil([&] { return filesLeft().isEmpty(); }));
}

// A recording cut short by hiding the app is dropped: its file goes, nothing is sent, and the
// countdown stops. Back in front the screen starts over with its camera: the customer films
// again from the beginning.
TEST_F(Interruptions, RecordingAbandonedInTheBackgroundLeavesNoVideoAndSendsNothing)
{
    using Notifier = EKycStepThreeLivenessNotifier;
    Notifier &state = h.module->registry().get<Notifier>();
    simulated.scenes().setScene(QStringLiteral("face"));
    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeLiveness"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeLiveness")));
    const auto cameraBack = [&] {
        clock.advance(EKycStepThreeLivenessCamera::startDelayMs * 2);
        return h.waitUntil([&] { return liveness()->isCameraReady(); });
    };
    ASSERT_TRUE(cameraBack());
    // The face checks run on their own threads; the test hands the verdict over itself.
    liveness()->onFaceLivenessCallback(true, "VALID");
    ASSERT_EQ(state.saptureButtonState(), Notifier::ready);
    tap(QStringLiteral("livenessRecordButton"));
    SimulatedCameraController *camera = simulatedOf(liveness()->controller());
    ASSERT_TRUE(h.waitUntil([&] { return camera->isRecordingVideo(); }));
    camera->advanceFrames(SimulatedCameraController::kFramesPerSecond);
    clock.advance(1000);
    ASSERT_EQ(filesLeft().size(), 1);
    // The verdicts on those frames are in before the app goes, so none can arrive after.
    const ekyc_sdk::FaceValidation *checks = liveness()->faceValidation();
    ASSERT_TRUE(h.waitUntil([&] { return !checks->isDetecting() && !checks->isRecognising(); }));
    h.settle();

    AppState::sendToBackground();
    EXPECT_EQ(liveness()->controller(), nullptr);
    EXPECT_EQ(state.saptureButtonState(), Notifier::notReady);
    // The rest of the countdown and more: nothing comes of the cut recording.
    clock.advance(10 * 1000);
    EXPECT_TRUE(h.waitUntil([&] { return filesLeft().isEmpty(); }));
    EXPECT_TRUE(h.server.requests.isEmpty());
    EXPECT_EQ(liveness()->controller(), nullptr);

    const QString stopped =
        QString::fromUtf8(EKycStepThreeLivenessCamera::recordingInterruptedMessage);
    EXPECT_EQ(state.livenessMessage(), stopped);

    AppState::bringToForeground();
    ASSERT_TRUE(cameraBack());
    EXPECT_EQ(liveness()->cameraIndex(), 1);
    EXPECT_EQ(state.saptureButtonState(), Notifier::notReady);
    // Told why he films again, for a few seconds, whatever the face checks say meanwhile; the
    // button follows them as before.
    EXPECT_EQ(text(QStringLiteral("livenessMessage")), stopped);
    liveness()->onFaceLivenessCallback(true, "VALID");
    EXPECT_EQ(text(QStringLiteral("livenessMessage")), stopped);
    EXPECT_EQ(state.saptureButtonState(), Notifier::ready);
    clock.advance(EKycStepThreeLivenessCamera::interruptedNoticeMs);
    liveness()->onFaceLivenessCallback(true, "VALID");
    EXPECT_EQ(text(QStringLiteral("livenessMessage")), u"Vui lòng ấn nút quay");
    EXPECT_EQ(liveness()->countdown(), EKycStepThreeLivenessCamera::countdownSeconds);
    h.screenshot(QStringLiteral("interruptions-liveness-back-in-app"));
    EXPECT_FALSE(liveness()->controller()->isRecordingVideo());
    EXPECT_TRUE(h.server.requests.isEmpty());
}

} // namespace
} // namespace ekyc::test
