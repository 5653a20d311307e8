// The module ended while screens, a dialog and a request are still open: every waiting coroutine
// ends and frees what it holds. Run under LeakSanitizer (scripts/test-asan), a leak fails the run.
#include "ekyc/apis/api_error.h"
#include "ekyc/apis/api_helper.h"
#include "ekyc/main/ekyc_module.h"
#include "ekyc/platform/dialog_service.h"
#include "ekyc/platform/navigator.h"
#include "http/raw_http_server.h"
#include "support/test_services.h"

#include <QDeadlineTimer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

/// Marks the end of the coroutine frame that holds it.
struct FrameEnd
{
    // Written by the destructor, so the flag must outlive the coroutine frame. The tests declare
    // their flags outside the block whose end finishes the waits.
    bool &ended;
    ~FrameEnd() { ended = true; }
};

// Callers drop the returned task. A QCoro coroutine starts at once, runs to its first suspension
// and lives on without the task object, so the wait stays open.
QCoro::Task<> awaitPush(Navigator &navigator, bool &ended)
{
    // Declared before the wait so that its destructor runs however the coroutine ends: by
    // resuming, by an exception or by destruction of the frame.
    const FrameEnd end{ended};
    co_await navigator.push(QStringLiteral("Second"));
}

// Kept out of the coroutine: g++ 12 rejects QStringLiteral in braced lists inside coroutines.
AlertDialog someDialog()
{
    return {QStringLiteral("k"),
            QStringLiteral("Tiêu đề"),
            {QStringLiteral("p")},
            {QStringLiteral("Đóng")}};
}

QCoro::Task<> awaitDialog(DialogService &dialogs, bool &ended)
{
    const FrameEnd end{ended};
    co_await dialogs.alert(someDialog());
}

// The error is caught inside the coroutine because nobody awaits the dropped task; its message is
// the test's proof of why the request ended.
QCoro::Task<> awaitRequest(const Services &services, bool &ended, QString &failure)
{
    const FrameEnd end{ended};
    try {
        co_await ApiHelper(services).post(QStringLiteral("open"));
    } catch (const ApiError &error) {
        failure = error.message();
    }
}

// Opens three waits of different kinds on one module, then lets the module go out of scope and
// checks that each coroutine has ended.
TEST(ModuleTeardown, EndsEveryWaitOnOpenScreensDialogsAndRequests)
{
    QTemporaryDir pages;
    ASSERT_TRUE(pages.isValid());
    QFile page(pages.filePath(QStringLiteral("Second.qml")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("import QtQuick\nItem {}");
    // Closing flushes the text to disk before the engine loads the page from its file URL.
    page.close();

    RawHttpServer server;
    // Keeps the request pending, so that only the end of the module can finish it.
    server.enqueue(ScriptedAnswer::neverAnswer());
    // These objects are declared outside the inner block and therefore still exist while the
    // module is being destroyed.
    FakeCameraService cameras;
    DesktopPlatform platform{DesktopPlatform::Os::Android, {}};
    RecordingUrlLauncher urls;
    InProcessHostMessenger host;
    QQmlEngine engine;
    QQuickWindow window;
    BuildSettings settings = BuildSettings::fromBuild();
    // Must be set before the module is built from these settings, so that the request goes to the
    // local server.
    settings.baseUrlProd = server.baseUrl();

    bool pushEnded = false;
    bool dialogEnded = false;
    bool requestEnded = false;
    QString failure;
    {
        // The closing brace of this block destroys the module, which is the event under test.
        EKycModule module{{host, platform, cameras, urls}, settings};
        module.navigator().setAnimated(false);
        module.navigator().registerScreen(QStringLiteral("Second"),
                                          QUrl::fromLocalFile(page.fileName()));
        ASSERT_TRUE(ekyc::test::waitFor(module.start(engine, *window.contentItem())));

        awaitPush(module.navigator(), pushEnded);
        awaitDialog(module.services().dialogs, dialogEnded);
        awaitRequest(module.services(), requestEnded, failure);
        QDeadlineTimer patience(10000);
        // Turns the event loop until the request has reached the server, for ten seconds at most;
        // otherwise the module could end before a request was really open.
        while (server.requests.isEmpty() && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            20);
        ASSERT_EQ(server.requests.size(), 1);
        ASSERT_EQ(module.navigator().depth(), 3); // step one, the pushed page, the dialog
        // Shows that the waits were still open, so the flags checked after the block were set by
        // the teardown.
        EXPECT_FALSE(pushEnded || dialogEnded || requestEnded);
    }
    EXPECT_TRUE(pushEnded);
    EXPECT_TRUE(dialogEnded);
    EXPECT_TRUE(requestEnded);
    EXPECT_TRUE(failure.contains(u"the module ended")) << failure.toStdString();
}

QCoro::Task<> awaitHost(HostMessenger &host, bool &ended, HostReply::Outcome &outcome)
{
    const FrameEnd end{ended};
    outcome = (co_await host.send(QStringLiteral("event"), QByteArray("x"))).outcome;
}

TEST(ModuleTeardown, AMessageInFlightEndsWhenTheHostGoes)
{
    bool ended = false;
    // Starts with a value other than the expected one, so NoHandler at the end proves that the
    // coroutine resumed and stored its result.
    HostReply::Outcome outcome = HostReply::Outcome::Replied;
    {
        InProcessHostMessenger host;
        // A handler is registered, so NoHandler cannot come from a missing registration but from
        // the host going away.
        host.setHandler(QStringLiteral("event"),
                        InProcessHostMessenger::SyncHandler([](const QByteArray &) {
                            ADD_FAILURE() << "no handler runs once the host is gone";
                            return QByteArray();
                        }));
        awaitHost(host, ended, outcome);
        // Sending does not run the handler on the spot. The block ends without turning the event
        // loop, so the message is still in flight when the host is destroyed.
        EXPECT_FALSE(ended);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(outcome, HostReply::Outcome::NoHandler);
}

} // namespace
} // namespace ekyc::test
