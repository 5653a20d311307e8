// OTP state: digits in typing order, the attempt and resend limits, and every way a confirmed
// code leads on, against a local server.
#include "ekyc/ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/host_bridge/standard_method_codec.h"
#include "ekyc/step_one/ekyc_step_one_notifier.h"

#include "http/api_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

namespace ekyc::test {
namespace {

// Both limits, resends and wrong codes, are expected to show this exact text, so the tests below
// compare whole messages with it.
const QString tooMany =
    QStringLiteral("Quý khách thực hiện quá số lần cho phép, vui lòng thực hiện lại.");

// Builds the body of a successful confirmation. The default token "J-9" is what the step table
// later expects to find stored; passing an empty jwt gives a success without a token, which is
// handled as an error.
QByteArray accepted(const char *lastStep, const char *type, const char *jwt = "J-9")
{
    // The three values go into one arg() call, which replaces all markers in a single pass, so a
    // percent sign inside a value is not taken for a marker.
    return QStringLiteral(R"({"status":"SUCCESS","code":"LEAD-00","message":"","path":"/p",)"
                          R"("data":{"jwt":"%1","lastStep":"%2","type":"%3"}})")
        .arg(QString::fromUtf8(jwt), QString::fromUtf8(lastStep), QString::fromUtf8(type))
        .toUtf8();
}

// A refusal travels as HTTP 200 with status FAIL. That is what raises the wrong-code count; the
// HTTP 500 answer tested further down leaves the count at 0.
const QByteArray refused =
    R"({"status":"FAIL","code":"OTP-01","message":"Mã OTP không đúng","path":"/p"})";

// Both notifiers come from one registry, so the identity set on stepOne here is what otp sends
// when it confirms a code. The host's "event" channel is answered locally and the called method
// names are kept in events for the tests to compare.
class OtpNotifierTest : public ApiFixture
{
protected:
    OtpNotifierTest()
    {
        // Records the name of each method called on the channel and replies with an empty success
        // envelope, so the caller gets a regular answer.
        ts.host.setHandler(QStringLiteral("event"),
                           InProcessHostMessenger::SyncHandler([this](const QByteArray &bytes) {
                               events.append(
                                   StandardMethodCodec::decodeMethodCall(bytes).value.method);
                               return StandardMethodCodec::encodeSuccessEnvelope({}).value;
                           }));
        configure(QStringLiteral("P7"), QStringLiteral("dev"));
        // These values come back literally in the request bodies expected by the confirmation and
        // resend tests; change them together.
        stepOne.setPhoneNumber(QStringLiteral("0912345678"));
        stepOne.setIdNumber(QStringLiteral("123456789"));
        stepOne.setPartnerCode(QStringLiteral("P7"));
        stepOne.setSessionToConfirmed(QStringLiteral("S-1"));
    }

    // Feeds the digits one by one, as separate key presses. They are added to whatever code is
    // already held, and digits beyond the sixth are dropped.
    void type(const QString &digits)
    {
        for (const QChar digit : digits)
            otp.setOtp(digit);
    }

    /// Types a full code and confirms it against the next scripted answer.
    void confirm(const QByteArray &answer, const QString &code = QStringLiteral("123456"))
    {
        // The code must be empty at this point: with "12" still held, typing "123456" would give
        // "121234". The answer is queued before the task starts so that it is ready when the
        // request arrives.
        type(code);
        server.enqueue(ScriptedAnswer::json(200, answer));
        test::waitFor(otp.stepOneConfirmOTPTask());
    }

    /// Waits until the transport has logged `count` answer lines (two per JSON answer).
    void waitForResponses(qsizetype count)
    {
        // The count is a running total over the whole test, not the number of new lines, so a
        // caller waiting for its third JSON answer passes 6.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return logged(QStringLiteral("API_RESPONSE")).size() >= count; }, 10000));
        // One more pass of the event loop lets work queued behind the log line run before the
        // caller checks its results.
        QCoreApplication::processEvents();
    }

    // Must be declared before the two references below, because members are initialised in
    // declaration order and both are fetched from it.
    StateRegistry registry{ts.services};
    EKycStepOneNotifier &stepOne = registry.get<EKycStepOneNotifier>();
    EKycOTPNotifier &otp = registry.get<EKycOTPNotifier>();
    QStringList events;
};

TEST_F(OtpNotifierTest, DigitsAreCollectedInTypingOrder)
{
    QSignalSpy notified(&otp, &EKycOTPNotifier::changed);
    type(QStringLiteral("12345"));
    EXPECT_FALSE(otp.isOtpComplete());
    type(QStringLiteral("6"));
    EXPECT_EQ(otp.otp(), QStringLiteral("123456"));
    EXPECT_TRUE(otp.isOtpComplete());
    EXPECT_EQ(otp.firstDigit(), QStringLiteral("1"));
    // One change signal per accepted digit: five from the first call and one from the second. The
    // count is taken before the seventh digit is typed.
    EXPECT_EQ(notified.size(), 6);
    type(QStringLiteral("7"));
    EXPECT_EQ(otp.otp(), QStringLiteral("123456")) << "a seventh digit is dropped";

    // Removes the last digit and drops the complete flag with it; typing 9 afterwards makes
    // "123459", complete again.
    otp.subStractOtp();
    EXPECT_EQ(otp.otp(), QStringLiteral("12345"));
    EXPECT_FALSE(otp.isOtpComplete());
    type(QStringLiteral("9"));
    EXPECT_TRUE(otp.isOtpComplete());

    // Clearing keeps the complete flag until a digit is removed again.
    otp.clearOtp();
    EXPECT_EQ(otp.otp(), QString());
    EXPECT_EQ(otp.firstDigit(), QString());
    EXPECT_TRUE(otp.isOtpComplete());
    // With the code already empty there is no text to remove, yet the call still resets the
    // complete flag. The flag is therefore state of its own and cannot be worked out from the
    // length of the code.
    otp.subStractOtp();
    EXPECT_EQ(otp.otp(), QString()) << "nothing to remove";
    EXPECT_FALSE(otp.isOtpComplete());
    type(QStringLiteral("4"));
    EXPECT_EQ(otp.firstDigit(), QStringLiteral("4"));
}

TEST_F(OtpNotifierTest, ResendAndWrongAttemptLimits)
{
    // The return value tells the caller whether a resend is allowed: true for the first three
    // calls, false for the fourth, which also shows the error toast.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(otp.increaseResendOtpCount()) << i;
    EXPECT_TRUE(ts.toasts.shown.isEmpty());
    EXPECT_FALSE(otp.increaseResendOtpCount());
    ASSERT_EQ(ts.toasts.shown.size(), 1);
    EXPECT_EQ(ts.toasts.shown[0].message, tooMany);
    EXPECT_TRUE(ts.toasts.shown[0].error);

    ts.toasts.shown.clear();
    for (int i = 0; i < 3; ++i)
        otp.increaseWrongOtpCount();
    EXPECT_EQ(otp.wrongOtpCount(), 3);
    EXPECT_TRUE(ts.navigator.calls.isEmpty());
    // Three wrong codes are tolerated. The fourth closes the page, shows the toast and sets the
    // count back to 0 rather than leaving it at 4.
    otp.increaseWrongOtpCount();
    EXPECT_EQ(otp.wrongOtpCount(), 0) << "starts over at the limit";
    EXPECT_EQ(ts.navigator.operations(), QStringList{QStringLiteral("popPage")});
    ASSERT_EQ(ts.toasts.shown.size(), 1);
    EXPECT_EQ(ts.toasts.shown[0].message, tooMany);

    // "Quay lại" resets both counters and the code.
    otp.increaseWrongOtpCount();
    // The wrong count is 1 and the code is "12" here, so the zero and the empty text checked below
    // come from clearData itself.
    type(QStringLiteral("12"));
    otp.clearData();
    EXPECT_EQ(otp.wrongOtpCount(), 0);
    EXPECT_EQ(otp.resendOtpCount(), 0);
    EXPECT_FALSE(otp.isLoading());
    EXPECT_EQ(otp.otp(), QString());
}

TEST_F(OtpNotifierTest, AcceptedCodeLeadsToTheStepLeftOffAt)
{
    // The navigator records an operation together with its page name. A replace means the OTP
    // screen does not stay underneath the step that follows it.
    const QString two = QStringLiteral("replace EKycStepTwo");
    const QString three = QStringLiteral("replace EKycStepThree");
    const QString fourOne = QStringLiteral("replace EKycStepFourPointOne");
    const QString fourTwo = QStringLiteral("replace EKycStepFourPointTwo");
    // The type matters only for some steps: "3-3" opens step two when the type is "special",
    // ignoring case and surrounding spaces, but step 4.1 when it is "normal". An empty step or one
    // starting with 1 opens step two, and the values 3, 3-4, 4-3, 5 and x open nothing.
    const struct
    {
        const char *lastStep;
        const char *type;
        QString screen; // empty: the OTP screen stays
        // The lastStep argument handed to step two. Null means that no arguments are expected,
        // while an empty string means the argument is present but empty: "1-2" arrives as "",
        // whereas "3-3" is passed on unchanged.
        const char *stepTwoAt;
    } rows[] = {
        {"3-3", "SPECIAL", two, "3-3"},
        {"3-3", " special ", two, "3-3"},
        {"3-3", "Special", two, "3-3"},
        {"", "special", two, ""},
        {"", "", two, ""},
        {"1", "", two, ""},
        {"1-2", "NORMAL", two, ""},
        {"2", "", three, nullptr},
        {"2-9", "", three, nullptr},
        {"3-0", "", three, nullptr},
        {"3-1", "", three, nullptr},
        {"3-2", "", three, nullptr},
        {"3-3", "normal", fourOne, nullptr},
        {"3-4", "", {}, nullptr},
        {"3", "", {}, nullptr},
        {"4-1", "", fourTwo, nullptr},
        {"4-2", "", fourTwo, nullptr},
        {"4-3", "", {}, nullptr},
        {"5", "", {}, nullptr},
        {"x", "specialist", {}, nullptr},
    };
    // All rows run on the same notifier, so the recorded calls and events are emptied each time.
    // The code needs no clearing, because an accepted answer has already done it.
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string("lastStep '") + row.lastStep + "', type '" + row.type + "'");
        ts.navigator.calls.clear();
        events.clear();
        confirm(accepted(row.lastStep, row.type));
        QCoreApplication::processEvents();
        EXPECT_EQ(ts.navigator.operations(),
                  row.screen.isEmpty() ? QStringList{} : QStringList{row.screen});
        if (row.stepTwoAt) {
            EXPECT_EQ(
                ts.navigator.calls.front().arguments,
                (QVariantMap{{QStringLiteral("lastStep"), QString::fromUtf8(row.stepTwoAt)}}));
        } else if (!row.screen.isEmpty()) {
            EXPECT_TRUE(ts.navigator.calls.front().arguments.isEmpty());
        }
        // Holds for the rows that open no screen too: an accepted code reports its event and
        // stores the token whatever step comes back.
        EXPECT_EQ(events, QStringList{QStringLiteral("REGISTER_eKYC_OTP")});
        EXPECT_EQ(ts.data.getValue(), QStringLiteral("J-9"));
        EXPECT_EQ(otp.otp(), QString()) << "cleared once the answer is in";
        EXPECT_FALSE(otp.isLoading());
    }
    // Toasts are not cleared inside the loop, so this covers the whole table: even an unknown step
    // stays on the screen without a message.
    EXPECT_TRUE(ts.toasts.shown.isEmpty());
}

TEST_F(OtpNotifierTest, ConfirmationSendsTheRegistrationIdentityAndCountsRefusals)
{
    // Two digits fail the length check, which ends the task before a request is made; that is why
    // no answer is queued.
    type(QStringLiteral("12"));
    test::waitFor(otp.stepOneConfirmOTPTask());
    EXPECT_TRUE(server.requests.isEmpty());
    ASSERT_EQ(ts.toasts.shown.size(), 1);
    EXPECT_EQ(ts.toasts.shown[0].message, QStringLiteral("Mã OTP phải có độ dài 6 ký tự."));
    // The helper appends to the held code, so a remaining "12" would turn the next attempt,
    // "000001", into "120000".
    otp.clearOtp();
    ts.toasts.shown.clear();

    // Three refusals leave the screen open and the code cleared for retyping.
    for (int i = 1; i <= 3; ++i) {
        confirm(refused, QStringLiteral("00000%1").arg(i));
        EXPECT_EQ(otp.wrongOtpCount(), i);
        EXPECT_EQ(otp.otp(), QString());
        EXPECT_FALSE(otp.isLoading());
    }
    EXPECT_TRUE(ts.navigator.calls.isEmpty());
    ASSERT_EQ(server.requests.size(), 3);
    const RecordedRequest &sent = server.requests[0];
    // Target and body are compared as exact text, so the leading double slash and the order of the
    // JSON fields count as well.
    EXPECT_EQ(sent.target, "//user-api/lead-auth/public/api/confirmOTP");
    EXPECT_EQ(sent.body, R"({"phone":"0912345678","pid":"123456789","channel":)"
                         R"("MOBILE_QUENTA/android","sessionToConfirmed":"S-1","otp":"000001",)"
                         R"("partnerCode":"P7"})");

    // The fourth code is right: accepted.
    confirm(accepted("", ""));
    EXPECT_EQ(ts.navigator.operations(), QStringList{QStringLiteral("replace EKycStepTwo")});

    // A fourth refusal instead closes the OTP screen with the limit toast.
    ts.navigator.calls.clear();
    ts.toasts.shown.clear();
    // Sets the wrong count to 0 so that the limit is reached exactly on the fourth refusal below.
    otp.clearData();
    for (int i = 0; i < 4; ++i)
        confirm(refused);
    EXPECT_EQ(ts.navigator.operations(), QStringList{QStringLiteral("popPage")});
    EXPECT_EQ(otp.wrongOtpCount(), 0);
    ASSERT_FALSE(ts.toasts.shown.isEmpty());
    EXPECT_EQ(ts.toasts.shown.back().message, tooMany);
}

TEST_F(OtpNotifierTest, FailedOrIncompleteAnswersEndTheBusyState)
{
    // Decides whether the typed digits survive. A success without a token clears them and shows
    // the general error; an answer without a path, a server error or a non-JSON body keeps them,
    // so the user can confirm again without retyping.
    const struct
    {
        const char *name;
        ScriptedAnswer answer;
        const char *toast; // the last toast, or none
        bool cleared;
    } cases[] = {
        {"no token", ScriptedAnswer::json(200, accepted("3-3", "", "")),
         "Có lỗi xảy ra, vui lòng thử lại sau", true},
        {"no data at all",
         ScriptedAnswer::json(200, R"({"status":"SUCCESS","code":"LEAD-00","path":"/p"})"),
         "Có lỗi xảy ra, vui lòng thử lại sau", true},
        {"no path", ScriptedAnswer::json(200, R"({"status":"SUCCESS","code":"LEAD-00"})"), nullptr,
         false},
        {"server error", ScriptedAnswer::json(500, R"({"status":"FAIL","message":"x"})"),
         "Đã có lỗi xảy ra vui lòng thử lại sau", false},
        {"not JSON", ScriptedAnswer::html(200, "<html>"), nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Needed because the cases that keep the code leave six digits behind, and everything
        // typed after that would be dropped.
        otp.clearOtp();
        ts.toasts.shown.clear();
        type(QStringLiteral("123456"));
        server.enqueue(c.answer);
        test::waitFor(otp.stepOneConfirmOTPTask());
        EXPECT_FALSE(otp.isLoading());
        EXPECT_TRUE(ts.navigator.calls.isEmpty());
        // None of these answers is a refusal of the code, so none uses up an attempt.
        EXPECT_EQ(otp.wrongOtpCount(), 0);
        EXPECT_EQ(otp.otp().isEmpty(), c.cleared);
        if (c.toast) {
            ASSERT_FALSE(ts.toasts.shown.isEmpty());
            EXPECT_EQ(ts.toasts.shown.back().message, QString::fromUtf8(c.toast));
        }
        EXPECT_FALSE(ts.data.getValue().has_value());
    }
}

TEST_F(OtpNotifierTest, AnswerAfterGoingBackIsIgnored)
{
    // Both outcomes matter: a late acceptance must not open a step over the screen below, and a
    // late refusal must not count against the next visit.
    for (const QByteArray &answer : {accepted("", ""), refused}) {
        SCOPED_TRACE(answer.toStdString());
        type(QStringLiteral("123456"));
        server.enqueue(ScriptedAnswer::json(200, answer));
        ts.navigator.calls.clear();
        auto screen = ts.navigator.push(QStringLiteral("EKycOtp"));
        // The task is started before clearData and awaited after it, so the answer arrives for a
        // screen that is already gone. The single recorded request shows that it was sent and only
        // its result ignored.
        auto task = otp.stepOneConfirmOTPTask();
        // "Quay lại" while the code is being checked
        otp.clearData();
        ts.navigator.pop();
        test::waitFor(std::move(task));
        QCoreApplication::processEvents();
        EXPECT_EQ(server.requests.size(), 1);
        server.requests.clear();
        EXPECT_EQ(ts.navigator.operations(), (QStringList{"push EKycOtp", "pop"}))
            << "the screen below stays";
        EXPECT_EQ(otp.wrongOtpCount(), 0);
        EXPECT_FALSE(otp.isLoading());
    }
}

TEST_F(OtpNotifierTest, ExistingAccountAndServerMessageDialogs)
{
    ts.settings.hotline = QStringLiteral("1900 1234");
    ts.settings.registrationLink = QStringLiteral("https://orin.test/dang-ky");
    // Returns the task unfinished: it waits for the dialog's result, so the caller has to pop the
    // dialog first and only then wait for the task.
    const auto openDialog = [&](const QByteArray &answer) {
        ts.navigator.calls.clear();
        type(QStringLiteral("123456"));
        server.enqueue(ScriptedAnswer::json(200, answer));
        auto task = otp.stepOneConfirmOTPTask();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ts.navigator.calls.isEmpty(); }, 10000));
        EXPECT_FALSE(otp.isLoading()) << "the button is idle while the dialog is open";
        return task;
    };
    // Reads the first recorded call each time it is used. openDialog empties the list beforehand,
    // so that call is the dialog just opened.
    const auto shown = [&] { return ts.navigator.calls.front().arguments; };

    auto lead04 = openDialog(
        R"({"status":"SUCCESS","code":"LEAD-04","message":"","path":"/p","data":{"jwt":"J"}})");
    EXPECT_EQ(shown().value(QStringLiteral("dialogKey")), QStringLiteral("alert_dialog_lead_04"));
    EXPECT_EQ(shown().value(QStringLiteral("title")), QStringLiteral("Thông báo"));
    EXPECT_EQ(shown().value(QStringLiteral("paragraphs")).toStringList(),
              (QStringList{QStringLiteral("Quý khách đã sở hữu tài khoản Kelvora Orin, vui lòng "
                                          "đăng nhập Kelvora Orin để thực hiện mở tài khoản mới."),
                           QStringLiteral("Trường hợp quên thông tin, Quý khách vui lòng liên hệ "
                                          "hotline 1900 1234 hoặc ra chi nhánh gần nhất để được "
                                          "hỗ trợ.")}));
    EXPECT_EQ(shown().value(QStringLiteral("buttons")).toStringList(),
              QStringList{QStringLiteral("Đồng ý")});
    ts.navigator.pop(0);
    test::waitFor(std::move(lead04));
    EXPECT_TRUE(ts.urls.launched.isEmpty());
    EXPECT_FALSE(ts.data.getValue().has_value()) << "no token kept, no step opened";
    EXPECT_TRUE(events.isEmpty());

    // The message dialog's button opens the sign-up page, or says it cannot.
    const QByteArray lead05 =
        R"({"status":"SUCCESS","code":"LEAD-05","message":"Hồ sơ <b>đã</b> tồn tại","path":"/p"})";
    for (bool launchable : {true, false}) {
        SCOPED_TRACE(launchable);
        ts.urls.launched.clear();
        ts.toasts.shown.clear();
        ts.urls.launchable = launchable;
        auto lead05Task = openDialog(lead05);
        // The server's text is escaped before display, so its <b> appears as typed characters and
        // is not applied as formatting.
        EXPECT_EQ(shown().value(QStringLiteral("paragraphs")).toStringList(),
                  QStringList{QStringLiteral("Hồ sơ &lt;b&gt;đã&lt;/b&gt; tồn tại")});
        EXPECT_EQ(shown().value(QStringLiteral("buttons")).toStringList(),
                  QStringList{QStringLiteral("Đồng ý")});
        ts.navigator.pop(0);
        test::waitFor(std::move(lead05Task));
        if (launchable) {
            EXPECT_EQ(ts.urls.launched, QList<QUrl>{QUrl(ts.settings.registrationLink)});
            EXPECT_TRUE(ts.toasts.shown.isEmpty());
        } else {
            ASSERT_EQ(ts.toasts.shown.size(), 1);
            EXPECT_EQ(ts.toasts.shown[0].message,
                      QStringLiteral("Lỗi không tìm thấy Kelvora ORIN"));
            // Shown as a plain notice, unlike the limit toast, which is flagged as an error.
            EXPECT_FALSE(ts.toasts.shown[0].error);
        }
    }
    EXPECT_EQ(otp.wrongOtpCount(), 0);
}

TEST_F(OtpNotifierTest, ResendRegistersAgainUntilTheLimit)
{
    const QByteArray newCode =
        R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{"sessionToConfirmed":"S-2"}})";
    // The answers are used in this order, one per resend: a new session, a refusal, then a server
    // error.
    server.enqueue(ScriptedAnswer::json(200, newCode));
    server.enqueue(ScriptedAnswer::json(
        200, R"({"status":"FAIL","code":"LEAD-99","message":"Thử lại sau","data":{}})"));
    server.enqueue(ScriptedAnswer::json(500, R"({"status":"FAIL","message":"x"})"));
    // resendOtp hands back nothing to wait on, so each round waits for the log to reach 2, 4 and
    // then 6 lines. This keeps the requests in step with the scripted answers.
    for (int i = 1; i <= 3; ++i) {
        stepOne.resendOtp(&otp);
        waitForResponses(2 * i);
    }
    ASSERT_EQ(server.requests.size(), 3);
    EXPECT_EQ(server.requests[0].target, "/user-api/lead-auth/public/api/register");
    EXPECT_EQ(server.requests[0].body,
              R"({"phone":"0912345678","pid":"123456789","channel":"MOBILE_QUENTA/android",)"
              R"("partnerCode":"P7"})");
    EXPECT_EQ(stepOne.sessionToConfirmed(), QStringLiteral("S-1"))
        << "the first registration's session stays in use";
    // Each resend counts whatever its outcome; the refused and the failed one used up a try as
    // well.
    EXPECT_EQ(otp.resendOtpCount(), 3);
    EXPECT_TRUE(ts.navigator.calls.isEmpty());
    // The refusal's own toast, after the transport's; the server error only the transport's.
    QStringList messages;
    for (const auto &toast : ts.toasts.shown)
        messages.append(toast.message);
    EXPECT_EQ(messages.count(QStringLiteral("Thử lại sau")), 2);

    ts.toasts.shown.clear();
    stepOne.resendOtp(&otp);
    // Gives a request the chance to go out before the count is checked to be still 3.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests.size(), 3) << "the fourth is not sent";
    // Closing the page is done by resendOtp: increaseResendOtpCount alone shows the toast at the
    // limit but does not navigate, as the limits test checks.
    EXPECT_EQ(ts.navigator.operations(), QStringList{QStringLiteral("popPage")});
    ASSERT_EQ(ts.toasts.shown.size(), 1);
    EXPECT_EQ(ts.toasts.shown[0].message, tooMany);
}

} // namespace
} // namespace ekyc::test
