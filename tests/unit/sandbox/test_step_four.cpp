// Step four as the module sends it: the box-ticked 4.1 form, a 4.2 form without a card, the
// referral code percent-encoded, and what the lead data and the finish result say afterwards.
#include "contract_keys.h"
#include "media_samples.h"

namespace sandbox_test {
namespace {

const std::string kApi = "user-api/lead-auth/private/api/";

using StepFour = SandboxTest;

// Each form is built from the lead data read just before it, and that data is read again after
// submitting. The submissions use ASSERT because every later step builds on the saved result of
// the one before.
TEST_F(StepFour, CustomerWithoutACardFromTickedBoxToFinish)
{
    const std::string phone = "0916000001";
    const std::string token = leadAtStepTwo(phone, "001600000001");
    uploadDocuments(token);

    const Json lead41 = get(kApi + "get-lead", token).body["data"];
    EXPECT_EQ(lead41["isUseCurAddress"], true) << "a new lead has the box ticked";
    EXPECT_EQ(lead41["isUSCitizen"], false);
    const Answer submitted41 = post(kApi + "additional/information", formOneTicked(lead41), token);
    ASSERT_EQ(submitted41.body["status"], "SUCCESS") << submitted41.raw;

    const Json again41 = get(kApi + "get-lead", token).body["data"];
    EXPECT_EQ(again41["isUseCurAddress"], true);
    // With the box ticked, the current address has to come back filled from the residential one.
    EXPECT_EQ(again41["currentWardCode"], lead41["residentialWardCode"]);
    EXPECT_EQ(again41["uses"], "OTHER");

    // Before 4.2: no user name of its own (the phone is used), both card answers unanswered,
    // and delivery to the permanent address.
    const Json lead42 = get(kApi + "leadInfo", token).body["data"];
    EXPECT_EQ(lead42["isQuentaUserNamelExist"], false);
    EXPECT_TRUE(lead42["isRegisterCard"].is_null());
    EXPECT_TRUE(lead42["isRegisterCardVirtual"].is_null());
    EXPECT_EQ(lead42["isUseCurAddress"], true);
    EXPECT_EQ(lead42["isReceiveAtHome"], true);
    EXPECT_EQ(lead42["email"], "");

    const Answer submitted42 = post(kApi + "stepFourSubmit", formTwoWithoutCard(lead42), token);
    ASSERT_EQ(submitted42.body["status"], "SUCCESS") << submitted42.raw;
    const Json after42 = get(kApi + "leadInfo", token).body["data"];
    // The two card answers have three states: null before the customer has answered, as checked
    // above, and true or false afterwards. Declining must therefore be stored as false and not
    // left null.
    EXPECT_EQ(after42["isRegisterCard"], false);
    EXPECT_EQ(after42["isRegisterCardVirtual"], false);
    // Delivery at home was true by default, so declining the card has to switch it off. The text
    // fields that go with a card come back as empty strings, not null.
    EXPECT_EQ(after42["isReceiveAtHome"], false);
    EXPECT_EQ(after42["cardRegister"], "");
    EXPECT_EQ(after42["receiveAtHomeDetail"], "");
    EXPECT_EQ(after42["daoCode"], "1234567") << "an unknown code is kept as typed";
    EXPECT_EQ(after42["email"], "khach.hang@kelvora.vn");
    EXPECT_EQ(after42["receiveCardBranchName"], "Kelvora Ba Đình");

    const Answer finalOtp = post(kApi + "registerOTP", Json(), token);
    ASSERT_EQ(finalOtp.body["status"], "SUCCESS") << finalOtp.raw;
    // The code is read only after registerOTP has answered, so that it belongs to the session
    // being confirmed. Unlike the other calls, this path starts with a slash and must work just
    // the same.
    const Answer finished =
        post("/" + kApi + "confirmOTP",
             Json{{"sessionToConfirmed", finalOtp.body["data"]["sessionToConfirmed"]},
                  {"otp", latestOtp(phone)}},
             token);
    ASSERT_EQ(finished.body["status"], "SUCCESS") << finished.raw;
    const Json &result = finished.body["data"];
    EXPECT_EQ(result["cardName"], "");
    EXPECT_EQ(result["debitCardNumber"], "");
    EXPECT_EQ(result["addressReceiveCard"], "");
    // Compared with the saved lead data and not with a fixed text, so the finish result must
    // repeat the branch chosen in 4.2.
    EXPECT_EQ(result["addressBranch"], after42["receiveCardBranchAddress"]);
    EXPECT_EQ(result["vodUserName"], phone);
    EXPECT_EQ(result["accountNumber"], phone) << "the phone number was chosen in step two";
}

TEST_F(StepFour, ReferralCodeArrivesPercentEncoded)
{
    const std::string token = leadAtStepTwo("0916000002", "001600000002");
    // The escapes spell 20417, since %32 is 2, %30 is 0 and so on. Finding the name proves the
    // value was decoded before the lookup.
    const Answer encoded = get(kApi + "daoInfo?daoNumber=%32%30%34%31%37", token);
    EXPECT_EQ(encoded.body["code"], "DAO-00");
    EXPECT_EQ(encoded.body["data"]["name"], "Nguyễn Thị Mai");
    // Decoded, these are 12&3, 1# and &daoNumber=20417. The query must be split before it is
    // decoded: done the other way round, the last one would turn into a second parameter and find
    // the name of 20417. An unknown code is still a SUCCESS, with an empty name and id 0.
    for (const std::string query : {"12%263", "1%23", "%26daoNumber%3D20417"}) {
        const Answer odd = get(kApi + "daoInfo?daoNumber=" + query, token);
        EXPECT_EQ(odd.status, 200) << query;
        EXPECT_EQ(odd.body["status"], "SUCCESS") << query;
        EXPECT_EQ(odd.body["data"]["name"], "") << query;
        EXPECT_EQ(odd.body["data"]["id"], 0) << query;
    }
}

TEST_F(StepFour, CardListOffersSeveralCardsWithFeatureBlocks)
{
    const std::string token = leadAtStepTwo("0916000003", "001600000003");
    // Held as a copy, because the answer it is taken from is a temporary that is gone after this
    // statement.
    const Json cards = get(kApi + "cardInfo", token).body["data"]["cards"];
    ASSERT_GE(cards.size(), 3u) << "the card choice shows its list and its dialog";
    // Both values are gathered over all cards: one card with three blocks and one empty block
    // anywhere are enough.
    std::size_t mostBlocks = 0;
    bool emptyBlock = false;
    for (const Json &card : cards) {
        mostBlocks = std::max(mostBlocks, card["descriptionNew"].size());
        for (const Json &block : card["descriptionNew"])
            emptyBlock = emptyBlock || block["content"].empty();
    }
    EXPECT_GE(mostBlocks, 3u);
    EXPECT_TRUE(emptyBlock) << "a block without lines is shown as a heading only";
}

} // namespace
} // namespace sandbox_test
