#include "ekyc/helpers/event_helper.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/outcome_reporter.h"
#include "ekyc/platform/host_bridge/host_messenger.h"
#include "ekyc/platform/host_bridge/standard_method_codec.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

#include <gtest/gtest.h>

using namespace ekyc;

namespace {

// Both parts are pasted in as they are, so a caller passes text that is already escaped: the key
// k"ey must come in as k\"ey.
QString kv(const QString &key, const QString &value)
{
    return QStringLiteral("{\"dataArray\": [{\"") + key + QStringLiteral("\": \"") + value +
           QStringLiteral("\"}]}");
}

/// A host with an "event" handler, recording the log and channel traffic as one sequence.
class EventReporting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink captures this fixture, so the previous one is kept and put back in TearDown;
        // otherwise a later log line would be written into a destroyed list.
        m_previousSink = setLogSink([this](const QString &line) { sequence << line; });
        // An entry is the channel and the direction, such as "event call" or "event reply"; the
        // message bytes are left out.
        host.setTrace([this](const QString &channel, const char *direction, const QByteArray &) {
            sequence << channel + u' ' + QLatin1String(direction);
        });
    }
    void TearDown() override { setLogSink(m_previousSink); }

    // Kept out of SetUp because one test needs a host that has no handler.
    void answerEvents()
    {
        host.setHandler(QStringLiteral("event"), [this](const QByteArray &message) {
            received << StandardMethodCodec::decodeMethodCall(message).value;
            return StandardMethodCodec::encodeSuccessEnvelope({}).value;
        });
    }

    // Events are fire-and-forget, so the test runs the loop until the host has seen them all.
    void deliver(qsizetype expected)
    {
        QDeadlineTimer deadline(10000);
        while (received.size() < expected && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // One more pass after the count is reached, so that a surplus event still waiting in the
        // queue is counted too and breaks the equality below.
        QCoreApplication::processEvents();
        ASSERT_EQ(received.size(), expected);
    }

    // The helper is built on this messenger, so the messenger must be declared first: it is then
    // constructed earlier and destroyed later.
    InProcessHostMessenger host;
    EventHelper events{host};
    QStringList sequence;
    QList<MethodCall> received;

private:
    LogSink m_previousSink;
};

} // namespace

TEST(EventText, buildsTheHostFormatWithEscaping)
{
    struct Case
    {
        QList<EventKeyValue> details;
        QString expected;
    };
    const Case cases[] = {
        {{}, QStringLiteral("{\"dataArray\": []}")},
        {{{QStringLiteral("account_type"), QStringLiteral("lucky_account")},
          {QStringLiteral("account_length"), QStringLiteral("10")}},
         QStringLiteral("{\"dataArray\": [{\"account_type\": "
                        "\"lucky_account\"},{\"account_length\": \"10\"}]}")},
        {{{QStringLiteral("account_type"), QStringLiteral("normal_account")},
          {QStringLiteral("account_length"), QString()}},
         QStringLiteral("{\"dataArray\": [{\"account_type\": "
                        "\"normal_account\"},{\"account_length\": \"\"}]}")},
        {{{QStringLiteral("transactionid"), QStringLiteral("Nguyễn Văn A-0912")}},
         kv(QStringLiteral("transactionid"), QStringLiteral("Nguyễn Văn A-0912"))},
        {{{QStringLiteral("k\"ey"), QStringLiteral("a\\b\"c\nd\u0001")}},
         kv(QStringLiteral("k\\\"ey"), QStringLiteral("a\\\\b\\\"c\\nd\\u0001"))},
    };
    for (const Case &c : cases) {
        const QString text = EventHelper::buildText(c.details);
        EXPECT_EQ(text, c.expected);
        // Whatever went in, the host receives well-formed JSON.
        QJsonParseError error;
        QJsonDocument::fromJson(text.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    }
}

TEST_F(EventReporting, sendsTheEventNameAsMethodAndTheTextAsArgument)
{
    answerEvents();
    events.registerEventOnly(QStringLiteral("REGISTER_eKYC_OTP"));
    events.registerEvent(QStringLiteral("REGISTER_eKYC_VAS"), QStringLiteral("card_active"),
                         QStringLiteral("No"));
    // With the single-pair form, a null value or a null key drops the whole pair and the array is
    // empty. The list form below keeps its pair and writes the null value as "".
    events.registerEvent(QStringLiteral("E1"), QStringLiteral("gender"), QString());
    events.registerEvent(QStringLiteral("E2"), QString(), QStringLiteral("Male"));
    events.registerEvents(QStringLiteral("REGISTER_ESODEP_NUMBER_INPUT"),
                          {{QStringLiteral("account_type"), QStringLiteral("normal_account")},
                           {QStringLiteral("account_length"), QString()}});
    events.registerEvents(QStringLiteral("E3"), {});
    deliver(6);

    const QString empty = QStringLiteral("{\"dataArray\": []}");
    const QList<std::pair<QString, QString>> expected = {
        {QStringLiteral("REGISTER_eKYC_OTP"), empty},
        {QStringLiteral("REGISTER_eKYC_VAS"),
         kv(QStringLiteral("card_active"), QStringLiteral("No"))},
        {QStringLiteral("E1"), empty},
        {QStringLiteral("E2"), empty},
        {QStringLiteral("REGISTER_ESODEP_NUMBER_INPUT"),
         QStringLiteral("{\"dataArray\": [{\"account_type\": "
                        "\"normal_account\"},{\"account_length\": \"\"}]}")},
        {QStringLiteral("E3"), empty},
    };
    // Entries are matched by index, so the host must also receive the events in the order they
    // were sent.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(received[i].method, expected[i].first);
        EXPECT_EQ(received[i].arguments, QVariant(expected[i].second));
    }
}

TEST_F(EventReporting, logsAfterStartingTheCallExceptForTheListForm)
{
    answerEvents();
    events.registerEvent(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    events.registerEvents(QStringLiteral("B"), {{QStringLiteral("k"), QStringLiteral("v")}});
    events.registerEventOnly(QStringLiteral("C"));
    // Copied before the event loop runs, so it holds only what the three calls did before
    // returning; the replies are added during deliver.
    const QStringList beforeReplies = sequence;
    deliver(3);

    const QString text = kv(QStringLiteral("k"), QStringLiteral("v"));
    const QString empty = QStringLiteral("{\"dataArray\": []}");
    // A and C start the channel call and then write their two log lines, while B, the list form,
    // logs first and calls second.
    EXPECT_EQ(beforeReplies,
              (QStringList{QStringLiteral("event call"), QStringLiteral("LOG_EVENT"), text,
                           QStringLiteral("LOG_EVENT"), text, QStringLiteral("event call"),
                           QStringLiteral("event call"), QStringLiteral("LOG_EVENT"), empty}));
    EXPECT_EQ(sequence.mid(beforeReplies.size()).count(QStringLiteral("event reply")), 3);
}

TEST_F(EventReporting, withoutAHostHandlerEveryOperationStillLogsAndReturns)
{
    events.registerEventOnly(QStringLiteral("A"));
    events.registerEvent(QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("v"));
    events.registerEvents(QStringLiteral("C"), {});
    // A few passes give late answers time to show up; the exact comparison below then proves that
    // no reply entry or further log line was added.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    const QString empty = QStringLiteral("{\"dataArray\": []}");
    EXPECT_EQ(sequence,
              (QStringList{QStringLiteral("event call"), QStringLiteral("LOG_EVENT"), empty,
                           QStringLiteral("event call"), QStringLiteral("LOG_EVENT"),
                           kv(QStringLiteral("k"), QStringLiteral("v")),
                           QStringLiteral("LOG_EVENT"), empty, QStringLiteral("event call")}));
}

TEST_F(EventReporting, screensCanReportFromQml)
{
    answerEvents();
    QQmlEngine engine;
    // The helper is a member of the fixture and has no parent, so wrapping it with newQObject
    // would otherwise let the script engine's garbage collector delete it.
    QQmlEngine::setObjectOwnership(&events, QQmlEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("events"), engine.newQObject(&events));
    const QJSValue result = engine.evaluate(QStringLiteral(
        "events.registerEventOnly('REGISTER_eKYC_VIDEO_START');"
        "events.registerEvent('REGISTER_eKYC_INFORMATION_CONFIRM', 'gender', 'Female')"));
    // A method that cannot be called from script makes evaluate return an error value instead of
    // throwing, so the result has to be checked before waiting for events.
    ASSERT_FALSE(result.isError()) << result.toString().toStdString();
    deliver(2);
    EXPECT_EQ(received[0].method, u"REGISTER_eKYC_VIDEO_START");
    EXPECT_EQ(received[1].arguments,
              QVariant(kv(QStringLiteral("gender"), QStringLiteral("Female"))));
}

TEST_F(EventReporting, anOutcomeReachesItsChannelAndAHostWithoutAHandlerLosesNothing)
{
    // No handler yet: the call goes nowhere, the line is logged, nothing fails.
    reportOutcome(host, {3, QStringLiteral("EKycStepThreeLiveness"),
                         OutcomeReason::LivenessAttemptsExhausted, QStringLiteral("LIV-01")});
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    host.setHandler(QStringLiteral("outcome"), [this](const QByteArray &message) {
        received << StandardMethodCodec::decodeMethodCall(message).value;
        return StandardMethodCodec::encodeSuccessEnvelope({}).value;
    });
    reportOutcome(host, {1, QStringLiteral("EKycStepOne"), OutcomeReason::CustomerClosed});
    deliver(1);

    const QString refused = QStringLiteral(
        R"({"step":3,"screen":"EKycStepThreeLiveness","reason":"liveness_attempts_exhausted","code":"LIV-01"})");
    const QString closed =
        QStringLiteral(R"({"step":1,"screen":"EKycStepOne","reason":"customer_closed"})");
    EXPECT_EQ(received[0].method, u"outcome");
    EXPECT_EQ(received[0].arguments.toString(), closed);
    EXPECT_TRUE(sequence.contains(QStringLiteral("OUTCOME ") + refused));
    EXPECT_TRUE(sequence.contains(QStringLiteral("OUTCOME ") + closed));
}
