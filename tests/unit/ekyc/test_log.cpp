/*
 * Tests the log's level filter and the forwarding of the checks' own log into the same sink. The
 * fixture swaps in a sink that collects lines and afterwards puts back the earlier sink and the
 * Info level, which would otherwise carry over into later tests. Both tests compare the whole
 * list, so a missing or an extra line fails them.
 */
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/log_from_checks.h"
#include "ekyc_sdk/src/utils/sdk_log.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <thread>

namespace ekyc::test {
namespace {

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = setLogSink([this](const QString &line) { lines << line; });
    }
    void TearDown() override
    {
        setLogLevel(LogLevel::Info);
        setLogSink(std::move(m_previous));
    }

    QStringList lines;

private:
    LogSink m_previous;
};

TEST_F(LogTest, LinesBelowTheChosenLevelAreDropped)
{
    EXPECT_EQ(logLevel(), LogLevel::Info);
    Log(LogLevel::Debug, QStringLiteral("d1"));
    Log(QStringLiteral("i1"));
    setLogLevel(LogLevel::Warning);
    Log(QStringLiteral("i2"));
    Log(LogLevel::Warning, QStringLiteral("w"));
    Log(LogLevel::Error, QStringLiteral("e"));
    setLogLevel(LogLevel::Debug);
    Log(LogLevel::Debug, QStringLiteral("d2"));
    EXPECT_EQ(lines, (QStringList{u"i1"_qs, u"w"_qs, u"e"_qs, u"d2"_qs}));
}

TEST_F(LogTest, TheChecksWriteIntoTheModulesSinkAtTheirLevelFromAnyThread)
{
    {
        LogFromChecks forwarding;
        // A second module that ends first leaves the first one's routing in place.
        {
            const LogFromChecks second;
        }
        // Dropped, as the level is still Info; the Debug line sent after the level is lowered gets
        // through.
        ekyc_sdk::sdkLog(ekyc_sdk::SdkLogLevel::Debug, "per frame");
        std::thread worker(
            [] { ekyc_sdk::sdkLog(ekyc_sdk::SdkLogLevel::Error, "Interpreter not initialized"); });
        // Joined before the next line is logged, so two threads never append to the list at once.
        worker.join();
        setLogLevel(LogLevel::Debug);
        ekyc_sdk::sdkLog(ekyc_sdk::SdkLogLevel::Debug, "Recog time: 0.01");
    }
    // Once the module is gone the checks write to their own default again.
    ekyc_sdk::sdkLog(ekyc_sdk::SdkLogLevel::Error, "after");
    EXPECT_EQ(lines, (QStringList{u"Interpreter not initialized"_qs, u"Recog time: 0.01"_qs}));
}

} // namespace
} // namespace ekyc::test
