// Delays, throttle, debounce and the toast timer, on a manual clock.
#include "ekyc/helpers/app_func.h"
#include "ekyc/helpers/throttler.h"
#include "ekyc/utils/debouncer.h"
#include "support/test_services.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

using namespace ekyc;

namespace {

// The calls at 100 and 250 fall within 300 ms of the run at 0 and are dropped, while 320 is past
// it and runs. A dropped call must not restart the interval: counted from 250, the call at 320
// would be only 70 ms later and would be lost too.
TEST(Throttler, dropsCallsInsideTheInterval)
{
    ManualClock clock;
    Throttler throttler(300, clock);
    QList<qint64> ranAt;
    for (const qint64 at : {0, 100, 250, 320}) {
        clock.advanceTo(at);
        throttler.run([&] { ranAt.append(clock.nowMs()); });
    }
    EXPECT_EQ(ranAt, (QList<qint64>{0, 320}));
}

// The clock never moves, so both calls happen at time 0 and the second can run only because
// dispose() ended the 1000 ms interval.
TEST(Throttler, disposeEndsTheInterval)
{
    ManualClock clock;
    Throttler throttler(1000, clock);
    int runs = 0;
    throttler.run([&] { ++runs; });
    throttler.dispose();
    throttler.run([&] { ++runs; });
    EXPECT_EQ(runs, 2);
}

TEST(Debouncer, runsOnlyTheLastCallOfABurst)
{
    ManualClock clock;
    Debouncer debouncer(700, clock);
    QList<std::pair<int, qint64>> runs;
    // Each call restarts the 700 ms wait. The run due at 700 is replaced at 500 by one due at
    // 1200, which is replaced at 900 by one due at 1600.
    for (const int at : {0, 500, 900}) {
        clock.advanceTo(at);
        // `at` is captured by value because the callback runs after its loop pass has ended.
        debouncer.run([&runs, &clock, at] { runs.append({at, clock.nowMs()}); });
    }
    // One jump to 5900 still has to run the callback with the clock reading 1600, its due time.
    clock.advance(5000);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0], std::make_pair(900, qint64(1600)));
}

TEST(SetTimeout, runsOnceAfterTheDelayUnlessCancelled)
{
    ManualClock clock;
    int kept = 0;
    int cancelled = 0;
    // The returned handle is dropped here and the callback must still run, so discarding a handle
    // does not cancel its timer.
    AppFunc::setTimeout(
        clock, [&] { ++kept; }, 200);
    TimerHandle handle = AppFunc::setTimeout(
        clock, [&] { ++cancelled; }, 200);
    clock.advance(199);
    EXPECT_EQ(kept, 0);
    handle.cancel();
    // This ends at 1199, far beyond the 200 ms delay, so a timer that repeated would push `kept`
    // above 1.
    clock.advance(1000);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(handle.isActive());
}

TEST(SetTimeout, realClockFiresOnTheEventLoop)
{
    QtClock clock;
    bool fired = false;
    bool cancelledFired = false;
    AppFunc::setTimeout(
        clock, [&] { fired = true; }, 5);
    // Cancelled before the event loop gets a turn, so the callback has had no chance to run.
    AppFunc::setTimeout(
        clock, [&] { cancelledFired = true; }, 5)
        .cancel();
    // Stops as soon as the callback has run; the 5000 ms deadline turns a timer that never fires
    // into a failed expectation.
    for (QDeadlineTimer deadline(5000); !fired && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(cancelledFired);
}

class Toasts : public ::testing::Test
{
protected:
    // Must stay declared before `toasts`, which is constructed from its config and clock.
    test::TestServices s;
    ToastHelper toasts{s.config, s.clock};

    int openPopups() const { return s.navigator.depth(); }
};

TEST_F(Toasts, closesItselfAfter1200Ms)
{
    toasts.show(QStringLiteral("Xin chào"));
    ASSERT_EQ(s.navigator.calls.size(), 1);
    // A missing argument would also read as false here, since an invalid QVariant converts to
    // false.
    EXPECT_EQ(s.navigator.calls[0].arguments.value(QStringLiteral("error")).toBool(), false);
    EXPECT_TRUE(toasts.isShowing);
    s.clock.advance(1199);
    EXPECT_EQ(openPopups(), 1);
    s.clock.advance(1);
    EXPECT_EQ(openPopups(), 0);
    EXPECT_FALSE(toasts.isShowing);
}

TEST_F(Toasts, dismissedToastLeavesTheTimerNothingToClose)
{
    toasts.showError(QStringLiteral("Lỗi"));
    EXPECT_TRUE(s.navigator.calls[0].arguments.value(QStringLiteral("error")).toBool());
    s.clock.advance(500);
    s.navigator.dismissTop();
    QCoreApplication::processEvents(); // the sheet's closing reaches the toast through the event
                                       // loop
    EXPECT_FALSE(toasts.isShowing);
    // Reaches 1200, when the timer comes due. The operation list must still hold just the popup,
    // so the timer added no close of its own.
    s.clock.advance(700);
    EXPECT_EQ(s.navigator.operations(),
              QStringList{QStringLiteral("popup qrc:/EKyc/Main/EKycToast.qml")});
}

TEST_F(Toasts, secondToastIsClosedByTheFirstTimerAndTheFirstStays)
{
    toasts.show(QStringLiteral("một"));
    s.clock.advance(600);
    // Shown at 600, so its own timer is due at 1800, while the first toast's timer stays due at
    // 1200.
    toasts.show(QStringLiteral("hai"));
    s.clock.advance(600); // first timer: closes the top sheet, the second toast
    EXPECT_EQ(openPopups(), 1);
    EXPECT_FALSE(toasts.isShowing);
    s.clock.advance(600); // second timer finds the flag cleared
    EXPECT_EQ(openPopups(), 1);
}

TEST_F(Toasts, aDialogOpenedAboveTheToastWaitsForItsOwnButtons)
{
    // A refusal's toast, then at once the dialog its answer opens: the toast's timer must not
    // close the dialog, which would answer it with no button pressed.
    toasts.show(QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau"));
    auto dialog = s.navigator.showPopup(QUrl(QStringLiteral("qrc:/EKyc/Main/EKycAlertDialog.qml")));
    s.clock.advance(1200);
    EXPECT_EQ(openPopups(), 2);
    EXPECT_FALSE(toasts.isShowing);
}

} // namespace
