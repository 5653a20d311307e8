// The module's calls on the "config", "close" and "success" channels, against an in-process host.
#include "ekyc/helpers/host_config.h"
#include "ekyc/platform/host_bridge/standard_method_codec.h"
#include "support/test_services.h"

#include <gtest/gtest.h>

using namespace ekyc;

namespace {

// Runs HostConfig against an in-process host whose answers the test chooses. runGetConfig waits
// for the whole exchange and notes what the two callbacks were given; the list and the counter
// keep growing over several runs in one test.
class HostChannels : public ::testing::Test
{
protected:
    /// The host answers "set_config" with this value (any codec value, not only text).
    void hostReplies(const QVariant &reply)
    {
        // Setting the handler again replaces the reply, which the tests with several replies rely
        // on. The reply is copied into the handler because it is called after this function has
        // returned.
        s.host.setHandler(QStringLiteral("config"),
                          InProcessHostMessenger::SyncHandler([reply](const QByteArray &) {
                              return StandardMethodCodec::encodeSuccessEnvelope(reply).value;
                          }));
    }

    void runGetConfig()
    {
        test::waitFor(HostConfig::getConfig(
            s.services, [this](const QString &code) { partnerCodes.append(code); },
            [this] { ++rebuilds; }));
    }

    test::TestServices s;
    test::LogCapture log;
    QStringList partnerCodes;
    int rebuilds = 0;
};

TEST_F(HostChannels, fullReplyIsAppliedEverywhere)
{
    hostReplies(
        QStringLiteral(R"({"partner_code":"P1","color":"#E10700","env":"pilot","logo_ratio":2,)"
                       R"("campaign_id":"C1","device_type":"TABLET","logo":"https://cdn/l.png"})"));
    runGetConfig();
    EXPECT_EQ(partnerCodes, QStringList{QStringLiteral("P1")});
    EXPECT_EQ(s.config.partnerCode(), QStringLiteral("P1"));
    // The colour text has no alpha, so #E10700 comes out opaque, as 0xFFE10700.
    EXPECT_EQ(s.config.getColor().rgba(), 0xFFE10700);
    EXPECT_EQ(s.config.env(), QStringLiteral("pilot"));
    EXPECT_EQ(s.config.logoRatio(), 2.0);
    EXPECT_EQ(s.config.campaignId(), QStringLiteral("C1"));
    EXPECT_EQ(s.config.logo(), QStringLiteral("https://cdn/l.png"));
    EXPECT_EQ(rebuilds, 1);
    // The three lines are read by index below, so the test must stop if there are fewer.
    ASSERT_GE(log.lines.size(), 3);
    EXPECT_EQ(log.lines[0], QStringLiteral("EKYC SET-CONFIG start version 1.0.4"));
    EXPECT_TRUE(
        log.lines[1].startsWith(QStringLiteral("SET-CONFIG result {\"partner_code\":\"P1\"")));
    EXPECT_TRUE(log.lines[2].startsWith(QStringLiteral("SET-CONFIG\n")));
}

TEST_F(HostChannels, headerValuesWithControlCharactersAreDropped)
{
    // These three go into request headers; a CR LF would add a header line of the host's text.
    hostReplies(
        QStringLiteral(R"({"partner_code":"P1\r\nX-Injected: yes","campaign_id":"C\u007F1",)"
                       R"("device_type":"TAB\u0000LET","color":"#E10700"})"));
    runGetConfig();
    EXPECT_EQ(s.config.partnerCode(), std::nullopt);
    EXPECT_EQ(s.config.campaignId(), std::nullopt);
    EXPECT_EQ(s.config.deviceType(), std::nullopt);
    // The callback still runs, with an empty text in place of the dropped code. The escapes stand
    // in a raw string, so they become CR, LF, DEL and NUL only when the JSON is parsed.
    EXPECT_EQ(partnerCodes, QStringList{QString()});
    EXPECT_EQ(s.config.getColor().rgba(), 0xFFE10700); // the rest of the reply still applies
    for (const char *key : {"partner_code", "campaign_id", "device_type"})
        EXPECT_TRUE(
            log.lines.contains(QStringLiteral("config key \"%1\" holds control characters; ignored")
                                   .arg(QLatin1String(key))))
            << key;
}

TEST_F(HostChannels, headerValuesWithBlanksAndVietnameseLettersAreKept)
{
    // Blanks and letters beyond ASCII are no control characters, so they must come through
    // unchanged.
    hostReplies(QStringLiteral(R"({"partner_code":"KELVORA APP","campaign_id":"Tết 2027",)"
                               R"("device_type":"MÁY TÍNH BẢNG"})"));
    runGetConfig();
    EXPECT_EQ(s.config.partnerCode(), QStringLiteral("KELVORA APP"));
    EXPECT_EQ(s.config.campaignId(), QStringLiteral("Tết 2027"));
    EXPECT_EQ(s.config.deviceType(), QStringLiteral("MÁY TÍNH BẢNG"));
    EXPECT_EQ(partnerCodes, QStringList{QStringLiteral("KELVORA APP")});
}

TEST_F(HostChannels, unusableRepliesApplyNothingButStillRebuild)
{
    // The first reply has a good partner code next to a colour that is a number: one key of the
    // wrong kind discards the whole reply, not just that key.
    const QVariant replies[] = {
        QStringLiteral(R"({"partner_code":"P1","color":123})"), // a key of the wrong kind
        QStringLiteral("not json"), QStringLiteral("[1,2]"),
        QVariantMap{{QStringLiteral("partner_code"), QStringLiteral("P1")}}, // not a text
    };
    for (const QVariant &reply : replies) {
        hostReplies(reply);
        log.lines.clear();
        const int before = rebuilds;
        runGetConfig();
        EXPECT_EQ(rebuilds, before + 1);
        EXPECT_TRUE(partnerCodes.isEmpty());
        EXPECT_FALSE(s.config.partnerCode().has_value());
        EXPECT_EQ(log.lines.size(), 3)
            << log.lines.join(u'|').toStdString(); // start, result, failure
    }
    // A reply that is not a text is logged as the JSON it would be.
    hostReplies(QVariantMap{{QStringLiteral("partner_code"), QStringLiteral("P1")},
                            {QStringLiteral("logo_ratio"), 1.5}});
    log.lines.clear();
    runGetConfig();
    ASSERT_GE(log.lines.size(), 2);
    // The keys come out in alphabetical order, because a QVariantMap is sorted by key; logo_ratio
    // was given second.
    EXPECT_EQ(log.lines[1],
              QStringLiteral(R"(SET-CONFIG result {"logo_ratio":1.5,"partner_code":"P1"})"));
    hostReplies(42);
    log.lines.clear();
    runGetConfig();
    ASSERT_GE(log.lines.size(), 2);
    EXPECT_EQ(log.lines[1], QStringLiteral("SET-CONFIG result 42"));
}

TEST_F(HostChannels, looseValuesFallBack)
{
    // Unlike the number given as colour, these two do not discard the reply: an ftp address gives
    // way to the default logo, and the ratio as text "2" gives 1.0 rather than 2.0.
    hostReplies(QStringLiteral(R"({"logo":"ftp://x/logo.png","logo_ratio":"2"})"));
    runGetConfig();
    EXPECT_EQ(s.config.logo(), s.settings.defaultLogoUrl);
    EXPECT_EQ(s.config.logoRatio(), 1.0);
    EXPECT_EQ(partnerCodes, QStringList{QString()}); // absent partner code reaches step one as ""
    EXPECT_FALSE(s.config.partnerCode().has_value());
}

TEST_F(HostChannels, withoutAHostNothingMoreHappens)
{
    runGetConfig();
    // With no handler for "config" the call ends after the start line: no result is logged and the
    // rebuild callback is not run, unlike after an unusable reply.
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("EKYC SET-CONFIG start version 1.0.4")});
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(s.config.logo(), s.settings.defaultLogoUrl);
}

// One press of the back arrow: the system it runs on, what the host would answer and what must
// come of it.
struct CloseCase
{
    DesktopPlatform::Os os;
    std::optional<QString> hostReply; // nothing: no handler for "close"
    int expectedCloseRequests;
    bool expectHostCalled;
};

TEST_F(HostChannels, backArrowOnStepOne)
{
    // On iOS the host decides, and only its "true" closes the module; no handler counts as a no.
    // On Android the module closes without asking, so the handler set there is expected to stay
    // unused.
    const CloseCase cases[] = {
        {DesktopPlatform::Os::IOS, QStringLiteral("true"), 1, true},
        {DesktopPlatform::Os::IOS, QStringLiteral("false"), 0, true},
        {DesktopPlatform::Os::IOS, std::nullopt, 0, false},
        {DesktopPlatform::Os::Android, QStringLiteral("true"), 1, false},
    };
    for (const CloseCase &c : cases) {
        test::TestServices t;
        t.platform.setOs(c.os);
        QVariant received;
        if (c.hostReply) {
            const QString reply = *c.hostReply;
            t.host.setHandler(
                QStringLiteral("close"),
                InProcessHostMessenger::SyncHandler([&received, reply](const QByteArray &bytes) {
                    received = StandardMethodCodec::decodeMethodCall(bytes).value.arguments;
                    return StandardMethodCodec::encodeSuccessEnvelope(reply).value;
                }));
        }
        test::waitFor(HostConfig::onStepOneBackPressed(t.services));
        EXPECT_EQ(t.platform.closeRequests(), c.expectedCloseRequests);
        // received is filled only by the handler, so an invalid value means the host was not
        // called.
        EXPECT_EQ(received.isValid(), c.expectHostCalled);
        if (c.expectHostCalled) {
            EXPECT_EQ(received.toMap(),
                      (QVariantMap{{QStringLiteral("data"), QStringLiteral("EKyc Closing")}}));
        }
    }
}

TEST_F(HostChannels, successHandsTheResultToTheHost)
{
    QVariant received;
    s.host.setHandler(QStringLiteral("success"),
                      InProcessHostMessenger::SyncHandler([&](const QByteArray &bytes) {
                          received = StandardMethodCodec::decodeMethodCall(bytes).value.arguments;
                          return StandardMethodCodec::encodeSuccessEnvelope({}).value;
                      }));
    HostConfig::sendSuccess(s.services, QStringLiteral(R"({"accountNumber":"0912345678"})"));
    // sendSuccess is not waited for here, so the loop is turned up to ten times, ending early once
    // the handler has run.
    for (int i = 0; i < 10 && !received.isValid(); ++i)
        QCoreApplication::processEvents();
    // The result goes over as the text it was given, under the key data, not as a parsed object.
    EXPECT_EQ(received.toMap().value(QStringLiteral("data")).toString(),
              QStringLiteral(R"({"accountNumber":"0912345678"})"));
}

} // namespace
