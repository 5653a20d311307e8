/*
 * Drives the step-one calls against a scripted HTTP server and checks both directions: the exact
 * bytes that go out, and the value, error and toasts that come back. Each test queues its answers
 * first and then makes its calls one after another, so the first answer queued serves the first
 * call. Server, services and toast record belong to the fixture and are shared by the calls of a
 * test, so the counts at its end cover them together.
 */
#include "ekyc/apis/step_one_api.h"

#include "http/api_fixture.h"

#include <gmock/gmock.h>

namespace ekyc::test {
namespace {

using ::testing::IsEmpty;

// Expected both as the error of a failed call and as the message of its toasts, compared in full.
const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");

class StepOneApiTest : public ApiFixture
{};

// Bodies are compared as bytes, so a different key order or added whitespace fails even where the
// JSON means the same.
TEST_F(StepOneApiTest, SendsTheThreeRequestsWithBodiesInKeyOrder)
{
    // The answers must stay in the order of the calls below: registration, phone change,
    // confirmation.
    server.enqueue(ScriptedAnswer::json(
        200,
        R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{"sessionToConfirmed":"S-1"}})"));
    server.enqueue(ScriptedAnswer::json(
        200,
        R"({"status":"SUCCESS","code":"LEAD-02","message":"","data":{"phoneDB":"0911111111"}})"));
    // The confirmation answer carries "path" beside "data"; an answer without it is refused, as
    // the last test shows.
    server.enqueue(ScriptedAnswer::json(
        200,
        R"({"status":"SUCCESS","code":"LEAD-00","path":"/confirmOTP","data":{"jwt":"J","lastStep":"2"}})"));

    // The null partner code must reach the body as an empty string: the key is neither left out
    // nor sent as null.
    const auto registered =
        outcomeOf(StepOneApi(services())
                      .stepOneSubmit(QStringLiteral("0912345678"), QStringLiteral("012345678901"),
                                     QString()));
    const auto updated = outcomeOf(StepOneApi(services())
                                       .stepOneSubmitChangePhoneNumber(QStringLiteral("0912345679"),
                                                                       QStringLiteral("123456789"),
                                                                       QStringLiteral("P1")));
    // Switched between the calls on purpose: the first two bodies name android as their channel
    // and the third names ios, which shows that the platform is read anew.
    ts.platform.setOs(DesktopPlatform::Os::IOS);
    const auto confirmed =
        outcomeOf(StepOneApi(services())
                      .stepOneConfirmOtp(QStringLiteral("0912345678"), QStringLiteral("123456789"),
                                         QStringLiteral("S-1"), QStringLiteral("246810"),
                                         QStringLiteral("P1")));

    // Stops the test here on a failed call, because the next lines dereference the three
    // optionals.
    ASSERT_TRUE(registered.value && updated.value && confirmed.value);
    EXPECT_EQ(registered.value->data.sessionToConfirmed, u"S-1");
    EXPECT_EQ(updated.value->data.phoneDB, u"0911111111");
    EXPECT_EQ(confirmed.value->data.jwt, u"J");
    EXPECT_EQ(confirmed.value->data.lastStep, u"2");

    // Guards the indexing in the loop below, which reads requests 0 to 2.
    ASSERT_EQ(server.requests.size(), 3);
    // The request lines are compared literally, including the double slash that opens the
    // confirmation path, so tidying the URL changes the result.
    const struct
    {
        QByteArray requestLine;
        QByteArray body;
    } expected[] = {
        {"POST /user-api/lead-auth/public/api/register HTTP/1.1",
         R"({"phone":"0912345678","pid":"012345678901","channel":"MOBILE_QUENTA/android","partnerCode":""})"},
        {"POST /user-api/lead-auth/public/api/update-phone HTTP/1.1",
         R"({"phone":"0912345679","pid":"123456789","channel":"MOBILE_QUENTA/android","partnerCode":"P1"})"},
        {"POST //user-api/lead-auth/public/api/confirmOTP HTTP/1.1",
         R"({"phone":"0912345678","pid":"123456789","channel":"MOBILE_QUENTA/ios",)"
         R"("sessionToConfirmed":"S-1","otp":"246810","partnerCode":"P1"})"},
    };
    for (int i = 0; i < 3; ++i) {
        // The appended line break pins the end of the request line, so nothing may follow the
        // protocol version.
        EXPECT_TRUE(server.requests[i].raw.startsWith(expected[i].requestLine + "\r\n"))
            << server.requests[i].raw.left(80).toStdString();
        EXPECT_EQ(server.requests[i].body, expected[i].body);
    }
    EXPECT_THAT(ts.toasts.shown, IsEmpty());
}

// Two failing calls with two toasts each make the four toasts counted below.
TEST_F(StepOneApiTest, StatusOtherThan200RaisesTheGenericTextAfterTwoToasts)
{
    // The body's own message, "NPE", must not surface: both the error and the toasts carry the
    // generic text.
    server.enqueue(ScriptedAnswer::json(500, R"({"status":"FAIL","message":"NPE"})"));
    server.enqueue(ScriptedAnswer::json(400, R"({"status":"FAIL","path":"p"})"));

    const auto registered = outcomeOf(
        StepOneApi(services())
            .stepOneSubmit(QStringLiteral("0912345678"), QStringLiteral("123456789"), QString()));
    const auto confirmed =
        outcomeOf(StepOneApi(services())
                      .stepOneConfirmOtp(QStringLiteral("0912345678"), QStringLiteral("123456789"),
                                         QStringLiteral("S"), QStringLiteral("000000"), QString()));

    EXPECT_EQ(registered.error, generic);
    EXPECT_EQ(confirmed.error, generic);
    ASSERT_EQ(ts.toasts.shown.size(), 4);
    // Toasts 0 and 1 come from the registration, 2 and 3 from the confirmation; the even ones are
    // marked as errors.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ts.toasts.shown[i].message, generic);
        EXPECT_EQ(ts.toasts.shown[i].error, i % 2 == 0) << "transport first, then the plain one";
    }
}

TEST_F(StepOneApiTest, UnreadableAnswersFailWithTheReadingError)
{
    // FAIL without data: the transport's toast, then the registration result cannot be read.
    server.enqueue(
        ScriptedAnswer::json(200, R"({"status":"FAIL","code":"LEAD-03","message":"Từ chối"})"));
    // The body is HTML, so the call ends with the reading error and not with the generic text that
    // the JSON bodies under 500 and 400 lead to.
    server.enqueue(ScriptedAnswer::html(502, "<html>Bad Gateway</html>"));
    // Status and data are fine here; the missing "path" alone makes the answer unreadable.
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS","data":{"jwt":"J"}})"));

    const auto refused = outcomeOf(
        StepOneApi(services())
            .stepOneSubmit(QStringLiteral("0912345678"), QStringLiteral("123456789"), QString()));
    const auto gateway = outcomeOf(
        StepOneApi(services())
            .stepOneSubmit(QStringLiteral("0912345678"), QStringLiteral("123456789"), QString()));
    const auto noPath =
        outcomeOf(StepOneApi(services())
                      .stepOneConfirmOtp(QStringLiteral("0912345678"), QStringLiteral("123456789"),
                                         QStringLiteral("S"), QStringLiteral("111111"), QString()));

    ASSERT_TRUE(refused.error && gateway.error && noPath.error);
    EXPECT_TRUE(refused.error->contains(u"\"data\"")) << refused.error->toStdString();
    EXPECT_TRUE(gateway.error->contains(u"not JSON")) << gateway.error->toStdString();
    EXPECT_TRUE(noPath.error->contains(u"\"path\"")) << noPath.error->toStdString();
    // Only the FAIL answer raises a toast, with the server's own message; the HTML page and the
    // answer without "path" add none.
    ASSERT_EQ(ts.toasts.shown.size(), 1);
    EXPECT_EQ(ts.toasts.shown[0].message, u"Từ chối");
}

} // namespace
} // namespace ekyc::test
