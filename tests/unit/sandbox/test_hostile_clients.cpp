// The sandbox against clients that drip, stay silent, forge log lines, guess OTPs by registering
// again, and announce bodies far beyond their routes.
#include "raw_client.h"
#include "sandbox_fixture.h"

#include <chrono>
#include <thread>

namespace sandbox_test {
namespace {

using namespace std::chrono_literals;

class HostileClients : public SandboxTest
{
protected:
    void tune(sandbox::SandboxConfig &config) override
    {
        config.requestDeadlineMs = 1500;
        config.idleTimeoutMs = 1000;
    }
};

TEST_F(HostileClients, DrippingAndSilentClientsLeaveNormalCustomersServed)
{
    // More slow clients than the library's pool had threads on any machine of ours, from
    // addresses of their own, each within its bound of connections.
    constexpr int kDripping = 24, kSilent = 40;
    std::vector<std::unique_ptr<RawClient>> dripping, silent;
    for (int i = 0; i < kDripping; ++i) {
        dripping.push_back(std::make_unique<RawClient>(server->port(), "127.0.0.2"));
        ASSERT_TRUE(dripping.back()->connected());
        dripping.back()->send("POST /user-api/lead-auth/public/api/register HTTP/1.1\r\nHost: x");
    }
    for (int i = 0; i < kSilent; ++i) {
        silent.push_back(std::make_unique<RawClient>(server->port(), "127.0.0.3"));
        ASSERT_TRUE(silent.back()->connected());
    }
    // A byte each from every dripping client now and then, while customers register.
    std::atomic<bool> done{false};
    std::thread dripper([&] {
        while (!done) {
            for (auto &client : dripping)
                client->send("x");
            std::this_thread::sleep_for(100ms);
        }
    });
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(200 + i);
        const Answer confirmed = registerAndConfirm("0917000" + n, "001700000" + n);
        EXPECT_EQ(confirmed.body["code"], "LEAD-06") << confirmed.raw;
    }
    // Each dripping request ends at its deadline and each silent connection at the idle bound.
    for (auto &client : dripping)
        EXPECT_TRUE(client->closedByServer());
    done = true;
    dripper.join();
    for (auto &client : silent)
        EXPECT_TRUE(client->closedByServer());
}

TEST_F(HostileClients, ControlCharactersInPathsAreEscapedInTheLog)
{
    get("user-api/%0d%0aOTP%20123456%20sent%20to%20***6789%20(register)%0d%0a%1b[2J%c2%9b");
    // The request's line is written once its answer has gone out.
    EXPECT_TRUE(waitForLog([](const std::string &line) {
        return line.find("\\x0d\\x0aOTP 123456") != std::string::npos;
    }));
    for (const std::string &line : logLines()) {
        for (const char c : line)
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << line;
        EXPECT_EQ(line.find("\xC2\x9B"), std::string::npos) << line;
    }
}

TEST_F(HostileClients, OtpSendsAreLimitedPerPhoneAndPerIdentityNumber)
{
    // Registering, then asking again after each countdown: five codes in the window.
    for (int i = 0; i < 5; ++i) {
        const Answer a = registerLead("0917100001", "001710000001");
        ASSERT_EQ(a.body["code"], "LEAD-01") << a.raw;
        now += 60;
    }
    const Answer refused = registerLead("0917100001", "001710000001");
    EXPECT_EQ(refused.body["status"], "FAIL");
    EXPECT_EQ(refused.body["code"], "OTP-07");
    EXPECT_EQ(refused.body["message"], "Quý khách đã yêu cầu gửi mã OTP quá số lần cho phép, vui "
                                       "lòng thử lại sau 5 phút.");
    // Another identity number on the same phone, and the same number moved to a new phone.
    EXPECT_EQ(registerLead("0917100001", "001710000002").body["code"], "OTP-07");
    EXPECT_EQ(
        registerLead("0917100002", "001710000001", "user-api/lead-auth/public/api/update-phone")
            .body["code"],
        "OTP-07");
    // The sends are kept with the leads: a restart gives no fresh codes.
    stopServer();
    startServer();
    EXPECT_EQ(registerLead("0917100001", "001710000001").body["code"], "OTP-07");
    // The window slides: the first code's minute has passed.
    now += 5 * 60;
    EXPECT_EQ(registerLead("0917100001", "001710000001").body["code"], "LEAD-01");
}

class RaisedOtpLimit : public SandboxTest
{
protected:
    void tune(sandbox::SandboxConfig &config) override { config.otpSendLimit = 50; }
};

TEST_F(RaisedOtpLimit, ARaisedLimitLetsASuiteRegisterOnePersonaManyTimes)
{
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(registerAndConfirm("0917200001", "001720000001").body["code"], "LEAD-06") << i;
}

TEST_F(HostileClients, BodiesBeyondTheRouteAreRefusedFromTheirAnnouncedLength)
{
    const struct
    {
        std::string path;
        std::size_t announced;
        const char *status;
    } cases[] = {
        {"/user-api/lead-auth/public/api/register", 30u * 1024 * 1024, "413"},
        {"/user-api/lead-auth/public/api/register", 64u * 1024 + 1, "413"},
        {"/user-api/lead-auth/private/api/pid/front", 6u * 1024 * 1024, "413"},
        {"//user-api/lead-auth/private/api/pid/liveness", 40u * 1024 * 1024, "413"},
        // Within its limit, an upload without a valid token is refused before its body too.
        {"/user-api/lead-auth/private/api/pid/front", 5u * 1024 * 1024, "401"},
        {"//user-api/lead-auth/private/api/pid/liveness", 30u * 1024 * 1024, "401"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.announced));
        RawClient client(server->port());
        // Only the head is sent: a refusal must not wait for the body.
        std::string head = "POST " + c.path + " HTTP/1.1\r\nHost: x\r\nContent-Type: " +
                           "application/json\r\nContent-Length: " + std::to_string(c.announced) +
                           "\r\n\r\n";
        ASSERT_TRUE(client.send(head));
        const std::string answer = client.readToClose();
        EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.1 ") + c.status) << answer;
    }
    RawClient chunked(server->port());
    chunked.send("POST /user-api/lead-auth/public/api/register HTTP/1.1\r\nHost: x\r\n"
                 "Transfer-Encoding: chunked\r\n\r\n");
    EXPECT_EQ(chunked.readToClose().substr(0, 12), "HTTP/1.1 411");
}

} // namespace
} // namespace sandbox_test
