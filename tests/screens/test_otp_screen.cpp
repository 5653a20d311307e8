// The OTP screen inside the real module: explanations, code boxes, countdown on a manual clock,
// resend link and the two buttons.
#include "screen_harness.h"

#include "ekyc/ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc/helpers/app_config.h"
#include "ekyc/helpers/clock.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/host_bridge/standard_method_codec.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

const QString devConfig = QStringLiteral(R"({"env":"dev"})");
const QString phoneT24 = QStringLiteral("0987654321");

// Each test gets its own fixture, with the module started and step one filled in as if
// registration had already succeeded. That lets a test open the OTP screen directly without
// sending a registration request, so the server's request list starts empty and holds just what
// the OTP screen sends.
class OtpScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The harness stands in for this screen; here the real one is under test.
        h.module->navigator().registerScreen(QStringLiteral("EKycOtp"),
                                             QUrl(QStringLiteral("qrc:/EKyc/Otp/EKycOtp.qml")));
        ASSERT_TRUE(h.start());
        // Set before any OTP page opens, so the countdown moves by clock.advance() and not by real
        // time.
        otp().setCountdownClock(&clock);
        auto &stepOne = h.module->registry().get<EKycStepOneNotifier>();
        // This number differs on purpose from the one in the response below. The explanation test
        // expects 0987654321, so it would fail if the screen showed the number typed in step one.
        stepOne.setPhoneNumber(QStringLiteral("0912345678"));
        stepOne.setIdNumber(QStringLiteral("123456789"));
        StepOneResponseModel registered;
        registered.status = QStringLiteral("SUCCESS");
        registered.data.phoneT24 = phoneT24;
        stepOne.setStepOneResponseModel(registered);
        stepOne.setSessionToConfirmed(QStringLiteral("S-1"));
    }

    EKycOTPNotifier &otp() { return h.module->registry().get<EKycOTPNotifier>(); }

    // Pushes the page with its route arguments and returns once it can be found and has settled.
    // leadCode selects the explanation text, and otpType selects between the registration's code
    // and the final one. The ASSERT ends just this helper when it fails; the calling test carries
    // on.
    void open(const QString &leadCode = QStringLiteral("LEAD-01"),
              const QString &otpType = QStringLiteral("OTP_STEP_ONE"))
    {
        h.module->navigator().pushScreen(QStringLiteral("EKycOtp"),
                                         {{QStringLiteral("otpType"), otpType},
                                          {QStringLiteral("leadCode"), leadCode}});
        ASSERT_TRUE(h.waitUntil([&] { return h.find(QStringLiteral("EKycOtp")) != nullptr; }));
        h.settle();
    }

    // Boxes are numbered from 1, not 0. The result is null while no OTP page is open, and the
    // helpers below dereference what they find, so call them with the page open.
    QQuickItem *box(int number) { return h.find(QStringLiteral("otpBox%1").arg(number)); }
    /// The box (1 to 6) holding the keyboard focus, or 0.
    int focusedBox()
    {
        // Asks the input item inside each box, since that is what takes the keys, rather than the
        // box drawn around it.
        for (int i = 1; i <= 6; ++i) {
            if (h.find(QStringLiteral("otpBox%1Input").arg(i))->hasActiveFocus())
                return i;
        }
        return 0;
    }
    // An empty box gives an empty string, so the list has six entries whatever was typed. That
    // shows gaps which the joined code hides: boxes 1, 2, empty, 4 read as "124" in the notifier.
    QStringList boxTexts()
    {
        QStringList texts;
        for (int i = 1; i <= 6; ++i)
            texts.append(box(i)->property("text").toString());
        return texts;
    }
    // The label's text carries a space on each side of the number, so expected values are written
    // like " 180 ".
    QString secondsShown()
    {
        return h.find(QStringLiteral("otpSecondsLeft"))->property("text").toString();
    }
    // Found by its visible text because the tests read its colour; taps go to the separate item
    // named otpResend.
    QQuickItem *resendLabel() { return h.findText(QStringLiteral("Gửi lại mã OTP")); }
    bool continueEnabled()
    {
        return h.find(QStringLiteral("otpContinue"))->property("isEnable").toBool();
    }

    // Keep this declared before h. Members are destroyed in reverse order, so the harness and its
    // module go first, and the clock whose address the notifier was given is still there while
    // they shut down.
    ManualClock clock; // outlives the screens that count on it
    ScreenHarness h{devConfig};
};

TEST_F(OtpScreen, ExplanationNamesWhereTheCodeWent)
{
    // boldPhones is the expected number of bold phone numbers and also picks the text to compare:
    // 0 means the plain sentence, anything else the longer one.
    const struct
    {
        const char *leadCode;
        const char *screenshot;
        int boldPhones;
    } cases[] = {{"LEAD-01", "otp_lead01", 0}, {"LEAD-09", "otp_lead09", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.leadCode);
        open(QString::fromLatin1(c.leadCode));
        EXPECT_NE(h.findText(QStringLiteral("Vui lòng xác nhận mã OTP")), nullptr);
        const QString text = h.find(QStringLiteral("otpExplanation"))->property("text").toString();
        if (c.boldPhones == 0) {
            EXPECT_EQ(text, QStringLiteral("Mã OTP đã được gửi về số điện thoại 0987654321 Vui "
                                           "lòng nhập để tiếp tục"));
        } else {
            EXPECT_TRUE(text.startsWith(QStringLiteral(
                "Quý khách đã có thông tin đăng ký ở Kelvora với số điện thoại  <b>0987654321</b> "
                "vui lòng nhập mã xác thực OTP")));
            EXPECT_TRUE(
                text.endsWith(QStringLiteral("vui lòng tới chi nhánh gần nhất để được hỗ trợ")));
        }
        // For LEAD-09 the opening checked above holds one of the two bold numbers, so this count
        // also proves the second one further on in the text.
        EXPECT_EQ(text.count(QStringLiteral("<b>0987654321</b>")), c.boldPhones);
        EXPECT_EQ(secondsShown(), QStringLiteral(" 180 "));
        EXPECT_EQ(box(1)->width(), 45);
        EXPECT_EQ(box(1)->height(), 48);
        EXPECT_EQ(focusedBox(), 1) << "the first box has the focus when the screen opens";
        EXPECT_FALSE(continueEnabled());
        h.screenshot(QString::fromLatin1(c.screenshot));
        h.module->navigator().pop();
        // The old page has to be gone before the next round. Pages are looked up by name, so
        // open() would otherwise find the previous page at once and the checks would read the
        // wrong text.
        ASSERT_TRUE(h.waitUntil([&] { return h.find(QStringLiteral("EKycOtp")) == nullptr; }));
    }
}

TEST_F(OtpScreen, ScrollsOnASmallPhoneAndKeepsTheFocusedBoxInView)
{
    // Resized before the page opens, and with LEAD-09 because its longer explanation makes the
    // content taller.
    h.window.resize(320, 568);
    open(QStringLiteral("LEAD-09"));
    QQuickItem *flick = h.find(QStringLiteral("otp"));
    QQuickItem *button = h.find(QStringLiteral("otpContinue"));
    // The largest scroll offset is the content height minus the visible height: content of 700 in
    // a view of 500 could scroll by 200. Zero or less would mean there is nothing to scroll, and
    // the rest of the test would prove nothing.
    const qreal end = flick->property("contentHeight").toReal() - flick->height();
    EXPECT_GT(end, 0) << "the content is taller than the window";
    flick->setProperty("contentY", end);
    h.settle();
    const QRectF shown = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    EXPECT_LE(shown.bottom(), 568) << "scrolled to its end, the button is on screen";
    h.screenshot(QStringLiteral("otp_lead09_320"));

    // The focus moving to a box out of view (as after a refused code) scrolls it back.
    flick->setProperty("contentY", end);
    h.settle();
    h.find(QStringLiteral("otpBox2Input"))->forceActiveFocus();
    h.settle();
    QQuickItem *box2 = box(2);
    // Measured against the flickable itself, not its content, so the scroll offset is already
    // included: a box in view lies between 0 and the flickable's height.
    const QRectF boxRect = box2->mapRectToItem(flick, QRectF(0, 0, box2->width(), box2->height()));
    EXPECT_GE(boxRect.top(), 0);
    EXPECT_LE(boxRect.bottom(), flick->height());

    // A tap beside the boxes takes the keyboard focus away.
    h.clickAt(QPointF(10, flick->mapToScene({0, 0}).y() + 120));
    EXPECT_EQ(focusedBox(), 0);
}

TEST_F(OtpScreen, BoxesMoveTheFocusAndCollectTheCode)
{
    open();
    // No box is clicked first: the typing relies on box 1 having the focus when the page opens.
    // Four digits then leave the focus on box 5.
    h.typeText(QStringLiteral("1234"));
    EXPECT_EQ(focusedBox(), 5);
    EXPECT_EQ(otp().otp(), QStringLiteral("1234"));

    // Deleting in box 3 takes that box's digit out of the code and the focus back to box 2.
    h.click(box(3));
    QTest::keyClick(&h.window, Qt::Key_Backspace);
    h.settle();
    EXPECT_EQ(boxTexts(), (QStringList{"1", "2", "", "4", "", ""}));
    EXPECT_EQ(otp().otp(), QStringLiteral("124")) << "the code is what the boxes show";
    EXPECT_EQ(focusedBox(), 2);
    QTest::keyClick(&h.window, Qt::Key_5);
    h.settle();
    EXPECT_EQ(otp().otp(), QStringLiteral("124")) << "a full box takes no second digit";

    // Six digits from the first box: the focus ends in box 6 and the code can be sent.
    otp().clearData();
    h.settle();
    EXPECT_EQ(boxTexts(), QStringList(6, QString())) << "boxes start over with the code";
    EXPECT_EQ(focusedBox(), 1);
    // Seven keys for six boxes: the letter is dropped and does not move the focus, so the digits
    // 6, 5, 4, 3, 2, 1 fill the boxes exactly.
    h.typeText(QStringLiteral("65a4321"));
    EXPECT_EQ(otp().otp(), QStringLiteral("654321"));
    EXPECT_EQ(focusedBox(), 6);
    EXPECT_TRUE(continueEnabled());

    // A refused code empties the boxes for retyping.
    h.server.enqueue(ScriptedAnswer::json(
        200, R"({"status":"FAIL","code":"OTP-01","message":"Sai mã","path":"/p"})"));
    h.click(h.find(QStringLiteral("otpContinue")));
    // Waits for the count and for loading to end, so the boxes are not read while the answer is
    // still being handled.
    ASSERT_TRUE(h.waitUntil([&] { return otp().wrongOtpCount() == 1 && !otp().isLoading(); }));
    EXPECT_EQ(boxTexts(), QStringList(6, QString()));
    EXPECT_EQ(focusedBox(), 1);
    // Should a second request ever arrive here (it did once, in a loaded sanitized run), the
    // failure says what each one was.
    ASSERT_EQ(h.server.requests.size(), 1) << [&] {
        std::string seen;
        for (const auto &request : h.server.requests)
            seen +=
                (request.method + ' ' + request.target + ' ' + request.body + '\n').toStdString();
        return seen;
    }();
    EXPECT_TRUE(h.server.requests[0].body.contains(R"("otp":"654321")"));

    // The right code replaces the OTP screen with step two, once the refusal's toast is gone.
    h.clickAt(QPointF(195, 20));
    ASSERT_TRUE(h.waitUntil([&] { return h.find(QStringLiteral("toastBox")) == nullptr; }));
    // The boxes were emptied by the refusal, so six fresh digits make a complete code again.
    h.click(box(1));
    h.typeText(QStringLiteral("111111"));
    h.server.enqueue(ScriptedAnswer::json(
        200, R"({"status":"SUCCESS","code":"LEAD-00","message":"","path":"/p",)"
             R"("data":{"jwt":"J","lastStep":"","type":""}})"));
    h.click(h.find(QStringLiteral("otpContinue")));
    ASSERT_TRUE(h.waitUntil([&] { return h.find(QStringLiteral("EKycOtp")) == nullptr; }))
        << h.log.lines.join(u'\n').toStdString();
    // Step one and the OTP page made a depth of 2. Replacing the top page keeps it at 2, while a
    // push would give 3.
    EXPECT_EQ(h.module->navigator().depth(), 2) << "replaced, not pushed";
    EXPECT_EQ(h.topPage()->property("lastStep").toString(), QString());
}

TEST_F(OtpScreen, CodeIsReadFromTheBoxesInBoxOrder)
{
    open();
    h.typeText(QStringLiteral("1234"));
    h.click(box(2));
    QTest::keyClick(&h.window, Qt::Key_Backspace);
    // Deleting moved the focus back to box 1, so box 2 has to be clicked again before the 9 is
    // typed.
    h.click(box(2));
    h.typeText(QStringLiteral("9"));
    h.click(box(5));
    h.typeText(QStringLiteral("56"));
    // The keys came in the order 1, 2, 3, 4, 9, 5, 6, with the 2 deleted. A code built by
    // appending keys would end up as 134956; reading the boxes gives 193456.
    EXPECT_EQ(boxTexts(), (QStringList{"1", "9", "3", "4", "5", "6"}));
    EXPECT_EQ(otp().otp(), QStringLiteral("193456"));
    EXPECT_TRUE(continueEnabled());

    // A digit typed over the selected digit of box 1 replaces it.
    otp().clearData();
    h.settle();
    h.typeText(QStringLiteral("12"));
    h.click(box(1));
    // The selection matters: a full box ignores a further digit, so without it the 7 would be lost
    // and box 1 would still show 1.
    QTest::keyClick(&h.window, Qt::Key_A, Qt::ControlModifier);
    h.typeText(QStringLiteral("7"));
    EXPECT_EQ(boxTexts(), (QStringList{"7", "2", "", "", "", ""}));
    EXPECT_EQ(otp().otp(), QStringLiteral("72"));
}

TEST_F(OtpScreen, PastedCodeFillsTheBoxesFromTheFirst)
{
    open();
    h.typeText(QStringLiteral("9"));
    QGuiApplication::clipboard()->setText(QStringLiteral("24680135"));
    // The paste happens in box 3 while box 1 already holds a 9. The code must still start at box
    // 1, overwrite the 9, and keep the first six of the eight digits: 24680135 becomes 246801.
    h.click(box(3));
    QTest::keyClick(&h.window, Qt::Key_V, Qt::ControlModifier);
    h.settle();
    EXPECT_EQ(otp().otp(), QStringLiteral("246801"));
    EXPECT_EQ(boxTexts(),
              (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6"),
                           QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(focusedBox(), 6);
    EXPECT_TRUE(otp().isOtpComplete());
}

TEST_F(OtpScreen, ResendWaitsForTheCountdownThenRestartsIt)
{
    open();
    const QRgb inactive = qRgb(0x6D, 0x76, 0x7E);
    clock.advance(1000);
    h.settle();
    EXPECT_EQ(secondsShown(), QStringLiteral(" 179 "));
    // A tap during the countdown must change nothing: neither the seconds nor the inactive colour.
    h.click(h.find(QStringLiteral("otpResend")));
    EXPECT_EQ(secondsShown(), QStringLiteral(" 179 "));
    EXPECT_EQ(resendLabel()->property("color").value<QColor>().rgb(), inactive);

    // The line reaches 0; the link wakes on the tick after.
    clock.advance(179 * 1000);
    h.settle();
    EXPECT_EQ(secondsShown(), QStringLiteral(" 0 "));
    // At 0 the link is still asleep, so this tap must not count as a resend.
    h.click(h.find(QStringLiteral("otpResend")));
    EXPECT_EQ(otp().resendOtpCount(), 0);
    // 1 + 179 + 1 seconds make 181 in all, one more than the 180 first shown. A test that needs a
    // live link has to advance the clock that far.
    clock.advance(1000);
    h.settle();
    EXPECT_EQ(resendLabel()->property("color").value<QColor>().rgb(),
              h.module->services().config.getColor().rgb());
    h.screenshot(QStringLiteral("otp_expired"));
    EXPECT_TRUE(h.server.requests.isEmpty());

    h.server.enqueue(ScriptedAnswer::json(
        200, R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{}})"));
    h.click(h.find(QStringLiteral("otpResend")));
    // The first tap has already put the countdown back to 180 and the link to sleep, so the second
    // one finds it inactive. Just one answer is queued to match.
    h.click(h.find(QStringLiteral("otpResend")));
    EXPECT_EQ(secondsShown(), QStringLiteral(" 180 "));
    EXPECT_EQ(resendLabel()->property("color").value<QColor>().rgb(), inactive);
    ASSERT_TRUE(h.waitUntil([&] { return !h.server.requests.isEmpty(); }));
    // Gives an unwanted second request time to arrive; counting straight after the first would
    // miss it.
    for (int i = 0; i < 5; ++i)
        h.settle();
    ASSERT_EQ(h.server.requests.size(), 1) << "one request for two taps";
    EXPECT_EQ(h.server.requests[0].target, "/user-api/lead-auth/public/api/register");
    EXPECT_EQ(otp().resendOtpCount(), 1);
    clock.advance(1000);
    h.settle();
    EXPECT_EQ(secondsShown(), QStringLiteral(" 179 ")) << "counting again";
}

TEST_F(OtpScreen, LimitsCloseTheScreenAndSayWhy)
{
    // Both codes, the registration's and the final one: the limit closes the OTP page, never the
    // toast raised above it.
    const QString tooMany = QString::fromUtf8(EKycOTPNotifier::tooManyAttempts);
    // Shared ending for both limits. It uses EXPECT throughout, so a failure is recorded and the
    // remaining steps still run.
    const auto closedWithLimitText = [&] {
        // Both in one turn of the loop: the toast lives 1.2 s on the module's real clock.
        EXPECT_TRUE(h.waitUntil([&] {
            return h.find(QStringLiteral("EKycOtp")) == nullptr && h.findText(tooMany) != nullptr;
        })) << "the screen closes with the limit text on screen";
        // The page underneath must be step one for both code types, which shows that the OTP page
        // itself was closed.
        EXPECT_EQ(h.topPage(), h.find(QStringLiteral("EKycStepOne")));
        // Tapped away, the refusal's toast below it too.
        for (int i = 0; i < 3 && h.find(QStringLiteral("toastBox")); ++i) {
            h.clickAt(QPointF(195, 20));
            h.settle();
        }
        // The loop above stops after three taps, so a toast that refuses to close fails here
        // instead of hanging the test.
        EXPECT_EQ(h.find(QStringLiteral("toastBox")), nullptr);
    };

    for (const char *otpType : {"OTP_STEP_ONE", "OTP_STEP_FOUR"}) {
        SCOPED_TRACE(otpType);
        const QString type = QString::fromLatin1(otpType);
        // The fourth refused code: each refusal raises the transport's toast first.
        h.server.requests.clear();
        open(QStringLiteral("LEAD-01"), type);
        // Refusals 1 to 3 leave the page open with the count at 1, 2 and 3; the fourth closes it.
        for (int attempt = 1; attempt <= 4; ++attempt) {
            SCOPED_TRACE(attempt);
            h.server.enqueue(ScriptedAnswer::json(
                200, R"({"status":"FAIL","code":"OTP-01","message":"Sai mã","path":"/p"})"));
            h.click(box(1));
            h.typeText(QStringLiteral("123456"));
            h.click(h.find(QStringLiteral("otpContinue")));
            // The request list was cleared before the page opened, so its size equals the attempt
            // number once this attempt's request has arrived.
            ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() == attempt; }));
            ASSERT_TRUE(h.waitUntil([&] { return !otp().isLoading(); }));
            // After the fourth refusal the page is closing and the count is reset, so the count
            // check and the clean-up for retyping apply to the first three alone.
            if (attempt < 4) {
                EXPECT_EQ(otp().wrongOtpCount(), attempt);
                h.clickAt(QPointF(195, 20));
                ASSERT_TRUE(
                    h.waitUntil([&] { return h.find(QStringLiteral("toastBox")) == nullptr; }));
                // The refused code is typed over.
                for (int i = 0; i < 6; ++i)
                    h.ui.pressKey(Qt::Key_Backspace);
            }
        }
        closedWithLimitText();
        EXPECT_EQ(otp().wrongOtpCount(), 0);

        // The fourth resend: nothing is sent.
        h.server.requests.clear();
        open(QStringLiteral("LEAD-01"), type);
        // Raises the count to 3 directly instead of sitting through three resends and their
        // countdowns, so the single tap below is the fourth.
        for (int i = 0; i < 3; ++i)
            otp().increaseResendOtpCount();
        // 181 seconds, not 180: the link wakes on the tick after 0, and a tap on a sleeping link
        // would never reach the limit.
        clock.advance(181 * 1000);
        h.settle();
        h.click(h.find(QStringLiteral("otpResend")));
        closedWithLimitText();
        for (int i = 0; i < 5; ++i)
            h.settle();
        EXPECT_TRUE(h.server.requests.isEmpty());
        // The notifier belongs to the module's registry and outlives the page, so it is cleared
        // before the next code type starts.
        otp().clearData();
    }
}

TEST_F(OtpScreen, BackWhileTheFinalCodeIsCheckedWaitsAndTheSuccessFollows)
{
    // An accepted final code opens the account: "Quay lại" is inert while it is checked, so the
    // customer reaches the success screen and the host its result.
    h.module->navigator().registerScreen(
        QStringLiteral("EKycSuccess"), QUrl(QStringLiteral("qrc:/EKyc/Success/EKycSuccess.qml")));
    QList<QVariant> results;
    h.host.setHandler(QStringLiteral("success"),
                      InProcessHostMessenger::SyncHandler([&results](const QByteArray &bytes) {
                          results.append(
                              StandardMethodCodec::decodeMethodCall(bytes).value.arguments);
                          return StandardMethodCodec::encodeSuccessEnvelope({}).value;
                      }));
    open(QStringLiteral("LEAD-01"), QStringLiteral("OTP_STEP_FOUR"));
    // A held answer stays with the server until releaseHeld(), which keeps the screen in its
    // loading state long enough to try the back button.
    h.server.enqueue(ScriptedAnswer::held(
        R"({"status":"SUCCESS","code":"LEAD-00","message":"Thành công","path":"/p",)"
        R"("data":{"accountNumber":"0912345678","fullName":"Trần Văn An"}})"));
    h.click(box(1));
    h.typeText(QStringLiteral("123456"));
    h.click(h.find(QStringLiteral("otpContinue")));
    // Waiting for the request first makes sure the check is really under way before the back
    // button is examined.
    ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() == 1; }));
    ASSERT_TRUE(otp().isLoading());
    QQuickItem *back = h.find(QStringLiteral("otpBack"));
    EXPECT_FALSE(back->isEnabled());
    EXPECT_LT(back->opacity(), 1.0) << "the button shows it is off";
    // The tap is sent although the button is disabled, to prove that it neither closes the page
    // nor ends the loading.
    h.click(back);
    h.settle();
    EXPECT_NE(h.find(QStringLiteral("EKycOtp")), nullptr) << "still on the OTP screen";
    EXPECT_TRUE(otp().isLoading());

    ASSERT_TRUE(h.server.releaseHeld());
    ASSERT_TRUE(h.waitUntil([&] { return h.find(QStringLiteral("EKycSuccess")) != nullptr; }));
    h.settle();
    // The host's result is awaited after this tap, so the test covers the whole way from the
    // accepted code through the success page to the host.
    h.click(h.find(QStringLiteral("successLogin")));
    ASSERT_TRUE(h.waitUntil([&] { return results.size() == 1; }));
    // The result's data entry is read as text, so the account number is searched for inside the
    // string.
    EXPECT_TRUE(results[0].toMap().value(QStringLiteral("data")).toString().contains(
        QStringLiteral("0912345678")));
}

TEST_F(OtpScreen, BackResetsTheCountersForTheNextVisit)
{
    open();
    // The counters are raised directly to 2 and 1, below the limits that would close the page, so
    // that Back has something to reset.
    otp().increaseWrongOtpCount();
    otp().increaseWrongOtpCount();
    otp().increaseResendOtpCount();
    h.typeText(QStringLiteral("12"));
    h.click(h.findText(QStringLiteral("Quay lại")));
    ASSERT_TRUE(h.waitUntil([&] { return h.find(QStringLiteral("EKycOtp")) == nullptr; }));
    EXPECT_NE(h.find(QStringLiteral("EKycStepOne")), nullptr);
    EXPECT_EQ(otp().wrongOtpCount(), 0);
    EXPECT_EQ(otp().resendOtpCount(), 0);
    EXPECT_EQ(otp().otp(), QString());

    // The second visit uses the same notifier with a new page, so anything left over from the
    // first, such as the typed "12", would show up here.
    open();
    EXPECT_EQ(otp().wrongOtpCount(), 0);
    EXPECT_EQ(boxTexts(), QStringList(6, QString()));
    EXPECT_EQ(secondsShown(), QStringLiteral(" 180 ")) << "a new screen counts afresh";
}

} // namespace
} // namespace ekyc::test
