// The final OTP on the OTP state and the step-one state: the confirmation that opens the success
// screen with the finish result, refusals that keep the code, the resend that replaces the
// session, and answers that come after the customer left the OTP screen.
#include "ekyc/apis/models/response/finish_response_model.h"
#include "ekyc/ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/host_bridge/standard_method_codec.h"
#include "ekyc/step_one/ekyc_step_one_notifier.h"

#include "http/api_fixture.h"

#include <QTest>

#include <gmock/gmock.h>

namespace ekyc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Four fields in data are enough here: the success test still counts 21 in the map the success
// screen gets, so the model fills in the rest.
const QByteArray finished =
    R"({"status":"SUCCESS","code":"LEAD-00","message":"Thành công","path":"//confirmOTP",)"
    R"("requestId":"r","data":{"accountNumber":"0912345678","fullName":"Trần Văn An",)"
    R"("accountNumberTransactionId":"FT26001","debitCardNumber":"970488******1234"}})";
const QByteArray refused =
    R"({"status":"FAIL","code":"OTP-01","message":"Mã OTP không đúng","path":"/p"})";

// The session is spliced in unescaped, so it must hold no quote or backslash; newSession("S-2")
// ends in "sessionToConfirmed":"S-2"}}.
QByteArray newSession(const char *session)
{
    return QByteArray(R"({"status":"SUCCESS","code":"LEAD-01","message":"",)"
                      R"("data":{"sessionToConfirmed":")") +
           session + "\"}}";
}

// Puts the module in the state it has when the final code is asked for: token stored, session S-1
// set, OTP screen on top. The tests then drive the two notifiers, mostly through confirm and
// resend, and read back the server's requests, the navigator's calls, the toasts and the host
// events.
class FinalOtpTest : public ApiFixture
{
protected:
    FinalOtpTest()
    {
        ts.data.setValue(QStringLiteral("JWT"));
        ts.host.setHandler(QStringLiteral("event"),
                           InProcessHostMessenger::SyncHandler([this](const QByteArray &bytes) {
                               events.append(
                                   StandardMethodCodec::decodeMethodCall(bytes).value.method);
                               return StandardMethodCodec::encodeSuccessEnvelope({}).value;
                           }));
        stepOne.setSessionToConfirmed(QStringLiteral("S-1"));
        // The OTP screen is on top, above the terms confirmation.
        ts.navigator.pushScreen(QStringLiteral("EKycStepFourConfirm"));
        ts.navigator.pushScreen(QStringLiteral("EKycOtp"));
        // Dropped so that a test's list of calls starts with the first one the module makes
        // itself.
        ts.navigator.calls.clear();
    }

    void confirm(const QByteArray &answer, const QString &code = QStringLiteral("123456"))
    {
        // A refused code stays in the notifier, so the old digits have to go before new ones are
        // typed.
        otp.clearOtp();
        for (const QChar digit : code)
            otp.setOtp(digit);
        server.enqueue(ScriptedAnswer::json(200, answer));
        test::waitFor(otp.stepFourConfirmOTPTask());
    }

    /// Asks for a new final code and waits until it was answered (two answer lines).
    void resend(const QByteArray &answer)
    {
        server.enqueue(ScriptedAnswer::json(200, answer));
        // The resend is followed through the log rather than a task: with 4 answer lines before,
        // the wait is over at 6. A failed assertion only leaves this helper; the test itself goes
        // on.
        const qsizetype before = logged(QStringLiteral("API_RESPONSE")).size();
        stepOne.resendOtpStepFour(&otp);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return logged(QStringLiteral("API_RESPONSE")).size() >= before + 2; }, 10000));
        // The wait ends on log lines, so one more turn lets the code behind them act on the
        // answer.
        QCoreApplication::processEvents();
    }

    // Must stay above the references, which are filled from it in the order of declaration.
    StateRegistry registry{ts.services};
    EKycStepOneNotifier &stepOne = registry.get<EKycStepOneNotifier>();
    EKycOTPNotifier &otp = registry.get<EKycOTPNotifier>();
    QStringList events;
};

TEST_F(FinalOtpTest, ConfirmedCodeOpensTheSuccessScreenWithTheResult)
{
    confirm(finished);
    ASSERT_EQ(server.requests.size(), 1);
    // The raw request line is compared because it shows the double slash at the start of the path;
    // the resend's path starts with one.
    EXPECT_TRUE(server.requests[0].raw.startsWith(
        "POST //user-api/lead-auth/private/api/confirmOTP HTTP/1.1\r\n"));
    EXPECT_EQ(server.requests[0].body, R"({"sessionToConfirmed":"S-1","otp":"123456"})");
    EXPECT_THAT(events, ElementsAre("REGISTER_eKYC_CONFIRM_OTP"));

    ASSERT_EQ(ts.navigator.calls.size(), 1);
    const auto &opened = ts.navigator.calls[0];
    EXPECT_EQ(opened.operation, u"push") << "on top of the OTP screen";
    EXPECT_EQ(opened.target, u"EKycSuccess");
    // The result travels twice, once as a map and once as JSON text under resultText, and both are
    // checked.
    const QVariantMap result = opened.arguments.value("finishResponseModel").toMap();
    EXPECT_EQ(result.value("status").toString(), u"SUCCESS");
    EXPECT_EQ(result.value("data").toMap().value("fullName"), QStringLiteral("Trần Văn An"));
    EXPECT_EQ(result.value("data").toMap().size(), 21);
    EXPECT_EQ(opened.arguments.value("resultText").toString(),
              FinishResponseModel::fromJson(Json::parse(finished.toStdString())).toJsonString());
    EXPECT_EQ(otp.otp(), u"123456") << "the code is not cleared";
    EXPECT_FALSE(otp.isLoading());
}

TEST_F(FinalOtpTest, RefusedCodeStaysAndCountsTowardsTheLimit)
{
    // The count runs 1, 2, 3 with the screen left open; the fourth refusal ends differently, with
    // the count back at 0 and the page popped.
    for (int i = 1; i <= 3; ++i) {
        confirm(refused);
        EXPECT_EQ(otp.wrongOtpCount(), i);
        EXPECT_EQ(otp.otp(), u"123456");
        EXPECT_TRUE(otp.isOtpComplete()) << "the continue button stays enabled";
        EXPECT_FALSE(otp.isLoading());
    }
    EXPECT_THAT(ts.navigator.calls, IsEmpty());
    ts.toasts.shown.clear();
    confirm(refused);
    EXPECT_EQ(otp.wrongOtpCount(), 0);
    EXPECT_EQ(ts.navigator.operations(), QStringList{"popPage"}) << "back to the terms";
    ASSERT_FALSE(ts.toasts.shown.isEmpty());
    EXPECT_EQ(ts.toasts.shown.back().message,
              QStringLiteral("Quý khách thực hiện quá số lần cho phép, vui lòng thực hiện lại."));
    EXPECT_THAT(events, IsEmpty());

    // Five digits are not sent.
    ts.toasts.shown.clear();
    // confirm() is not used here, since it queues an answer that no request would take, and a
    // later request would get it.
    const qsizetype sent = server.requests.size();
    otp.clearOtp();
    for (const QChar digit : QStringLiteral("12345"))
        otp.setOtp(digit);
    test::waitFor(otp.stepFourConfirmOTPTask());
    EXPECT_EQ(server.requests.size(), sent);
    ASSERT_EQ(ts.toasts.shown.size(), 1);
    EXPECT_EQ(ts.toasts.shown[0].message, QStringLiteral("Mã OTP phải có độ dài 6 ký tự."));
}

TEST_F(FinalOtpTest, ResendReplacesTheSessionTheConfirmationQuotes)
{
    resend(newSession("S-2"));
    EXPECT_EQ(server.requests.back().target, "/user-api/lead-auth/private/api/registerOTP");
    EXPECT_EQ(server.requests.back().body, "");
    EXPECT_EQ(stepOne.sessionToConfirmed(), u"S-2");
    EXPECT_THAT(events, ElementsAre("REGISTER_eKYC_CONFIRM_OTP_RESEND"));

    ts.toasts.shown.clear();
    resend(R"({"status":"FAIL","code":"LEAD-99","message":"Thử lại sau","data":{}})");
    EXPECT_EQ(stepOne.sessionToConfirmed(), u"S-2") << "a refused resend keeps the session";
    EXPECT_EQ(ts.toasts.shown.back().message, QStringLiteral("Thử lại sau"));
    EXPECT_EQ(events.size(), 1);

    confirm(finished);
    EXPECT_TRUE(server.requests.back().body.contains(R"("sessionToConfirmed":"S-2")"));

    // The third resend is sent, the fourth closes the OTP screen without a request.
    resend(newSession("S-3"));
    // Counts S-2, the refused resend and S-3; a refusal uses up an attempt too, and the
    // confirmation in between did not reset the count.
    EXPECT_EQ(otp.resendOtpCount(), 3);
    ts.navigator.calls.clear();
    const qsizetype sent = server.requests.size();
    // Called directly, because resend() would wait ten seconds for answer lines that a blocked
    // resend never logs.
    stepOne.resendOtpStepFour(&otp);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests.size(), sent);
    // The page, not the limit toast just raised above it.
    EXPECT_EQ(ts.navigator.operations(), QStringList{"popPage"});
}

TEST_F(FinalOtpTest, TheOtpScreenIsHeldWhileTheFinalCodeIsChecked)
{
    // An accepted code opens the account on the server, so "Quay lại" pressed while it is
    // checked does nothing and its answer reaches the success screen; a refusal is counted.
    const struct
    {
        QByteArray answer;
        // The navigator records the blocked "pop" too, so it heads both lists; only depth() tells
        // that the screen stayed.
        QStringList operations;
        int wrongCodes;
    } cases[] = {
        {finished, {"pop", "push EKycSuccess"}, 0},
        {refused, {"pop"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        otp.clearData();
        for (const QChar digit : QStringLiteral("123456"))
            otp.setOtp(digit);
        server.enqueue(ScriptedAnswer::json(200, c.answer));
        const int depth = ts.navigator.depth();
        // A QCoro task runs at once up to its first wait, so the screen is already held here,
        // before the event loop turns for the answer.
        auto task = otp.stepFourConfirmOTPTask();
        EXPECT_TRUE(ts.navigator.leavingHeld());
        ts.navigator.pop(); // "Quay lại" while the code is checked
        EXPECT_EQ(ts.navigator.depth(), depth) << "the OTP screen stays";
        test::waitFor(std::move(task));
        EXPECT_FALSE(ts.navigator.leavingHeld());
        EXPECT_EQ(ts.navigator.operations(), c.operations);
        EXPECT_EQ(otp.wrongOtpCount(), c.wrongCodes);
        EXPECT_FALSE(otp.isLoading());
        // Only the accepted code opened a screen; closing it brings the depth back for the next
        // case.
        if (ts.navigator.depth() > depth)
            ts.navigator.dismissTop(); // the success screen
        ts.navigator.calls.clear();
    }
    events.clear();
    // The refused case left a count of 1; the last check of this test needs it back at 0.
    otp.clearData();

    // The resend commits nothing: after leaving, its answer changes nothing.
    server.enqueue(ScriptedAnswer::json(200, newSession("S-9")));
    auto screen = ts.navigator.push(QStringLiteral("EKycOtp"));
    stepOne.resendOtpStepFour(&otp);
    ts.navigator.pop();
    // Two lines for each of the three answers so far: two confirmations and this resend.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return logged(QStringLiteral("API_RESPONSE")).size() >= 6; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(stepOne.sessionToConfirmed(), u"S-1");
    EXPECT_THAT(events, IsEmpty());

    // A failed confirmation ends the busy state, nothing else.
    server.enqueue(ScriptedAnswer::json(500, "{}"));
    for (const QChar digit : QStringLiteral("123456"))
        otp.setOtp(digit);
    test::waitFor(otp.stepFourConfirmOTPTask());
    EXPECT_FALSE(otp.isLoading());
    // A server error is not a wrong code, so it does not use up one of the customer's attempts.
    EXPECT_EQ(otp.wrongOtpCount(), 0);
}

} // namespace
} // namespace ekyc::test
