// A registration that has ended (LEAD-00) stays as it ended: its token still reads, but nothing
// it sends changes the lead, and its account number is never freed for another lead.
#include "media_samples.h"
#include "sandbox_fixture.h"

#include <atomic>
#include <set>
#include <thread>

namespace sandbox_test {
namespace {

const std::string kApi = "user-api/lead-auth/private/api/";
const std::string kFinished = "Quý khách đã hoàn tất đăng ký mở tài khoản.";

class FinishedLeads : public SandboxTest
{
protected:
    /// A lead walked through the whole registration with its phone as account number; its token.
    std::string finishedLead(const std::string &phone, const std::string &pid)
    {
        const std::string token = leadAtStepTwo(phone, pid);
        uploadDocuments(token);
        const Answer finished = finishRegistration(token, phone);
        EXPECT_EQ(finished.body["code"], "LEAD-00") << finished.raw;
        return token;
    }

    /// The first special number a search for `suffix` offers the lead.
    std::string offered(const std::string &token, const std::string &suffix)
    {
        const Answer found =
            post(kApi + "search/special-account",
                 Json{{"range", "7-9"}, {"suffix", suffix}, {"isPhone", false}}, token);
        for (const auto &[group, items] : found.body["data"].items())
            if (!items.empty())
                return items.front()["account"].get<std::string>();
        return "";
    }
};

TEST_F(FinishedLeads, EveryRouteThatChangesALeadRefusesAFinishedOne)
{
    const std::string phone = "0918000001", pid = "001800000001";
    const std::string token = finishedLead(phone, pid);
    const Json before = get(kApi + "leadInfo", token).body["data"];
    const Json formOne = formOneTicked(get(kApi + "get-lead", token).body["data"]);
    const Json formTwo = formTwoWithoutCard(before);
    const std::string jpeg = sampleJpeg();

    const struct
    {
        const char *route;
        std::function<Answer()> send;
    } routes[] = {
        {"search",
         [&] {
             return post(kApi + "search/special-account",
                         Json{{"range", "7-9"}, {"suffix", "6868"}, {"isPhone", false}}, token);
         }},
        {"select",
         [&] {
             return post(kApi + "select/special-account",
                         Json{{"accountNumber", phone}, {"isPhone", true}}, token);
         }},
        {"un-select", [&] { return post(kApi + "un-selected/special-account", Json(), token); }},
        {"front", [&] { return upload(kApi + "pid/front", jpeg, token); }},
        {"back", [&] { return upload(kApi + "pid/back", jpeg, token, "back.jpeg"); }},
        {"liveness",
         [&] {
             return upload(kApi + "pid/liveness", sampleMp4(), token, "liveness.mp4", "file/mp4");
         }},
        {"4.1", [&] { return post(kApi + "additional/information", formOne, token); }},
        {"4.2", [&] { return post(kApi + "stepFourSubmit", formTwo, token); }},
        {"final OTP", [&] { return post(kApi + "registerOTP", Json(), token); }},
        {"final confirmation",
         [&] {
             return post("/" + kApi + "confirmOTP",
                         Json{{"sessionToConfirmed", "x"}, {"otp", "123456"}}, token);
         }},
        {"update-phone",
         [&] {
             return registerLead("0918000002", pid, "user-api/lead-auth/public/api/update-phone");
         }},
    };
    for (const auto &r : routes) {
        SCOPED_TRACE(r.route);
        const Answer refused = r.send();
        EXPECT_EQ(refused.status, 200) << refused.raw;
        EXPECT_EQ(refused.body["status"], "FAIL") << refused.raw;
        EXPECT_EQ(refused.body["code"], "LEAD-13") << refused.raw;
        EXPECT_EQ(refused.body["message"], kFinished);
    }
    EXPECT_EQ(get(kApi + "leadInfo", token).body["data"], before) << "the finished lead changed";

    // Registering again still tells the customer, at the code, that the account exists.
    const Answer again = registerAndConfirm(phone, pid);
    EXPECT_EQ(again.body["code"], "LEAD-04") << again.raw;
    EXPECT_EQ(get(kApi + "leadInfo", token).body["data"], before);
}

// Leads race for one special number while finished ones try to book again: each number ends
// with at most one finished registration.
TEST_F(FinishedLeads, TwoLeadsNeverCompleteWithOneNumber)
{
    constexpr int kLeads = 8;
    std::vector<std::string> phones, tokens;
    for (int i = 0; i < kLeads; ++i) {
        phones.push_back("09181001" + std::to_string(10 + i));
        tokens.push_back(leadAtStepTwo(phones.back(), "0018100001" + std::to_string(10 + i)));
        uploadDocuments(tokens.back());
    }
    // A first lead finishes with the number everyone is offered, then tries to let it go.
    const std::string contested = offered(tokens[0], "6868");
    ASSERT_FALSE(contested.empty());
    for (const std::string &token : tokens)
        ASSERT_EQ(offered(token, "6868"), contested) << "every lead is offered the same number";
    ASSERT_EQ(post(kApi + "select/special-account",
                   Json{{"accountNumber", contested}, {"isPhone", false}}, tokens[0])
                  .body["code"],
              "ACC-00");

    // The number each registration ended with, as its final answer told the customer.
    std::vector<std::string> finishedWith(kLeads);
    const auto finish = [&](int i) {
        const Answer finished = finishRegistration(tokens[i], phones[i]);
        EXPECT_EQ(finished.body["code"], "LEAD-00") << finished.raw;
        finishedWith[i] = finished.body["data"]["accountNumber"].get<std::string>();
    };
    std::atomic<bool> releaseTried{false};
    std::vector<std::thread> racers;
    for (int i = 0; i < kLeads; ++i) {
        racers.emplace_back([&, i] {
            if (i == 0) {
                finish(0);
                for (int round = 0; round < 20; ++round) {
                    post(kApi + "un-selected/special-account", Json(), tokens[0]);
                    post(kApi + "select/special-account",
                         Json{{"accountNumber", phones[0]}, {"isPhone", true}}, tokens[0]);
                }
                releaseTried = true;
                return;
            }
            // The others try the contested number for as long as the first tries to free it.
            while (!releaseTried)
                post(kApi + "select/special-account",
                     Json{{"accountNumber", contested}, {"isPhone", false}}, tokens[i]);
            finish(i);
        });
    }
    for (std::thread &racer : racers)
        racer.join();

    for (int i = 0; i < kLeads; ++i) {
        const Json lead = get(kApi + "leadInfo", tokens[i]).body["data"];
        EXPECT_EQ(lead["status"], "COMPLETED");
        EXPECT_EQ(lead["accountNumber"], finishedWith[i]) << "a finished lead's number changed";
    }
    EXPECT_EQ(finishedWith[0], contested);
    EXPECT_EQ(std::set<std::string>(finishedWith.begin(), finishedWith.end()).size(),
              finishedWith.size())
        << "two registrations ended with one account number";
    EXPECT_NE(offered(leadAtStepTwo("0918100199", "001810000199"), "6868"), contested)
        << "a finished lead's number is offered again";
}

} // namespace
} // namespace sandbox_test
