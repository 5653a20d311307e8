// Registration personas, their result codes, and the OTP rules.
#include "contract_keys.h"

#include <fstream>
#include <sstream>

namespace sandbox_test {
namespace {

const std::string kConfirmPath = "/user-api/lead-auth/public/api/confirmOTP";

// The session is a Json so that a test can pass on the node of an earlier answer as it stands.
// Phone, pid, session and code are the parts the tests vary; the remaining fields are the same for
// every request.
Json confirmBody(const std::string &phone, const std::string &pid, const Json &session,
                 const std::string &otp)
{
    return Json{{"phone", phone},
                {"pid", pid},
                {"channel", "MOBILE_QUENTA/android"},
                {"sessionToConfirmed", session},
                {"otp", otp},
                {"partnerCode", ""}};
}

// Gives six digits sure to differ from the real code: "482913" gives "000000", and "000000" itself
// gives "111111". A fixed wrong code could by chance be the random one the server drew, and the
// test would then fail now and then.
std::string otherCode(const std::string &code)
{
    return code == "000000" ? "111111" : "000000";
}

using Personas = SandboxTest;

// Two phones are in play: the one typed in and the one the answer names as phoneT24. The code goes
// to the second, so the outbox of the typed phone must be empty, while the confirmation still
// quotes the typed phone together with the code sent to the other.
TEST_F(Personas, KnownToCoreBankingUnderAnotherPhoneGetsLead09)
{
    const Answer reg = registerLead("0912000001", "079090000009");
    EXPECT_EQ(reg.body["code"], "LEAD-09");
    EXPECT_EQ(reg.body["data"]["phoneT24"], "0909000009");
    EXPECT_TRUE(get("sandbox/outbox?phone=0912000001").body["data"]["messages"].empty());
    const Answer ok = post(kConfirmPath, confirmBody("0912000001", "079090000009",
                                                     reg.body["data"]["sessionToConfirmed"],
                                                     latestOtp("0909000009")));
    EXPECT_EQ(ok.body["status"], "SUCCESS");
    EXPECT_EQ(ok.body["data"]["phoneT24"], "0909000009");
}

// The first answer only names the stored phone and opens no session. The customer's consent is the
// second request, and that one opens the session and sends the code to the new phone.
TEST_F(Personas, RecordWithAnotherPhoneGetsLead02ThenUpdatePhoneContinues)
{
    const Answer reg = registerLead("0912000002", "079090000002");
    expectKeys(reg.body, kStepOneAnswer);
    EXPECT_EQ(reg.body["code"], "LEAD-02");
    EXPECT_EQ(reg.body["data"]["phoneDB"], "0902000002");
    EXPECT_EQ(reg.body["data"]["sessionToConfirmed"], "") << "no OTP before the customer decides";

    // Same phone and pid, but sent to the update-phone path. The confirmation below has to quote
    // the session of this answer, because the first one carried an empty string.
    const Answer changed =
        registerLead("0912000002", "079090000002", "user-api/lead-auth/public/api/update-phone");
    EXPECT_EQ(changed.body["code"], "LEAD-01");
    const Answer ok = post(kConfirmPath, confirmBody("0912000002", "079090000002",
                                                     changed.body["data"]["sessionToConfirmed"],
                                                     latestOtp("0912000002")));
    EXPECT_EQ(ok.body["data"]["phoneDB"], "0912000002");
    // The record now holds the new phone: registering with it no longer asks.
    EXPECT_EQ(registerLead("0912000002", "079090000002").body["code"], "LEAD-01");
}

// Nothing is confirmed between the two calls, so the first registration by itself is enough to tie
// the phone to the pid. The second phone then meets a record holding 0912000003 and is asked about
// it.
TEST_F(Personas, AnyNewPairGetsLead02WhenThePhoneChanges)
{
    // An ASSERT, because without this first record the second registration would have nothing to
    // differ from.
    ASSERT_EQ(registerLead("0912000003", "001200000003").body["code"], "LEAD-01");
    const Answer second = registerLead("0912000004", "001200000003");
    EXPECT_EQ(second.body["code"], "LEAD-02");
    EXPECT_EQ(second.body["data"]["phoneDB"], "0912000003");
}

// This persona gets its token straight from registration, with no code to confirm. The token is
// then used on a private path, which shows that it is accepted and not merely present.
TEST_F(Personas, AlreadyConfirmedCustomerGetsAnotherCodeWithAToken)
{
    const Answer reg = registerLead("0903000003", "079090000003");
    EXPECT_EQ(reg.body["status"], "SUCCESS");
    EXPECT_EQ(reg.body["code"], "LEAD-03");
    const std::string token = reg.body["data"]["jwt"].get<std::string>();
    // Stops the test here, since a request with an empty token would say nothing about the token.
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(get("user-api/lead-auth/private/api/leadInfo", token).body["status"], "SUCCESS");
}

// Each row is one persona taken through registration and confirmation. All of them answer SUCCESS,
// even those left without a token, so a client has to look at the code and not at the status to
// tell the outcomes apart.
TEST_F(Personas, ConfirmationOutcomesOfDedicatedPersonas)
{
    struct Case
    {
        const char *pid, *phone, *code, *lastStep, *type;
        bool token;
    };
    const Case cases[] = {
        {"079090000004", "0912000044", "LEAD-04", "", "", false},
        {"079090000005", "0912000055", "LEAD-05", "", "", false},
        {"079090000006", "0906000006", "LEAD-06", "3-3", "SPECIAL", true},
        {"079090000008", "0908000008", "LEAD-06", "3-1", "PHONE", true},
        {"001299000001", "0912999001", "LEAD-06", "1-1", "", true},
    };
    for (const Case &c : cases) {
        // The rows share the same EXPECT lines, so the pid is added to a failure message to show
        // which row broke.
        SCOPED_TRACE(c.pid);
        const Answer answer = registerAndConfirm(c.phone, c.pid);
        EXPECT_EQ(answer.body["status"], "SUCCESS");
        EXPECT_EQ(answer.body["code"], c.code);
        EXPECT_FALSE(answer.body["message"].get<std::string>().empty());
        EXPECT_EQ(answer.body["data"]["lastStep"], c.lastStep);
        EXPECT_EQ(answer.body["data"]["type"], c.type);
        // Both sides are negated: a row with token true expects empty() to be false, and the
        // LEAD-04 row with token false expects an empty jwt.
        EXPECT_EQ(answer.body["data"]["jwt"].get<std::string>().empty(), !c.token);
    }
}

using Otp = SandboxTest;

// The order of the three confirmations matters: the wrong code first, then the right one, then the
// right one again. Swapping the first two would use the code up before the wrong try could be
// judged.
TEST_F(Otp, CodesAreSixRandomDigitsAndAWrongOneFails)
{
    const Answer reg = registerLead("0913000001", "001300000001");
    const std::string code = latestOtp("0913000001");
    EXPECT_EQ(code.size(), 6u);
    // npos means that no character outside 0 to 9 was found, so together with the size check the
    // code is exactly six digits.
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);

    const Answer wrong =
        post(kConfirmPath, confirmBody("0913000001", "001300000001",
                                       reg.body["data"]["sessionToConfirmed"], otherCode(code)));
    expectKeys(wrong.body, envelopeWith(K::Obj));
    EXPECT_EQ(wrong.body["status"], "FAIL");
    EXPECT_EQ(wrong.body["message"], "Mã OTP không chính xác, vui lòng thử lại.");
    EXPECT_EQ(post(kConfirmPath, confirmBody("0913000001", "001300000001",
                                             reg.body["data"]["sessionToConfirmed"], code))
                  .body["status"],
              "SUCCESS")
        << "a wrong try does not burn the code";
    // The request is identical to the one that just succeeded, so only the earlier use can make it
    // fail.
    EXPECT_EQ(post(kConfirmPath, confirmBody("0913000001", "001300000001",
                                             reg.body["data"]["sessionToConfirmed"], code))
                  .body["status"],
              "FAIL")
        << "a code serves once";
}

TEST_F(Otp, CodeExpiresAfterItsLifetime)
{
    const Answer reg = registerLead("0913000002", "001300000002");
    const std::string code = latestOtp("0913000002");
    // The test moves the fixture's clock instead of waiting. A step of exactly 180 must already
    // count as expired, so the limit itself is outside the lifetime.
    now += 180;
    const Answer late =
        post(kConfirmPath, confirmBody("0913000002", "001300000002",
                                       reg.body["data"]["sessionToConfirmed"], code));
    EXPECT_EQ(late.body["status"], "FAIL");
    // Only the words for "expired" are looked for, so the rest of the message may change without
    // breaking the test.
    EXPECT_NE(late.body["message"].get<std::string>().find("hết hạn"), std::string::npos);
}

// Timeline: the first code is sent at 0, the second at 120, and the last confirmation comes at
// 240. By then the first code is older than 180 but the second is only 120 old, so success shows
// that the resent code brought its own lifetime to the old session.
TEST_F(Otp, ResendKeepsTheFirstSessionValidWithTheNewestCode)
{
    // The module re-registers to resend and keeps quoting the first session id.
    const Answer first = registerLead("0913000003", "001300000003");
    const std::string oldCode = latestOtp("0913000003");
    now += 120;
    const Answer resent = registerLead("0913000003", "001300000003");
    EXPECT_NE(resent.body["data"]["sessionToConfirmed"], first.body["data"]["sessionToConfirmed"]);
    const std::string newCode = latestOtp("0913000003");
    const Json session = first.body["data"]["sessionToConfirmed"];
    // Both codes are random and may turn out equal. The old code would then be the valid one, the
    // check would fail, and the code would be used up before the final confirmation.
    if (oldCode != newCode) {
        EXPECT_EQ(post(kConfirmPath, confirmBody("0913000003", "001300000003", session, oldCode))
                      .body["status"],
                  "FAIL");
    }
    now += 120; // past the first code's lifetime, within the resent one's
    EXPECT_EQ(post(kConfirmPath, confirmBody("0913000003", "001300000003", session, newCode))
                  .body["status"],
              "SUCCESS");
}

TEST_F(Otp, RepeatedWrongCodesBlockTheCodeUntilResent)
{
    const Answer reg = registerLead("0913000004", "001300000004");
    const std::string code = latestOtp("0913000004");
    const Json session = reg.body["data"]["sessionToConfirmed"];
    // The five answers are not checked here; what counts is their effect on the next request,
    // where even the right code is turned down with OTP-03.
    for (int i = 0; i < 5; ++i)
        post(kConfirmPath, confirmBody("0913000004", "001300000004", session, otherCode(code)));
    EXPECT_EQ(
        post(kConfirmPath, confirmBody("0913000004", "001300000004", session, code)).body["code"],
        "OTP-03");
    // The answer is dropped on purpose: the confirmation below keeps quoting the first session
    // with the newly sent code, so the resend must lift the block for that session too.
    registerLead("0913000004", "001300000004");
    EXPECT_EQ(post(kConfirmPath,
                   confirmBody("0913000004", "001300000004", session, latestOtp("0913000004")))
                  .body["status"],
              "SUCCESS");
}

// The request names the second lead but carries the session and the matching code of the first.
// Since code and session fit each other, the refusal can only come from the lead they are used
// for.
TEST_F(Otp, SessionOfAnotherLeadIsRefused)
{
    const Answer mine = registerLead("0913000005", "001300000005");
    registerLead("0913000006", "001300000006");
    const Answer answer = post(kConfirmPath, confirmBody("0913000006", "001300000006",
                                                         mine.body["data"]["sessionToConfirmed"],
                                                         latestOtp("0913000005")));
    EXPECT_EQ(answer.body["status"], "FAIL");
}

TEST_F(Otp, CodesAreOnTheConsoleAndNeverInTheDatabaseFile)
{
    registerLead("0913000007", "001300000007");
    const std::string code = latestOtp("0913000007");
    bool printed = false;
    for (const std::string &line : logLines())
        printed = printed || line.find("OTP " + code) != std::string::npos;
    EXPECT_TRUE(printed);
    // The server is stopped first so that it no longer writes to the files while they are read.
    stopServer();
    std::ifstream db(tempDir / "sandbox.db", std::ios::binary);
    std::stringstream bytes;
    bytes << db.rdbuf();
    // SQLite may keep recent writes in the -wal file before moving them to the main one, so
    // looking at the main file alone could miss a stored code. If there is no such file, nothing
    // is added to the bytes already read.
    std::ifstream wal(tempDir / "sandbox.db-wal", std::ios::binary);
    bytes << wal.rdbuf();
    EXPECT_EQ(bytes.str().find(code), std::string::npos);
    // Leaves the server running, as the test found it.
    startServer();
}

} // namespace
} // namespace sandbox_test
