// Step three's identity-card screens inside the real module, with the simulated phone cameras,
// the real card model and a backend on 127.0.0.1: the introduction, both capture screens with
// their verdicts and uploads, the reviews, and the liveness instructions.
#include "module_fixture.h"

#include "desktop/camera/simulated_camera_controller.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/step_three/capture_folder.h"
#include "ekyc/step_three/ekyc_step_three_card_camera.h"
#include "ekyc/step_three/ekyc_step_three_notifier.h"

#include "sandbox_context.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <gtest/gtest.h>

#include <filesystem>

namespace ekyc::test {
namespace {

// Walks the card screens with a simulated camera whose scene decides what the capture check sees,
// then looks at the message, the page on top, the requests, the events and the photographs left on
// disk. The module is started first, a screen is pushed, and openCamera() or showScene() supplies
// a frame before the capture button is pressed. Most tests script the backend through h.server and
// queue an answer before the press that uses it. The parameterised walk runs against the sandbox
// backend instead and takes its expected values from the sandbox's own personas.
const QByteArray frontAnswer =
    R"({"status":"SUCCESS","code":"PID-00","message":"","data":{"pid":"079090000001",
        "name":"Nguyễn Văn Hùng","dob":"12/03/1990","doe":"12/03/2030"}})";
const QByteArray backAnswer =
    R"({"status":"SUCCESS","code":"PID-00","message":"","data":{"issueDate":"20/05/2021",
        "issueLoc":"Cục Cảnh sát quản lý hành chính về trật tự xã hội","type":"chip_back"}})";

/// The sandbox backend with one lead that has chosen its account number and may photograph its
/// card.
class Sandbox : public SandboxBackend
{
public:
    using SandboxBackend::SandboxBackend;
    // The walk stores the result in the fixture's token before it starts the module, so the module
    // works for this lead from its first request.
    QString leadAtStepThree(const std::string &pid, const std::string &phone)
    {
        return leadAt("2-1", pid, phone);
    }
    // Expected names and dates come from the server's own data, so the walk does not repeat them
    // and cannot drift from what the backend answers.
    sandbox::Persona persona(const std::string &pid)
    {
        return server->context().personas.forPid(pid);
    }
};

class StepThreeScreens : public ::testing::Test, public SimulatedCameraFixture
{
protected:
    // Googletest creates fixtures without arguments, so the platform needs a default value here.
    explicit StepThreeScreens(DesktopPlatform::Os os = DesktopPlatform::Os::Android)
        : SimulatedCameraFixture(os)
    {
        addPage(QStringLiteral("EKycStepThreeLiveness"),
                "import QtQuick\nItem { objectName: \"livenessStandIn\" }");
    }

    EKycStepThreeNotifier &state() { return h.module->registry().get<EKycStepThreeNotifier>(); }

    EKycStepThreeCardCamera *cameraOf(const QString &screen)
    {
        QQuickItem *page = item(screen);
        return page ? qobject_cast<EKycStepThreeCardCamera *>(
                          page->property("camera").value<QObject *>())
                    : nullptr;
    }
    /// Opens a capture screen and waits until its camera shows `scene` and a frame has arrived.
    bool openCamera(const QString &screen, const QString &scene)
    {
        if (!open(screen))
            return false;
        return showScene(screen, scene);
    }
    bool showScene(const QString &screen, const QString &scene)
    {
        simulated.scenes().setScene(scene);
        EKycStepThreeCardCamera *camera = cameraOf(screen);
        if (!camera || !h.waitUntil([&] { return camera->isCameraReady(); }))
            return false;
        auto *controller = qobject_cast<SimulatedCameraController *>(camera->controller());
        if (!controller)
            return false;
        controller->advanceFrames(1);
        h.settle();
        return camera->hasFrame();
    }
    /// Pictures given as data addresses load off the UI thread; waits until one is shown.
    bool pictureShown(const QString &name)
    {
        return h.waitUntil([&] {
            QQuickItem *picture = item(name);
            return picture && picture->property("status").toInt() == 1; // Image.Ready
        });
    }
    QStringList photographsLeft() const { return filesLeft(QStringLiteral("*.jpg")); }
    QRectF sceneBoxOf(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->mapRectToScene(QRectF(0, 0, found->width(), found->height()))
                     : QRectF();
    }
};

TEST_F(StepThreeScreens, IntroductionOpensTheConditionsAndTheFrontCamera)
{
    start(h.server.baseUrl());
    h.module->navigator().pushScreen(QStringLiteral("EKycStepThree"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThree")));
    h.screenshot(QStringLiteral("step-three-introduction"));

    // The link ends the last paragraph of the box that scrolls by itself.
    scrollToEnd(QStringLiteral("stepThree"));
    // Two scroll areas are nested: the outer page is moved first to bring the box into view, then
    // the box itself to bring up its last paragraph.
    scrollToEnd(QStringLiteral("stepThreeCommitmentsFlick"));
    h.screenshot(QStringLiteral("step-three-introduction-conditions"));
    tap(QStringLiteral("stepThreeConditionsLink"));
    ASSERT_EQ(h.urls.launched.size(), 1);
    EXPECT_EQ(h.urls.launched.front(), QUrl(h.settings.docPaymentAccountUrl));
    scrollToEnd(QStringLiteral("stepThree"));
    tap(QStringLiteral("stepThreeStart"));
    EXPECT_TRUE(open(QStringLiteral("EKycStepThreeFrontCamera")));

    tap(QStringLiteral("stepThreeFrontBackArrow"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThree")));
    // A launch that is refused is not added to the list, so the count stays at 1 from the first
    // tap and the customer gets a message instead.
    h.urls.launchable = false;
    tap(QStringLiteral("stepThreeConditionsLink"));
    EXPECT_EQ(h.urls.launched.size(), 1);
    EXPECT_TRUE(
        h.waitUntil([&] { return h.findText(QStringLiteral("Lỗi không tìm thấy trang web")); }));
    h.screenshot(QStringLiteral("step-three-introduction-no-browser"));
    // The front camera was opened and left without a capture. Opening it therefore reports
    // nothing, not even reg_ekyc_gttt_start, which the capture tests do see.
    EXPECT_TRUE(h.events.isEmpty());
}

// Every screen of this step reaches its last control on the smallest phone and the largest.
TEST_F(StepThreeScreens, EveryScreenScrollsToItsLastControl)
{
    start(h.server.baseUrl(), QSize(320, 568));
    // A plain coloured picture serves as the card crop. The review pages take it as an address in
    // their arguments, and imageUrl() makes that address from the image.
    QImage crop(543, 346, QImage::Format_RGBA8888);
    crop.fill(QColor(0x2E, 0x3A, 0x8C));
    const QString picture = EKycStepThreeNotifier::imageUrl(crop);
    // Each row names the area to scroll, the control that must be reachable at its end, and the
    // arguments the screen needs when it is opened without the steps before it. The long issuing
    // authority takes up extra room on the small phone.
    const struct
    {
        const char *screen;
        const char *flick;
        const char *last;
        QVariantMap arguments;
    } screens[] = {
        {"EKycStepThree", "stepThree", "stepThreeStart", {}},
        {"EKycStepThreeFrontCamera", "stepThreeFrontFlick", "stepThreeFrontCaptureButton", {}},
        {"EKycStepThreeFrontCameraReview",
         "stepThreeFrontReview",
         "stepThreeFrontReviewContinue",
         {{"name", "Nguyễn Văn Hùng"},
          {"pid", "079090000001"},
          {"dob", "12/03/1990"},
          {"image", picture}}},
        {"EKycStepThreeBackCameraReview",
         "stepThreeBackReview",
         "stepThreeBackReviewContinue",
         {{"issueDate", "20/05/2021"},
          {"doe", "12/03/2030"},
          {"issueLoc", "Cục Cảnh sát quản lý hành chính về trật tự xã hội"},
          {"image", picture}}},
        {"EKycStepThreeLivenessInstruction", "livenessInstruction", "livenessInstructionStart", {}},
    };
    for (const QSize size : {QSize(320, 568), QSize(390, 844)}) {
        h.window.resize(size);
        for (const auto &s : screens) {
            SCOPED_TRACE(std::string(s.screen) + " at " + std::to_string(size.width()));
            h.module->navigator().pushScreen(QString::fromLatin1(s.screen), s.arguments);
            ASSERT_TRUE(open(QString::fromLatin1(s.screen)));
            h.settle();
            scrollToEnd(QString::fromLatin1(s.flick));
            QQuickItem *last = item(QString::fromLatin1(s.last));
            ASSERT_TRUE(last);
            // The control's rectangle is converted to window coordinates after scrolling. Both
            // edges must lie inside the window, so a button cut off at the bottom fails: at height
            // 568, a control 48 high may start at 520 at the latest.
            const QRectF box = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
            EXPECT_GE(box.top(), 0);
            EXPECT_LE(box.bottom(), size.height());
            h.screenshot(QStringLiteral("step-three-%1-%2x%3-end")
                             .arg(QString::fromLatin1(s.screen))
                             .arg(size.width())
                             .arg(size.height()));
            // The same screens are opened again at the second size, so each is removed first;
            // otherwise two pages would share one object name and the stack would grow.
            h.module->navigator().pop();
            h.settle();
        }
    }
}

// Not the sandbox's own Persona type: this one picks a sandbox persona through pid and adds what
// the test expects. expiryRow tells whether the back review shows an expiry date.
struct Persona
{
    const char *name;
    const char *pid;
    const char *phone;
    bool expiryRow;
    DesktopPlatform::Os os;
};

// Googletest finds this function by its name and argument type and uses it in failure messages;
// without it, the parameter would be printed as raw bytes.
void PrintTo(const Persona &persona, std::ostream *out)
{
    *out << persona.name;
}

class StepThreeWithSandbox : public StepThreeScreens, public ::testing::WithParamInterface<Persona>
{};

TEST_P(StepThreeWithSandbox, BothSidesCapturedReviewedAndSent)
{
    // A local object, so it stops when the test body ends, while the fixture and its module would
    // still be alive. This is why the module is dropped by hand in the last line.
    Sandbox sandbox(temp.path());
    token = sandbox.leadAtStepThree(GetParam().pid, GetParam().phone);
    // All personas are photographed with the same card scenes, so the differing names and dates on
    // the review pages must come from the backend's answer and not from the picture.
    const sandbox::Persona persona = sandbox.persona(GetParam().pid);
    start(sandbox.baseUrl());
    const QString shot = QStringLiteral("step-three-%1-").arg(QString::fromLatin1(GetParam().name));

    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeFrontCamera"));
    ASSERT_TRUE(openCamera(QStringLiteral("EKycStepThreeFrontCamera"),
                           QStringLiteral("card-cccd-front-glare")));
    EXPECT_TRUE(shown(QStringLiteral("stepThreeFrontFramePicture")));
    tap(QStringLiteral("stepThreeFrontCaptureButton"));
    EXPECT_TRUE(shown(QStringLiteral("stepThreeFrontError")));
    EXPECT_EQ(text(QStringLiteral("stepThreeFrontErrorText")),
              u"Tránh để giấy tờ bị chói sáng hoặc che khuất thông tin");
    h.screenshot(shot + QStringLiteral("front-glare"));

    // The refused capture leaves the screen usable: the better card is shown to the same camera
    // without opening the page again.
    ASSERT_TRUE(
        showScene(QStringLiteral("EKycStepThreeFrontCamera"), QStringLiteral("card-cccd-front")));
    tap(QStringLiteral("stepThreeFrontCaptureButton"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeFrontCameraReview")));
    EXPECT_TRUE(pictureShown(QStringLiteral("stepThreeFrontReviewPicture")));
    h.screenshot(shot + QStringLiteral("front-review"));
    QQuickItem *review = item(QStringLiteral("EKycStepThreeFrontCameraReview"));
    // These values have passed through the upload, the backend's answer and the arguments of the
    // new page, so a field lost or swapped on the way shows up here.
    EXPECT_EQ(review->property("name").toString().toStdString(), persona.fullName);
    EXPECT_EQ(review->property("pid").toString().toStdString(), GetParam().pid);
    EXPECT_EQ(review->property("dob").toString().toStdString(), persona.dob);
    EXPECT_TRUE(h.findText(QString::fromStdString(persona.fullName)));
    EXPECT_TRUE(photographsLeft().isEmpty());
    // The front camera was released for the review.
    EXPECT_EQ(cameraOf(QStringLiteral("EKycStepThreeFrontCamera"))->controller(), nullptr);

    tap(QStringLiteral("stepThreeFrontReviewContinue"));
    // The back camera is shown the front of the card first, to get the message about the wrong
    // side before the real back is captured.
    ASSERT_TRUE(
        openCamera(QStringLiteral("EKycStepThreeBackCamera"), QStringLiteral("card-cccd-front")));
    tap(QStringLiteral("stepThreeBackCaptureButton"));
    EXPECT_EQ(text(QStringLiteral("stepThreeBackErrorText")),
              u"Hãy sử dụng đúng mặt giấy tờ tùy thân");
    h.screenshot(shot + QStringLiteral("back-wrong-side"));

    ASSERT_TRUE(
        showScene(QStringLiteral("EKycStepThreeBackCamera"), QStringLiteral("card-cccd-back")));
    tap(QStringLiteral("stepThreeBackCaptureButton"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeBackCameraReview")));
    EXPECT_TRUE(pictureShown(QStringLiteral("stepThreeBackReviewPicture")));
    h.screenshot(shot + QStringLiteral("back-review"));
    EXPECT_TRUE(h.findText(QString::fromStdString(persona.issueDate)));
    EXPECT_TRUE(h.findText(QString::fromStdString(persona.issueLoc)));
    // The comparison works in both directions: the row must be there for a chip card and must be
    // absent for the old card.
    EXPECT_EQ(h.findText(QStringLiteral("Ngày hết hạn")) != nullptr, GetParam().expiryRow);
    if (GetParam().expiryRow) {
        EXPECT_TRUE(h.findText(QString::fromStdString(persona.doe)));
    }
    EXPECT_TRUE(photographsLeft().isEmpty());

    tap(QStringLiteral("stepThreeBackReviewContinue"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeLivenessInstruction")));
    h.screenshot(shot + QStringLiteral("liveness-instruction"));
    tap(QStringLiteral("livenessInstructionStart"));
    EXPECT_TRUE(h.waitUntil([&] { return item(QStringLiteral("livenessStandIn")); }));

    // The wait ends at three events or more, and the exact comparison then catches extra ones and
    // a wrong order. The glare and wrong-side captures leave no event of their own, and the start
    // event appears once although the front was captured twice.
    EXPECT_TRUE(h.waitUntil([&] { return h.events.size() >= 3; }));
    EXPECT_EQ(h.events, (QStringList{"reg_ekyc_gttt_start", "REGISTER_eKYC_OCR_CMND_F",
                                     "REGISTER_eKYC_OCR_CMND_B"}));
    // The module's kept-alive connection would hold the sandbox's stop for its idle time.
    h.module.reset();
}

// The two 12-digit cards have an expiry date on the back review; the 9-digit one has none.
INSTANTIATE_TEST_SUITE_P(Personas, StepThreeWithSandbox,
                         ::testing::Values(Persona{"chip-card", "079188001234", "0912345678", true,
                                                   DesktopPlatform::Os::Android},
                                           Persona{"old-id", "012345678", "0987654321", false,
                                                   DesktopPlatform::Os::Android},
                                           Persona{"chip-card-ios", "079188005678", "0912345679",
                                                   true, DesktopPlatform::Os::IOS}),
                         [](const ::testing::TestParamInfo<Persona> &param) {
                             // Googletest allows only letters, digits and underscores in these
                             // names, so dashes are dropped: "chip-card-ios" becomes
                             // "chipcardios". Names must still differ from one another after that.
                             std::string name;
                             for (const char c : std::string_view(param.param.name)) {
                                 if (c != '-')
                                     name += c;
                             }
                             return name;
                         });

TEST_F(StepThreeScreens, RetakeBringsTheFramePictureBackAndTheCameraOn)
{
    start(h.server.baseUrl());
    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeFrontCamera"));
    ASSERT_TRUE(openCamera(QStringLiteral("EKycStepThreeFrontCamera"),
                           QStringLiteral("card-chip-front-cut")));
    // No answer has been queued for this capture, so the message about the frame is the phone's
    // own verdict and not the backend's.
    tap(QStringLiteral("stepThreeFrontCaptureButton"));
    EXPECT_EQ(text(QStringLiteral("stepThreeFrontErrorText")),
              u"Vui lòng đưa giấy tờ tùy thân vào khung");
    h.screenshot(QStringLiteral("step-three-front-cut-edge"));

    h.server.enqueue(ScriptedAnswer::json(200, frontAnswer));
    ASSERT_TRUE(
        showScene(QStringLiteral("EKycStepThreeFrontCamera"), QStringLiteral("card-chip-front")));
    tap(QStringLiteral("stepThreeFrontCaptureButton"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeFrontCameraReview")));
    tap(QStringLiteral("stepThreeFrontReviewRetake"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeFrontCamera")));
    // The camera is released while the review is open, so after a retake it has to come up again,
    // which takes time.
    EXPECT_TRUE(h.waitUntil(
        [&] { return cameraOf(QStringLiteral("EKycStepThreeFrontCamera"))->isCameraReady(); }));
    // Neither the earlier cut-edge message nor the captured picture may survive the retake: the
    // screen has to look as it did when first opened.
    EXPECT_FALSE(shown(QStringLiteral("stepThreeFrontError")));
    EXPECT_TRUE(shown(QStringLiteral("stepThreeFrontFramePicture")));
    EXPECT_FALSE(shown(QStringLiteral("stepThreeFrontCapturedPicture")));
    h.screenshot(QStringLiteral("step-three-front-after-retake"));
    EXPECT_TRUE(h.waitUntil([&] { return h.events.size() >= 2; }));
    // The upload succeeded, yet the plain front event is absent. It belongs to continuing from the
    // review, and a retake reports the RETRY event in its place.
    EXPECT_EQ(h.events, (QStringList{"reg_ekyc_gttt_start", "REGISTER_eKYC_OCR_CMND_F_RETRY"}));
    EXPECT_TRUE(photographsLeft().isEmpty());
}

TEST_F(StepThreeScreens, BackendRefusalsKeepTheCustomerOnTheCaptureScreen)
{
    start(h.server.baseUrl());
    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeFrontCamera"));
    ASSERT_TRUE(
        openCamera(QStringLiteral("EKycStepThreeFrontCamera"), QStringLiteral("card-cmnd-front")));
    const struct
    {
        const char *name;
        ScriptedAnswer answer;
        const char *message;
    } cases[] = {
        {"fail",
         ScriptedAnswer::json(
             200, R"({"status":"FAIL","message":"Ảnh giấy tờ bị mờ, vui lòng chụp lại"})"),
         "Ảnh giấy tờ bị mờ, vui lòng chụp lại"},
        {"401",
         ScriptedAnswer::json(401, R"({"status":"FAIL","message":"Phiên làm việc đã hết hạn"})"),
         "Phiên làm việc đã hết hạn"},
        // Another status than 200 reads no card, whatever the body says; the transport's toast
        // says so and the message shown before stays.
        {"500 that says SUCCESS",
         ScriptedAnswer::json(500, R"({"status":"SUCCESS","message":"","data":{"pid":"1"}})"),
         "Phiên làm việc đã hết hạn"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        h.server.enqueue(c.answer);
        ASSERT_TRUE(showScene(QStringLiteral("EKycStepThreeFrontCamera"),
                              QStringLiteral("card-cmnd-front")));
        tap(QStringLiteral("stepThreeFrontCaptureButton"));
        ASSERT_TRUE(h.waitUntil([&] { return !state().isLoading(); }));
        h.settle();
        EXPECT_EQ(h.topPage()->objectName(), u"EKycStepThreeFrontCamera");
        EXPECT_EQ(text(QStringLiteral("stepThreeFrontErrorText")), QString::fromUtf8(c.message));
        EXPECT_TRUE(shown(QStringLiteral("stepThreeFrontFramePicture")));
        EXPECT_TRUE(photographsLeft().isEmpty());
        h.screenshot(
            QStringLiteral("step-three-front-backend-%1").arg(QString::fromLatin1(c.name)));
    }
}

TEST_F(StepThreeScreens, PressesWhileUploadingSendNothing)
{
    start(h.server.baseUrl());
    // The upload stays open for the whole test, so both later presses fall within it.
    h.server.enqueue(ScriptedAnswer::neverAnswer());
    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeFrontCamera"));
    ASSERT_TRUE(
        openCamera(QStringLiteral("EKycStepThreeFrontCamera"), QStringLiteral("card-cccd-front")));
    tap(QStringLiteral("stepThreeFrontCaptureButton"));
    ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() == 1; }));
    tap(QStringLiteral("stepThreeFrontCaptureButton"));
    tap(QStringLiteral("stepThreeFrontCaptureButton"));
    h.settle();
    EXPECT_EQ(h.server.requests.size(), 1);
    EXPECT_TRUE(shown(QStringLiteral("stepThreeFrontCaptureBusy")));
    EXPECT_TRUE(shown(QStringLiteral("stepThreeFrontCapturedPicture")));
    // Being visible and being loaded are separate: the item can be shown while its picture is
    // still being decoded, so this waits for the picture itself.
    EXPECT_TRUE(pictureShown(QStringLiteral("stepThreeFrontCapturedPicture")));
    // Three presses give one start event, and no recognition event is sent while the upload has no
    // answer.
    EXPECT_EQ(h.events, QStringList{"reg_ekyc_gttt_start"});
    h.screenshot(QStringLiteral("step-three-front-uploading"));
}

TEST_F(StepThreeScreens, TheCaptureScreenIsHeldWhileItsPhotographIsSent)
{
    // The backend keeps what it read of the card, so the back arrow is inert during the upload
    // and a second capture sends nothing: one upload at a time, its ring shown, its answer opening
    // the review.
    start(h.server.baseUrl());
    h.server.enqueue(ScriptedAnswer::held(frontAnswer));
    h.module->navigator().pushScreen(QStringLiteral("EKycStepThree"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThree")));
    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeFrontCamera"));
    ASSERT_TRUE(
        openCamera(QStringLiteral("EKycStepThreeFrontCamera"), QStringLiteral("card-cccd-front")));
    tap(QStringLiteral("stepThreeFrontCaptureButton"));
    ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() == 1; }));
    EXPECT_TRUE(state().isLoading());
    EXPECT_TRUE(shown(QStringLiteral("stepThreeFrontCaptureBusy")));
    EXPECT_LT(h.find(QStringLiteral("stepThreeFrontBackArrow"))->opacity(), 1.0)
        << "the arrow shows it is off";

    tap(QStringLiteral("stepThreeFrontBackArrow"));
    tap(QStringLiteral("stepThreeFrontCaptureButton"));
    h.settle();
    EXPECT_EQ(h.topPage()->objectName(), u"EKycStepThreeFrontCamera");
    EXPECT_EQ(h.server.requests.size(), 1) << "no second upload";
    EXPECT_TRUE(state().isLoading());
    EXPECT_TRUE(shown(QStringLiteral("stepThreeFrontCaptureBusy")));

    ASSERT_TRUE(h.server.releaseHeld());
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeFrontCameraReview")));
    EXPECT_FALSE(state().isLoading());
    EXPECT_TRUE(state().captureFrontResponseModel().has_value());
    EXPECT_EQ(h.server.requests.size(), 1);
    EXPECT_TRUE(photographsLeft().isEmpty());
}

TEST_F(StepThreeScreens, NoCameraSaysSoAndCaptureDoesNothing)
{
    // An empty camera list and a listed camera that fails to open are told apart by their
    // messages.
    const struct
    {
        const char *name;
        QList<CameraDescription> cameras;
        const char *message;
    } cases[] = {
        {"none", {}, EKycStepThreeCardCamera::noCameraMessage},
        {"one that cannot open",
         {{QStringLiteral("only"), LensDirection::Back, 90}},
         EKycStepThreeCardCamera::cameraFailedMessage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness &harness = h;
        harness.cameras.result.cameras = c.cameras;
        // The root is null only in the first turn, which starts the module. In the second turn the
        // module is already running, so the new list is handed to the step-one notifier, and the
        // camera screen opened next works with it.
        if (!harness.root)
            startWithoutWorkingCamera(c.cameras);
        else
            harness.module->registry().get<EKycStepOneNotifier>().setCameras(c.cameras);
        harness.module->navigator().pushScreen(QStringLiteral("EKycStepThreeFrontCamera"));
        ASSERT_TRUE(open(QStringLiteral("EKycStepThreeFrontCamera")));
        // The message appears by itself when the screen opens, before any button is pressed.
        ASSERT_TRUE(h.waitUntil([&] { return shown(QStringLiteral("stepThreeFrontError")); }));
        EXPECT_EQ(text(QStringLiteral("stepThreeFrontErrorText")), QString::fromUtf8(c.message));
        // Capture and switch are both pressed with no working camera; neither may send a request,
        // start loading or change the page.
        tap(QStringLiteral("stepThreeFrontCaptureButton"));
        tap(QStringLiteral("stepThreeFrontSwitchCamera"));
        h.settle();
        EXPECT_EQ(h.topPage()->objectName(), u"EKycStepThreeFrontCamera");
        EXPECT_TRUE(h.server.requests.isEmpty());
        EXPECT_FALSE(state().isLoading());
        h.screenshot(
            QStringLiteral("step-three-front-camera-%1")
                .arg(c.cameras.isEmpty() ? QStringLiteral("none") : QStringLiteral("failed")));
        // The camera screen was pushed straight onto registration, so going back ends there and
        // the next turn begins from the same place.
        tap(QStringLiteral("stepThreeFrontBackArrow"));
        ASSERT_TRUE(open(QStringLiteral("EKycStepOne")));
    }
}

TEST_F(StepThreeScreens, CameraSwitchTurnsToTheOtherCameraAndBack)
{
    start(h.server.baseUrl());
    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeBackCamera"));
    ASSERT_TRUE(
        openCamera(QStringLiteral("EKycStepThreeBackCamera"), QStringLiteral("card-chip-back")));
    EKycStepThreeCardCamera *camera = cameraOf(QStringLiteral("EKycStepThreeBackCamera"));
    // The screen opens with camera 0, so with two cameras the first press gives 1 and the second
    // wraps round to 0.
    for (const int expected : {1, 0}) {
        tap(QStringLiteral("stepThreeBackSwitchCamera"));
        ASSERT_TRUE(h.waitUntil([&] { return camera->isCameraReady(); }));
        EXPECT_EQ(camera->cameraIndex(), expected);
        // The controller is asked for again after each switch and not kept from before, since it
        // has to describe the camera now in use.
        EXPECT_EQ(camera->controller()->description(),
                  SimulatedCameraService::cameras().at(expected));
        // The card check has its own copy of the sensor orientation, and it must follow the
        // switch: with the other camera's angle, frames would be read turned the wrong way.
        EXPECT_EQ(camera->cardValidation()->sdkConfig().camera.sensorOrientation,
                  SimulatedCameraService::cameras().at(expected).sensorOrientation);
    }
    h.screenshot(QStringLiteral("step-three-back-camera"));
}

// The picture inside the drawn window is what the check crops and sends: the window and the
// check's mask are one rectangle at both phone sizes and after the window changed size, and a
// two-line message leaves the capture button whole, with nothing to scroll.
TEST_F(StepThreeScreens, TheDrawnWindowIsTheCheckedMaskAtEverySize)
{
    start(h.server.baseUrl(), largePhone);
    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeFrontCamera"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeFrontCamera")));
    for (const QSize size : {largePhone, QSize(320, 568)}) {
        SCOPED_TRACE(size.width());
        h.window.resize(size);
        h.window.grabWindow();
        h.settle();
        ASSERT_TRUE(showScene(QStringLiteral("EKycStepThreeFrontCamera"),
                              QStringLiteral("card-cccd-front-glare")));
        tap(QStringLiteral("stepThreeFrontCaptureButton"));
        ASSERT_TRUE(shown(QStringLiteral("stepThreeFrontError")));
        h.window.grabWindow();
        h.settle();
        if (size.width() == 320) {
            EXPECT_GE(
                item(QStringLiteral("stepThreeFrontErrorText"))->property("lineCount").toInt(), 2);
        }

        const auto sceneBox = [&](const char *name) {
            return sceneBoxOf(QString::fromLatin1(name));
        };
        const ekyc_sdk::SdkConfig &checked =
            cameraOf(QStringLiteral("EKycStepThreeFrontCamera"))->cardValidation()->sdkConfig();
        const QRectF mask(checked.maskView.left, checked.maskView.top, checked.maskView.width,
                          checked.maskView.height);
        EXPECT_EQ(sceneBox("stepThreeFrontWindow"), mask);
        EXPECT_EQ(QSizeF(checked.screenSize.width, checked.screenSize.height), QSizeF(size));
        const QRectF screen(QPointF(0, 0), QSizeF(size));
        for (const char *whole : {"stepThreeFrontCaptureButton", "stepThreeFrontError",
                                  "stepThreeFrontInstruction", "stepThreeFrontBackArrow"}) {
            EXPECT_TRUE(screen.contains(sceneBox(whole))) << whole;
        }
        EXPECT_FALSE(
            sceneBox("stepThreeFrontCaptureButton").intersects(sceneBox("stepThreeFrontError")));
        EXPECT_FALSE(sceneBox("stepThreeFrontInstruction").intersects(mask));
        QQuickItem *flick = item(QStringLiteral("stepThreeFrontFlick"));
        EXPECT_EQ(flick->property("contentHeight").toReal(), flick->height()) << "nothing scrolls";
        h.screenshot(
            QStringLiteral("step-three-front-message-%1x%2").arg(size.width()).arg(size.height()));
    }
    // However long the backend's message, the button keeps its place; the message scrolls.
    const QRectF button = sceneBoxOf(QStringLiteral("stepThreeFrontCaptureButton"));
    state().setCaptureFrontCameraErrorMessage(QStringLiteral(
        "Ảnh giấy tờ bị mờ, thiếu góc hoặc không đọc được thông tin, vui lòng chụp lại ở nơi đủ "
        "ánh sáng, giữ giấy tờ thẳng và nằm trọn trong khung, không để ngón tay che thông tin."));
    h.window.grabWindow();
    h.settle();
    EXPECT_EQ(sceneBoxOf(QStringLiteral("stepThreeFrontCaptureButton")), button);
    EXPECT_TRUE(item(QStringLiteral("stepThreeFrontErrorArea"))->property("interactive").toBool());
    h.screenshot(QStringLiteral("step-three-front-long-message-320x568"));
}

// A host killed during an upload left photographs and a video behind: the next start removes
// them, but not the folder of a run still going. What this run writes is readable by this user
// only while it is sent, and gone afterwards.
TEST_F(StepThreeScreens, CrashLeftoversGoAtTheNextStartAndNewPhotographsArePrivate)
{
    namespace fs = std::filesystem;
    const fs::path base = fs::path(temp.path().toStdString()) / CaptureFolder::folderName;
    fs::create_directories(base / "run-killed");
    const struct
    {
        fs::path file;
        bool left;
    } files[] = {
        {base / "run-killed" / "front.jpg", false},
        {base / "run-killed" / "REC_0b7f.mp4", false},
        {base / "back.jpg", false},
        {base / "run-running" / "back.jpg", true},
    };
    // Another host that is still running holds its folder's lock.
    QLockFile running(QString::fromStdString((base / "run-running.lock").string()));
    ASSERT_TRUE(running.tryLock(0));
    fs::create_directories(base / "run-running");
    for (const auto &f : files)
        QFile(QString::fromStdString(f.file.string())).open(QIODevice::WriteOnly);

    start(h.server.baseUrl());
    for (const auto &f : files) {
        EXPECT_EQ(fs::exists(f.file), f.left) << f.file;
    }
    EXPECT_FALSE(fs::exists(base / "run-killed"));

    h.server.enqueue(ScriptedAnswer::held(frontAnswer));
    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeFrontCamera"));
    ASSERT_TRUE(
        openCamera(QStringLiteral("EKycStepThreeFrontCamera"), QStringLiteral("card-cccd-front")));
    tap(QStringLiteral("stepThreeFrontCaptureButton"));
    ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() == 1; }));
    const QString photograph = state().captureFolder().filePath(QStringLiteral("front.jpg"));
    ASSERT_TRUE(QFile::exists(photograph));
    const auto mode = [](const QString &path) {
        return fs::status(path.toStdString()).permissions();
    };
    EXPECT_EQ(mode(photograph), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(state().captureFolder().path()), fs::perms::owner_all);
    EXPECT_EQ(mode(state().captureFolder().base()), fs::perms::owner_all);

    ASSERT_TRUE(h.server.releaseHeld());
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeFrontCameraReview")));
    EXPECT_FALSE(QFile::exists(photograph));
    EXPECT_EQ(photographsLeft(),
              QStringList{QString::fromStdString((base / "run-running" / "back.jpg").string())});
}

} // namespace
} // namespace ekyc::test
