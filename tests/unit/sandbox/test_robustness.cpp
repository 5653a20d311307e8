// Refusals: missing or bad tokens, malformed bodies, bad files, unknown paths.
#include "contract_keys.h"
#include "media_samples.h"

#include <atomic>
#include <thread>

namespace sandbox_test {
namespace {

// No leading slash here: callers append the endpoint name directly, and the one request built by
// hand with httplib adds the slash itself.
const std::string kApi = "user-api/lead-auth/private/api/";

using Robustness = SandboxTest;

// Checks the refusal envelope: the expected HTTP status, an object body, status FAIL and a message
// that is a non-empty string. The ASSERT keeps a non-object body from being indexed below. It
// returns from this helper only, so the calling test carries on with its next check.
void expectFail(const Answer &a, int status)
{
    EXPECT_EQ(a.status, status) << a.raw;
    ASSERT_TRUE(a.body.is_object()) << a.raw;
    EXPECT_EQ(a.body["status"], "FAIL");
    EXPECT_TRUE(a.body["message"].is_string() && !a.body["message"].get<std::string>().empty())
        << a.raw;
}

TEST_F(Robustness, PrivatePathsRefuseMissingBadAndExpiredTokens)
{
    const std::string token = leadAtStepTwo("0914000001", "001400000001");
    std::string tampered = token;
    // The replacement always differs from the character it overwrites, so the token keeps its
    // length and shape and only the end of its signature is wrong.
    tampered.back() = tampered.back() == 'A' ? 'B' : 'A';
    // One token for each way to be bad: empty, no dot at all, a dot with nonsense around it, and a
    // real token with an altered end. Each is tried on a GET, a JSON POST and a file upload, since
    // all three kinds of request must refuse it with 401.
    const std::string tokens[] = {"", "garbage", "a.b", tampered};
    for (const std::string &bad : tokens) {
        SCOPED_TRACE(bad);
        const Answer a = get(kApi + "get-lead", bad);
        expectFail(a, 401);
        expectKeys(a.body, envelopeWith(K::Obj));
        expectFail(post(kApi + "search/special-account",
                        Json{{"range", "3-6"}, {"suffix", "68"}, {"isPhone", false}}, bad),
                   401);
        expectFail(upload(kApi + "pid/front", sampleJpeg(), bad), 401);
    }
    EXPECT_EQ(get(kApi + "get-lead", token).status, 200);
    // Moves the fixture's clock instead of waiting. The same token was accepted just before, so
    // only the elapsed two hours can explain the refusal that follows.
    now += 2 * 60 * 60;
    expectFail(get(kApi + "get-lead", token), 401);
}

TEST_F(Robustness, TokenSecretSettingReplacesTheStoredSecret)
{
    // This token is signed with the stored secret, so it has to be issued before the restart that
    // puts the setting in force.
    const std::string stored = leadAtStepTwo("0914000011", "001400000011");
    stopServer();
    startServer("a-secret-from-the-settings");
    expectFail(get(kApi + "leadInfo", stored), 401);
    const std::string fresh =
        registerAndConfirm("0914000011", "001400000011").body["data"]["jwt"].get<std::string>();
    EXPECT_EQ(get(kApi + "leadInfo", fresh).status, 200);
    // Restarting without the setting brings the stored secret back: the token signed under the
    // setting stops working and the first one works again. That also needs the lead itself to
    // survive both restarts.
    stopServer();
    startServer();
    expectFail(get(kApi + "leadInfo", fresh), 401);
    EXPECT_EQ(get(kApi + "leadInfo", stored).status, 200) << "the stored secret is untouched";
}

TEST_F(Robustness, TokenIsRefusedWhileAChangedPhoneIsUnproven)
{
    const std::string token = leadAtStepTwo("0914000002", "001400000002");
    // Same id number, new phone, and no confirmation afterwards. The token is still correctly
    // signed and unexpired, so the refusal has to come from the lead's state and not from the
    // token.
    registerLead("0914000003", "001400000002", "user-api/lead-auth/public/api/update-phone");
    expectFail(get(kApi + "leadInfo", token), 401);
}

TEST_F(Robustness, MalformedBodiesAnswerFailWithAMessage)
{
    const std::string registerPath = "user-api/lead-auth/public/api/register";
    // Covers broken JSON, valid JSON that is no object, a missing partnerCode, a phone sent as a
    // number, a null pid and an empty body. An empty partnerCode string is not the same as a
    // missing one: in the fifth body the numeric phone is the mistake.
    const std::string bodies[] = {
        "{not json",
        "[1,2,3]",
        "\"text\"",
        R"({"phone":"0914000004","pid":"001400000004","channel":"x"})",
        R"({"phone":914000004,"pid":"001400000004","channel":"x","partnerCode":""})",
        R"({"phone":"0914000004","pid":null,"channel":"x","partnerCode":""})",
        "",
    };
    for (const std::string &body : bodies) {
        SCOPED_TRACE(body);
        const Answer a = postRaw(registerPath, body);
        expectFail(a, 400);
        // Still a readable registration result, so the client shows the message.
        expectKeys(a.body, kStepOneAnswer);
    }
    // A valid token is needed here, or the two wrongly typed bodies below would be answered with
    // 401 before their fields mattered.
    const std::string token = leadAtStepTwo("0914000005", "001400000005");
    expectFail(post(kApi + "search/special-account",
                    Json{{"range", "3-6"}, {"suffix", "68"}, {"isPhone", "no"}}, token),
               400);
    expectFail(post(kApi + "select/special-account", Json{{"accountNumber", 12345}}, token), 400);
}

TEST_F(Robustness, BusinessRefusalsAnswerFailWithHttp200)
{
    struct Case
    {
        const char *phone, *pid;
    };
    // Each row spoils one field: a phone starting with 00, a phone of nine digits, an id number of
    // ten digits, and one of twelve characters ending in a letter. The JSON is well formed, so the
    // answer is FAIL under HTTP 200 and not 400.
    const Case cases[] = {{"0014000006", "001400000006"},
                          {"091400000", "001400000006"},
                          {"0914000006", "0014000000"},
                          {"0914000006", "00140000000A"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.phone) + "/" + c.pid);
        expectFail(registerLead(c.phone, c.pid), 200);
    }
}

TEST_F(Robustness, OversizedBodiesAreRefusedWithAnEnvelope)
{
    // The body is complete JSON of 102,412 bytes: 102,400 digits plus 12 characters around them.
    // Its size must be judged before its fields, because the missing fields alone would give 400
    // instead of 413.
    const std::string big = R"({"phone":")" + std::string(100 * 1024, '1') + R"("})";
    expectFail(postRaw("user-api/lead-auth/public/api/register", big), 413);
}

TEST_F(Robustness, BadUploadsAnswerFailWithAMessage)
{
    const std::string token = leadAtStepTwo("0914000007", "001400000007");
    const std::string jpeg = sampleJpeg();
    expectFail(upload(kApi + "pid/front", "\x89PNG\r\n\x1a\n" + std::string(400, '\0'), token),
               200);
    expectFail(upload(kApi + "pid/front", jpeg.substr(0, 64), token), 200);
    expectFail(upload(kApi + "pid/front", "", token), 200);
    expectFail(post(kApi + "pid/front", Json{{"file", "x"}}, token), 200);
    {
        // Built by hand so that the part can be called image. The same JPEG bytes are accepted
        // further down, which leaves the part name as the reason for the refusal.
        httplib::Client client("127.0.0.1", server->port());
        httplib::MultipartFormDataItems items{{"image", jpeg, "front.jpeg", "file/jpeg"}};
        httplib::Headers h{{"Authorization", "Bearer " + token}};
        const auto res = client.Post(("/" + kApi + "pid/front").c_str(), h, items);
        ASSERT_TRUE(res);
        EXPECT_EQ(Json::parse(res->body)["status"], "FAIL") << "the part must be named file";
    }
    // Both card sides must be in place first, so that a missing side cannot be what refuses the
    // videos below. It also shows that earlier bad uploads do not block a good one.
    ASSERT_EQ(upload(kApi + "pid/front", jpeg, token).body["status"], "SUCCESS");
    ASSERT_EQ(upload(kApi + "pid/back", jpeg, token).body["status"], "SUCCESS");
    // The file name and content type claim a video while the bytes are a JPEG, so the content has
    // to decide.
    expectFail(upload(kApi + "pid/liveness", jpeg, token, "liveness.mp4", "file/mp4"), 200);
    std::string noFtyp = sampleMp4();
    // Bytes 4 to 7 of an MP4 name its first box, after a four-byte size. Swapping in another
    // four-letter name leaves every length intact and removes only the ftyp mark.
    noFtyp.replace(4, 4, "free");
    expectFail(upload(kApi + "pid/liveness", noFtyp, token, "liveness.mp4", "file/mp4"), 200);
}

TEST_F(Robustness, ConcurrentCustomersDoNotDisturbEachOther)
{
    constexpr int kThreads = 8, kEach = 5;
    std::atomic<int> confirmed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Gives each customer a distinct three-digit ending, from 100 to 174: thread 7,
                // round 4 yields 174 and phone 0916000174. kEach must not exceed 10, or
                // neighbouring threads would share numbers.
                const std::string n = std::to_string(100 + t * 10 + i);
                const Answer a = registerAndConfirm("0916000" + n, "001600000" + n);
                if (a.body.is_object() && a.body["code"] == "LEAD-06")
                    ++confirmed;
            }
        });
    // The threads hold references to confirmed, so they must be joined before it is read or goes
    // out of scope.
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(confirmed, kThreads * kEach);
}

TEST_F(Robustness, UnknownPathsAndMethodsAnswerJsonEnvelopes)
{
    const Answer missing = get("user-api/lead-auth/public/api/nothing");
    expectFail(missing, 404);
    expectKeys(missing.body, envelopeWith(K::Obj));
    // The path exists for POST, yet a GET on it is answered like an unknown path, with 404 and not
    // 405.
    expectFail(get("user-api/lead-auth/public/api/register"), 404);
}

TEST_F(Robustness, LogHasOneLinePerRequestAndNoTokens)
{
    const std::string token = leadAtStepTwo("0914000008", "001400000008");
    get("contract?token=" + token);
    get(kApi + "daoInfo?daoNumber=19655", token);
    // Each request's line is written once its answer has gone out.
    EXPECT_TRUE(waitForLog([](const std::string &line) { return line == "GET /contract 200"; }));
    EXPECT_TRUE(waitForLog([](const std::string &line) {
        return line == "GET /user-api/lead-auth/private/api/daoInfo 200";
    }));
    // Runs after both waits, so the two requests that carried a query string are already in the
    // log when it is searched.
    for (const std::string &line : logLines()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find('?'), std::string::npos) << "query strings stay out: " << line;
    }
}

TEST_F(Robustness, ContractWithoutAValidTokenIsAnErrorPage)
{
    // An empty token, a malformed one and no parameter at all must look alike. This page takes its
    // token from the query string and answers in HTML, so the JSON envelope checks do not apply.
    for (const std::string query : {"contract?token=", "contract?token=bad.token", "contract"}) {
        const Answer page = get(query);
        EXPECT_EQ(page.status, 401);
        EXPECT_NE(page.contentType.find("text/html"), std::string::npos);
        EXPECT_NE(page.raw.find("Không thể hiển thị hợp đồng"), std::string::npos);
    }
}

TEST_F(Robustness, SpecialPersonaFailsLivenessAndOldCardHasOldBack)
{
    const std::string token = leadAtStepTwo("0914000009", "079090000007");
    const std::string jpeg = sampleJpeg();
    upload(kApi + "pid/front", jpeg, token);
    upload(kApi + "pid/back", jpeg, token);
    // This is the unmodified sample, which passes the MP4 check, so the refusal with LIV-01 does
    // not stem from the file.
    const Answer video =
        upload(kApi + "pid/liveness", sampleMp4(), token, "liveness.mp4", "file/mp4");
    expectFail(video, 200);
    EXPECT_EQ(video.body["code"], "LIV-01");

    // A nine-digit id number stands for the old card, where the other leads have twelve digits.
    // Its front has no doe, given as an empty string and not as null.
    const std::string oldCard = leadAtStepTwo("0914000010", "012345678");
    EXPECT_EQ(upload(kApi + "pid/front", jpeg, oldCard).body["data"]["doe"], "");
    EXPECT_EQ(upload(kApi + "pid/back", jpeg, oldCard).body["data"]["type"], "old_back");
}

} // namespace
} // namespace sandbox_test
