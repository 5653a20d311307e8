#include "ekyc/apis/api_helper.h"
#include "ekyc/apis/log_masking.h"

#include "http/api_fixture.h"

#include <gmock/gmock.h>

namespace ekyc::test {
namespace {

TEST(LogMasking, MasksJwtAndOtpValuesAnywhereAndNothingElse)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {R"({"channel":"SDK","otp":"123456"})", R"({"channel":"SDK","otp":"***"})"},
        {R"({"status":"SUCCESS","data":{"jwt":"eyJ.a.b","lastStep":"2"}})",
         R"({"status":"SUCCESS","data":{"jwt":"***","lastStep":"2"}})"},
        {R"({"items":[{"otp" : 123456},{"jwt":null}],"n":1})",
         R"({"items":[{"otp" : "***"},{"jwt":"***"}],"n":1})"},
        {R"({"jwt":{"a":"}","b":[1,2]},"x":"y"})", R"({"jwt":"***","x":"y"})"},
        // Escaped key names and escaped quotes inside the secret.
        {R"({"j\u0077t":"s\"e\"c","otpCode":"1"})", R"({"j\u0077t":"***","otpCode":"1"})"},
        // The words as values, not keys, stay; so do other bodies.
        {R"({"type":"otp","list":["jwt","otp"]})", R"({"type":"otp","list":["jwt","otp"]})"},
        {"<html>otp: 1234</html>", "<html>otp: 1234</html>"},
        // A body cut off inside or right after the key is masked to its end.
        {R"({"status":"SUCCESS","data":{"jwt":"eyJhbGciOi)",
         R"({"status":"SUCCESS","data":{"jwt":"***")"},
        {R"({"otp":)", R"({"otp":"***")"},
        {R"({"otp")", R"({"otp")"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(maskSecrets(QString::fromUtf8(c.body)), QString::fromUtf8(c.expected)) << c.body;
}

TEST(LogMasking, MasksPersonalDataKeepingTheShape)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        // Registration: phone and identity number.
        {R"({"phone":"0912345678","pid":"079123456789","partnerCode":"P1"})",
         R"({"phone":"***","pid":"***","partnerCode":"P1"})"},
        // The card read back: name, birth date, home town and address; the card's type stays.
        {R"({"data":{"name":"NGUYỄN VĂN A","dob":"01/02/1990","home":"Hà Nội",)"
         R"("address":"12 Phố Huế","type":"CCCD","sex":"Nam"}})",
         R"({"data":{"name":"***","dob":"***","home":"***","address":"***","type":"CCCD",)"
         R"("sex":"Nam"}})"},
        // Lead information: names, e-mails, every street-level address, the phone's copies.
        {R"({"fullName":"A","nameInCard":"B","email":"a@b.vn","emailRegisterOrin":"c@d.vn",)"
         R"("currentAddress":"x","residentialAddress":"y","residentialStreet":"z",)"
         R"("receiveAtHomeDetail":"w","addressReceiveCard":"v","currentProvince":"Hà Nội"})",
         R"({"fullName":"***","nameInCard":"***","email":"***","emailRegisterOrin":"***",)"
         R"("currentAddress":"***","residentialAddress":"***","residentialStreet":"***",)"
         R"("receiveAtHomeDetail":"***","addressReceiveCard":"***","currentProvince":"Hà Nội"})"},
        {R"({"phoneDB":"0912","phoneInput":"0913","phoneT24":"*678","branchAddress":"b"})",
         R"({"phoneDB":"***","phoneInput":"***","phoneT24":"***","branchAddress":"b"})"},
        // The online-banking user name, often the phone number, in the request and the result.
        {R"({"userNameRegisterOrin":"0822426773","vodUserName":"0822426773","vodStatus":"1"})",
         R"({"userNameRegisterOrin":"***","vodUserName":"***","vodStatus":"1"})"},
        // Inside lists, any value kind, and keys that merely contain a masked name.
        {R"({"list":[{"name":{"first":"A"}},{"pid":79123}],"provinceName":"Huế","phones":1})",
         R"({"list":[{"name":"***"},{"pid":"***"}],"provinceName":"Huế","phones":1})"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(maskSecrets(QString::fromUtf8(c.body)), QString::fromUtf8(c.expected)) << c.body;
}

TEST(LogMasking, MasksPhoneAndIdentityNumbersInAServersMessage)
{
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"Mã OTP đã được gửi về số điện thoại 0893193623.",
         "Mã OTP đã được gửi về số điện thoại ***."},
        {"CCCD 079090000005 và CMND 012345678", "CCCD *** và CMND ***"},
        // Codes, amounts and dates stay readable.
        {"LEAD-05: phí 50000 VND, hạn 12/03/2030", "LEAD-05: phí 50000 VND, hạn 12/03/2030"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(maskNumbersInText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;
}

class MaskedLogTest : public ApiFixture
{};

TEST_F(MaskedLogTest, NoLoggedLineCarriesATokenOrCode)
{
    // Stored as the session token, so it travels in the Authorization header and must not show up
    // in a log line.
    ts.data.setValue(QStringLiteral("SECRET-TOKEN-1"));
    server.enqueue(ScriptedAnswer::json(
        200,
        R"({"status":"SUCCESS","data":{"jwt":"SECRET-TOKEN-2","nested":[{"otp":"654321"}]}})"));
    server.enqueue(ScriptedAnswer::json(500, R"({"status":"FAIL","jwt":"SECRET-TOKEN-3"})"));

    outcomeOf(
        ApiHelper(services()).post(QStringLiteral("p"), QStringLiteral(R"({"otp":"112233"})")));
    outcomeOf(ApiHelper(services()).get(QStringLiteral("g")));

    // Post with a body logs four lines and get two. The count keeps the loop below from passing
    // merely because nothing was logged.
    ASSERT_EQ(logged("API_").size(), 6) << log.lines.join(u'\n').toStdString();
    for (const QString &line : log.lines) {
        // The common prefix SECRET-TOKEN covers the stored token and both answers' tokens.
        for (const char *secret : {"SECRET-TOKEN", "654321", "112233"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
    }
    EXPECT_TRUE(log.lines.join(u'\n').contains(u"\"otp\":\"***\""));
}

} // namespace
} // namespace ekyc::test
