// The desktop host's stand-in for the phone's network: real requests through the relay to a
// server on 127.0.0.1, the relay's time on a manual clock.
#include "desktop/network_relay.h"

#include "http/raw_http_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <memory>

namespace ekyc::test {
namespace {

class NetworkRelayTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(relay.listen()); }

    /// Posts through the relay and waits for the end; the network error (NoError when answered).
    QNetworkReply::NetworkError post(QByteArray *body = nullptr)
    {
        const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(relay.port()) +
                       QString::fromLatin1(server.basePath()) + QStringLiteral("api/select"));
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray("{\"a\":1}")));
        const QDeadlineTimer deadline(10000);
        while (!reply->isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(reply->isFinished());
        if (body)
            *body = reply->readAll();
        return reply->error();
    }

    RawHttpServer server;
    ManualClock clock;
    NetworkRelay relay{QStringLiteral("127.0.0.1"), server.port(), clock};
    QNetworkAccessManager network;
};

TEST_F(NetworkRelayTest, PassesRequestsAndAnswersWhileOnline)
{
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS"})"));
    QByteArray body;
    EXPECT_EQ(post(&body), QNetworkReply::NoError);
    EXPECT_EQ(body, R"({"status":"SUCCESS"})");
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests.front().body.endsWith("{\"a\":1}"));
    EXPECT_TRUE(relay.isOnline());
}

// The request reaches the backend, its answer is lost: the caller sees a failure, not an
// answer. While cut, nothing more reaches the backend; after the time it all works again.
TEST_F(NetworkRelayTest, CutAtTheNextAnswerLosesItAndComesBackAfterTheTime)
{
    bool sawOffline = false;
    QObject::connect(&relay, &NetworkRelay::onlineChanged,
                     [&](bool online) { sawOffline = sawOffline || !online; });
    relay.cutAtNextAnswerFor(1500);
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS"})"));
    EXPECT_NE(post(), QNetworkReply::NoError);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_FALSE(relay.isOnline());
    EXPECT_TRUE(sawOffline);

    EXPECT_NE(post(), QNetworkReply::NoError);
    EXPECT_EQ(server.requests.size(), 1);

    clock.advance(1499);
    EXPECT_FALSE(relay.isOnline());
    clock.advance(1);
    EXPECT_TRUE(relay.isOnline());
    EXPECT_EQ(post(), QNetworkReply::NoError);
    EXPECT_EQ(server.requests.size(), 2);
}

// A request whose answer is still on its way when the network goes ends at once.
TEST_F(NetworkRelayTest, CutNowEndsTheRequestsInFlight)
{
    server.enqueue(ScriptedAnswer::held(R"({"status":"SUCCESS"})"));
    const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(relay.port()) +
                   QString::fromLatin1(server.basePath()) + QStringLiteral("api/front"));
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    const QDeadlineTimer deadline(10000);
    while (server.requests.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(server.requests.size(), 1);
    relay.cutFor(1000);
    while (!reply->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(reply->isFinished());
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
    server.releaseHeld();
}

} // namespace
} // namespace ekyc::test
