// A whole registration over HTTP, checking every answer against the contract's keys and types.
#include "contract_keys.h"
#include "media_samples.h"

namespace sandbox_test {
namespace {

// Has no leading slash because the request helpers add one. Tests that put "/" in front of it, or
// spell out a path with its own slash, send two.
const std::string kApi = "user-api/lead-auth/private/api/";

// Builds the 4.1 form from the get-lead answer. Gender and the residential address are handed back
// as the server gave them, so `lead` must hold those keys: reading a const Json does not add
// missing ones.
Json formOne(const Json &lead)
{
    Json f = Json::object();
    f["gender"] = lead["gender"];
    f["isUSCitizen"] = false;
    for (const char *k : {"residentialProvince", "residentialProvinceCode", "residentialDistrict",
                          "residentialDistrictCode", "residentialWard", "residentialWardCode",
                          "residentialAddress"})
        f[k] = lead[k];
    // The current address is a separate one, with values the test looks for again in leadInfo
    // after submitting.
    f["isUseCurAddress"] = false;
    f["currentProvince"] = "Thành phố Hồ Chí Minh";
    f["currentDistrict"] = "Quận 1";
    f["currentWard"] = "Phường Bến Nghé";
    f["currentProvinceCode"] = "79";
    f["currentDistrictCode"] = "760";
    f["currentWardCode"] = "26740";
    f["currentAddress"] = "Tầng 5, số 39 Hàm Nghi";
    f["uses"] = "SALARY";
    return f;
}

// Builds the 4.2 form for one card type. Several values are picked for what the flow test checks
// afterwards: markup in the delivery address, a branch code without its name, and a security
// answer that must not come back.
Json formTwo(const std::string &cardType)
{
    Json f = Json::object();
    f["answerQuestion"] = "Nguyễn Thị Hoa";
    f["cardRegister"] = cardType;
    f["daoCode"] = "20417";
    f["email"] = "";
    f["emailRegisterOrin"] = "khach.hang@kelvora.vn";
    f["isReceiveAtHome"] = true;
    f["isRegisterCard"] = true;
    f["isRegisterCardVirtual"] = true;
    // Holds angle brackets, an ampersand and quotation marks, so the contract page has something
    // to escape in each of these cases.
    f["receiveAtHomeDetail"] = "Số 39 <b>Hàm Nghi</b> & \"tầng 5\"";
    f["receiveAtHomeDistrict"] = "Quận 1";
    f["receiveAtHomeDistrictCode"] = "760";
    f["receiveAtHomeProvince"] = "Thành phố Hồ Chí Minh";
    f["receiveAtHomeProvinceCode"] = "79";
    f["receiveAtHomeWards"] = "Phường Bến Nghé";
    f["receiveAtHomeWardsCode"] = "26740";
    f["receiveCardBranchCode"] = "KLV079";
    // Differs from "SQM", which leadInfo reports before this form is sent.
    f["secretQuestion"] = "SQS";
    f["userNameRegisterOrin"] = "khachhang.01";
    // Only the branch code is filled in. The flow test expects leadInfo to return the branch name
    // although the form sends it empty.
    for (const char *k :
         {"receiveCardBranchAddress", "receiveCardBranchProvince", "receiveCardBranchProvinceCode",
          "receiveCardBranchDistrict", "receiveCardBranchDistrictCode", "receiveCardBranchName"})
        f[k] = "";
    return f;
}

class Flow : public SandboxTest
{
protected:
    // Asks the server anew on each call, so it shows the step stored for the lead and not one
    // remembered from an earlier answer.
    std::string lastStepCode(const std::string &token)
    {
        return get(kApi + "leadInfo", token).body["data"]["lastStepCode"].get<std::string>();
    }
};

// Walks one lead through the steps in order, each request using values from earlier answers: the
// session and code give the token, the search gives the account number, and the card list gives
// the card type. ASSERT guards many of the answers that later requests read from; EXPECT lets the
// walk go on and report more than one mismatch.
TEST_F(Flow, WholeRegistrationFromRegisterToFinish)
{
    const std::string phone = "0912345678", pid = "001099012345";

    // Step one: registration and OTP.
    const Answer reg = registerLead(phone, pid);
    ASSERT_EQ(reg.status, 200);
    expectKeys(reg.body, kStepOneAnswer);
    expectKeys(reg.body["data"], kStepOneData);
    EXPECT_EQ(reg.body["code"], "LEAD-01");
    EXPECT_EQ(reg.body["data"]["phoneT24"], phone) << "the OTP screen names this phone";
    // Read before confirming, because the confirmation has to send back this code together with
    // the session from the same registration.
    const std::string otp = latestOtp(phone);
    EXPECT_EQ(otp.size(), 6u);

    // Written out in place of registerAndConfirm so that the registration answer and the code can
    // be checked on their own. The leading slash is deliberate: postRaw adds another.
    const Answer confirmed =
        post("/user-api/lead-auth/public/api/confirmOTP",
             Json{{"phone", phone},
                  {"pid", pid},
                  {"channel", "MOBILE_QUENTA/android"},
                  {"sessionToConfirmed", reg.body["data"]["sessionToConfirmed"]},
                  {"otp", otp},
                  {"partnerCode", ""}});
    ASSERT_EQ(confirmed.body["status"], "SUCCESS") << confirmed.raw;
    expectKeys(confirmed.body, envelopeWith(K::Obj));
    expectKeys(confirmed.body["data"], confirmData());
    EXPECT_EQ(confirmed.body["status"], "SUCCESS");
    // The path is echoed as it was sent. "/" from postRaw plus "/user-api/..." gives the two
    // slashes expected here.
    EXPECT_EQ(confirmed.body["path"], "//user-api/lead-auth/public/api/confirmOTP");
    EXPECT_EQ(confirmed.body["data"]["lastStep"], "1-1");
    const std::string token = confirmed.body["data"]["jwt"].get<std::string>();
    ASSERT_FALSE(token.empty());

    // Step two: search, then book one of the offered numbers.
    const Answer found =
        post(kApi + "search/special-account",
             Json{{"range", "7-9"}, {"suffix", "6868"}, {"isPhone", false}}, token);
    ASSERT_EQ(found.body["status"], "SUCCESS") << found.raw;
    expectKeys(found.body, envelopeWith(K::Obj));
    // Takes the first account found, going from vip3 up to vip15, while checking the keys of every
    // item offered. An empty group adds nothing, but all thirteen groups have to be present in the
    // answer, as the const Json is only read.
    std::string number;
    for (int n = 3; n <= 15; ++n)
        for (const Json &item : found.body["data"]["vip" + std::to_string(n)]) {
            expectKeys(item, {{"account", K::Str},
                              {"onlineFeeAmount", K::Str},
                              {"offlineFeeAmount", K::Str},
                              {"feeCurrency", K::Str},
                              {"vatAmount", K::Num},
                              {"vipCode", K::Str}});
            if (number.empty())
                number = item["account"].get<std::string>();
        }
    // Stops here if no group offered a number, since the booking and the later account checks
    // depend on it.
    ASSERT_FALSE(number.empty());
    const Answer booked = post(kApi + "select/special-account",
                               Json{{"accountNumber", number}, {"isPhone", false}}, token);
    ASSERT_EQ(booked.body["status"], "SUCCESS") << booked.raw;
    expectKeys(booked.body, envelopeWith(K::Obj));
    expectKeys(booked.body["data"], {{"id", K::Int},
                                     {"accountNumber", K::Str},
                                     {"status", K::Str},
                                     {"createdDate", K::Str},
                                     {"updatedDate", K::Str},
                                     {"alCode", K::Str}});
    // This number is followed to the end: leadInfo, the contract page and the final answer must
    // all show the same one.
    EXPECT_EQ(booked.body["data"]["accountNumber"], number);
    EXPECT_EQ(lastStepCode(token), "2-2");

    // Step three: card sides and liveness video.
    const std::string jpeg = sampleJpeg();
    const Answer frontSide = upload(kApi + "pid/front", jpeg, token);
    ASSERT_EQ(frontSide.body["status"], "SUCCESS") << frontSide.raw;
    expectKeys(frontSide.body, envelopeWith(K::Obj));
    // The integer key "code" sits between "message" and "croppedImage". The list is put together
    // in three parts because expectKeys compares order as well as names.
    Keys frontKeys = strings({"pid", "name", "dob", "doe", "address", "message"});
    frontKeys.emplace_back("code", K::Int);
    for (const auto &k :
         strings({"croppedImage", "home", "nationality", "phone", "requestId",
                  "residentialDistrict", "residentialDistrictCode", "residentialProvince",
                  "residentialProvinceCode", "residentialStreet", "residentialWard",
                  "residentialWardCode", "sessionId", "sex", "type", "typeNew"}))
        frontKeys.push_back(k);
    expectKeys(frontSide.body["data"], frontKeys);
    // The card data must carry the pid given at registration, 001099012345.
    EXPECT_EQ(frontSide.body["data"]["pid"], pid);
    EXPECT_FALSE(frontSide.body["data"]["name"].get<std::string>().empty());
    EXPECT_EQ(lastStepCode(token), "3-1");

    // The front has to be stored by now. The step code moves with each upload: 3-1 after the
    // front, 3-2 after the back, 3-3 after the video.
    const Answer backSide = upload(kApi + "pid/back", jpeg, token, "back.jpeg");
    ASSERT_EQ(backSide.body["status"], "SUCCESS") << backSide.raw;
    expectKeys(backSide.body["data"], strings({"issueDate", "issueLoc", "type"}));
    EXPECT_EQ(lastStepCode(token), "3-2");
    const Answer video =
        upload(kApi + "pid/liveness", sampleMp4(), token, "liveness.mp4", "file/mp4");
    ASSERT_EQ(video.body["status"], "SUCCESS") << video.raw;
    expectKeys(video.body, envelopeWith(K::Obj));
    expectKeys(video.body["data"], strings({"issueDate", "issueLoc"}));
    EXPECT_EQ(video.body["status"], "SUCCESS");
    EXPECT_EQ(lastStepCode(token), "3-3");

    // Step 4.1: the lead data, then the additional information.
    const Answer lead41 = get(kApi + "get-lead", token);
    ASSERT_EQ(lead41.body["status"], "SUCCESS") << lead41.raw;
    expectKeys(lead41.body, envelopeWith(K::Obj));
    Keys keys41 = {{"id", K::Int}};
    for (const auto &k : strings({"lastStepName",
                                  "type",
                                  "channel",
                                  "daoSale",
                                  "t24FullName",
                                  "status",
                                  "phone",
                                  "pid",
                                  "email",
                                  "dob",
                                  "fullName",
                                  "createdDate",
                                  "updatedDate",
                                  "pidIssueDate",
                                  "pidIssueLoc",
                                  "isEtb",
                                  "gender",
                                  "residentialAddress",
                                  "residentialWard",
                                  "residentialWardCode",
                                  "residentialDistrict",
                                  "residentialDistrictCode",
                                  "residentialProvince",
                                  "residentialProvinceCode",
                                  "currentAddress",
                                  "currentWard",
                                  "currentWardCode",
                                  "currentDistrict",
                                  "currentDistrictCode",
                                  "currentProvince",
                                  "currentProvinceCode"}))
        keys41.push_back(k);
    // These come last in the answer, after the address keys, and two of them are booleans, so they
    // are added apart from the string keys.
    keys41.insert(keys41.end(),
                  {{"isUSCitizen", K::Bool}, {"isUseCurAddress", K::Bool}, {"uses", K::Str}});
    expectKeys(lead41.body["data"], keys41);
    // The name reported with the front upload must be the one now stored for the lead.
    EXPECT_EQ(lead41.body["data"]["fullName"], frontSide.body["data"]["name"]);

    const Answer submitted41 =
        post(kApi + "additional/information", formOne(lead41.body["data"]), token);
    expectKeys(submitted41.body, kBareEnvelope);
    EXPECT_EQ(submitted41.body["status"], "SUCCESS") << submitted41.raw;

    // Step 4.2: lead data reflects 4.1; staff, cards, then the services form.
    const Answer lead42 = get(kApi + "leadInfo", token);
    // A reference into lead42, which lives until the end of the test, so the fee can be compared
    // with the final answer much later. It stays a snapshot from before the 4.2 form.
    const Json &d42 = lead42.body["data"];
    // 4-1 shows that the form was stored. The address values below are the ones formOne set
    // itself, so they cannot have come from the card data.
    EXPECT_EQ(d42["lastStepCode"], "4-1");
    EXPECT_EQ(d42["currentWardCode"], "26740");
    EXPECT_EQ(d42["currentAddress"], "Tầng 5, số 39 Hàm Nghi");
    EXPECT_EQ(d42["uses"], "SALARY");
    EXPECT_EQ(d42["isUseCurAddress"], false);
    EXPECT_EQ(d42["accountNumber"], number);
    EXPECT_EQ(d42["type"], "SPECIAL");
    // Null stands for not answered yet, which is different from false. After the 4.2 form the same
    // key must be true.
    EXPECT_TRUE(d42["isRegisterCard"].is_null()) << "unanswered until 4.2 is sent";
    // Values reported before the services form is sent. The form then sends "SQS" as its question,
    // so this one is not an echo of the test's own input.
    EXPECT_EQ(d42["secretQuestion"], "SQM");
    EXPECT_EQ(d42["isReceiveAtHome"], true);
    Keys keys42 = strings({"id",
                           "lastStepName",
                           "lastStepCode",
                           "isEtb",
                           "status",
                           "kycStatus",
                           "kycStatusCreateDate",
                           "kss1Status",
                           "kss2Status",
                           "pid",
                           "dob",
                           "gender",
                           "fullName",
                           "createdDate",
                           "updatedDate",
                           "caStatus",
                           "alCode",
                           "receiveAtHomeProvince",
                           "receiveAtHomeProvinceCode",
                           "receiveAtHomeDistrict",
                           "receiveAtHomeDistrictCode",
                           "receiveAtHomeWards",
                           "receiveAtHomeWardsCode",
                           "receiveAtHomeDetail",
                           "isQuentaEmailExist",
                           "uses",
                           "companyCif",
                           "pidIssueDate",
                           "pidIssueLoc",
                           "type",
                           "phone",
                           "email"});
    // Yields fourteen keys, residentialAddress to residentialProvinceCode and then currentAddress
    // to currentProvinceCode. The prefix is the outer loop because the answer lists one whole
    // address before the other.
    for (const char *prefix : {"residential", "current"})
        for (const char *part : {"Address", "Ward", "WardCode", "District", "DistrictCode",
                                 "Province", "ProvinceCode"})
            keys42.emplace_back(std::string(prefix) + part, K::Str);
    for (const auto &k : strings({"accountNumber", "receiveCardBranchCode",
                                  "receiveCardBranchProvince", "receiveCardBranchProvinceCode",
                                  "receiveCardBranchDistrict", "receiveCardBranchDistrictCode",
                                  "receiveCardBranchName", "receiveCardBranchAddress"}))
        keys42.push_back(k);
    // The two card questions allow null because this answer was read before 4.2. The other
    // booleans must already hold true or false.
    keys42.insert(keys42.end(), {{"isRegisterCard", K::BoolOrNull},
                                 {"isReceiveAtHome", K::Bool},
                                 {"cardRegister", K::Str},
                                 {"userNameRegisterOrin", K::Str},
                                 {"emailRegisterOrin", K::Str},
                                 {"daoCode", K::Str},
                                 {"introducer", K::Str},
                                 {"secretQuestion", K::Str},
                                 {"answerQuestion", K::Str},
                                 {"isQuentaUserNamelExist", K::Bool},
                                 {"isCanRegisterCardVirtual", K::Bool},
                                 {"nameInCard", K::Str},
                                 {"isRegisterCardVirtual", K::BoolOrNull},
                                 {"onlineFeeAmount", K::Str},
                                 {"feeCurrency", K::Str},
                                 {"isUseCurAddress", K::Bool}});
    expectKeys(d42, keys42);

    const Answer staff = get(kApi + "daoInfo?daoNumber=19655", token);
    expectKeys(staff.body["data"], {{"id", K::Int},
                                    {"name", K::Str},
                                    {"area", K::Str},
                                    {"deliveryPoint", K::Str},
                                    {"deptLevel", K::Str},
                                    {"deptParent", K::Str},
                                    {"misId", K::Str},
                                    {"HHCompany", K::Str},
                                    {"HHBName", K::Str},
                                    {"LDCoCode", K::Str}});
    EXPECT_FALSE(staff.body["data"]["name"].get<std::string>().empty());

    const Answer cards = get(kApi + "cardInfo", token);
    // Takes the second card, index 1. The final answer is later compared with the title of this
    // same entry, so both indexes have to change together.
    const std::string cardType = cards.body["data"]["cards"][1]["cardType"].get<std::string>();
    const Answer submitted42 = post(kApi + "stepFourSubmit", formTwo(cardType), token);
    expectKeys(submitted42.body, kBareEnvelope);
    EXPECT_EQ(submitted42.body["status"], "SUCCESS") << submitted42.raw;
    // Copied, not bound by reference: the Answer returned by get is destroyed at the end of this
    // statement, and a reference into its body would be left dangling.
    const Json after42 = get(kApi + "leadInfo", token).body["data"];
    EXPECT_EQ(after42["lastStepCode"], "4-2");
    EXPECT_EQ(after42["isRegisterCard"], true);
    // formTwo sent an empty name with the code KLV079, so a name here can only come from the
    // server.
    EXPECT_EQ(after42["receiveCardBranchName"], "Kelvora Sài Gòn") << "filled from the branch list";
    // The form did send an answer. The key must still be present, but empty.
    EXPECT_EQ(after42["answerQuestion"], "") << "the security answer is never sent back";

    // The contract shows the lead's values, escaped.
    const Answer contract = get("contract?token=" + token);
    EXPECT_EQ(contract.status, 200);
    EXPECT_NE(contract.contentType.find("text/html"), std::string::npos);
    EXPECT_NE(contract.raw.find(number), std::string::npos);
    // The delivery address from formTwo in escaped form: "<b>" becomes "&lt;b&gt;", "&" becomes
    // "&amp;" and the quotation marks become "&quot;". The next check makes sure the raw markup
    // does not appear as well.
    EXPECT_NE(contract.raw.find("&lt;b&gt;Hàm Nghi&lt;/b&gt; &amp; &quot;tầng 5&quot;"),
              std::string::npos);
    EXPECT_EQ(contract.raw.find("<b>Hàm Nghi</b>"), std::string::npos);
    // The security answer from formTwo must not be printed on the contract.
    EXPECT_EQ(contract.raw.find("Nguyễn Thị Hoa"), std::string::npos);

    // Final OTP and finish.
    const Answer finalOtp = post(kApi + "registerOTP", Json(), token);
    expectKeys(finalOtp.body, kStepOneAnswer);
    expectKeys(finalOtp.body["data"], kStepOneData);
    // Needs the session from finalOtp and the code sent for it. latestOtp takes the last message
    // in the outbox, so the code used up in step one is not picked again.
    const Answer finished =
        post("/" + kApi + "confirmOTP",
             Json{{"sessionToConfirmed", finalOtp.body["data"]["sessionToConfirmed"]},
                  {"otp", latestOtp(phone)}},
             token);
    expectKeys(finished.body, envelopeWith(K::Obj));
    expectKeys(finished.body["data"], strings({"code",
                                               "message",
                                               "status",
                                               "cif",
                                               "accountNumber",
                                               "debitCardNumber",
                                               "vodUserName",
                                               "vodReason",
                                               "fee",
                                               "registerFATCAStatus",
                                               "updateCifStatus",
                                               "vodStatus",
                                               "van",
                                               "holdStatus",
                                               "timeOfHolding",
                                               "accountNumberTransactionId",
                                               "sessionId",
                                               "fullName",
                                               "cardName",
                                               "addressBranch",
                                               "addressReceiveCard"}));
    EXPECT_EQ(finished.body["status"], "SUCCESS");
    // The number booked in step two, carried through the restated lead data to the finished
    // account.
    EXPECT_EQ(finished.body["data"]["accountNumber"], number);
    EXPECT_EQ(finished.body["data"]["vodUserName"], "khachhang.01");
    // A reference into finished, which outlives the checks below.
    const Json &result = finished.body["data"];
    // d42 was read before the 4.2 form, so this also shows that choosing a card leaves the fee of
    // the number unchanged.
    EXPECT_EQ(result["fee"], d42["onlineFeeAmount"]) << "the booked number's online price";
    EXPECT_EQ(result["holdStatus"], "HOLD") << "a special number is held until paid";
    EXPECT_FALSE(result["van"].get<std::string>().empty());
    EXPECT_EQ(result["cardName"], cards.body["data"]["cards"][1]["title"]);
    // Looks only for the street name, as the full address is put together by the server and its
    // exact form is not fixed here.
    EXPECT_NE(result["addressReceiveCard"].get<std::string>().find("Hàm Nghi"), std::string::npos);

    // Coming back after the account exists: the OTP confirmation says so.
    EXPECT_EQ(registerAndConfirm(phone, pid).body["code"], "LEAD-04");
    // Uses the token from the first pass: a finished lead must not be able to ask for another
    // final code.
    EXPECT_EQ(post(kApi + "registerOTP", Json(), token).body["status"], "FAIL");
}

// Stops in the middle of step three, restarts the server on the same files and checks that both
// ways back in work: the old token, and a new registration with the same phone and pid.
TEST_F(Flow, ReturningCustomerResumesAfterRestartWithHisTokenStillValid)
{
    const std::string phone = "0987654321", pid = "001088000111";
    const std::string token = leadAtStepTwo(phone, pid);
    const std::string jpeg = sampleJpeg();
    ASSERT_EQ(upload(kApi + "pid/front", jpeg, token).body["status"], "SUCCESS");
    // Leaves the lead at 3-2, with the liveness video still to come. This is the place that has to
    // survive the restart.
    ASSERT_EQ(upload(kApi + "pid/back", jpeg, token).body["status"], "SUCCESS");

    stopServer();
    // Called without a secret, so the one stored in the database stays in use. With a different
    // signing secret the old token could not be expected to pass the next check.
    startServer(); // same database file

    EXPECT_EQ(lastStepCode(token), "3-2") << "signing secret and lead survive the restart";
    const Answer again = registerAndConfirm(phone, pid);
    // An unfinished lead is told apart from a finished one by the code: LEAD-06 here, LEAD-04 once
    // the account exists. lastStep then says where to go on.
    EXPECT_EQ(again.body["code"], "LEAD-06");
    EXPECT_EQ(again.body["data"]["lastStep"], "3-2");
    // leadAtStepTwo booked the phone number itself as the account number, hence PHONE and not
    // SPECIAL or NORMAL.
    EXPECT_EQ(again.body["data"]["type"], "PHONE");

    // Repeating an earlier step keeps his place.
    EXPECT_EQ(upload(kApi + "pid/front", jpeg, token).body["status"], "SUCCESS");
    // Sending the front again is accepted but must not move the lead back from 3-2 to 3-1.
    EXPECT_EQ(lastStepCode(token), "3-2");
}

// The lead has chosen a number but uploaded no card side, so each of the three requests below
// skips at least one step. All use a valid token, which leaves the order as the reason to refuse
// them.
TEST_F(Flow, StepsOutOfOrderAreRefused)
{
    const std::string token = leadAtStepTwo("0977000111", "001077000111");
    const Answer early =
        upload(kApi + "pid/liveness", sampleMp4(), token, "liveness.mp4", "file/mp4");
    EXPECT_EQ(early.body["status"], "FAIL");
    EXPECT_FALSE(early.body["message"].get<std::string>().empty());
    EXPECT_EQ(post(kApi + "registerOTP", Json(), token).body["status"], "FAIL");
    // The card type is written out because this test does not ask for the card list first.
    EXPECT_EQ(post(kApi + "stepFourSubmit", formTwo("KLV_DEBIT_CLASSIC"), token).body["status"],
              "FAIL");
}

// Covers the other way through step two, where the customer books nothing and the server picks the
// number.
TEST_F(Flow, DecliningSpecialNumbersAssignsAnOrdinaryOne)
{
    const Answer confirmed = registerAndConfirm("0966000222", "001066000222");
    const std::string token = confirmed.body["data"]["jwt"].get<std::string>();
    // postRaw is used to send a body that is really empty; post with a default Json would send the
    // text "null".
    const Answer declined = postRaw(kApi + "un-selected/special-account", "", token);
    expectKeys(declined.body, kBareEnvelope);
    EXPECT_EQ(declined.body["status"], "SUCCESS");
    const Json lead = get(kApi + "leadInfo", token).body["data"];
    // Declining ends in 2-3, while booking a number in the full flow ends in 2-2.
    EXPECT_EQ(lead["lastStepCode"], "2-3");
    EXPECT_EQ(lead["type"], "NORMAL");
    // The number itself is up to the server, so only its length of 12 characters is checked.
    EXPECT_EQ(lead["accountNumber"].get<std::string>().size(), 12u);
}

} // namespace
} // namespace sandbox_test
