// The end of the onboarding inside the real module: the terms confirmation, the contract viewer,
// the final OTP on the real OTP screen and the success screen, against the sandbox backend (real
// OTPs, the contract page, the finish result) or the raw test server (held and failed answers).
#include "module_fixture.h"

#include "ekyc/ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc/helpers/app_data.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/host_bridge/standard_method_codec.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"
#include "ekyc/step_four/ekyc_step_four_notifier.h"
#include "ekyc/step_one/ekyc_step_one_notifier.h"

#include "sandbox_context.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

using ::testing::ElementsAre;

// The phone number also becomes the lead's account number in leadAt(), which is why the success
// screen is later expected to show it as the account.
const QString pid = QStringLiteral("079090000031");
const QString phone = QStringLiteral("0907000031");
const QString branchAddress = QStringLiteral("Số 18 Điện Biên Phủ, Quận Ba Đình, Hà Nội");

/// The sandbox backend with a lead whose services (4.2) are accepted.
class Sandbox : public SandboxBackend
{
public:
    using SandboxBackend::SandboxBackend;
    /// A lead that took a debit card delivered to a branch and an online-banking user name.
    QString leadAtStepFourTwo()
    {
        // The edit fills the record of step 4.2. With `isReceiveAtHome` false the card goes to the
        // branch, so the branch address is what the success screen should show as the delivery
        // address.
        return leadAt("4-2", pid.toStdString(), phone.toStdString(), [](sandbox::Lead &lead) {
            lead.doc["info42"] = {{"isRegisterCard", true},
                                  {"cardRegister", "KLV_DEBIT_CLASSIC"},
                                  {"isReceiveAtHome", false},
                                  {"receiveCardBranchAddress", branchAddress.toStdString()},
                                  {"userNameRegisterOrin", "tranvanan31"}};
        });
    }
    /// The newest code the sandbox sent to the phone.
    QString newestCode()
    {
        // Read under the backend's lock, because its request handlers may be adding a code. An
        // empty outbox gives an empty string, so the caller checks the length before it touches a
        // digit.
        return locked([](sandbox::SandboxContext &ctx) {
            const auto sent = ctx.otp.outbox(phone.toStdString());
            return sent.empty() ? QString() : QString::fromStdString(sent.back().otp);
        });
    }
};

/// A finish result as the success screen is opened with it: the envelope and its data record.
QVariantMap finishResult(const QVariantMap &data)
{
    // The rows of the success screen come from the inner `data` map; the outer map carries just
    // the status around it.
    return {{QStringLiteral("status"), QStringLiteral("SUCCESS")}, {QStringLiteral("data"), data}};
}

// Joins gtest's Test with the module fixture. The module is not started by the constructor, since
// the tests differ in backend and token: each one calls start() itself, directly or through a
// helper, and started() then prepares the new module.
class FinishScreens : public ::testing::Test, public ModuleFixture
{
protected:
    FinishScreens()
    {
        addPage(QStringLiteral("EKycStepFourPointTwo"),
                "import QtQuick\nItem { objectName: \"pointTwoStandIn\" }");
        // Not registered at start, because other tests open the real contract viewer under the
        // name this page takes over in one of them.
        addPage(QStringLiteral("ContractStandIn"),
                "import QtQuick\nItem { objectName: \"contractStandIn\" }", false);
        // What a device without a web engine meets when the web view is made.
        addPage(QStringLiteral("NoWebEngine"),
                "import QtQuick\nimport QtWebViewNotInstalled\nWebView {}", false);
    }
    void started() override
    {
        // The countdown follows the manual clock, so a test can let a code expire without waiting.
        // A new module has a new notifier, so this has to be repeated after each start.
        otp().setCountdownClock(&clock);
        // Where the code went, as the OTP screen explains.
        StepOneResponseModel registered;
        registered.status = QStringLiteral("SUCCESS");
        registered.data.phoneT24 = phone;
        stepOne().setStepOneResponseModel(registered);
        // The harness answers "config", "close" and "event" but not "success". This handler keeps
        // the arguments of each call for the tests to decode and replies with an empty result.
        h.host.setHandler(QStringLiteral("success"),
                          InProcessHostMessenger::SyncHandler([this](const QByteArray &bytes) {
                              successCalls.append(
                                  StandardMethodCodec::decodeMethodCall(bytes).value.arguments);
                              return StandardMethodCodec::encodeSuccessEnvelope({}).value;
                          }));
    }

    // The notifiers are looked up on each use because start() replaces the module, and a reference
    // kept from the earlier one would dangle.
    EKycOTPNotifier &otp() { return h.module->registry().get<EKycOTPNotifier>(); }
    EKycStepOneNotifier &stepOne() { return h.module->registry().get<EKycStepOneNotifier>(); }
    EKycStepFourNotifier &stepFour() { return h.module->registry().get<EKycStepFourNotifier>(); }
    /// The terms confirmation above the 4.2 screen, as the step-four state opens it.
    bool openTerms()
    {
        // The 4.2 page goes underneath first, so that cancelling the terms has a screen to return
        // to and the test can recognise it.
        h.module->navigator().pushScreen(QStringLiteral("EKycStepFourPointTwo"));
        h.module->navigator().pushScreen(QStringLiteral("EKycStepFourConfirm"));
        return open(QStringLiteral("EKycStepFourConfirm"));
    }
    /// The final code's OTP screen, asked for from the terms against the raw test server.
    bool openFinalCodeOnTheTestServer()
    {
        start(h.server.baseUrl());
        if (!openTerms())
            return false;
        // Queued just before the tap that asks for it, once the module has started and the terms
        // are open. Its `S-1` becomes the session in the step-one state, which a later resend must
        // leave alone.
        h.server.enqueue(
            ScriptedAnswer::json(200, R"({"status":"SUCCESS","code":"LEAD-01",)"
                                      R"("message":"","data":{"sessionToConfirmed":"S-1"}})"));
        tap(QStringLiteral("stepFourConfirmAccept"));
        return open(QStringLiteral("EKycOtp"));
    }
    void openSuccess(const QVariantMap &data)
    {
        // The result is passed in directly, so the summary can be tested with any data without
        // going through the OTP. The empty object in `resultText` stands where the text meant for
        // the host would be.
        h.module->navigator().pushScreen(
            QStringLiteral("EKycSuccess"),
            {{QStringLiteral("finishResponseModel"), finishResult(data)},
             {QStringLiteral("resultText"), QStringLiteral("{}")}});
        ASSERT_TRUE(open(QStringLiteral("EKycSuccess")));
        h.settle();
    }
    bool waitForEvent(const QString &name)
    {
        // Events reach the harness through the host channel and may come after the screen has
        // changed, so they are waited for instead of read at once.
        return h.waitUntil([&] { return h.events.contains(name); });
    }
    QStringList boxTexts()
    {
        QStringList texts;
        // Reads the boxes in order, 1 to 6. The items are not checked for null, so the OTP screen
        // has to be open.
        for (int i = 1; i <= 6; ++i)
            texts.append(item(QStringLiteral("otpBox%1").arg(i))->property("text").toString());
        return texts;
    }
    void typeCode(const QString &code)
    {
        // Only the first box is tapped. The remaining digits depend on the screen moving the focus
        // on by itself, which is thereby tested as well.
        tap(QStringLiteral("otpBox1"));
        h.typeText(code);
        h.settle();
    }

    QList<QVariant> successCalls;
};

TEST_F(FinishScreens, TermsOpenTheDocumentsAndTheContractAndCancelGoesBack)
{
    start(h.server.baseUrl());
    h.module->navigator().registerScreen(QStringLiteral("EKycContract"),
                                         pageUrls.value(QStringLiteral("ContractStandIn")));
    ASSERT_TRUE(openTerms());
    EXPECT_TRUE(h.findText(QStringLiteral("Xác nhận thông tin")));
    EXPECT_TRUE(h.findText(QStringLiteral("Tôi xác nhận")));
    h.screenshot(QStringLiteral("finish-terms"));

    // The expected addresses are read from the settings the module was built with, so the test
    // holds for whatever addresses the build supplies.
    const struct
    {
        const char *link;
        QString address;
    } documents[] = {
        {"stepFourConfirm_paymentAccount", h.settings.docPaymentAccountUrl},
        {"stepFourConfirm_debitCard", h.settings.docDebitCardUrl},
        {"stepFourConfirm_ebanking", h.settings.docEbankingUrl},
    };
    for (const auto &document : documents) {
        SCOPED_TRACE(document.link);
        EXPECT_FALSE(
            item(QString::fromLatin1(document.link))->property("text").toString().front().isSpace())
            << "the link's blank stays outside the underline";
        // Emptied before each tap, so the comparison below proves that this link opened exactly
        // one address and that it was its own.
        h.urls.launched.clear();
        tap(QString::fromLatin1(document.link));
        EXPECT_EQ(h.urls.launched, QList<QUrl>{QUrl(document.address)});
    }
    // Nothing on the device opens the document.
    h.urls.launchable = false;
    tap(QStringLiteral("stepFourConfirm_debitCard"));
    EXPECT_TRUE(toastShown(QStringLiteral("Lỗi không tìm thấy Kelvora Orin")));
    EXPECT_EQ(h.topPage()->objectName(), u"EKycStepFourConfirm");

    tap(QStringLiteral("stepFourConfirm_contract"));
    ASSERT_TRUE(open(QStringLiteral("contractStandIn")));
    h.module->navigator().pop();
    ASSERT_TRUE(open(QStringLiteral("EKycStepFourConfirm")));
    // Opening documents and the contract is neither reported to the host nor sent to the backend.
    // With the list still empty here, the one event after cancelling must come from the cancel
    // button.
    EXPECT_TRUE(h.events.isEmpty());
    EXPECT_TRUE(h.server.requests.isEmpty());

    tap(QStringLiteral("stepFourConfirmCancel"));
    ASSERT_TRUE(open(QStringLiteral("pointTwoStandIn")));
    EXPECT_TRUE(waitForEvent(QStringLiteral("REGISTER_eKYC_TNC_BACK")));
    EXPECT_EQ(h.events, QStringList{"REGISTER_eKYC_TNC_BACK"});
}

TEST_F(FinishScreens, ConfirmAsksForTheFinalCodeOnceHoweverOftenPressed)
{
    start(h.server.baseUrl());
    ASSERT_TRUE(openTerms());

    // A failed request leaves the customer here with the button usable again.
    h.server.enqueue(ScriptedAnswer::json(500, R"({"status":"FAIL"})"));
    tap(QStringLiteral("stepFourConfirmAccept"));
    // The button takes no new request while one is loading, so the failed one has to be over
    // before the next round of presses.
    ASSERT_TRUE(h.waitUntil([&] { return !stepFour().isLoadingRegisterOTP(); }));
    EXPECT_TRUE(toastShown(QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau")));
    EXPECT_EQ(h.topPage()->objectName(), u"EKycStepFourConfirm");

    // A held answer keeps the request pending until releaseHeld(), so the second and third press
    // arrive while the first is still being served. With an immediate answer the screen could
    // change before they were made.
    h.server.enqueue(ScriptedAnswer::held(R"({"status":"SUCCESS","code":"LEAD-01",)"
                                          R"("message":"","data":{"sessionToConfirmed":"S-9"}})"));
    // The failed request is already in the list, so the count is taken relative to it: with 1
    // before, three presses must make it 2, not 4.
    const qsizetype before = h.server.requests.size();
    for (int press = 0; press < 3; ++press)
        tap(QStringLiteral("stepFourConfirmAccept"));
    ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() > before; }));
    // The wait ends with the first new request. Settling once more gives a wrongly sent second one
    // the chance to arrive before the count is checked.
    h.settle();
    EXPECT_EQ(h.server.requests.size(), before + 1);
    EXPECT_EQ(h.server.requests.back().target, "/user-api/lead-auth/private/api/registerOTP");
    EXPECT_TRUE(item(QStringLiteral("stepFourConfirmAccept"))->property("isLoading").toBool());
    h.screenshot(QStringLiteral("finish-terms-busy"));

    // From here the answer travels on: its `code` becomes the OTP screen's lead code, and its
    // session is stored in the step-one state, where the confirmation will look for it.
    ASSERT_TRUE(h.server.releaseHeld());
    ASSERT_TRUE(open(QStringLiteral("EKycOtp")));
    EXPECT_EQ(h.topPage()->property("otpType").toString(), u"OTP_STEP_FOUR");
    EXPECT_EQ(h.topPage()->property("leadCode").toString(), u"LEAD-01");
    EXPECT_EQ(stepOne().sessionToConfirmed(), u"S-9");
    EXPECT_FALSE(stepFour().isLoadingRegisterOTP());
    // The count is checked again because the OTP screen must use the code just requested and not
    // ask for another when it opens.
    EXPECT_EQ(h.server.requests.size(), before + 1);
    ASSERT_TRUE(waitForEvent(QStringLiteral("REGISTER_eKYC_TNC_SUCCESS")));
    EXPECT_EQ(h.events.count(QStringLiteral("REGISTER_eKYC_TNC_SUCCESS")), 2)
        << "one for the failed request, one for the answered one";
}

TEST_F(FinishScreens, FinalCodeAfterOneResendOpensTheSuccessScreenAndTheHostGetsTheResult)
{
    Sandbox sandbox(temp.path());
    // Set before start(), which hands the token to the module; the sandbox finds the lead by it.
    token = sandbox.leadAtStepFourTwo();
    start(sandbox.baseUrl());
    ASSERT_TRUE(openTerms());
    tap(QStringLiteral("stepFourConfirmAccept"));
    ASSERT_TRUE(open(QStringLiteral("EKycOtp")));
    // Kept so that the resend can be recognised by the session changing. It must not be empty, or
    // any later value would look like a new session.
    const QString firstSession = stepOne().sessionToConfirmed();
    ASSERT_FALSE(firstSession.isEmpty());
    h.screenshot(QStringLiteral("finish-final-otp"));

    // The code has expired: a new one, and with it a new session.
    clock.advance(181 * 1000);
    // Lets the screen notice that the countdown has run out before the resend button is tapped.
    h.settle();
    tap(QStringLiteral("otpResend"));
    ASSERT_TRUE(h.waitUntil([&] { return stepOne().sessionToConfirmed() != firstSession; }));
    // The session of the resend is the one that every later confirmation has to carry, and the one
    // the host finally receives.
    const QString resentSession = stepOne().sessionToConfirmed();
    ASSERT_TRUE(waitForEvent(QStringLiteral("REGISTER_eKYC_CONFIRM_OTP_RESEND")));

    // A refused code stays in the boxes for the customer to correct.
    const QString code = sandbox.newestCode();
    // The code is read after the session has changed, so it is the resent one. The length check
    // comes before `code[0]` is used.
    ASSERT_EQ(code.size(), 6);
    QString wrong = code;
    // Adding one modulo 10 keeps the character a digit and makes it differ from the right one in
    // every case: 4 becomes 5 and 9 becomes 0.
    wrong[0] = QChar(u'0' + (code[0].digitValue() + 1) % 10);
    typeCode(wrong);
    tap(QStringLiteral("otpContinue"));
    // Both conditions are needed: the count shows that the refusal was handled, and the end of
    // loading that the screen can be used again. Only then do the boxes show what the customer is
    // left with.
    ASSERT_TRUE(h.waitUntil([&] { return otp().wrongOtpCount() == 1 && !otp().isLoading(); }));
    h.settle();
    EXPECT_EQ(boxTexts().join(QString()), wrong);
    EXPECT_TRUE(item(QStringLiteral("otpContinue"))->property("isEnable").toBool());
    EXPECT_EQ(h.topPage()->objectName(), u"EKycOtp");
    EXPECT_TRUE(toastShown(QStringLiteral("Mã OTP không chính xác, vui lòng thử lại.")));

    // One backspace for each of the six boxes. The notifier's code must end up empty, which shows
    // that deleting reaches the state and not just the boxes.
    for (int i = 0; i < 6; ++i)
        h.ui.pressKey(Qt::Key_Backspace);
    h.settle();
    EXPECT_EQ(otp().otp(), QString());
    typeCode(code);
    tap(QStringLiteral("otpContinue"));
    ASSERT_TRUE(open(QStringLiteral("EKycSuccess")));
    // Not every log line about the confirmation names a session, so those that do are filtered out
    // and must all carry the resent one. This covers the refused attempt as well as the accepted
    // one.
    const QStringList confirmations = h.log.lines.filter(QStringLiteral("confirmOTP"));
    ASSERT_FALSE(confirmations.isEmpty());
    for (const QString &line : confirmations.filter(QStringLiteral("sessionToConfirmed")))
        EXPECT_TRUE(line.contains(resentSession)) << line.toStdString();
    EXPECT_FALSE(h.log.lines.join(u'\n').contains(code)) << "the code is never logged";
    EXPECT_FALSE(h.log.lines.join(u'\n').contains(token)) << "the token is never logged";

    // What the screen shows is what the backend opened.
    ASSERT_TRUE(waitForEvent(QStringLiteral("REGISTER_eKYC_SUCCESS")));
    // The whole list is compared, in order. Continue was pressed twice, but
    // REGISTER_eKYC_CONFIRM_OTP appears once, so the two attempts together report a single
    // confirmation.
    EXPECT_THAT(h.events,
                ElementsAre("REGISTER_eKYC_TNC_SUCCESS", "REGISTER_eKYC_CONFIRM_OTP_RESEND",
                            "REGISTER_eKYC_CONFIRM_OTP", "REGISTER_eKYC_SUCCESS"));
    EXPECT_EQ(item(QStringLiteral("successAccountNumber"))->property("content").toString(), phone);
    // The lead holds a card code, `KLV_DEBIT_CLASSIC`; the customer has to see the name that
    // belongs to it.
    EXPECT_EQ(item(QStringLiteral("successCardName"))->property("content").toString(),
              u"Thẻ ghi nợ nội địa Kelvora Classic");
    EXPECT_TRUE(shown(QStringLiteral("successAddressReceiveCard")));
    EXPECT_FALSE(shown(QStringLiteral("successAddressBranch")))
        << "the branch is where the card is delivered";
    EXPECT_FALSE(shown(QStringLiteral("successFee")));
    h.screenshot(QStringLiteral("finish-success"));
    scrollToEnd(QStringLiteral("success"));
    h.screenshot(QStringLiteral("finish-success-end"));

    // The system's back leaves the customer here; the button sends the same result each time.
    const int depth = h.module->navigator().depth();
    h.ui.pressKey(Qt::Key_Back);
    h.ui.pressKey(Qt::Key_Escape);
    h.settle();
    EXPECT_EQ(h.topPage()->objectName(), u"EKycSuccess");
    EXPECT_EQ(h.module->navigator().depth(), depth);
    tap(QStringLiteral("successLogin"));
    tap(QStringLiteral("successLogin"));
    // Both calls are waited for before they are compared. Equal arguments show that the screen
    // keeps its result after the first tap and does not use it up.
    ASSERT_TRUE(h.waitUntil([&] { return successCalls.size() == 2; }));
    EXPECT_EQ(successCalls[0], successCalls[1]);
    EXPECT_EQ(h.topPage()->objectName(), u"EKycSuccess");

    // The host decodes the payload twice: the outer object, then its data text.
    const QVariantMap argument = successCalls[0].toMap();
    ASSERT_EQ(argument.keys(), QStringList{"data"});
    // An ordered object keeps the keys as they were received, so the check further down covers
    // their order as well as their names. The plain json type would sort them.
    const auto outer =
        nlohmann::ordered_json::parse(argument.value("data").toString().toStdString());
    std::vector<std::string> outerKeys;
    for (const auto &[key, value] : outer.items()) {
        outerKeys.push_back(key);
        // Every value has to be text, `data` included: the inner record travels as a JSON string
        // inside the JSON object, hence the second parse below.
        EXPECT_TRUE(value.is_string()) << key;
    }
    EXPECT_THAT(outerKeys, ElementsAre("status", "code", "message", "path", "requestId", "data"));
    EXPECT_EQ(outer["status"], "SUCCESS");
    const auto inner = nlohmann::ordered_json::parse(outer["data"].get<std::string>());
    std::vector<std::string> innerKeys;
    for (const auto &[key, value] : inner.items()) {
        innerKeys.push_back(key);
        EXPECT_TRUE(value.is_string()) << key;
    }
    EXPECT_THAT(innerKeys,
                ElementsAre("code", "message", "status", "cif", "accountNumber", "debitCardNumber",
                            "vodUserName", "vodReason", "fee", "registerFATCAStatus",
                            "updateCifStatus", "vodStatus", "van", "holdStatus", "timeOfHolding",
                            "accountNumberTransactionId", "sessionId", "fullName", "cardName",
                            "addressBranch", "addressReceiveCard"));
    EXPECT_EQ(inner["accountNumber"], phone.toStdString());
    EXPECT_EQ(inner["vodUserName"], "tranvanan31");
    // Ties the result to the session of the resend; the first session, replaced before any code
    // was confirmed, must not turn up here.
    EXPECT_EQ(inner["sessionId"], resentSession.toStdString());
}

TEST_F(FinishScreens, SuccessSummaryShowsOnlyTheRowsItsResultFills)
{
    start(h.server.baseUrl());
    // The rows that may be missing. Each case checks all six, so a row that shows when it should
    // not fails as surely as one that is absent.
    const QStringList optional = {"successFee",
                                  "successVan",
                                  "successTimeOfHolding",
                                  "successUserName",
                                  "successAddressReceiveCard",
                                  "successAddressBranch"};
    const QVariantMap full = {{"fullName", "Trần Văn An"},
                              {"accountNumber", "0907000031"},
                              {"fee", "1,500,000"},
                              {"van", "97041234567890"},
                              {"timeOfHolding", "27/12/2026"},
                              {"vodUserName", "tranvanan31"},
                              {"cardName", "Thẻ ghi nợ Kelvora Young"},
                              {"addressReceiveCard", "Số 5 Nguyễn Huệ, Quận 1"},
                              {"addressBranch", "Số 18 Điện Biên Phủ, Quận Ba Đình"}};
    // Starts from the full record and replaces the fields named in `changes`, leaving the others
    // as they were. A case therefore states just what makes it different.
    const auto with = [&](const QVariantMap &changes) {
        QVariantMap data = full;
        data.insert(changes);
        return data;
    };
    // Two rules hide a row although its field is filled. A branch equal to the delivery address is
    // left out, and the comparison ignores letter case, accented letters included. Without a card
    // the delivery address is left out, and the branch, now differing from nothing that is shown,
    // appears.
    const struct
    {
        const char *name;
        QVariantMap data;
        QStringList shownRows;
        const char *card;
    } cases[] = {
        {"only the fixed rows",
         {{"fullName", "Trần Văn An"}, {"accountNumber", "0907000031"}},
         {},
         "Không đăng ký"},
        {"every row", full, optional, "Thẻ ghi nợ Kelvora Young"},
        {"the branch is the delivery address in other letter case",
         with({{"addressBranch", "SỐ 5 NGUYỄN HUỆ, QUẬN 1"}}),
         {"successFee", "successVan", "successTimeOfHolding", "successUserName",
          "successAddressReceiveCard"},
         "Thẻ ghi nợ Kelvora Young"},
        {"no card: no delivery address",
         with({{"cardName", ""}}),
         {"successFee", "successVan", "successTimeOfHolding", "successUserName",
          "successAddressBranch"},
         "Không đăng ký"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openSuccess(c.data);
        EXPECT_EQ(item(QStringLiteral("successFullName"))->property("content").toString(),
                  u"Trần Văn An");
        // The limit is the same in every case, and none of the results contains it.
        EXPECT_EQ(item(QStringLiteral("successLimit"))->property("content").toString(),
                  u"100.000.000 VND/Tháng");
        EXPECT_EQ(item(QStringLiteral("successCardName"))->property("content").toString(),
                  QString::fromUtf8(c.card));
        // An equality and not a plain truth check, so one loop covers both the rows that must show
        // and those that must stay hidden.
        for (const QString &row : optional)
            EXPECT_EQ(shown(row), c.shownRows.contains(row)) << row.toStdString();
        if (c.shownRows.contains(QStringLiteral("successFee"))) {
            // The fee arrives as formatted text. The screen appends the currency and keeps the
            // separators, so "1,500,000" becomes "1,500,000 VND".
            EXPECT_EQ(item(QStringLiteral("successFee"))->property("content").toString(),
                      u"1,500,000 VND")
                << "the fee as received";
        }
        // The case name becomes part of a file name, so blanks and the colon are replaced: "no
        // card: no delivery address" ends in "no-card--no-delivery-address".
        h.screenshot(QStringLiteral("finish-success-") +
                     QString::fromUtf8(c.name).replace(u' ', u'-').replace(u':', u'-'));
        // Going back to step one before the next case keeps success screens from piling up, where
        // an item could be found on the wrong one.
        h.module->navigator().pop();
        ASSERT_TRUE(open(QStringLiteral("EKycStepOne")));
    }

    // The tutorial opens from the backend's base address; without an opener, a toast.
    openSuccess(full);
    tap(QStringLiteral("success_tutorial"));
    EXPECT_EQ(h.urls.launched, QList<QUrl>{QUrl(h.server.baseUrl() + QStringLiteral("tutorial"))});
    h.urls.launchable = false;
    tap(QStringLiteral("success_tutorial"));
    EXPECT_TRUE(toastShown(QStringLiteral("Lỗi không tìm thấy Đường dẫn")));
    // The list still holds the one address from the first tap, so the refused attempt added
    // nothing to it.
    EXPECT_EQ(h.urls.launched.size(), 1);
}

TEST_F(FinishScreens, ContractShowsTheSandboxPageForTheCustomersToken)
{
    Sandbox sandbox(temp.path());
    token = sandbox.leadAtStepFourTwo();
    start(sandbox.baseUrl());
    ASSERT_TRUE(openTerms());
    tap(QStringLiteral("stepFourConfirm_contract"));
    ASSERT_TRUE(open(QStringLiteral("EKycContract")));
    // The token travels in the page's address, so the sandbox can tell which customer's contract
    // to show.
    EXPECT_EQ(h.topPage()->property("contractUrl").toString(),
              sandbox.baseUrl() + QStringLiteral("contract?token=") + token);
    // Usable before the page is there.
    EXPECT_TRUE(shown(QStringLiteral("contractAgree")));
    EXPECT_TRUE(h.findText(QStringLiteral("Thông tin hợp đồng")));

    // Declared outside the wait because the address is checked on it afterwards. The lookup is
    // repeated in each pass, as the web view may not exist yet when the screen opens.
    QQuickItem *view = nullptr;
    ASSERT_TRUE(h.ui.waitUntil(
        [&] {
            view = item(QStringLiteral("contractWebView"));
            // A view that has not begun to load is not loading either, so the progress has to be
            // 100 as well. The limit is longer than the usual one, because the web engine has to
            // come up first.
            return view && !view->property("loading").toBool() &&
                   view->property("loadProgress").toInt() == 100;
        },
        60000))
        << "the web view did not load the contract page";
    EXPECT_FALSE(shown(QStringLiteral("contractUnavailable")));
    EXPECT_EQ(view->property("url").toUrl(),
              QUrl(sandbox.baseUrl() + QStringLiteral("contract?token=") + token));
    // The page paints a moment after it has loaded.
    EXPECT_TRUE(
        h.ui.waitUntil([&] { return h.ui.showsInk(item(QStringLiteral("contractBox"))); }, 20000))
        << "no text painted in the contract box";
    h.screenshot(QStringLiteral("finish-contract"));
    // The token is part of the page's address, so logging that address anywhere on the way would
    // show up here.
    EXPECT_FALSE(h.log.lines.join(u'\n').contains(token)) << "the token is never logged";

    tap(QStringLiteral("contractAgree"));
    EXPECT_TRUE(open(QStringLiteral("EKycStepFourConfirm")));
}

TEST_F(FinishScreens, ContractWithoutAWebEngineSaysSoAndAgreeStillCloses)
{
    // Cleared before start(), because the fixture's default token would otherwise be handed to the
    // module and end up in the address.
    token.clear();
    start(h.server.baseUrl());
    ASSERT_TRUE(openTerms());
    // `webViewSource` replaces the file that creates the web view. The page named here imports a
    // module that is not installed, so it fails to load and the viewer has to fall back to its
    // message.
    h.module->navigator().pushScreen(
        QStringLiteral("EKycContract"),
        {{QStringLiteral("webViewSource"), pageUrls.value(QStringLiteral("NoWebEngine"))}});
    ASSERT_TRUE(open(QStringLiteral("EKycContract")));
    EXPECT_EQ(h.topPage()->property("contractUrl").toString(),
              h.server.baseUrl() + QStringLiteral("contract?token="))
        << "without a token the page is still asked for";
    // Waited for, since the failure may become known only after the viewer itself is open.
    ASSERT_TRUE(h.waitUntil([&] { return shown(QStringLiteral("contractUnavailable")); }));
    EXPECT_TRUE(h.findText(QStringLiteral("Không thể hiển thị hợp đồng trên thiết bị này.")));
    h.screenshot(QStringLiteral("finish-contract-no-web-engine"));
    tap(QStringLiteral("contractAgree"));
    EXPECT_TRUE(open(QStringLiteral("EKycStepFourConfirm")));
}

TEST_F(FinishScreens, FourthFinalResendClosesTheOtpScreenAndSendsNothing)
{
    ASSERT_TRUE(openFinalCodeOnTheTestServer());
    // Three resends were granted already.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(otp().increaseResendOtpCount());
    // Taken before the tap, so the request that opened this screen is left out of the comparison.
    const qsizetype sent = h.server.requests.size();
    clock.advance(181 * 1000);
    h.settle();
    tap(QStringLiteral("otpResend"));
    // Both conditions must hold in the same pass, so the text has to be on screen while the OTP
    // screen is already gone. Checked one after the other, a message that vanished with its screen
    // could pass.
    EXPECT_TRUE(h.waitUntil([&] {
        return h.find(QStringLiteral("EKycOtp")) == nullptr &&
               h.findText(QString::fromUtf8(EKycOTPNotifier::tooManyAttempts)) != nullptr;
    })) << "the OTP screen closes with the limit text on screen";
    EXPECT_EQ(h.topPage()->objectName(), u"EKycStepFourConfirm");
    // Nothing can be waited for when no request is expected, so the event loop runs a few more
    // rounds to let a wrongly sent one arrive.
    for (int i = 0; i < 5; ++i)
        h.settle();
    EXPECT_EQ(h.server.requests.size(), sent) << "no new code is asked for";
    // Still the session from openFinalCodeOnTheTestServer(): a refused resend must not replace it.
    EXPECT_EQ(stepOne().sessionToConfirmed(), u"S-1");
}

TEST_F(FinishScreens, SystemBackClosesTheContractViewer)
{
    start(h.server.baseUrl());
    ASSERT_TRUE(openTerms());
    // The system's back arrives as either key, so both are tried, each on a newly opened viewer.
    for (const Qt::Key key : {Qt::Key_Back, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        h.module->navigator().pushScreen(
            QStringLiteral("EKycContract"),
            {{QStringLiteral("webViewSource"), pageUrls.value(QStringLiteral("NoWebEngine"))}});
        ASSERT_TRUE(open(QStringLiteral("EKycContract")));
        // Measured with the viewer on top. One less afterwards means that the terms stayed; a key
        // press handled twice would have closed them too.
        const int depth = h.module->navigator().depth();
        h.ui.pressKey(key);
        ASSERT_TRUE(open(QStringLiteral("EKycStepFourConfirm")));
        EXPECT_EQ(h.module->navigator().depth(), depth - 1) << "one press closes one screen";
    }
}

TEST_F(FinishScreens, TheHostGetsTheFinalMessageAsReceived)
{
    ASSERT_TRUE(openFinalCodeOnTheTestServer());
    // Longer than any toast shows, with a letter and its accent where a toast would cut.
    const std::string message = std::string(299, 'x') + "e\xCC\xA3\xCC\x82" + std::string(120, 'y');
    const nlohmann::ordered_json answer = {
        {"status", "SUCCESS"},   {"code", "00"},       {"message", message},
        {"path", "/confirmOTP"}, {"requestId", "r-1"}, {"data", {{"accountNumber", "0907000031"}}}};
    // The raw server gives the queued answer whatever it is sent, so any six digits do as the
    // code.
    h.server.enqueue(ScriptedAnswer::json(200, QByteArray::fromStdString(answer.dump())));
    typeCode(QStringLiteral("123456"));
    tap(QStringLiteral("otpContinue"));
    ASSERT_TRUE(open(QStringLiteral("EKycSuccess")));
    tap(QStringLiteral("successLogin"));
    // The call to the host goes through its channel, so `successCalls` may still be empty right
    // after the tap, and indexing it below needs one entry.
    ASSERT_TRUE(h.waitUntil([&] { return successCalls.size() == 1; }));
    const auto outer = nlohmann::ordered_json::parse(
        successCalls[0].toMap().value("data").toString().toStdString());
    // All 424 bytes have to match: 299, then 5 for the letter with its marks, then 120. Shortening
    // the text for a toast must not touch what the host is sent.
    EXPECT_EQ(outer["message"], message);
    EXPECT_EQ(outer["requestId"], "r-1");
}

TEST_F(FinishScreens, FinishScreensScrollToTheirLastControlAndEveryTapShows)
{
    // Long values on purpose: they need the most room and put the last control furthest down,
    // which is the hard case for scrolling.
    const QVariantMap full = {{"fullName", "Nguyễn Thị Phương Thảo"},
                              {"accountNumber", "0907000031"},
                              {"fee", "1,500,000"},
                              {"van", "97041234567890"},
                              {"timeOfHolding", "27/12/2026"},
                              {"vodUserName", "nguyenthiphuongthao"},
                              {"cardName", "Thẻ ghi nợ quốc tế Kelvora Global"},
                              {"addressReceiveCard", "Số 5 Nguyễn Huệ, Phường Bến Nghé, Quận 1"},
                              {"addressBranch", "Số 18 Điện Biên Phủ, Quận Ba Đình"}};
    start(h.server.baseUrl());
    // The module is started once and its window resized, so the second round also shows that the
    // screens adapt to a new size.
    for (const QSize size : {QSize(320, 568), QSize(390, 844)}) {
        SCOPED_TRACE(size.width());
        h.window.resize(size);
        h.settle();
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        // For each screen, the area that scrolls and the last control in it, which has to be
        // reachable.
        const struct
        {
            const char *screen;
            const char *flick;
            const char *last;
        } screens[] = {{"EKycStepFourConfirm", "stepFourConfirm", "stepFourConfirmCancel"},
                       {"EKycContract", "contract", "contractAgree"},
                       {"EKycSuccess", "success", "successLogin"}};
        for (const auto &s : screens) {
            SCOPED_TRACE(s.screen);
            const QString name = QString::fromLatin1(s.screen);
            // The success screen needs a result to show, so it goes through its own helper. The
            // contract viewer gets the page that cannot load, which keeps a web engine out of a
            // test about layout.
            if (name == u"EKycSuccess") {
                openSuccess(full);
            } else {
                h.module->navigator().pushScreen(
                    name, name == u"EKycContract"
                              ? QVariantMap{{QStringLiteral("webViewSource"),
                                             pageUrls.value(QStringLiteral("NoWebEngine"))}}
                              : QVariantMap{});
                ASSERT_TRUE(open(name));
            }
            h.settle();
            h.screenshot(name + suffix);
            scrollToEnd(QString::fromLatin1(s.flick));
            QQuickItem *last = item(QString::fromLatin1(s.last));
            // The control's corners in window coordinates. After scrolling it has to lie entirely
            // between the top and bottom edges; on the small window that means from 0 to 568.
            const QRectF area = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
            EXPECT_GE(area.top(), 0);
            EXPECT_LE(area.bottom(), size.height());
            h.screenshot(name + suffix + QStringLiteral("-end"));
            // Done once per screen, at the narrow size. It comes after the screenshots because it
            // scrolls the page and presses its controls.
            if (size.width() == 320)
                checkShownTappables(s.screen);
            // Each screen is opened directly above step one and closed again, so the lookups by
            // name in the next round cannot find items left from this one.
            h.module->navigator().pop();
            ASSERT_TRUE(open(QStringLiteral("EKycStepOne")));
        }
    }
}

} // namespace
} // namespace ekyc::test
