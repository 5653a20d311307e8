// Step-four calls on the wire (paths, methods, bodies, the body-less final-OTP request and the
// double-slash confirmation), the defaults and deviations of the lead data, the card and
// province reading rules, the host's result text and the masked log lines.
#include "ekyc/apis/step_four_api.h"

#include "http/api_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>

namespace ekyc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compared both with the error of a failed call and with the toast texts.
const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
// Holds the members without the surrounding braces, so a test can close it as it is or append a
// "data" member first.
const QByteArray envelope =
    R"("status":"SUCCESS","code":"00","message":"","path":"/p","requestId":"r1")";

// The data is pasted in verbatim and must already be valid JSON. answer("null") therefore gives an
// envelope whose data is a real null, not the text "null".
QByteArray answer(const QByteArray &data)
{
    return "{" + envelope + R"(,"data":)" + data + "}";
}

// The text values all differ from one another, so two keys swapped in the request body cannot go
// unnoticed. The quotes in the residential address make the body need escaping.
FourPointOneRequestModel sampleFormOne()
{
    FourPointOneRequestModel form;
    form.gender = QStringLiteral("1");
    form.isUSCitizen = true;
    form.residentialProvince = QStringLiteral("Thành phố Hà Nội");
    form.residentialProvinceCode = QStringLiteral("01");
    form.residentialDistrict = QStringLiteral("Quận Ba Đình");
    form.residentialDistrictCode = QStringLiteral("001");
    form.residentialWard = QStringLiteral("Phường Phúc Xá");
    form.residentialWardCode = QStringLiteral("00001");
    form.residentialAddress = QStringLiteral("Số 1 \"Hồng Hà\"");
    form.isUseCurAddress = false;
    form.currentProvince = QStringLiteral("P");
    form.currentDistrict = QStringLiteral("D");
    form.currentWard = QStringLiteral("W");
    form.currentProvinceCode = QStringLiteral("79");
    form.currentDistrictCode = QStringLiteral("760");
    form.currentWardCode = QStringLiteral("26740");
    form.currentAddress = QStringLiteral("A");
    form.uses = QStringLiteral("SALARY");
    return form;
}

// State shared by the calls of one test sits in the fixture: the scripted server, the toasts and
// the log lines. An answer has to be queued before the call that consumes it, and recorded
// requests and toasts pile up until a test clears them.
class StepFourApiTest : public ApiFixture
{
protected:
    // Set before any call is made; the wire test expects it back as "Bearer JWT-4".
    StepFourApiTest() { ts.data.setValue(QStringLiteral("JWT-4")); }

    // Returns a new temporary on each use. It lives until the end of the full expression, so the
    // call and the wait for its outcome belong in one expression, as in
    // answered(api().getLeadInfo41()).
    StepFourApi api() const { return StepFourApi(services()); }

    // The task is taken by value and moved on because a QCoro task cannot be copied. The outcome
    // then carries a value or an error, and the tests check which one before reading on.
    template <typename T> Outcome<T> answered(QCoro::Task<T> call)
    {
        return outcomeOf(std::move(call));
    }

    // Queues exactly one answer for exactly one request, so calls in a loop do not read each
    // other's bodies.
    Outcome<CardInfoResponseModel> cards(const QByteArray &body)
    {
        server.enqueue(ScriptedAnswer::json(200, body));
        return outcomeOf(api().getListCards());
    }
    // Reads through the call for provinces without a branch; the rules under test concern the
    // body, not the query.
    Outcome<ProvinceResponseModel> provinces(const QByteArray &body)
    {
        server.enqueue(ScriptedAnswer::json(200, body));
        return outcomeOf(api().getProvinceNotHasBranch());
    }
};

// Answers are queued in the order of the calls below, and the recorded requests are compared by
// index, so the queue, the calls and the expected table must be changed together.
TEST_F(StepFourApiTest, EveryOperationUsesItsPathMethodAndBody)
{
    const QByteArray minimal = "{" + envelope + "}";
    // The first answer needs its own data because getLeadInfo41 fails when "id" is absent.
    server.enqueue(ScriptedAnswer::json(200, answer(R"({"id":7})")));
    // Seven envelopes without data serve the calls from getLeadInfo42 to getProvinceNotHasBranch,
    // each of which must still produce a value.
    for (int i = 0; i < 7; ++i)
        server.enqueue(ScriptedAnswer::json(200, minimal));
    // This envelope has neither "path" nor "requestId", and the call still has to succeed.
    server.enqueue(ScriptedAnswer::json(
        200,
        R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{"sessionToConfirmed":"S-9"}})"));
    server.enqueue(ScriptedAnswer::json(200, answer(R"({"accountNumber":"0912345678"})")));

    // Just three fields are set, so the expected body also pins the defaults of the others: empty
    // texts and false.
    FourPointTwoRequestModel formTwo;
    formTwo.answerQuestion = QStringLiteral("x");
    formTwo.isRegisterCard = true;
    formTwo.secretQuestion = QStringLiteral("SQS");

    const auto lead41 = answered(api().getLeadInfo41());
    EXPECT_TRUE(answered(api().getLeadInfo42()).value);
    EXPECT_TRUE(answered(api().getDAO(QStringLiteral("20417"))).value);
    EXPECT_TRUE(answered(api().submitFourPointOne(sampleFormOne())).value);
    EXPECT_TRUE(answered(api().submitFourPointTwo(formTwo)).value);
    EXPECT_TRUE(answered(api().getListCards()).value);
    EXPECT_TRUE(answered(api().getProvinceHasBranch()).value);
    EXPECT_TRUE(answered(api().getProvinceNotHasBranch()).value);
    const auto finalOtp = answered(api().registerOTPFinalStep());
    const auto finished =
        answered(api().stepFourConfirmOtp(QStringLiteral("S-9"), QStringLiteral("123456")));
    // Stops the test here if a call failed, since the lines below dereference these three values.
    ASSERT_TRUE(lead41.value && finalOtp.value && finished.value);
    EXPECT_EQ(lead41.value->data.id, 7);
    EXPECT_EQ(finalOtp.value->data.sessionToConfirmed, u"S-9");
    EXPECT_EQ(finished.value->data.accountNumber, u"0912345678");

    // Bodies are compared byte for byte, so key order, the absence of spaces and unescaped UTF-8
    // letters are part of the expectation.
    const QByteArray bodyOne =
        R"({"gender":"1","isUSCitizen":true,"residentialProvince":"Thành phố Hà Nội",)"
        R"("residentialProvinceCode":"01","residentialDistrict":"Quận Ba Đình",)"
        R"("residentialDistrictCode":"001","residentialWard":"Phường Phúc Xá",)"
        R"("residentialWardCode":"00001","residentialAddress":"Số 1 \"Hồng Hà\"",)"
        R"("isUseCurAddress":false,"currentProvince":"P","currentDistrict":"D","currentWard":"W",)"
        R"("currentProvinceCode":"79","currentDistrictCode":"760","currentWardCode":"26740",)"
        R"("currentAddress":"A","uses":"SALARY"})";
    // The keys are in neither alphabetical nor grouped order: most receiveCardBranch keys follow
    // "userNameRegisterOrin". "isReceiveAtHome" is false by default in this form, although the
    // lead data read from the server defaults to true.
    const QByteArray bodyTwo =
        R"({"answerQuestion":"x","cardRegister":"","daoCode":"","email":"","emailRegisterOrin":"",)"
        R"("isReceiveAtHome":false,"isRegisterCard":true,"isRegisterCardVirtual":false,)"
        R"("receiveAtHomeDetail":"","receiveAtHomeDistrict":"","receiveAtHomeDistrictCode":"",)"
        R"("receiveAtHomeProvince":"","receiveAtHomeProvinceCode":"","receiveAtHomeWards":"",)"
        R"("receiveAtHomeWardsCode":"","receiveCardBranchCode":"","secretQuestion":"SQS",)"
        R"("userNameRegisterOrin":"","receiveCardBranchAddress":"","receiveCardBranchProvince":"",)"
        R"("receiveCardBranchProvinceCode":"","receiveCardBranchDistrict":"",)"
        R"("receiveCardBranchDistrictCode":"","receiveCardBranchName":""})";
    const struct
    {
        QByteArray requestLine;
        QByteArray body;
    } expected[] = {
        {"GET /user-api/lead-auth/private/api/get-lead", ""},
        {"GET /user-api/lead-auth/private/api/leadInfo", ""},
        {"GET /user-api/lead-auth/private/api/daoInfo?daoNumber=20417", ""},
        {"POST /user-api/lead-auth/private/api/additional/information", bodyOne},
        {"POST /user-api/lead-auth/private/api/stepFourSubmit", bodyTwo},
        {"GET /user-api/lead-auth/private/api/cardInfo", ""},
        {"GET /user-api/static/province/find-all?hasBranch=true", ""},
        {"GET /user-api/static/province/find-all?hasBranch=false", ""},
        {"POST /user-api/lead-auth/private/api/registerOTP", ""},
        {"POST //user-api/lead-auth/private/api/confirmOTP",
         R"({"sessionToConfirmed":"S-9","otp":"123456"})"},
    };
    // Has to stop the test on a mismatch, because the loop indexes the requests by the size of the
    // table.
    ASSERT_EQ(server.requests.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const RecordedRequest &request = server.requests.at(qsizetype(i));
        SCOPED_TRACE(expected[i].requestLine.toStdString());
        // The protocol suffix closes the comparison. Without it a target with an extra query, such
        // as get-lead?x=1, would also match the first row.
        EXPECT_TRUE(request.raw.startsWith(expected[i].requestLine + " HTTP/1.1\r\n"))
            << request.raw.left(90).toStdString();
        EXPECT_EQ(request.body, expected[i].body);
        // The static province lists carry the token as well, not only the private paths.
        EXPECT_EQ(request.header("Authorization"), "Bearer JWT-4");
    }
    // Index 8 is the registerOTP request. The empty body in the table would match without any
    // length header too, so the header is checked by itself.
    EXPECT_EQ(server.requests.at(8).header("Content-Length"), "0") << "no body at all";
    EXPECT_THAT(ts.toasts.shown, IsEmpty());

    // The province lists are the only answers whose bodies are not logged.
    const QStringList urls = logged(QStringLiteral("API_REQUEST: http"));
    EXPECT_EQ(urls.size(), 10);
    // Ten answers less the two province lists leaves eight.
    EXPECT_EQ(logged(QStringLiteral("API_RESPONSE: {")).size(), 8);
}

// The typed code is percent-encoded before it joins the query. Left raw, the & in "12&x=1" would
// start a second parameter and the # in "1#2" would cut off the 2 as a fragment.
TEST_F(StepFourApiTest, ReferralCodeStaysOneQueryValue)
{
    const struct
    {
        const char *typed;
        // Text after "daoNumber=" exactly as sent. Letters outside ASCII are encoded by their
        // UTF-8 bytes, so the ã in "mã" becomes %C3%A3.
        const char *query;
    } cases[] = {
        {"19655", "19655"}, {"", ""},          {"12&x=1", "12%26x%3D1"}, {"1#2", "1%232"},
        {"a b", "a%20b"},   {"mã", "m%C3%A3"}, {"../x?y", "..%2Fx%3Fy"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        server.enqueue(ScriptedAnswer::json(200, answer(R"({"name":"N"})")));
        EXPECT_EQ(answered(api().getDAO(QString::fromUtf8(c.typed))).value->data.name, u"N");
        // Requests accumulate over the loop, so the last one belongs to the current row.
        EXPECT_EQ(server.requests.back().target,
                  QByteArray("/user-api/lead-auth/private/api/daoInfo?daoNumber=") + c.query);
    }
}

// Covers three readers with different strictness. "id" is a required number in 4.1, an optional
// text in 4.2, and an optional number that falls back to 0 in the staff answer.
TEST_F(StepFourApiTest, LeadDataDefaultsAndDeviations)
{
    // 4.1: `id` must be present; the check box defaults to ticked.
    server.enqueue(ScriptedAnswer::json(200, answer(R"({"id":1,"isUSCitizen":null})")));
    const auto lead41 = answered(api().getLeadInfo41());
    ASSERT_TRUE(lead41.value);
    EXPECT_TRUE(lead41.value->data.isUseCurAddress);
    // A present null reads the same as an absent key here and gives the default, false.
    EXPECT_FALSE(lead41.value->data.isUSCitizen);
    EXPECT_EQ(lead41.value->data.residentialAddress, QString());
    EXPECT_EQ(lead41.value->status, u"SUCCESS");
    // Absent, null and text in place of a number all fail the call instead of falling back to 0.
    for (const QByteArray &data :
         {QByteArray("{}"), QByteArray(R"({"id":null})"), QByteArray(R"({"id":"1"})")}) {
        SCOPED_TRACE(data.toStdString());
        server.enqueue(ScriptedAnswer::json(200, answer(data)));
        EXPECT_TRUE(answered(api().getLeadInfo41()).error);
    }
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS"})"));
    // A missing "data" is read like an empty object, so the error names the key inside it and not
    // "data".
    EXPECT_EQ(answered(api().getLeadInfo41()).error, QStringLiteral("key \"id\" is missing"))
        << "without data, too";

    // 4.2: delivery at home, "SQM", the current address, and the two answers unanswered.
    server.enqueue(ScriptedAnswer::json(200, answer(R"({"id":"12","isRegisterCard":null})")));
    const auto lead42 = answered(api().getLeadInfo42());
    ASSERT_TRUE(lead42.value);
    const LeadInfoResponseModel::Data &d = lead42.value->data;
    EXPECT_EQ(d.id, u"12");
    EXPECT_TRUE(d.isReceiveAtHome);
    EXPECT_EQ(d.secretQuestion, u"SQM");
    EXPECT_FALSE(d.isUseCurAddress);
    EXPECT_FALSE(d.isQuentaUserNamelExist);
    // One key is null and the other absent; both mean the question has not been answered, which
    // must stay distinct from false.
    EXPECT_EQ(d.isRegisterCard, std::nullopt);
    EXPECT_EQ(d.isRegisterCardVirtual, std::nullopt);

    server.enqueue(ScriptedAnswer::json(
        200,
        answer(R"({"isRegisterCard":false,"isRegisterCardVirtual":true,"secretQuestion":""})")));
    const auto answeredLead = answered(api().getLeadInfo42());
    ASSERT_TRUE(answeredLead.value);
    // An empty optional does not equal false, so this passes only when an actual "no" was read.
    EXPECT_EQ(answeredLead.value->data.isRegisterCard, false);
    EXPECT_EQ(answeredLead.value->data.isRegisterCardVirtual, true);
    // The fallback "SQM" is for an absent key. QString treats null and empty text as equal, so
    // this accepts either form of empty.
    EXPECT_EQ(answeredLead.value->data.secretQuestion, QString()) << "a present text is kept";
    // An answered "no" is also written back as false, not dropped.
    EXPECT_EQ(answeredLead.value->toJson()["data"]["isRegisterCard"], false);

    // Optional does not mean lenient: text for a flag, a number for the text "id" and 1 for a flag
    // each fail the whole answer.
    for (const QByteArray &data :
         {QByteArray(R"({"isRegisterCard":"true"})"), QByteArray(R"({"id":12})"),
          QByteArray(R"({"isReceiveAtHome":1})")}) {
        SCOPED_TRACE(data.toStdString());
        server.enqueue(ScriptedAnswer::json(200, answer(data)));
        EXPECT_TRUE(answered(api().getLeadInfo42()).error);
    }

    server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS","data":{"name":"Mai"}})"));
    const auto staff = answered(api().getDAO(QStringLiteral("20417")));
    ASSERT_TRUE(staff.value);
    // Unlike 4.1, the staff answer may come without "id".
    EXPECT_EQ(staff.value->data.id, 0);
    EXPECT_EQ(staff.value->data.name, u"Mai");
    EXPECT_EQ(staff.value->path, QString());
}

// The host receives a JSON object whose "data" member is itself JSON stored as text, so a reader
// has to decode twice to reach the account fields.
TEST_F(StepFourApiTest, FinishResultReachesTheHostAsTextInsideText)
{
    // No "path" in the answer: read as "" so the opened account is not lost.
    server.enqueue(ScriptedAnswer::json(
        200, R"({"status":"SUCCESS","code":"LEAD-00","message":"Đã mở","data":{)"
             R"("accountNumber":"0912345678","fullName":"Nguyễn \"Văn\" A",)"
             R"("accountNumberTransactionId":"FT26123","cardName":null}})"));
    const auto finished =
        answered(api().stepFourConfirmOtp(QStringLiteral("S"), QStringLiteral("111111")));
    ASSERT_TRUE(finished.value) << finished.error->toStdString();
    EXPECT_EQ(finished.value->path, QString());
    EXPECT_EQ(finished.value->data.fullName, QStringLiteral("Nguyễn \"Văn\" A"));

    const QString text = finished.value->toJsonString();
    // Decoded by a reader independent of the module's own.
    const QJsonObject outer = QJsonDocument::fromJson(text.toUtf8()).object();
    // Six members are written although the answer had no "path" or "requestId"; those come out as
    // empty text.
    EXPECT_EQ(outer.size(), 6);
    for (const QString &key : outer.keys())
        EXPECT_TRUE(outer.value(key).isString()) << key.toStdString();
    EXPECT_EQ(outer.value(u"status").toString(), u"SUCCESS");
    EXPECT_EQ(outer.value(u"message").toString(), QStringLiteral("Đã mở"));
    EXPECT_EQ(outer.value(u"path").toString(), QString());
    // Second decoding: the outer "data" value is a string, and its characters form the inner
    // object.
    const QJsonObject inner =
        QJsonDocument::fromJson(outer.value(u"data").toString().toUtf8()).object();
    // The answer supplied four of these members. The rest are still written, and each must be
    // text, so the host meets neither null nor a missing key.
    EXPECT_EQ(inner.size(), 21);
    for (const QString &key : inner.keys())
        EXPECT_TRUE(inner.value(key).isString()) << key.toStdString();
    // The quotes are escaped once in the inner text and again in the outer one; both layers must
    // come off to give back the name.
    EXPECT_EQ(inner.value(u"fullName").toString(), QStringLiteral("Nguyễn \"Văn\" A"));
    EXPECT_EQ(inner.value(u"accountNumberTransactionId").toString(), u"FT26123");
    EXPECT_EQ(inner.value(u"cardName").toString(), QString());

    // Key order, which the independent reader does not keep, from the text itself.
    const Json ordered = Json::parse(text.toStdString());
    // QJsonObject sorts its keys, so the order can only be checked with a parser that keeps
    // insertion order.
    std::vector<std::string> outerKeys;
    for (const auto &[key, value] : ordered.items())
        outerKeys.push_back(key);
    EXPECT_THAT(outerKeys, ElementsAre("status", "code", "message", "path", "requestId", "data"));
    std::vector<std::string> innerKeys;
    const Json innerOrdered = Json::parse(ordered["data"].get<std::string>());
    for (const auto &[key, value] : innerOrdered.items())
        innerKeys.push_back(key);
    // The inner object begins with code, message, status, whereas the outer one begins with
    // status, code, message.
    EXPECT_THAT(innerKeys,
                ElementsAre("code", "message", "status", "cif", "accountNumber", "debitCardNumber",
                            "vodUserName", "vodReason", "fee", "registerFATCAStatus",
                            "updateCifStatus", "vodStatus", "van", "holdStatus", "timeOfHolding",
                            "accountNumberTransactionId", "sessionId", "fullName", "cardName",
                            "addressBranch", "addressReceiveCard"));
}

TEST_F(StepFourApiTest, StatusOtherThan200FailsWithTheGenericText)
{
    // The body is a valid lead envelope, which shows that the HTTP status alone decides the
    // failure.
    server.enqueue(ScriptedAnswer::json(500, answer(R"({"id":1})")));
    EXPECT_EQ(answered(api().getLeadInfo41()).error, generic);
    ASSERT_EQ(ts.toasts.shown.size(), 1) << "a GET has only the API's toast";
    // The API's toast is not flagged as an error, even though the call failed.
    EXPECT_FALSE(ts.toasts.shown[0].error);

    // Cleared so that the count below covers only the next call.
    ts.toasts.shown.clear();
    server.enqueue(ScriptedAnswer::json(503, R"({"status":"FAIL","message":"x"})"));
    EXPECT_EQ(answered(api().registerOTPFinalStep()).error, generic);
    ASSERT_EQ(ts.toasts.shown.size(), 2) << "the transport's, then the API's";
    // Both toasts carry the generic text; the server's own message "x" is not shown.
    EXPECT_EQ(ts.toasts.shown[0].message, generic);
    EXPECT_EQ(ts.toasts.shown[1].message, generic);

    // A FAIL envelope is a normal answer; the transport shows its message.
    ts.toasts.shown.clear();
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"FAIL","message":"Sai mã"})"));
    const auto refused =
        answered(api().stepFourConfirmOtp(QStringLiteral("S"), QStringLiteral("000000")));
    // The caller gets a value here and must look at its status itself, since a refused code does
    // not arrive as an error.
    ASSERT_TRUE(refused.value);
    EXPECT_EQ(refused.value->status, u"FAIL");
    ASSERT_EQ(ts.toasts.shown.size(), 1);
    EXPECT_EQ(ts.toasts.shown[0].message, QStringLiteral("Sai mã"));
}

// A card's keys are read in a fixed order, and the first one of a wrong kind ends the reading of
// that card: earlier fields keep their values, later ones their defaults. With "title":5 the valid
// "urlImg" after it stays empty, while a wrong "instructionLink" costs none of the fields checked
// here.
TEST_F(StepFourApiTest, CardInformationReadingRules)
{
    // The description mixes a text, a number and an object. All three items count, so its elements
    // are not held to one kind.
    const QByteArray full =
        R"({"descriptionNew":[{"content":["a","b"],"title":"Tiện ích"}],"cardType":"C1",)"
        R"("title":"Thẻ 1","subTitle":"s","urlImg":"c1.png","description":["d",1,{"x":null}],)"
        R"("subTitleNewCard":"n","descriptionInfoCard":"i","subTitleInfoCard":"t",)"
        R"("instructionLink":"l"})";
    const struct
    {
        const char *name;
        QByteArray card;
        const char *cardType, *title, *urlImg;
        int descriptionItems;
    } readable[] = {
        {"complete", full, "C1", "Thẻ 1", "c1.png", 3},
        {"title is a number", R"({"cardType":"C2","title":5,"urlImg":"c2.png"})", "C2", "", "", 0},
        {"subTitle is a list", R"({"cardType":"C3","title":"T","subTitle":[],"urlImg":"u"})", "C3",
         "T", "", 0},
        {"description is text", R"({"cardType":"C4","title":"T","urlImg":"u","description":"d"})",
         "C4", "T", "u", 0},
        {"last key wrong", R"({"cardType":"C5","title":"T","urlImg":"u","instructionLink":1})",
         "C5", "T", "u", 0},
        {"nulls and nothing", R"({"cardType":null,"descriptionNew":null})", "", "", "", 0},
    };
    for (const auto &c : readable) {
        SCOPED_TRACE(c.name);
        // The row's card comes first and the complete one second, which shows that a reading
        // stopped early does not spill over into the next card.
        const auto result = cards(answer(R"({"cards":[)" + c.card + "," + full + "]}"));
        ASSERT_TRUE(result.value) << result.error->toStdString();
        const auto &list = result.value->data.lstCard;
        ASSERT_EQ(list.size(), 2) << "the next card is read as usual";
        EXPECT_EQ(list[0].cardType, QString::fromUtf8(c.cardType));
        EXPECT_EQ(list[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(list[0].urlImg, QString::fromUtf8(c.urlImg));
        EXPECT_EQ(list[0].description.size(), std::size_t(c.descriptionItems));
        EXPECT_EQ(list[1].cardType, u"C1");
    }

    // Feature blocks: a wrong kind empties the lines; a wrong title also leaves no heading.
    const auto blocks = cards(answer(
        R"({"cards":[{"descriptionNew":[{"content":["x",2],"title":"A"},{"content":7,"title":"B"},)"
        R"({"content":["y"],"title":3},{"title":"D"},{"content":["z"]}]}]})"));
    ASSERT_TRUE(blocks.value);
    const auto &features = blocks.value->data.lstCard.at(0).descriptionNew;
    ASSERT_EQ(features.size(), 5);
    // The first block loses "x" as well, because one wrong element empties the whole list. The
    // third loses its valid line "y" to the wrong title, but an absent title, as in the last
    // block, leaves the lines alone.
    const struct
    {
        const char *title;
        QStringList content;
    } expectedBlocks[] = {{"A", {}}, {"B", {}}, {"", {}}, {"D", {}}, {"", {QStringLiteral("z")}}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(features[i].title, QString::fromUtf8(expectedBlocks[i].title)) << i;
        EXPECT_EQ(features[i].content, expectedBlocks[i].content) << i;
    }
    // The absent title is written back as empty text, ahead of the content.
    EXPECT_EQ(features[4].toJson().dump(), R"({"title":"","content":["z"]})");

    // Without data or cards: no cards. A "descriptionNew" that is not a list of objects, or a
    // card that is not an object, fails the whole answer.
    for (const QByteArray &empty : {QByteArray("{" + envelope + "}"), answer("null"), answer("{}"),
                                    answer(R"({"cards":null})")}) {
        const auto result = cards(empty);
        ASSERT_TRUE(result.value);
        EXPECT_THAT(result.value->data.lstCard, IsEmpty());
    }
    // Kinds matter more here than for the plain card fields: "description" given as text only ends
    // the reading of its card, whereas "descriptionNew" given as an object fails the answer.
    for (const QByteArray &broken : {answer(R"({"cards":[{"descriptionNew":{"content":[]}}]})"),
                                     answer(R"({"cards":[{"descriptionNew":["x"]}]})"),
                                     answer(R"({"cards":["card"]})"), answer(R"({"cards":{}})")}) {
        SCOPED_TRACE(broken.toStdString());
        EXPECT_TRUE(cards(broken).error);
    }
}

// Provinces hold districts and branches, and districts hold wards and branches. Absent lists read
// as empty and absent or null texts as "", but there is no partial reading as there is for cards.
TEST_F(StepFourApiTest, ProvinceListReadingRules)
{
    // The first district has wards and no branches, the second the reverse, and the second
    // province has neither list.
    const QByteArray list =
        R"({"status":"SUCCESS","code":"PRV-00","message":"ok","path":"/p","requestId":"r",)"
        R"("data":{"provinceInfos":[)"
        R"({"provinceName":"Hà Nội","provinceCode":"01","provinceType":null,"districtsInfos":[)"
        R"({"districtName":"Ba Đình","districtCode":"001","wardsInfos":[{"wardName":"Phúc Xá",)"
        R"("wardCode":"00001","wardType":"Phường","wardId":"00001"}]},)"
        R"({"districtName":"Hoàn Kiếm","districtCode":"002","branchInfos":[{"branchName":"Hội sở",)"
        R"("branchCode":"KLV000","branchType":"CN","branchAddress":"Số 2"}]}],)"
        R"("branchInfos":[{"branchCode":"KLV000"}]},{"provinceName":"Huế","provinceCode":"46"}]}})";
    const auto read = provinces(list);
    ASSERT_TRUE(read.value) << read.error->toStdString();
    const ProvinceResponseModel &model = *read.value;
    EXPECT_EQ(model.code, u"PRV-00");
    EXPECT_EQ(model.message, u"ok");
    ASSERT_EQ(model.data.provinceInfos.size(), 2);
    const ProvinceInfos &hanoi = model.data.provinceInfos[0];
    EXPECT_EQ(hanoi.provinceName, QStringLiteral("Hà Nội"));
    EXPECT_EQ(hanoi.provinceType, QString());
    ASSERT_EQ(hanoi.districtsInfos.size(), 2);
    EXPECT_EQ(hanoi.districtsInfos[0].wardsInfos.size(), 1);
    EXPECT_THAT(hanoi.districtsInfos[0].branchInfos, IsEmpty());
    EXPECT_THAT(hanoi.districtsInfos[1].wardsInfos, IsEmpty());
    EXPECT_EQ(hanoi.districtsInfos[1].branchInfos[0].branchAddress, QStringLiteral("Số 2"));
    // A branch given by its code alone is still read; the absent name becomes empty text.
    EXPECT_EQ(hanoi.branchInfos[0].branchName, QString());
    EXPECT_THAT(model.data.provinceInfos[1].districtsInfos, IsEmpty());
    // Only the four keys are taken, and written back.
    std::vector<std::string> keys;
    const Json written = model.toJson();
    for (const auto &[key, value] : written.items())
        keys.push_back(key);
    // The answer also carried "path" and "requestId", and neither is written back.
    EXPECT_THAT(keys, ElementsAre("status", "code", "message", "data"));

    for (const QByteArray &empty :
         {QByteArray(R"({"status":"SUCCESS"})"), QByteArray(R"({"status":"SUCCESS","data":{}})"),
          QByteArray(R"({"data":{"provinceInfos":null}})")}) {
        const auto result = provinces(empty);
        // The last of these bodies lacks even "status", and that is no error.
        ASSERT_TRUE(result.value);
        EXPECT_THAT(result.value->data.provinceInfos, IsEmpty());
    }
    // A text key holding anything but a text or null fails the whole list.
    for (const QByteArray &broken :
         {QByteArray(R"({"data":{"provinceInfos":[{"provinceCode":1}]}})"),
          QByteArray(R"({"data":{"provinceInfos":[{"districtsInfos":[{"districtType":false}]}]}})"),
          QByteArray(R"({"data":{"provinceInfos":[{"branchInfos":[{"branchName":{}}]}]}})"),
          QByteArray(
              R"({"data":{"provinceInfos":[{"districtsInfos":[{"wardsInfos":[{"wardId":3}]}]}]}})"),
          QByteArray(R"({"data":{"provinceInfos":{}}})")}) {
        // The wrong value sits in turn in a province, a district, a branch and a ward, so the
        // strictness holds at each depth; the last row has an object in place of the list.
        SCOPED_TRACE(broken.toStdString());
        EXPECT_TRUE(provinces(broken).error);
    }
}

// Masking applies to log lines only: the request body on the wire and the value handed to the
// caller keep the full text.
TEST_F(StepFourApiTest, SecurityAnswerAndCardNumberStayOutOfTheLog)
{
    FourPointTwoRequestModel form;
    // The marker ZXQ is also part of "ZXQ2" in the scripted answer, so one search of the log
    // covers the request and the response.
    form.answerQuestion = QStringLiteral("Tên mẹ ZXQ");
    form.isRegisterCard = true;
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS","answerQuestion":"ZXQ2"})"));
    // The card number lies inside "data", while the answerQuestion of the previous response is at
    // the top level, so masking has to work at both depths.
    server.enqueue(ScriptedAnswer::json(
        200, answer(R"({"debitCardNumber":"9704880000123456","accountNumber":"0912345678"})")));
    ASSERT_TRUE(answered(api().submitFourPointTwo(form)).value);
    const auto finished =
        answered(api().stepFourConfirmOtp(QStringLiteral("S"), QStringLiteral("654321")));
    ASSERT_TRUE(finished.value);
    EXPECT_EQ(finished.value->data.debitCardNumber, u"9704880000123456");

    EXPECT_TRUE(server.requests.at(0).body.contains("\"answerQuestion\":\"Tên mẹ ZXQ\""))
        << "the wire is unchanged";
    const QString all = log.lines.join(u'\n');
    // The third text is the one-time code, which the confirmation request carries in its body.
    for (const char *secret : {"ZXQ", "9704880000123456", "654321"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(secret))) << secret;
    // The key must remain with a masked value. Without these positive checks the test would also
    // pass if nothing had been logged.
    EXPECT_TRUE(all.contains(QStringLiteral(R"("answerQuestion":"***")")));
    EXPECT_TRUE(all.contains(QStringLiteral(R"("debitCardNumber":"***")")));
    EXPECT_TRUE(all.contains(QStringLiteral("0912345678"))) << "the rest is logged as it came";
}

} // namespace
} // namespace ekyc::test
