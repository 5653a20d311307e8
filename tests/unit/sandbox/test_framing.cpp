// How the sandbox reads a request's framing: refused framing ends the connection (nothing hidden
// behind it is served), chunked bodies are held to their route's limit while they arrive, and one
// client address cannot take the workers the others need.
#include "media_samples.h"
#include "raw_client.h"
#include "sandbox_fixture.h"

#include <sys/resource.h>

#include <thread>

namespace sandbox_test {
namespace {

const std::string kLiveness = "/user-api/lead-auth/private/api/pid/liveness";
const std::string kRegister = "/user-api/lead-auth/public/api/register";
// Served if the sandbox read it as a request of its own.
const std::string kHidden = "GET /hidden-request HTTP/1.1\r\nHost: x\r\n\r\n";

std::size_t countOf(const std::string &text, const std::string &what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

/// A lead that has photographed both sides of its card, so the video is its next step.
class Framing : public SandboxTest
{
protected:
    std::string leadBeforeLiveness(const std::string &phone, const std::string &pid)
    {
        const std::string token = leadAtStepTwo(phone, pid);
        const std::string jpeg = sampleJpeg();
        EXPECT_EQ(upload("user-api/lead-auth/private/api/pid/front", jpeg, token).body["status"],
                  "SUCCESS");
        EXPECT_EQ(upload("user-api/lead-auth/private/api/pid/back", jpeg, token, "back.jpeg")
                      .body["status"],
                  "SUCCESS");
        return token;
    }

    /// The video as one multipart body, sent in chunks of `chunk` bytes.
    static std::string chunkedVideoRequest(const std::string &token, const std::string &video,
                                           std::size_t chunk)
    {
        const std::string body = "--b\r\nContent-Disposition: form-data; name=\"file\"; "
                                 "filename=\"liveness.mp4\"\r\nContent-Type: file/mp4\r\n\r\n" +
                                 video + "\r\n--b--\r\n";
        std::string request = "POST " + kLiveness +
                              " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
                              "\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                              "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        for (std::size_t at = 0; at < body.size(); at += chunk) {
            const std::string piece = body.substr(at, chunk);
            char size[32];
            std::snprintf(size, sizeof(size), "%zx\r\n", piece.size());
            request += size + piece + "\r\n";
        }
        return request + "0\r\n\r\n";
    }
};

TEST_F(Framing, ARefusedRequestEndsItsConnectionAndNothingBehindItIsServed)
{
    const std::string token = leadBeforeLiveness("0919000001", "001900000001");
    const std::string post = "POST " + kRegister + " HTTP/1.1\r\nHost: x\r\n";
    const struct
    {
        const char *name;
        std::string request;
        const char *status;
    } cases[] = {
        {"bad request line", "GARBAGE\r\n\r\n", "400"},
        {"9 KB header line",
         "GET /tutorial HTTP/1.1\r\nX-Long: " + std::string(9 * 1024, 'a') + "\r\n\r\n", "400"},
        {"length with a list", post + "Content-Length: 2, 2\r\n\r\n{}", "400"},
        {"length with a sign", post + "Content-Length: +2\r\n\r\n{}", "400"},
        {"two lengths", post + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}", "400"},
        {"length and chunks",
         post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "400"},
        {"other encoding", post + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", "400"},
        {"bad chunk size",
         "POST " + kLiveness + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
             "\r\nContent-Type: multipart/form-data; boundary=b\r\n"
             "Transfer-Encoding: chunked\r\n\r\nzz\r\n--b\r\n0\r\n\r\n",
         "400"},
        // Refusals of well-framed requests end the connection too.
        {"malformed JSON", post + "Content-Length: 2\r\n\r\n{]", "400"},
        {"unknown path", "GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n", "404"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server->port());
        ASSERT_TRUE(client.send(c.request + kHidden));
        const std::string answer = client.readToClose();
        EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.1 ") + c.status) << answer;
        EXPECT_EQ(countOf(answer, "HTTP/1.1 "), 1u) << answer;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    }
    for (const std::string &line : logLines())
        EXPECT_EQ(line.find("/hidden-request"), std::string::npos) << "served: " << line;
}

TEST_F(Framing, AKeptConnectionServesThePipelinedRequestsOfAWellFramedOne)
{
    RawClient client(server->port());
    const std::string tutorial = "GET /tutorial HTTP/1.1\r\nHost: x\r\n";
    ASSERT_TRUE(client.send(tutorial + "\r\n" + tutorial + "\r\n" + tutorial +
                            "Connection: close\r\n\r\n"));
    EXPECT_EQ(countOf(client.readToClose(), "HTTP/1.1 200"), 3u);
}

TEST_F(Framing, AChunkedVideoIsHeldToTheVideoLimitWhileItArrives)
{
    // Within the limit a chunked video is read and judged like any other.
    const std::string token = leadBeforeLiveness("0919000002", "001900000002");
    {
        RawClient client(server->port());
        ASSERT_TRUE(client.send(chunkedVideoRequest(token, sampleMp4(), 1000)));
        const std::string answer = client.readToClose();
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 200") << answer.substr(0, 300);
        EXPECT_NE(answer.find("LIV-00"), std::string::npos) << answer.substr(0, 300);
    }
    // Beyond it the server stops reading and refuses it, however much more is on its way.
    RawClient client(server->port());
    ASSERT_TRUE(client.send("POST " + kLiveness + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
                            token +
                            "\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                            "Transfer-Encoding: chunked\r\n\r\n"));
    const std::string megabyte = "100000\r\n" + std::string(1 << 20, 'v') + "\r\n";
    std::size_t sent = 0;
    std::thread sender([&] {
        while (sent < 100 && client.send(megabyte))
            ++sent;
    });
    const std::string answer = client.readToClose();
    sender.join();
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 413") << answer.substr(0, 300);
    EXPECT_LT(sent, 100u) << "the server read 100 MB";
}

TEST_F(Framing, APrivateRouteChecksItsTokenBeforeReadingTheBody)
{
    for (const std::string &framing :
         {std::string("Transfer-Encoding: chunked"), std::string("Content-Length: 30000000")}) {
        SCOPED_TRACE(framing);
        RawClient client(server->port());
        // The head alone: the answer comes without a body byte sent.
        ASSERT_TRUE(client.send("POST " + kLiveness +
                                " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer forged\r\n"
                                "Content-Type: multipart/form-data; boundary=b\r\n" +
                                framing + "\r\n\r\n"));
        const std::string answer = client.readToClose();
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 401") << answer;
        EXPECT_NE(answer.find("SYS-401"), std::string::npos) << answer;
    }
}

/// Slow requests end at a short deadline, so the test does not wait long for the admitted ones.
class CrowdedClient : public SandboxTest
{
protected:
    void tune(sandbox::SandboxConfig &config) override { config.requestDeadlineMs = 2000; }
};

TEST_F(CrowdedClient, SixHundredSlowSocketsFromOneAddressLeaveOtherClientsServed)
{
    // Both ends live in this process.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
    ::setrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 1400)
        GTEST_SKIP() << "needs 1400 open files, may have " << files.rlim_cur;

    constexpr int kSlow = 600;
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<RawClient>(server->port(), "127.0.0.2"));
        ASSERT_TRUE(slow.back()->connected()) << i;
        slow.back()->send("POST " + kRegister + " HTTP/1.1\r\nHost: x\r\n");
    }
    // Customers on their own addresses, four at a time, each through registration.
    std::vector<std::thread> customers;
    for (int i = 0; i < 4; ++i)
        customers.emplace_back([&, i] {
            for (int flow = 0; flow < 3; ++flow) {
                const std::string n = std::to_string(100 + i * 10 + flow);
                const Answer confirmed = registerAndConfirm("0919100" + n, "001910000" + n);
                EXPECT_EQ(confirmed.body["code"], "LEAD-06") << confirmed.raw;
            }
        });
    for (std::thread &customer : customers)
        customer.join();

    // Those beyond the address's bound were told so at once and let go.
    int refused = 0;
    for (auto &client : slow) {
        const std::string answer = client->readToClose();
        if (answer.starts_with("HTTP/1.1 429")) {
            ++refused;
            EXPECT_NE(answer.find("SYS-429"), std::string::npos) << answer;
        }
    }
    EXPECT_GE(refused, kSlow - 64);
}

} // namespace
} // namespace sandbox_test
