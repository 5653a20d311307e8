// Every tappable item of the landed screens, found generically in the rendered tree: it carries
// an accessible role and name a screen reader (and the autopilot) can use, and a finger held on
// it changes how it looks.
#include "screen_harness.h"

#include "ekyc/helpers/app_data.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/dialog_service.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"

#include <QAccessible>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

const QString devConfig = QStringLiteral(R"({"env":"dev"})");

// One account sits in each of the two groups; the step two test waits for the row of 68686, so
// that number has to match here and there.
const QByteArray searchAnswer = R"({"status":"SUCCESS","code":"00","message":"","path":"/s",
  "requestId":"r","data":{
  "vip5":[{"account":"68686","onlineFeeAmount":"0","offlineFeeAmount":"1500000"}],
  "vip9":[{"account":"686868686","onlineFeeAmount":"50000","offlineFeeAmount":"100000"}]}})";

/// An item that takes taps: a mouse area (the screens' full-page focus sinks aside) or a control.
bool isTappable(QQuickItem *item)
{
    // Matching by class name avoids needing Qt Quick's private headers. A disabled mouse area is
    // left out because it takes no press and so could not change its look.
    if (item->inherits("QQuickMouseArea"))
        return item->isEnabled() && !item->objectName().endsWith(u"Background");
    // Unlike mouse areas, controls count even while disabled, so a disabled one must also look
    // different when pressed.
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox");
}

/// The item itself or the nearest enclosing one that speaks for it to a screen reader.
QQuickItem *speaker(QQuickItem *item)
{
    // Looks at the item, its parent and its grandparent, and stops there. A bare mouse area inside
    // a button's content is thus covered by the button, while a role three levels up no longer
    // counts.
    for (int up = 0; item && up < 3; ++up, item = item->parentItem()) {
        if (UiDriver::accessibleRole(item) != QAccessible::NoRole)
            return item;
    }
    return nullptr;
}

// Builds a path from the root down to the item, then adds the class name. Items named "page" and
// "submit" with an unnamed one between them give "page/submit QQuickMouseArea".
QString describe(QQuickItem *item)
{
    QStringList path;
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            path.prepend(at->objectName());
    }
    return path.join(u'/') + u' ' + QString::fromLatin1(item->metaObject()->className());
}

// Googletest builds this fixture anew for each test, so pages, dialogs and queued answers of one
// test do not reach the next.
class TappableItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These two screens are registered here so that the tests can push them by name; the step
        // three screens are pushed without a registration in this fixture.
        h.module->navigator().registerScreen(QStringLiteral("EKycOtp"),
                                             QUrl(QStringLiteral("qrc:/EKyc/Otp/EKycOtp.qml")));
        h.module->navigator().registerScreen(
            QStringLiteral("EKycStepTwo"),
            QUrl(QStringLiteral("qrc:/EKyc/StepTwo/EKycStepTwo.qml")));
        // A fatal failure in SetUp keeps the test body from running, so no test works on a harness
        // that did not start.
        ASSERT_TRUE(h.start());
    }

    QList<QQuickItem *> tappables()
    {
        return h.ui.findAllShown([](QQuickItem *item) { return isTappable(item); });
    }

    /// Checks every tappable item shown now; `screen` names the state in failures.
    void checkShownItems(const QString &screen)
    {
        // The list is taken once, before the first press. Its raw pointers must stay valid through
        // the loop, which is why a press here must not navigate or close anything.
        const QList<QQuickItem *> items = tappables();
        // Without this check, a screen that shows nothing tappable would pass with no item looked
        // at. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(items.isEmpty()) << screen.toStdString();
        for (QQuickItem *item : items) {
            const std::string where = screen.toStdString() + ": " + describe(item).toStdString();
            QQuickItem *named = speaker(item);
            ASSERT_NE(named, nullptr) << where << " has no accessible role";
            // Trimming makes a name of blanks count as missing. A missing name does not stop the
            // run, so the pressed look is still checked.
            EXPECT_FALSE(UiDriver::accessibleName(named).trimmed().isEmpty())
                << where << " has no accessible name";
            expectPressedLook(item, where);
        }
    }

    /// Holds a finger on the item and compares its pixels; lifting it elsewhere taps nothing.
    void expectPressedLook(QQuickItem *item, const std::string &where)
    {
        // Scrolling comes first because the area below is computed from where the item then stands
        // in the scene.
        ASSERT_TRUE(h.ui.scrollIntoView(item)) << where;
        // Rounds outward to whole pixels, then cuts to the window: x 10.4 with width 20.2 covers
        // pixels 10 up to 31, so the copy is 21 wide.
        const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                               .toAlignedRect()
                               .intersected(QRect(0, 0, h.window.width(), h.window.height()));
        const QImage before = h.ui.grab().copy(area);
        h.ui.press(item);
        const QImage pressed = h.ui.grab().copy(area);
        // Taking the mouse grab away cancels the press, so the release below does not count as a
        // click. Otherwise a button could open another screen while its siblings are still to be
        // checked.
        if (QQuickItem *grabber = h.window.mouseGrabberItem())
            grabber->ungrabMouse();
        h.ui.release(item);
        // Only pixels inside the item's own area are compared; a change drawn beside it does not
        // count.
        EXPECT_NE(before, pressed) << where << " looks the same while pressed";
    }

    ScreenHarness h{devConfig};
};

TEST_F(TappableItems, StepOneAndItsDialog)
{
    checkShownItems(QStringLiteral("step one"));
    // The result is kept but not waited for: the presses in checkShownItems are cancelled, so
    // nothing answers the dialog.
    auto dialog = h.module->services().dialogs.alert(
        {QStringLiteral("alert_dialog_test"),
         QStringLiteral("Thông báo"),
         {QStringLiteral("Nội dung")},
         {QStringLiteral("Sử dụng SĐT mới"), QStringLiteral("Tiếp tục")}});
    ASSERT_TRUE(h.waitUntil([&] { return h.find(QStringLiteral("alert_dialog_test_button_1")); }));
    checkShownItems(QStringLiteral("dialog"));
}

TEST_F(TappableItems, OtpScreen)
{
    h.module->navigator().pushScreen(QStringLiteral("EKycOtp"),
                                     {{QStringLiteral("otpType"), QStringLiteral("OTP_STEP_ONE")},
                                      {QStringLiteral("leadCode"), QStringLiteral("LEAD-01")}});
    // Waits for the last of the six boxes, then the loop looks up boxes 1 to 6 by the same
    // numbered name.
    ASSERT_TRUE(h.waitUntil([&] { return h.ui.findShown(QStringLiteral("Ô mã OTP 6")); }));
    for (int box = 1; box <= 6; ++box)
        EXPECT_EQ(UiDriver::accessibleRole(h.ui.findShown(QStringLiteral("Ô mã OTP %1").arg(box))),
                  QAccessible::EditableText);
    // The resend link is announced by name; it is inert (and so dimmed) until the code expires.
    QQuickItem *resend = h.ui.findShown(QStringLiteral("Gửi lại mã OTP"));
    ASSERT_NE(resend, nullptr);
    EXPECT_EQ(UiDriver::accessibleRole(resend), QAccessible::Link);
    // isTappable skips disabled mouse areas, so the link's role and state are checked here
    // directly.
    EXPECT_FALSE(resend->isEnabled());
    checkShownItems(QStringLiteral("OTP"));
}

TEST_F(TappableItems, StepTwoWithResultsAndTheFeeSheet)
{
    // This test enters step two without walking through step one, so the session value and the
    // phone number are set by hand before the push.
    h.module->services().data.setValue(QStringLiteral("JWT"));
    h.module->registry().get<EKycStepOneNotifier>().setPhoneNumber(QStringLiteral("0912345678"));
    h.module->navigator().pushScreen(QStringLiteral("EKycStepTwo"),
                                     {{QStringLiteral("lastStep"), QString()}});
    ASSERT_TRUE(h.waitUntil([&] { return h.ui.findShown(QStringLiteral("stepTwoSubmit")); }));
    EXPECT_NE(h.ui.findShown(QStringLiteral("Số điện thoại làm số tài khoản")), nullptr);

    h.click(h.ui.findShown(QStringLiteral("Đuôi số tài khoản mong muốn")));
    h.typeText(QStringLiteral("686"));
    // The answer must be queued before the click, because the server picks its answer when the
    // request arrives and falls back to a default one when the queue is empty.
    h.server.enqueue(ScriptedAnswer::json(200, searchAnswer));
    h.click(h.ui.findShown(QStringLiteral("stepTwoSubmit")));
    ASSERT_TRUE(
        h.waitUntil([&] { return h.ui.findShown(QStringLiteral("Chọn số tài khoản 68686")); }));
    checkShownItems(QStringLiteral("step two with results"));

    h.click(h.ui.findShown(QStringLiteral("Chi tiết biểu phí")));
    ASSERT_TRUE(h.waitUntil([&] { return h.ui.findShown(QStringLiteral("Đóng")); }));
    checkShownItems(QStringLiteral("fee sheet"));
}

// Step three as far as it is built; the harness has no working camera, so the capture screens
// show their error box with every control still there.
TEST_F(TappableItems, StepThreeScreens)
{
    // A bundled picture for both review screens, since no capture comes before them here.
    const QString picture = QStringLiteral("qrc:/EKyc/assets/step_three/camera_temp.svg");
    const struct
    {
        const char *screen;
        // Name of the item whose appearance shows that the screen is built far enough to be
        // checked.
        const char *last;
        QVariantMap arguments;
    } screens[] = {
        {"EKycStepThree", "stepThreeStart", {}},
        {"EKycStepThreeFrontCamera", "stepThreeFrontCaptureButton", {}},
        {"EKycStepThreeFrontCameraReview",
         "stepThreeFrontReviewContinue",
         {{"name", "Nguyễn Văn Hùng"},
          {"pid", "079090000001"},
          {"dob", "12/03/1990"},
          {"image", picture}}},
        {"EKycStepThreeBackCamera", "stepThreeBackCaptureButton", {}},
        {"EKycStepThreeBackCameraReview",
         "stepThreeBackReviewContinue",
         {{"issueDate", "20/05/2021"},
          {"doe", "12/03/2030"},
          {"issueLoc", "Cục Cảnh sát quản lý hành chính về trật tự xã hội"},
          {"image", picture}}},
        {"EKycStepThreeLivenessInstruction", "livenessInstructionStart", {}},
    };
    for (const auto &s : screens) {
        const QString screen = QString::fromLatin1(s.screen);
        h.module->navigator().pushScreen(screen, s.arguments);
        // Both conditions are needed: the item must be shown and the top page must be the pushed
        // one, so the checks do not run on the page before it. topPage() is tested for null first.
        ASSERT_TRUE(h.waitUntil([&] {
            return h.ui.findShown(QString::fromLatin1(s.last)) && h.topPage() &&
                   h.topPage()->objectName() == screen;
        })) << s.screen;
        checkShownItems(screen);
        // Each screen is removed and the harness settles before the next push, so the pages do not
        // pile up.
        h.module->navigator().pop();
        h.settle();
    }
}

} // namespace
} // namespace ekyc::test
