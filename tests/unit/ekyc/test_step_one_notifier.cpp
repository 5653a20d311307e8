// Registration state: field rules, submit validation, and every result code against a local server.
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/host_bridge/standard_method_codec.h"
#include "ekyc/step_one/ekyc_step_one_notifier.h"

#include "http/api_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

namespace ekyc::test {
namespace {

// Compared character for character with what the notifier returns, so a change of wording there
// has to be repeated here.
const QString phoneError = QStringLiteral("Định dạng số điện thoại không đúng, vui lòng thử lại.");
const QString idError = QStringLiteral("Số CMND không đúng định dạng");

// Tests drive one notifier through its setters and onSubmitTask(), then read its getters, the
// requests the local server received, and the navigation, toasts and host events recorded in ts.
// Tests that run a table build a separate notifier for each row, so no error text carries over.
class StepOneNotifierTest : public ApiFixture
{
protected:
    StepOneNotifierTest()
    {
        // Runs after the member initializers, so registry and notifier already exist when the
        // handler is installed. It records just the method name and answers with an empty success,
        // so the sender gets a normal reply.
        ts.host.setHandler(QStringLiteral("event"),
                           InProcessHostMessenger::SyncHandler([this](const QByteArray &bytes) {
                               events.append(
                                   StandardMethodCodec::decodeMethodCall(bytes).value.method);
                               return StandardMethodCodec::encodeSuccessEnvelope({}).value;
                           }));
    }

    void type(const QString &phone, const QString &id)
    {
        notifier.setPhoneNumber(phone);
        notifier.setIdNumber(id);
    }

    // Declaration order matters: registry must exist before notifier is fetched from it, and
    // notifier before the spy connects to it. Destruction runs in reverse.
    StateRegistry registry{ts.services};
    EKycStepOneNotifier &notifier = registry.get<EKycStepOneNotifier>();
    QSignalSpy notified{&notifier, &EKycStepOneNotifier::changed};
    QStringList events;
};

TEST_F(StepOneNotifierTest, PhoneRuleOnLeavingTheField)
{
    // The rejected rows differ in kind: 0012345678 has ten digits but a second zero, 9123456789
    // lacks the leading zero, 091234567 is one digit short, and the last two hide a letter or a
    // space among ten characters.
    const struct
    {
        const char *number;
        bool valid;
    } cases[] = {
        {"0912345678", true}, {"0312345678", true}, {"0012345678", false}, {"9123456789", false},
        {"091234567", false}, {"", false},          {"09123a5678", false}, {"09 2345678", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EKycStepOneNotifier fresh(ts.services, registry);
        QSignalSpy spy(&fresh, &EKycStepOneNotifier::changed);
        fresh.setPhoneNumber(QString::fromLatin1(c.number));
        // The setter may emit changed itself once ten digits are in, so the spy is emptied to
        // count validatePhoneNumber() alone.
        spy.clear();
        fresh.validatePhoneNumber();
        EXPECT_EQ(fresh.phoneNumberError(), c.valid ? QString() : phoneError);
        // A valid number leaves the error empty as it was, so nothing is emitted; a rejected one
        // sets the text and emits once.
        EXPECT_EQ(spy.size(), c.valid ? 0 : 1);
    }
}

TEST_F(StepOneNotifierTest, SettersNotifyOnlyWhenTheNumberIsComplete)
{
    // The number is still empty here, which fails the rule and puts phoneError in place for the
    // steps below.
    notifier.validatePhoneNumber();
    notified.clear();
    notifier.setPhoneNumber(QStringLiteral("091234567"));
    EXPECT_EQ(notified.size(), 0);
    EXPECT_EQ(notifier.phoneNumberError(), phoneError) << "kept until ten digits are there";
    // The tenth digit both clears the error and emits, in a single notification.
    notifier.setPhoneNumber(QStringLiteral("0912345678"));
    EXPECT_EQ(notified.size(), 1);
    EXPECT_EQ(notifier.phoneNumberError(), QString());
    notifier.setPhoneNumber(QStringLiteral("09123456789"));
    EXPECT_EQ(notifier.phoneNumber(), QStringLiteral("0912345678")) << "an 11th digit is ignored";
    EXPECT_EQ(notified.size(), 1);

    // Five digits are neither 9 nor 12, and the phone number is valid by now, so submit gets as
    // far as the ID check and sets idError.
    notifier.setIdNumber(QStringLiteral("12345"));
    test::waitFor(notifier.onSubmitTask());
    ASSERT_EQ(notifier.idNumberError(), idError);
    notified.clear();
    notifier.setIdNumber(QStringLiteral("123456"));
    EXPECT_EQ(notifier.idNumberError(), QString()) << "cleared by any change";
    EXPECT_EQ(notified.size(), 0) << "but silently";
    // Twelve is the full length, so this change is announced, unlike the six digits before it.
    notifier.setIdNumber(QStringLiteral("123456789012"));
    EXPECT_EQ(notified.size(), 1);
    notifier.setIdNumber(QStringLiteral("1234567890123"));
    EXPECT_EQ(notifier.idNumber(), QStringLiteral("123456789012"));

    notified.clear();
    notifier.setPartnerCode(QStringLiteral("P1"));
    notifier.setCameras(
        QList<CameraDescription>{{QStringLiteral("front0"), LensDirection::Front, 270}});
    EXPECT_EQ(notified.size(), 0);
    EXPECT_EQ(notifier.cameras().size(), 1);
}

TEST_F(StepOneNotifierTest, SubmitChecksPhoneFirstThenTheIdLength)
{
    // An ID passes with 9 or 12 digits; 10 and 0 fail. In the last row both fields are wrong, yet
    // the ID error stays empty because the phone check ends the submit first.
    const struct
    {
        const char *phone;
        const char *id;
        const char *expectedPhoneError;
        const char *expectedIdError;
        bool sent;
    } cases[] = {
        {"0912345678", "123456789", "", "", true},
        {"0912345678", "123456789012", "", "", true},
        {"0912345678", "1234567890", "", "Số CMND không đúng định dạng", false},
        {"0912345678", "", "", "Số CMND không đúng định dạng", false},
        {"1912345678", "1234567890", "Định dạng số điện thoại không đúng, vui lòng thử lại.", "",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.phone) + " / " + c.id);
        EKycStepOneNotifier fresh(ts.services, registry);
        // The server is shared by all rows, so earlier requests must go before this row's are
        // counted.
        server.requests.clear();
        fresh.setPhoneNumber(QString::fromLatin1(c.phone));
        fresh.setIdNumber(QString::fromLatin1(c.id));
        test::waitFor(fresh.onSubmitTask());
        // The expected texts hold Vietnamese letters as UTF-8 bytes; fromLatin1, enough for the
        // digits above, would garble them.
        EXPECT_EQ(fresh.phoneNumberError(), QString::fromUtf8(c.expectedPhoneError));
        EXPECT_EQ(fresh.idNumberError(), QString::fromUtf8(c.expectedIdError));
        EXPECT_EQ(server.requests.size(), c.sent ? 1 : 0);
        EXPECT_FALSE(fresh.isLoading());
    }

    // Both wrong: only the phone error; once the phone is right, the ID error follows.
    type(QStringLiteral("0012345678"), QStringLiteral("1234"));
    test::waitFor(notifier.onSubmitTask());
    EXPECT_EQ(notifier.phoneNumberError(), phoneError);
    EXPECT_EQ(notifier.idNumberError(), QString());
    // Completing the number clears the phone error, while the ID 1234 is still held, so the next
    // submit reaches the ID check.
    notifier.setPhoneNumber(QStringLiteral("0912345678"));
    test::waitFor(notifier.onSubmitTask());
    EXPECT_EQ(notifier.idNumberError(), idError);
}

TEST_F(StepOneNotifierTest, ResultCodesLeadOnAsTheBackendSays)
{
    // LEAD-01 and LEAD-09 both open the OTP screen and pass their own code on as leadCode. LEAD-04
    // skips it, keeps the jwt as token and goes to step two. LEAD-05 with an empty jwt navigates
    // nowhere.
    const struct
    {
        const char *name;
        QByteArray body;
        QStringList navigation;
        QVariantMap arguments;
        // nullopt means no token was stored, which differs from an empty one: the last row sends
        // "jwt":"" and must still leave nothing behind.
        std::optional<QString> token;
        // When false, the session and response checks are skipped; it does not assert that nothing
        // was stored.
        bool storedResult;
    } cases[] = {
        {"new lead",
         R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{"sessionToConfirmed":"S-1","phoneT24":"0912345678"}})",
         {QStringLiteral("push EKycOtp")},
         {{QStringLiteral("otpType"), QStringLiteral("OTP_STEP_ONE")},
          {QStringLiteral("leadCode"), QStringLiteral("LEAD-01")}},
         std::nullopt,
         true},
        {"known under another phone",
         R"({"status":"SUCCESS","code":"LEAD-09","message":"","data":{"sessionToConfirmed":"S-1"}})",
         {QStringLiteral("push EKycOtp")},
         {{QStringLiteral("otpType"), QStringLiteral("OTP_STEP_ONE")},
          {QStringLiteral("leadCode"), QStringLiteral("LEAD-09")}},
         std::nullopt,
         true},
        {"already confirmed",
         R"({"status":"SUCCESS","code":"LEAD-04","message":"","data":{"jwt":"J-1","sessionToConfirmed":"S-1"}})",
         {QStringLiteral("push EKycStepTwo")},
         {{QStringLiteral("lastStep"), QString()}},
         QStringLiteral("J-1"),
         true},
        {"other code without token",
         R"({"status":"SUCCESS","code":"LEAD-05","message":"","data":{"jwt":""}})",
         {},
         {},
         std::nullopt,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // New services for each row keep calls, toasts and token from leaking into the next. They
        // bypass the fixture's setup, so the server address and the environment are set here.
        TestServices fresh;
        fresh.settings.baseUrlDev = server.baseUrl();
        fresh.config.setConfig({}, {}, {}, {}, {}, {}, {}, QStringLiteral("dev"));
        // Hides the fixture's list of the same name; this counter is fed by the handler on
        // fresh.host.
        int events = 0;
        fresh.host.setHandler(
            QStringLiteral("event"),
            InProcessHostMessenger::SyncHandler([&events](const QByteArray &bytes) {
                if (StandardMethodCodec::decodeMethodCall(bytes).value.method ==
                    u"REGISTER_eKYC_ACCOUNT_INPUT")
                    ++events;
                return StandardMethodCodec::encodeSuccessEnvelope({}).value;
            }));
        StateRegistry own(fresh.services);
        auto &state = own.get<EKycStepOneNotifier>();
        state.setPhoneNumber(QStringLiteral("0912345678"));
        state.setIdNumber(QStringLiteral("123456789"));
        server.enqueue(ScriptedAnswer::json(200, c.body));
        test::waitFor(state.onSubmitTask());
        QCoreApplication::processEvents();

        EXPECT_EQ(fresh.navigator.operations(), c.navigation);
        // The LEAD-05 row makes no calls, and front() on an empty list is undefined.
        if (!c.navigation.isEmpty()) {
            EXPECT_EQ(fresh.navigator.calls.front().arguments, c.arguments);
        }
        EXPECT_EQ(fresh.data.getValue(), c.token);
        if (c.storedResult) {
            EXPECT_EQ(state.sessionToConfirmed(), QStringLiteral("S-1"));
            EXPECT_EQ(state.stepOneResponseModel().code,
                      QJsonDocument::fromJson(c.body).object().value(u"code").toString());
        }
        // The event may arrive after the submit task has finished, hence the wait. It is expected
        // in every row, even the one that does not navigate.
        EXPECT_TRUE(QTest::qWaitFor([&] { return events == 1; }, 5000));
        EXPECT_FALSE(state.isLoading());
        EXPECT_THAT(fresh.toasts.shown, ::testing::IsEmpty());
    }
}

TEST_F(StepOneNotifierTest, FailuresEndLoadingWithTheirToasts)
{
    type(QStringLiteral("0912345678"), QStringLiteral("123456789"));
    // HTTP succeeds here and only the status in the body says FAIL, so the message comes from the
    // backend's own text.
    server.enqueue(ScriptedAnswer::json(
        200, R"({"status":"FAIL","code":"LEAD-99","message":"Hồ sơ bị từ chối","data":{}})"));
    test::waitFor(notifier.onSubmitTask());
    ASSERT_EQ(ts.toasts.shown.size(), 2) << "the transport's and this one";
    EXPECT_EQ(ts.toasts.shown[1].message, QStringLiteral("Hồ sơ bị từ chối"));
    EXPECT_TRUE(ts.toasts.shown[1].error);
    EXPECT_FALSE(notifier.isLoading());

    ts.toasts.shown.clear();
    log.lines.clear();
    server.enqueue(ScriptedAnswer::json(500, R"({"status":"FAIL","message":"NPE"})"));
    // The spy has been counting since construction, including the first submit, so only the
    // difference is meaningful.
    const int before = int(notified.size());
    test::waitFor(notifier.onSubmitTask());
    EXPECT_EQ(notified.size(), before + 2) << "busy, then idle again";
    EXPECT_FALSE(notifier.isLoading());
    // The generic text is looked for in the log, not the "NPE" from the response body.
    EXPECT_TRUE(log.lines.contains(QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau")))
        << log.lines.join(u'|').toStdString();
    EXPECT_TRUE(ts.navigator.calls.isEmpty());
    // Holds for both failures: neither navigates nor reports an event to the host.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(StepOneNotifierTest, Lead02AsksAndReRegistersWithTheNumberNowTyped)
{
    // The stored number carries markup so that the dialog text can show it is escaped before
    // display.
    const QByteArray lead02 =
        R"({"status":"SUCCESS","code":"LEAD-02","message":"","data":{"phoneDB":"0911<b>1</b>"}})";
    type(QStringLiteral("0912345678"), QStringLiteral("123456789"));

    // Keeping the old number only closes the dialog.
    server.enqueue(ScriptedAnswer::json(200, lead02));
    // Not waited for yet: the task stays open until the dialog is answered by pop() further down.
    auto first = notifier.onSubmitTask();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ts.navigator.calls.isEmpty(); }, 10000));
    // pop() is recorded in calls too, so this reference must not be used after it.
    const auto &popup = ts.navigator.calls.front();
    EXPECT_EQ(popup.operation, QStringLiteral("popup"));
    EXPECT_EQ(popup.arguments.value(QStringLiteral("dialogKey")).toString(),
              QStringLiteral("alert_dialog_lead_02"));
    EXPECT_EQ(popup.arguments.value(QStringLiteral("title")).toString(),
              QStringLiteral("Thông báo"));
    EXPECT_EQ(popup.arguments.value(QStringLiteral("paragraphs")).toStringList(),
              QStringList{QStringLiteral("Quý khách đã có bản ghi trước đó với số điện thoại "
                                         "0911&lt;b&gt;1&lt;/b&gt;, quý khách có chắc muốn thay "
                                         "đổi số điện thoại không?")});
    // The position is the answer: pop(0) picks the new number, pop(1) keeps the old one.
    EXPECT_EQ(popup.arguments.value(QStringLiteral("buttons")).toStringList(),
              (QStringList{QStringLiteral("Sử dụng SĐT mới"),
                           QStringLiteral("Tiếp tục sử dụng SĐT cũ")}));
    EXPECT_FALSE(notifier.isLoading()) << "the button is idle while the question is open";
    ts.navigator.pop(1);
    test::waitFor(std::move(first));
    EXPECT_EQ(server.requests.size(), 1);

    // Using the new number sends update-phone with what the field holds now.
    ts.navigator.calls.clear();
    // Answers are served in order: the first meets the registration, the second the update-phone
    // request that follows the dialog.
    server.enqueue(ScriptedAnswer::json(200, lead02));
    server.enqueue(ScriptedAnswer::json(
        200,
        R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{"sessionToConfirmed":"S-2"}})"));
    auto second = notifier.onSubmitTask();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ts.navigator.calls.isEmpty(); }, 10000));
    // Changed while the dialog is open, so a request built from the number held at submit time
    // would carry 0912345678 and fail below.
    notifier.setPhoneNumber(QStringLiteral("0987654321"));
    ts.navigator.pop(0);
    test::waitFor(std::move(second));
    // One request from the first submit, then registration and update-phone from the second. The
    // assertion also guards the index 2 used next.
    ASSERT_EQ(server.requests.size(), 3);
    EXPECT_EQ(server.requests[2].target, "/user-api/lead-auth/public/api/update-phone");
    EXPECT_TRUE(server.requests[2].body.startsWith(R"({"phone":"0987654321","pid":"123456789")"));
    // The LEAD-01 reply to update-phone is handled like a direct registration, so the OTP screen
    // follows the closed dialog.
    EXPECT_EQ(ts.navigator.operations(),
              (QStringList{QStringLiteral("popup qrc:/EKyc/Main/EKycAlertDialog.qml"),
                           QStringLiteral("pop"), QStringLiteral("push EKycOtp")}));
    EXPECT_EQ(notifier.sessionToConfirmed(), QStringLiteral("S-2"));
}

} // namespace
} // namespace ekyc::test
