// The registration screen inside the real module: fields, button, back arrow and host
// configuration.
#include "screen_harness.h"

#include "ekyc/helpers/app_config.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/services.h"

#include <QTest>

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

// Drives the registration screen with clicks and key presses, then checks both what is shown and
// what reached the step-one notifier, the host and the scripted server. The fixture only builds
// the harness: its tests call start() before they look anything up, because the items and state()
// come from the running module. Server answers are queued before the click that sends the request,
// and results that come later are awaited with waitUntil(). The tests outside the fixture build
// their own harness, since they vary the platform, the host's reply or the moment the window is
// shown.
const QString phoneError = QStringLiteral("Định dạng số điện thoại không đúng, vui lòng thử lại.");
const QString idError = QStringLiteral("Số CMND không đúng định dạng");
const QString devConfig = QStringLiteral(R"({"env":"dev"})");

// A missing item gives 0, which is fully transparent and so cannot equal an opaque brand colour: a
// failed lookup shows up as a failed comparison, not a crash.
QRgb colorOf(QQuickItem *item, const char *property = "color")
{
    return item ? item->property(property).value<QColor>().rgba() : 0;
}

class StepOneScreen : public ::testing::Test
{
protected:
    EKycStepOneNotifier &state() { return h.module->registry().get<EKycStepOneNotifier>(); }
    QQuickItem *phoneField() { return h.find(QStringLiteral("ekycPhoneField")); }
    // The column only wraps the input, so the item that takes focus and text is read from its
    // "field" property. The result is null if the column is not found.
    QQuickItem *idField()
    {
        QQuickItem *column = h.find(QStringLiteral("stepOneId"));
        return column ? column->property("field").value<QQuickItem *>() : nullptr;
    }
    QQuickItem *submit() { return h.find(QStringLiteral("stepOneSubmit")); }
    /// A spot on the page beside every field (between the indicator and the phone title).
    void tapOutside() { h.clickAt(QPointF(380, 830)); }
    // The click comes first because keys go to the focused item. The field is not cleared, so the
    // text is added to what it already holds.
    void typeInto(QQuickItem *field, const QString &text)
    {
        h.click(field);
        h.typeText(text);
    }

    // Googletest builds a new fixture for each test, so recorded requests, events and typed text
    // never carry over from one test to the next.
    ScreenHarness h{devConfig};
};

TEST_F(StepOneScreen, EmptyScreenShowsTheStepAndTheFields)
{
    ASSERT_TRUE(h.start());
    EXPECT_NE(h.findText(QStringLiteral("Bước 1: Thông tin cơ bản")), nullptr);
    EXPECT_NE(h.findText(QStringLiteral("Còn lại 10/10 số")), nullptr);
    EXPECT_NE(h.findText(QStringLiteral("Vui lòng nhập số CMND/ CCCD  9 hoặc 12 ký tự")), nullptr);
    EXPECT_FALSE(
        h.findText(QStringLiteral("Tiếp tục"))->property("font").value<QFont>().family().isEmpty());
    auto *banner = h.find(QStringLiteral("ekycBanner"));
    ASSERT_TRUE(banner);
    // devConfig names no logo_ratio, so the width is divided by 3 and 8 is added: 390 / 3 + 8 =
    // 138.
    EXPECT_DOUBLE_EQ(banner->height(), 390.0 / 3 + 8);
    EXPECT_TRUE(h.find(QStringLiteral("ekycBannerFallback"))->isVisible()) << "logo unreachable";
    h.screenshot(QStringLiteral("step_one_empty"));
}

TEST_F(StepOneScreen, PhoneFieldChecksOnLeavingAndClearsAtTenDigits)
{
    ASSERT_TRUE(h.start());
    h.click(phoneField());
    ASSERT_TRUE(phoneField()->hasActiveFocus());
    tapOutside();
    EXPECT_FALSE(phoneField()->hasActiveFocus());
    // This pointer is used until the end of the phone checks, so the error line has to be shown
    // and hidden, not created anew. Here it appears for a field that was entered and left empty.
    auto *error = h.find(QStringLiteral("ekycPhoneError"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->property("text").toString(), phoneError);

    // Eight digits make the counter read 10 - 8 = 2. Returning to the field does not hide the
    // error raised on leaving it.
    typeInto(phoneField(), QStringLiteral("09123456"));
    EXPECT_TRUE(error->isVisible()) << "kept until the number is complete";
    EXPECT_NE(h.findText(QStringLiteral("Còn lại 2/10 số")), nullptr);
    // Three more keys make eleven: 7 and 8 complete the number and 9 is dropped. The notifier and
    // the field are both checked because either could keep the extra digit alone.
    h.typeText(QStringLiteral("789"));
    EXPECT_FALSE(error->isVisible());
    EXPECT_EQ(state().phoneNumber(), QStringLiteral("0912345678")) << "the 11th digit is ignored";
    EXPECT_EQ(phoneField()->property("text").toString(), QStringLiteral("0912345678"));
    EXPECT_TRUE(phoneField()->hasActiveFocus()) << "typing goes on in the same field";

    // Letters never reach the numbers.
    typeInto(idField(), QStringLiteral("12a3"));
    EXPECT_EQ(state().idNumber(), QStringLiteral("123"));
}

TEST_F(StepOneScreen, BothErrorsAndTheIdErrorGoingAwayWhenTyping)
{
    ASSERT_TRUE(h.start());
    typeInto(phoneField(), QStringLiteral("0912345678"));
    // Five digits are neither 9 nor 12, while the phone number is complete, so the submit has only
    // the ID to complain about and nothing is sent.
    typeInto(idField(), QStringLiteral("12345"));
    h.click(submit());
    auto *idErrorLine = h.find(QStringLiteral("ekycEditTextError"));
    ASSERT_TRUE(idErrorLine);
    EXPECT_TRUE(idErrorLine->isVisible());
    EXPECT_EQ(idErrorLine->property("text").toString(), idError);
    EXPECT_TRUE(h.server.requests.isEmpty());

    h.click(phoneField());
    // Ten digits minus one leaves nine, so leaving the field raises the phone error next to the ID
    // error.
    QTest::keyClick(&h.window, Qt::Key_Backspace);
    tapOutside();
    EXPECT_TRUE(h.find(QStringLiteral("ekycPhoneError"))->isVisible());
    EXPECT_TRUE(idErrorLine->isVisible()) << "the ID field still shows its own error";
    h.screenshot(QStringLiteral("step_one_errors"));

    // The ID becomes 123456, still a wrong length, yet its error goes at the first edit. The phone
    // error, in contrast, stays until the number is complete.
    typeInto(idField(), QStringLiteral("6"));
    EXPECT_FALSE(idErrorLine->isVisible());
    EXPECT_TRUE(h.find(QStringLiteral("ekycEditTextSubTitle"))->isVisible());

    // Wrong again on the next submit: the error comes back even though the text is the same.
    typeInto(phoneField(), QStringLiteral("8"));
    // The phone number has ten digits again, so the six-digit ID is what this submit has to
    // refuse.
    h.click(submit());
    EXPECT_TRUE(idErrorLine->isVisible());
}

TEST_F(StepOneScreen, DoubleTapSendsOneRequestAndShowsBusy)
{
    ASSERT_TRUE(h.start());
    typeInto(phoneField(), QStringLiteral("0912345678"));
    typeInto(idField(), QStringLiteral("123456789"));
    // Without an answer the first request stays open, so the second click lands while the screen
    // is busy and the busy sign is still there to check.
    h.server.enqueue(ScriptedAnswer::neverAnswer());
    h.click(submit());
    h.click(submit());
    ASSERT_TRUE(h.waitUntil([&] { return !h.server.requests.isEmpty(); }));
    // A second request could arrive a little after the first, so the count is taken only after
    // several more rounds.
    for (int i = 0; i < 10; ++i)
        h.settle();
    EXPECT_EQ(h.server.requests.size(), 1);
    EXPECT_TRUE(h.find(QStringLiteral("ekycButtonBusy"))->isVisible());
    h.screenshot(QStringLiteral("step_one_busy"));
}

TEST_F(StepOneScreen, NewLeadOpensTheOtpScreenWithItsArguments)
{
    ASSERT_TRUE(h.start());
    typeInto(phoneField(), QStringLiteral("0912345678"));
    typeInto(idField(), QStringLiteral("123456789012"));
    h.server.enqueue(ScriptedAnswer::json(
        200,
        R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{"sessionToConfirmed":"S"}})"));
    h.click(submit());
    // The registration screen is depth 1, and the OTP page pushed on it makes 2.
    ASSERT_TRUE(h.waitUntil([&] { return h.module->navigator().depth() == 2; }));
    QObject *otp = h.topPage();
    ASSERT_TRUE(otp);
    EXPECT_EQ(otp->property("otpType").toString(), QStringLiteral("OTP_STEP_ONE"));
    EXPECT_EQ(otp->property("leadCode").toString(), QStringLiteral("LEAD-01"));
    EXPECT_TRUE(h.waitUntil(
        [&] { return h.events.contains(QStringLiteral("REGISTER_eKYC_ACCOUNT_INPUT")); }));
    EXPECT_FALSE(state().isLoading());
}

TEST_F(StepOneScreen, Lead02DialogOffersTheNewNumberFirst)
{
    ASSERT_TRUE(h.start());
    typeInto(phoneField(), QStringLiteral("0912345678"));
    typeInto(idField(), QStringLiteral("123456789"));
    h.server.enqueue(ScriptedAnswer::json(
        200,
        R"({"status":"SUCCESS","code":"LEAD-02","message":"","data":{"phoneDB":"0987654321"}})"));
    h.click(submit());
    QQuickItem *useNew = nullptr;
    // The assignment inside the condition is intended: it keeps the button for the click below,
    // and its null value keeps the wait going.
    ASSERT_TRUE(h.waitUntil(
        [&] { return (useNew = h.find(QStringLiteral("alert_dialog_lead_02_button_0"))); }));
    h.settle();
    EXPECT_EQ(useNew->property("text").toString(), QStringLiteral("Sử dụng SĐT mới"));
    h.screenshot(QStringLiteral("step_one_lead02"));

    h.server.enqueue(ScriptedAnswer::json(
        200, R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{}})"));
    // Button 0 sends the second request; requests[0] is the registration, so the phone update is
    // requests[1].
    h.click(useNew);
    ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() == 2; }));
    EXPECT_EQ(h.server.requests[1].target, "/user-api/lead-auth/public/api/update-phone");
}

TEST(StepOneBackArrow, IosAsksTheHostAndAndroidClosesDirectly)
{
    for (const auto os : {DesktopPlatform::Os::IOS, DesktopPlatform::Os::Android}) {
        const bool ios = os == DesktopPlatform::Os::IOS;
        SCOPED_TRACE(ios ? "iOS" : "Android");
        ScreenHarness h(devConfig, os);
        ASSERT_TRUE(h.start());
        h.click(h.find(QStringLiteral("ekycStepBack")));
        ASSERT_TRUE(h.waitUntil([&] { return h.closeCalls.size() == (ios ? 2 : 1); }));
        // The whole list is compared, so the order counts: on iOS the map with the closing message
        // comes before "view closed", and Android gets the second alone.
        const QList<QVariant> expected =
            ios ? QList<QVariant>{QVariantMap{
                                      {QStringLiteral("data"), QStringLiteral("EKyc Closing")}},
                                  QStringLiteral("view closed")}
                : QList<QVariant>{QStringLiteral("view closed")};
        EXPECT_EQ(h.closeCalls, expected);
    }
}

// The logo's fetch brings up the network and TLS, which painting step one does not need.
TEST(StepOneBanner, LogoFetchedOnlyOnceStepOneIsPainted)
{
    ScreenHarness h(devConfig);
    // The steps are done by hand instead of through start(), so that the test decides when the
    // window is shown.
    h.window.resize(390, 844);
    // Not shown yet, so nothing is painted.
    h.root = ekyc::test::waitFor(h.module->start(h.engine, *h.window.contentItem()));
    ASSERT_TRUE(h.root);
    for (int i = 0; i < 5; ++i)
        h.settle();
    QQuickItem *logo = h.find(QStringLiteral("ekycBannerLogo"));
    ASSERT_TRUE(logo);
    EXPECT_TRUE(logo->property("source").toUrl().isEmpty());
    EXPECT_TRUE(h.find(QStringLiteral("ekycBannerFallback"))->isVisible());

    h.window.show();
    const QUrl expected(h.module->services().config.logo());
    // The address is set some time after show(), once painting has happened, so it is awaited.
    EXPECT_TRUE(h.waitUntil([&] { return logo->property("source").toUrl() == expected; }));
    EXPECT_TRUE(h.find(QStringLiteral("ekycBannerFallback"))->isVisible()) << "logo unreachable";
}

TEST(StepOneConfiguration, RepliesAppliedThroughTheScreen)
{
    // The second and third rows differ in how much of the reply is lost. A colour that is a number
    // discards it whole: P1 and pilot are dropped too. A colour string that is too short only
    // falls back to green, and the dev environment still applies.
    const struct
    {
        const char *name;
        QString reply;
        QRgb brand;
        QString partnerCode;
        // Width divided by the logo ratio, plus 8: ratio 2 gives 203 and the default of 3 gives
        // 138.
        double bannerHeight;
        QByteArray backendPath; // empty: production, which nothing answers here
    } cases[] = {
        {"full",
         QStringLiteral(R"({"partner_code":"P1","color":"#E10700","env":"pilot","logo_ratio":2})"),
         0xFFE10700, QStringLiteral("P1"), 390.0 / 2 + 8, "/pilot/user-api/"},
        {"colour of the wrong kind",
         QStringLiteral(R"({"partner_code":"P1","color":123,"env":"pilot"})"), AppConfig::green,
         QString(), 390.0 / 3 + 8, ""},
        {"short colour", QStringLiteral(R"({"color":"#FFF","env":"dev"})"), AppConfig::green,
         QString(), 390.0 / 3 + 8, "/user-api/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness h(c.reply);
        ASSERT_TRUE(h.start());
        auto *title = h.findText(QStringLiteral("Bước 1: Thông tin cơ bản"));
        EXPECT_EQ(colorOf(title), c.brand);
        EXPECT_EQ(colorOf(h.find(QStringLiteral("ekycStepCircle1"))), c.brand);
        EXPECT_EQ(h.find(QStringLiteral("ekycBanner"))->height(), c.bannerHeight);
        auto &state = h.module->registry().get<EKycStepOneNotifier>();
        EXPECT_EQ(state.partnerCode(), c.partnerCode);

        // The registration goes to the backend the host chose, with its partner code.
        state.setPhoneNumber(QStringLiteral("0912345678"));
        state.setIdNumber(QStringLiteral("123456789"));
        // The notifier is called directly, since these rows are about configuration and not about
        // typing.
        state.onSubmit();
        // The production row has to pass this wait too, so loading must also end when no backend
        // answers.
        ASSERT_TRUE(h.waitUntil([&] { return !state.isLoading(); }));
        if (c.backendPath.isEmpty()) {
            EXPECT_TRUE(h.server.requests.isEmpty());
            continue;
        }
        ASSERT_EQ(h.server.requests.size(), 1);
        // The start of the path tells the environments apart: pilot puts "/pilot" before
        // "/user-api/", dev does not.
        EXPECT_TRUE(h.server.requests[0].target.startsWith(c.backendPath));
        // A missing partner code is sent as an empty string and not left out, so the dev row looks
        // for "partnerCode":"".
        EXPECT_TRUE(h.server.requests[0].body.contains(
            ("\"partnerCode\":\"" + c.partnerCode + "\"").toUtf8()));
    }
}

} // namespace
} // namespace ekyc::test
