#pragma once

#include "../support/test_services.h"
#include "ekyc/apis/api_error.h"
#include "ekyc/platform/host_bridge/standard_method_codec.h"
#include "raw_http_server.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <QSet>

namespace ekyc::test {

/// How an API task ended: its value, or the message of the ApiError it failed with.
template <typename T> struct Outcome
{
    std::optional<T> value;
    std::optional<QString> error;
};

template <typename T> QCoro::Task<Outcome<T>> settle(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (const ApiError &error) {
        outcome.error = error.message();
    }
    co_return outcome;
}

/// Runs the event loop until the API task has ended, however it ended.
template <typename T> Outcome<T> outcomeOf(QCoro::Task<T> task)
{
    // Qualified: QCoro has a waitFor of its own that argument lookup would also find.
    return ekyc::test::waitFor(settle(std::move(task)));
}

/// Services pointed at a raw local server through the "dev" backend, with the log captured.
class ApiFixture : public ::testing::Test
{
protected:
    ApiFixture()
    {
        ts.settings.baseUrlDev = server.baseUrl();
        ts.settings.baseUrlPilot = QStringLiteral("https://pilot.invalid/");
        ts.settings.baseUrlProd = QStringLiteral("https://prod.invalid/");
        configure({}, QStringLiteral("dev"));
    }

    void configure(std::optional<QString> partnerCode, std::optional<QString> env,
                   std::optional<QString> deviceType = {}, std::optional<QString> campaignId = {})
    {
        ts.config.setConfig({}, {}, deviceType, partnerCode, {}, campaignId, {}, env);
    }

    const Services &services() const { return ts.services; }

    /// Writes down each event sent to the host as "method arguments"; the host accepts it.
    void recordEvents(QStringList &into)
    {
        ts.host.setHandler(QStringLiteral("event"),
                           InProcessHostMessenger::SyncHandler([&into](const QByteArray &bytes) {
                               const MethodCall call =
                                   StandardMethodCodec::decodeMethodCall(bytes).value;
                               into.append(call.method + u' ' + call.arguments.toString());
                               return StandardMethodCodec::encodeSuccessEnvelope({}).value;
                           }));
    }

    /// The recorded headers whose names are in `names`, as "name: value" lines in wire order.
    static std::string only(const RawHeaders &headers, const QList<QByteArray> &names)
    {
        std::string lines;
        for (const auto &[name, value] : headers) {
            if (names.contains(name))
                lines += (name + ": " + value + '\n').toStdString();
        }
        return lines;
    }

    /// The lines logged so far that start with `prefix`.
    QStringList logged(const QString &prefix) const
    {
        QStringList picked;
        for (const QString &line : log.lines) {
            if (line.startsWith(prefix))
                picked.append(line);
        }
        return picked;
    }

    LogCapture log;
    TestServices ts;
    RawHttpServer server;
};

} // namespace ekyc::test
