// Static lists and the special-number search as the module receives them.
#include "contract_keys.h"

namespace sandbox_test {
namespace {

// Drives the sandbox's read-only lists, card pictures, staff lookup and special-number search over
// HTTP and checks the JSON that comes back. The province lists, card pictures and tutorial are
// fetched without a token; everything under this prefix is called with the token of a lead that
// leadAtStepTwo has just created. Each lead here has a phone and identity number of its own.
// expectKeys compares names, order and kinds, so reordering an answer's keys fails these tests as
// surely as dropping one.
const std::string kApi = "user-api/lead-auth/private/api/";

using Reference = SandboxTest;

TEST_F(Reference, ProvinceListsWithWardsOrWithBranches)
{
    const Answer all = get("user-api/static/province/find-all?hasBranch=false");
    ASSERT_EQ(all.status, 200);
    EXPECT_EQ(all.body["status"], "SUCCESS");
    // A reference into `all`, which must outlive it. Lookups on a const Json need the key to
    // exist, since nlohmann does not insert a missing one there.
    const Json &provinces = all.body["data"]["provinceInfos"];
    ASSERT_GE(provinces.size(), 5u);
    const Keys provinceKeys = {{"provinceName", K::Str},
                               {"provinceCode", K::Str},
                               {"provinceType", K::Str},
                               {"districtsInfos", K::Arr},
                               {"branchInfos", K::Arr}};
    const Keys districtKeys = {{"districtName", K::Str},
                               {"districtCode", K::Str},
                               {"districtType", K::Str},
                               {"wardsInfos", K::Arr},
                               {"branchInfos", K::Arr}};
    // Counted across all provinces, because the loops below would pass without checking anything
    // if the lists came back empty.
    std::size_t wards = 0;
    for (const Json &p : provinces) {
        expectKeys(p, provinceKeys);
        for (const Json &d : p["districtsInfos"]) {
            expectKeys(d, districtKeys);
            // With hasBranch=false the key stays in each district, but its list is empty.
            EXPECT_TRUE(d["branchInfos"].empty());
            for (const Json &w : d["wardsInfos"]) {
                expectKeys(w, strings({"wardName", "wardCode", "wardType", "wardId"}));
                ++wards;
            }
        }
    }
    EXPECT_GT(wards, 20u);

    const Answer withBranches = get("user-api/static/province/find-all?hasBranch=true");
    const Json &branchProvinces = withBranches.body["data"]["provinceInfos"];
    EXPECT_LT(branchProvinces.size(), provinces.size()) << "provinces without branches drop out";
    for (const Json &p : branchProvinces) {
        EXPECT_FALSE(p["branchInfos"].empty()) << p["provinceName"];
        // A province repeats the branches of its districts: two in one district and one in another
        // must give three at province level. Only the counts are compared.
        std::size_t inDistricts = 0;
        for (const Json &d : p["districtsInfos"]) {
            EXPECT_FALSE(d["branchInfos"].empty());
            inDistricts += d["branchInfos"].size();
            for (const Json &b : d["branchInfos"])
                expectKeys(b, strings({"branchName", "branchCode", "branchType", "branchAddress"}));
        }
        EXPECT_EQ(inDistricts, p["branchInfos"].size());
    }
    // A value that is neither true nor false gives FAIL, yet provinceInfos is still an array, so a
    // caller can loop over it without a special case.
    const Answer bad = get("user-api/static/province/find-all?hasBranch=maybe");
    EXPECT_EQ(bad.body["status"], "FAIL");
    EXPECT_TRUE(bad.body["data"]["provinceInfos"].is_array());
}

TEST_F(Reference, CardsWithFeatureBlocksAndTheirPictures)
{
    const std::string token = leadAtStepTwo("0915000001", "001500000001");
    const Answer cards = get(kApi + "cardInfo", token);
    expectKeys(cards.body, envelopeWith(K::Obj));
    const Json &list = cards.body["data"]["cards"];
    ASSERT_GE(list.size(), 2u);
    for (const Json &card : list) {
        expectKeys(card, {{"descriptionNew", K::Arr},
                          {"cardType", K::Str},
                          {"title", K::Str},
                          {"subTitle", K::Str},
                          {"urlImg", K::Str},
                          {"description", K::Arr},
                          {"subTitleNewCard", K::Str},
                          {"descriptionInfoCard", K::Str},
                          {"subTitleInfoCard", K::Str},
                          {"instructionLink", K::Str}});
        for (const Json &block : card["descriptionNew"])
            expectKeys(block, {{"content", K::Arr}, {"title", K::Str}});
        // urlImg goes into the query unescaped, so it has to be a bare file name with no
        // characters that need encoding.
        const Answer picture = get("user-api/lead-auth/public/api/card/images?fileName=" +
                                   card["urlImg"].get<std::string>());
        EXPECT_EQ(picture.status, 200);
        EXPECT_EQ(picture.contentType, "image/png");
        // A PNG starts with the byte 0x89 followed by these three letters, hence the offset of 1.
        EXPECT_EQ(picture.raw.substr(1, 3), "PNG");
    }
    // Climbing out of the picture directory must fail both with a literal slash and with one that
    // appears only after percent-decoding.
    for (const std::string name : {"../personas.json", "..%2Fpersonas.json", "missing.png", ""})
        EXPECT_EQ(get("user-api/lead-auth/public/api/card/images?fileName=" + name).status, 404)
            << name;
}

TEST_F(Reference, StaffLookup)
{
    const std::string token = leadAtStepTwo("0915000002", "001500000002");
    const Answer known = get(kApi + "daoInfo?daoNumber=19655", token);
    EXPECT_EQ(known.body["status"], "SUCCESS");
    EXPECT_EQ(known.body["data"]["id"], 19655);
    // An unknown number is still a successful lookup; only the empty name tells it from a known
    // one.
    const Answer unknown = get(kApi + "daoInfo?daoNumber=00000", token);
    EXPECT_EQ(unknown.body["status"], "SUCCESS");
    EXPECT_EQ(unknown.body["data"]["name"], "") << "the module flags an empty name";
}

TEST_F(Reference, LeadInfoCarriesTheReferralPersonaAndCardName)
{
    const std::string token = leadAtStepTwo("0915000003", "079090000010");
    const Json lead = get(kApi + "leadInfo", token).body["data"];
    // A string here, while daoInfo gives the same 19655 as a number; nlohmann treats the two as
    // unequal.
    EXPECT_EQ(lead["daoCode"], "19655");
    EXPECT_EQ(lead["introducer"], "20417");
    EXPECT_EQ(lead["nameInCard"], "DO THI THANH");
}

TEST_F(Reference, SpecialNumberSearchAndBooking)
{
    const std::string token = leadAtStepTwo("0915000004", "001500000004");
    const Answer found = post(kApi + "search/special-account",
                              Json{{"range", "3-6"}, {"suffix", "79"}, {"isPhone", false}}, token);
    const Json &data = found.body["data"];
    // One group for each of vip3 to vip15, present even when the range leaves it empty.
    ASSERT_EQ(data.size(), 13u);
    bool someFree = false;
    std::string number;
    for (int n = 3; n <= 15; ++n) {
        const Json &group = data["vip" + std::to_string(n)];
        // Holds in both directions: vip6 must have items and vip7 must have none.
        EXPECT_EQ(group.empty(), n > 6) << n;
        for (const Json &item : group) {
            EXPECT_TRUE(item["account"].get<std::string>().ends_with("79"));
            someFree = someFree || item["onlineFeeAmount"] == "0";
            // Ends as the last item of the last filled group, and is the number booked further
            // down.
            number = item["account"].get<std::string>();
        }
    }
    // Has to be checked before the next search, which goes on using the same flag.
    EXPECT_FALSE(someFree) << "short numbers are never free";
    const Answer longOnes =
        post(kApi + "search/special-account",
             Json{{"range", "13-15"}, {"suffix", "2024"}, {"isPhone", false}}, token);
    for (int n = 13; n <= 15; ++n)
        for (const Json &item : longOnes.body["data"]["vip" + std::to_string(n)])
            someFree = someFree || item["onlineFeeAmount"] == "0";
    EXPECT_TRUE(someFree) << "plain long numbers come free";

    // In turn: a range below the shortest group, a suffix with a letter, and an empty suffix.
    for (const Json &bad : {Json{{"range", "1-2"}, {"suffix", "79"}, {"isPhone", false}},
                            Json{{"range", "3-6"}, {"suffix", "7a"}, {"isPhone", false}},
                            Json{{"range", "3-6"}, {"suffix", ""}, {"isPhone", false}}})
        EXPECT_EQ(post(kApi + "search/special-account", bad, token).body["status"], "FAIL");
    EXPECT_EQ(post(kApi + "select/special-account",
                   Json{{"accountNumber", "123"}, {"isPhone", false}}, token)
                  .body["status"],
              "FAIL")
        << "only offered numbers can be booked";
    EXPECT_EQ(post(kApi + "select/special-account",
                   Json{{"accountNumber", "0999999999"}, {"isPhone", true}}, token)
                  .body["status"],
              "FAIL")
        << "the phone choice must be the lead's phone";
    ASSERT_EQ(post(kApi + "select/special-account",
                   Json{{"accountNumber", number}, {"isPhone", false}}, token)
                  .body["status"],
              "SUCCESS");

    // Another customer is neither offered nor given the booked number.
    const std::string other = leadAtStepTwo("0915000005", "001500000005");
    // Repeats the first search exactly, so the booking is what should keep the number out.
    const Answer again = post(kApi + "search/special-account",
                              Json{{"range", "3-6"}, {"suffix", "79"}, {"isPhone", false}}, other);
    // The quotes match a whole JSON string; without them 123479 would also be found inside a
    // longer 9123479.
    EXPECT_EQ(again.raw.find("\"" + number + "\""), std::string::npos);
}

TEST_F(Reference, TutorialIsAVietnameseHtmlPage)
{
    const Answer page = get("tutorial");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    // Compares bytes, so this literal and the page must encode the accented letters the same way.
    EXPECT_NE(page.raw.find("Hướng dẫn"), std::string::npos);
}

} // namespace
} // namespace sandbox_test
