/*
 * Pins down how server answers are turned into models and which input is refused with ApiError.
 * The model tests share expectReads, which parses an answer, reads it and compares the model
 * written back as JSON, or checks that the error names the offending key. The remaining tests work
 * on JsonReader and shownText directly: lists and numbers, encoding and completeness of bodies,
 * shortening of texts, and the nesting limit.
 */
#include "ekyc/apis/api_error.h"
#include "ekyc/apis/json_reader.h"
#include "ekyc/apis/models/response/base_response_model.h"
#include "ekyc/apis/models/response/step_one_confirm_otp_response_model.h"
#include "ekyc/apis/models/response/step_one_response_model.h"
#include "ekyc/apis/shown_text.h"

#include <gtest/gtest.h>

#include <functional>

namespace ekyc {
namespace {

/// One answer and what reading it gives: the model written back as JSON, or the key it fails on.
struct ReadCase
{
    const char *answer;
    // A case sets either this or failsOn; the null pointer of the other one tells expectReads
    // which outcome to check.
    const char *written = nullptr;
    const char *failsOn = nullptr;
};

// Runs each case through the given read function, which goes from JSON to model and back, so
// defaults filled in for missing keys become visible in the text.
void expectReads(const std::function<Json(const Json &)> &read,
                 std::initializer_list<ReadCase> cases)
{
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.answer);
        // Parsing stays outside the try block, so a malformed answer in the table ends the test
        // instead of passing as the expected read failure.
        const Json json = JsonReader::parseObject(QByteArray(c.answer));
        if (c.written) {
            // Compares the dumped text, so the order in which the model writes its keys is part of
            // the expectation.
            EXPECT_EQ(read(json).dump(), c.written);
            continue;
        }
        try {
            read(json);
            ADD_FAILURE() << "read although it should fail on " << c.failsOn;
        } catch (const ApiError &error) {
            // The key is looked for with its quotes, so an expected "id" is not satisfied by an
            // error about "requestId".
            EXPECT_TRUE(error.message().contains(QStringLiteral("\"%1\"").arg(c.failsOn)))
                << error.message().toStdString();
        }
    }
}

TEST(ReadingRules, Envelope)
{
    // An absent or null key reads as an empty string and an unknown key such as x is dropped, but
    // a value of the wrong type fails: 500 is not turned into "500".
    expectReads([](const Json &json) { return BaseResponseModel::fromJson(json).toJson(); },
                {
                    {R"({"status":"SUCCESS"})",
                     R"({"status":"SUCCESS","code":"","message":"","path":"","requestId":""})"},
                    {R"({"requestId":"r1","path":"/p","message":null,"code":"LEAD-01","x":[1]})",
                     R"({"status":"","code":"LEAD-01","message":"","path":"/p","requestId":"r1"})"},
                    {R"({"status":"FAIL","code":500})", nullptr, "code"},
                    {R"({"status":"FAIL","message":{"vi":"x"}})", nullptr, "message"},
                    {R"({"requestId":7})", nullptr, "requestId"},
                });
}

TEST(ReadingRules, RegistrationResultNeedsEveryEnvelopeKeyAndData)
{
    // Stricter than the plain envelope: status, code and message must be present and not null, and
    // data must be an object, even for a FAIL answer. Inside data the rules are loose again, so
    // absent fields become empty or false and a null type becomes "". A wrong type still fails, as
    // does a jwt with a space in it.
    expectReads(
        [](const Json &json) { return StepOneResponseModel::fromJson(json).toJson(); },
        {
            {R"({"status":"SUCCESS","code":"LEAD-01","message":"Thành công",
                 "data":{"sessionToConfirmed":"s1","phoneT24":"0987654321","type":null}})",
             R"({"status":"SUCCESS","code":"LEAD-01","message":"Thành công","data":{"jwt":"",)"
             R"("sessionToConfirmed":"s1","phoneInput":"","phoneDB":"","phoneT24":"0987654321",)"
             R"("lastStep":"","type":"","showData":false}})"},
            {R"({"status":"S","code":"C","message":"M","data":{"showData":true,"jwt":"t"}})",
             R"({"status":"S","code":"C","message":"M","data":{"jwt":"t","sessionToConfirmed":"",)"
             R"("phoneInput":"","phoneDB":"","phoneT24":"","lastStep":"","type":"","showData":true}})"},
            {R"({"status":"FAIL","code":"LEAD-03","message":"Từ chối"})", nullptr, "data"},
            {R"({"status":"FAIL","code":"LEAD-03","message":"m","data":null})", nullptr, "data"},
            {R"({"status":"FAIL","code":"LEAD-03","message":"m","data":[]})", nullptr, "data"},
            {R"({"code":"LEAD-01","message":"m","data":{}})", nullptr, "status"},
            {R"({"status":"SUCCESS","message":"m","data":{}})", nullptr, "code"},
            {R"({"status":"SUCCESS","code":"LEAD-01","message":null,"data":{}})", nullptr,
             "message"},
            {R"({"status":"SUCCESS","code":1,"message":"m","data":{}})", nullptr, "code"},
            {R"({"status":"S","code":"C","message":"M","data":{"showData":"true"}})", nullptr,
             "showData"},
            {R"({"status":"S","code":"C","message":"M","data":{"jwt":42}})", nullptr, "jwt"},
            {R"({"status":"S","code":"C","message":"M","data":{"jwt":"a b"}})", nullptr, "jwt"},
        });
}

TEST(ReadingRules, OtpConfirmationNeedsPathOnly)
{
    // Here path is the one required key, and it may be empty but not null. Absent or null data
    // gives a default object with id 0, while data of another type fails. The id must be a whole
    // JSON number, so neither 1.5 nor "12" is accepted.
    expectReads(
        [](const Json &json) { return StepOneConfirmOTPResponseModel::fromJson(json).toJson(); },
        {
            {R"({"path":"/confirmOTP"})",
             R"({"status":"","code":"","message":"","path":"/confirmOTP","requestId":"","data":{)"
             R"("id":0,"jwt":"","sessionToConfirmed":"","phoneInput":"","phoneDB":"","phoneT24":"",)"
             R"("lastStep":"","type":"","showData":false}})"},
            {R"({"status":"SUCCESS","code":"LEAD-00","path":"p","data":{"id":12,"jwt":"t",
                 "lastStep":"3","type":"SPECIAL"}})",
             R"({"status":"SUCCESS","code":"LEAD-00","message":"","path":"p","requestId":"",)"
             R"("data":{"id":12,"jwt":"t","sessionToConfirmed":"","phoneInput":"","phoneDB":"",)"
             R"("phoneT24":"","lastStep":"3","type":"SPECIAL","showData":false}})"},
            {R"({"status":"FAIL","message":"Sai mã OTP","data":null,"path":""})",
             R"({"status":"FAIL","code":"","message":"Sai mã OTP","path":"","requestId":"","data":{)"
             R"("id":0,"jwt":"","sessionToConfirmed":"","phoneInput":"","phoneDB":"","phoneT24":"",)"
             R"("lastStep":"","type":"","showData":false}})"},
            {R"({"status":"SUCCESS","data":{"jwt":"t"}})", nullptr, "path"},
            {R"({"status":"SUCCESS","path":null})", nullptr, "path"},
            {R"({"path":7})", nullptr, "path"},
            {R"({"path":"p","data":{"id":1.5}})", nullptr, "id"},
            {R"({"path":"p","data":{"id":"12"}})", nullptr, "id"},
            {R"({"path":"p","data":"none"})", nullptr, "data"},
            // A token goes into the Authorization header of every later request.
            {R"({"path":"p","data":{"jwt":"eyJ0.e30-_~+/=.s1g"}})",
             R"({"status":"","code":"","message":"","path":"p","requestId":"","data":{"id":0,)"
             R"("jwt":"eyJ0.e30-_~+/=.s1g","sessionToConfirmed":"","phoneInput":"","phoneDB":"",)"
             R"("phoneT24":"","lastStep":"","type":"","showData":false}})"},
            {R"({"path":"p","data":{"jwt":"X\r\nX-Injected: yes"}})", nullptr, "jwt"},
            {R"({"path":"p","data":{"jwt":"X\u0000Y"}})", nullptr, "jwt"},
            {R"({"path":"p","data":{"jwt":"X\tY"}})", nullptr, "jwt"},
        });
}

TEST(ReadingRules, ListsAndNumbers)
{
    // The value of big is 2^64 - 1, beyond the qint64 maximum of 9223372036854775807. It must
    // raise an error, since a silent conversion would wrap it to -1.
    const Json json = JsonReader::parseObject(
        R"({"ids":[{"n":1},{"n":-2}],"empty":null,"big":18446744073709551615,"r":2,"bad":[1]})");
    const JsonReader reader(json);
    const auto readN = [](const Json &element) {
        return JsonReader(element, "element").integer("n");
    };
    EXPECT_EQ(reader.list("ids", readN), (QList<qint64>{1, -2}));
    // Null and absent both count as an empty list, but the number under r is an error: only a
    // missing list is forgiven, not a wrong type.
    EXPECT_TRUE(reader.list("empty", readN).isEmpty());
    EXPECT_TRUE(reader.list("absent", readN).isEmpty());
    // A JSON integer is accepted where a real number is asked for.
    EXPECT_DOUBLE_EQ(reader.real("r"), 2.0);
    EXPECT_THROW(reader.list("r", readN), ApiError);
    EXPECT_THROW(reader.list("bad", readN), ApiError); // an element that is not an object
    EXPECT_THROW(reader.integer("big"), ApiError);
}

TEST(ReadingRules, BodiesAreUtf8JsonObjects)
{
    const Json vietnamese = JsonReader::parseObject("{\"message\":\"Đã có lỗi\"}");
    EXPECT_EQ(BaseResponseModel::fromJson(vietnamese).message, QStringLiteral("Đã có lỗi"));
    // Escaped characters must decode to the same text as raw UTF-8 bytes.
    const Json escaped = JsonReader::parseObject(R"({"message":"\u0110\u00e3"})");
    EXPECT_EQ(BaseResponseModel::fromJson(escaped).message, QStringLiteral("Đã"));

    // The cases are an empty body, an array, a bare string, a two-byte character cut after 0xC4,
    // an unclosed object, text after a complete object, and a string cut off in the middle of a
    // token.
    for (const QByteArray &bad : {QByteArray(""), QByteArray("[]"), QByteArray("\"text\""),
                                  QByteArray("{\"message\":\"\xC4\"}"), QByteArray("{\"a\":1"),
                                  QByteArray("{} trailing"), QByteArray("{\"jwt\":\"SECRET")}) {
        try {
            JsonReader::parseObject(bad);
            ADD_FAILURE() << "parsed " << bad.toStdString();
        } catch (const ApiError &error) {
            // Failure texts are logged by the state holders: they must not quote the body.
            EXPECT_FALSE(error.message().contains(u"SECRET")) << error.message().toStdString();
        }
    }
}

TEST(ReadingRules, ServerTextsAreShortenedForTheCustomer)
{
    // Exactly at the limit, so it must come back without an ellipsis.
    const QString plain(maxShownTextLength, u'a');
    const QString longText = QString(5000, u'x');
    // "ệ" decomposed: e, combining circumflex, combining dot below; never split.
    const QString decomposed =
        QString(maxShownTextLength - 2, u'a') + QStringLiteral("e\u0302\u0323b");
    // The decomposed text is two units over the limit. After maxShownTextLength - 2 letters there
    // is room for one more unit before the ellipsis, but the e alone would lose its accents, so
    // the whole cluster goes and the result is one unit shorter than the limit.
    const struct
    {
        QString message;
        QString shown;
    } cases[] = {
        {plain, plain},
        {longText, QString(maxShownTextLength - 1, u'x') + QChar(0x2026)},
        {decomposed, QString(maxShownTextLength - 2, u'a') + QChar(0x2026)},
    };
    for (const auto &c : cases) {
        const Json answer = {{"status", "FAIL"}, {"message", c.message.toStdString()}};
        // The model shortens the message while reading it, so code that shows it later gets the
        // same text as from shownText.
        EXPECT_EQ(BaseResponseModel::fromJson(answer).message, c.shown);
        EXPECT_EQ(shownText(c.message), c.shown);
    }
}

TEST(ReadingRules, NestingDeeperThanTheLimitIsRefusedBeforeValuesAreBuilt)
{
    // A key after the nest is what made the ordered object copy the nested value (recursively)
    // each time it grew.
    const auto nested = [](qsizetype lists) {
        // The object under "more" opens after the lists have closed. With 63 lists it is only on
        // level 2 again, so a depth count that did not fall on closing brackets would reach 65 and
        // refuse a valid body.
        return "{\"status\":\"FAIL\",\"a\":" + QByteArray(lists, '[') + QByteArray(lists, ']') +
               ",\"after\":1,\"more\":{\"k\":2}}";
    };
    // The outer object is the first level, each list one more.
    const Json deepest = JsonReader::parseObject(nested(JsonReader::maxDepth - 1));
    EXPECT_EQ(BaseResponseModel::fromJson(deepest).status, u"FAIL");
    EXPECT_EQ(deepest["after"], 1);

    // The first count is the smallest refused one: 64 lists inside the outer object make 65
    // levels. The large ones show that the check comes before any recursion deep enough to exhaust
    // the stack.
    for (const qsizetype lists :
         {qsizetype(JsonReader::maxDepth), qsizetype(50000), qsizetype(200000)}) {
        try {
            JsonReader::parseObject(nested(lists));
            ADD_FAILURE() << "parsed a nest of " << lists;
        } catch (const ApiError &error) {
            // The number is written out here, while the nests are built from JsonReader::maxDepth;
            // changing the limit means changing this text as well.
            EXPECT_TRUE(error.message().contains(u"deeper than 64 levels"))
                << error.message().toStdString();
        }
    }
}

} // namespace
} // namespace ekyc
