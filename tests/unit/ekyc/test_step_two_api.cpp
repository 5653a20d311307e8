// Special-number calls on the wire: request bodies, the body-less decline, and reading answers.
#include "ekyc/apis/step_two_api.h"

#include "http/api_fixture.h"

#include <gmock/gmock.h>

namespace ekyc::test {
namespace {

// Sends the special-number calls to a scripted local server, compares the requests byte for byte
// and reads the answers field by field. Answers are queued in the order of the calls that will
// take them. A finished call is turned into an outcome holding either a value or an error text, so
// failures are checked like results. The text here is what a call must fail with, and show last as
// a toast, when the HTTP status is not 200.
const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
// Kept without its outer braces so that a test can close it as it stands or append a data member
// first.
const QByteArray envelope =
    R"("status":"SUCCESS","code":"00","message":"","path":"/p","requestId":"r1")";

class StepTwoApiTest : public ApiFixture
{
protected:
    StepTwoApiTest() { ts.data.setValue(QStringLiteral("JWT-2")); }

    // The request is fixed because the tests using this look only at how the answer is read; the
    // three values are range, suffix and the phone flag.
    Outcome<SearchSpecialAccountResponseModel> search(QByteArray answer, int status = 200)
    {
        server.enqueue(ScriptedAnswer::json(status, std::move(answer)));
        return outcomeOf(
            StepTwoApi(services())
                .searchSpecialAccount({QStringLiteral("7-9"), QStringLiteral("6868"), false}));
    }
};

TEST_F(StepTwoApiTest, SendsTheThreeRequestsWithTheirBodies)
{
    // The second and third answers leave out fields such as requestId, which a search answer must
    // have: booking and declining read without them.
    server.enqueue(ScriptedAnswer::json(200, "{" + envelope + "}"));
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS","data":{"id":7}})"));
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS"})"));

    const auto searched = outcomeOf(
        StepTwoApi(services())
            .searchSpecialAccount({QStringLiteral("10-12"), QStringLiteral("686868"), false}));
    const auto booked =
        outcomeOf(StepTwoApi(services()).selectSpecialAccount(QStringLiteral("0912345678"), true));
    const auto declined = outcomeOf(StepTwoApi(services()).uselectedSpecialAccount());
    // Has to come before the outcomes are dereferenced, as a failed call holds no value.
    ASSERT_TRUE(searched.value && booked.value && declined.value);
    EXPECT_EQ(booked.value->data.id, 7);
    EXPECT_EQ(declined.value->status, u"SUCCESS");

    ASSERT_EQ(server.requests.size(), 3);
    const struct
    {
        QByteArray target;
        QByteArray body;
    } expected[] = {
        {"/user-api/lead-auth/private/api/search/special-account",
         R"({"range":"10-12","suffix":"686868","isPhone":false})"},
        {"/user-api/lead-auth/private/api/select/special-account",
         R"({"accountNumber":"0912345678","isPhone":true})"},
        {"/user-api/lead-auth/private/api/un-selected/special-account", ""},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].target.toStdString());
        const RecordedRequest &request = server.requests.at(i);
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, expected[i].target);
        // Compared as text, so the order of the keys and the absence of blanks count too.
        EXPECT_EQ(request.body, expected[i].body);
        EXPECT_EQ(request.header("Authorization"), "Bearer JWT-2");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
    }
    EXPECT_EQ(server.requests.at(2).header("Content-Length"), "0") << "the decline has no body";
}

TEST_F(StepTwoApiTest, SearchAnswerGroupsAndDefaults)
{
    // Null data is accepted and gives the same empty groups as an answer without hits.
    const auto nullData = search("{" + envelope + R"(,"data":null})");
    ASSERT_TRUE(nullData.value);
    for (const auto &group : nullData.value->data.groups)
        EXPECT_TRUE(group.isEmpty());

    const auto filled = search("{" + envelope + R"(,"data":{"vip4":null,"vip9":[
        {"account":"123456789","offlineFeeAmount":"2000000","vatAmount":10.5},
        {"account":"123456788","onlineFeeAmount":"0","feeCurrency":"VND","vipCode":"V9"}]}})");
    ASSERT_TRUE(filled.value);
    const auto &data = filled.value->data;
    // Groups are looked up by the number in their key, "vip4" as group(4), and a null group reads
    // as an empty one.
    EXPECT_TRUE(data.group(4).isEmpty());
    ASSERT_EQ(data.group(9).size(), 2);
    EXPECT_EQ(data.group(9)[0].account, u"123456789");
    EXPECT_EQ(data.group(9)[0].onlineFeeAmount, QString()) << "an absent fee reads as empty";
    EXPECT_EQ(data.group(9)[0].offlineFeeAmount, u"2000000");
    // The VAT is read from a JSON number, unlike the fees, which are texts.
    EXPECT_DOUBLE_EQ(data.group(9)[0].vatAmount, 10.5);
    EXPECT_EQ(data.group(9)[1].onlineFeeAmount, u"0");
    EXPECT_EQ(data.group(9)[1].vipCode, u"V9");
    EXPECT_EQ(filled.value->requestId, u"r1");
}

TEST_F(StepTwoApiTest, UnreadableAnswersFailWithTheReason)
{
    // A null requestId is reported as missing, exactly like an absent one, whereas null data or a
    // null group is allowed. For a wrong kind the error names the innermost key at fault: "vip7"
    // when the group is an object, "account" when a number stands inside a proper list.
    const struct
    {
        const char *answer;
        const char *error;
    } cases[] = {
        {R"({"status":"SUCCESS","code":"","message":"","path":""})",
         "key \"requestId\" is missing"},
        {R"({"status":"SUCCESS","code":"","message":"","path":"","requestId":null})",
         "key \"requestId\" is missing"},
        {R"({"status":"SUCCESS","code":"","message":"","path":"","requestId":"","data":[]})",
         "key \"data\" is not an object"},
        {R"({"status":"SUCCESS","code":"","message":"","path":"","requestId":"",
             "data":{"vip7":{"account":"1"}}})",
         "key \"vip7\" is not a list"},
        {R"({"status":"SUCCESS","code":"","message":"","path":"","requestId":"",
             "data":{"vip7":[{"account":1234567}]}})",
         "key \"account\" is not a text"},
        {"[]", "the answer is not a JSON object"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // Sent with status 200, so the error can only come from reading the body.
        const auto outcome = search(c.answer);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(*outcome.error, QString::fromUtf8(c.error));
    }
    EXPECT_TRUE(ts.toasts.shown.isEmpty()) << "reading errors show nothing from this layer";
}

TEST_F(StepTwoApiTest, StatusOtherThan200ShowsTheGenericToastAndFails)
{
    server.enqueue(ScriptedAnswer::json(500, R"({"status":"FAIL","message":"x"})"));
    const auto booked =
        outcomeOf(StepTwoApi(services()).selectSpecialAccount(QStringLiteral("68686868"), false));
    ASSERT_TRUE(booked.error);
    EXPECT_EQ(*booked.error, generic);
    ASSERT_EQ(ts.toasts.shown.size(), 2) << "one from the transport, one from this layer";
    EXPECT_EQ(ts.toasts.shown.back().message, generic);
    EXPECT_FALSE(ts.toasts.shown.back().error);

    // A FAIL envelope is an answer, not an error.
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"FAIL","message":"Số đã được chọn"})"));
    const auto refused =
        outcomeOf(StepTwoApi(services()).selectSpecialAccount(QStringLiteral("68686868"), false));
    // The call succeeds even though the booking was refused, so callers have to look at the status
    // themselves before they move on.
    ASSERT_TRUE(refused.value);
    EXPECT_EQ(refused.value->status, u"FAIL");
}

} // namespace
} // namespace ekyc::test
