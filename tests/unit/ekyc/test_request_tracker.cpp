// Requests in flight: who owns a busy state, which answers may still act, and which pages the
// customer cannot leave while a request that commits something runs.
#include "ekyc/platform/request_tracker.h"

#include "support/test_services.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace ekyc::test {
namespace {

enum Kind
{
    Submit,
    Load,
    Lookup
};

class RequestTrackerTest : public ::testing::Test
{
protected:
    RequestTrackerTest()
    {
        screen = navigator.push(QStringLiteral("EKycStepOne"));
        next = navigator.push(QStringLiteral("EKycStepTwo"));
    }

    RecordingNavigator navigator;
    QCoro::Task<QVariant> screen;
    QCoro::Task<QVariant> next;
    std::unique_ptr<RequestTracker> tracker =
        std::make_unique<RequestTracker>(navigator, std::initializer_list<int>{Submit, Load});
};

TEST_F(RequestTrackerTest, OnlyItsOwnEndClearsABusyState)
{
    QSignalSpy changed(tracker.get(), &RequestTracker::changed);
    std::optional<RunningRequest> first(tracker->start(Submit));
    EXPECT_TRUE(tracker->isRunning(Submit));
    EXPECT_EQ(changed.size(), 1);

    // A newer one of the same kind takes over the answer, not the busy state.
    std::optional<RunningRequest> second(tracker->start(Submit));
    EXPECT_FALSE(first->current()) << "superseded";
    EXPECT_TRUE(second->current());
    first.reset();
    EXPECT_TRUE(tracker->isRunning(Submit)) << "the older end leaves the newer busy";
    second->finish();
    EXPECT_FALSE(tracker->isRunning(Submit));
    second.reset(); // a second end changes nothing
    EXPECT_EQ(changed.size(), 4);

    // Kinds the holder shows nothing for do not notify.
    const RunningRequest lookup = tracker->start(Lookup);
    EXPECT_TRUE(tracker->isRunning(Lookup));
    EXPECT_EQ(changed.size(), 4);
}

TEST_F(RequestTrackerTest, WhatLeavingMeansForEachKindOfRequest)
{
    const struct
    {
        const char *name;
        OnLeaving onLeaving;
        bool startedBeforeItsPage;
        bool leaves;
        bool currentAfterwards;
    } cases[] = {
        {"drops its answer", OnLeaving::DropAnswer, false, true, false},
        {"holds its screen", OnLeaving::HoldScreen, false, false, true},
        {"keeps its answer (a load while the page is built)", OnLeaving::KeepAnswer, true, true,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QCoro::Task<QVariant>> page;
        std::optional<RunningRequest> request;
        if (c.startedBeforeItsPage)
            request.emplace(tracker->start(Load, c.onLeaving));
        page.emplace(navigator.push(QStringLiteral("EKycStepThree")));
        if (!c.startedBeforeItsPage)
            request.emplace(tracker->start(Load, c.onLeaving));
        const int depth = navigator.depth();
        EXPECT_TRUE(request->current());
        EXPECT_EQ(navigator.leavingHeld(), c.onLeaving == OnLeaving::HoldScreen);

        // A popup above the page is no leaving, and closes even over a held page.
        auto toast = navigator.showPopup(QUrl(QStringLiteral("qrc:/toast.qml")));
        EXPECT_TRUE(request->current());
        navigator.pop();
        EXPECT_EQ(navigator.depth(), depth);

        navigator.pop();
        EXPECT_EQ(navigator.depth() < depth, c.leaves);
        EXPECT_EQ(request->current(), c.currentAfterwards);
        EXPECT_TRUE(tracker->isRunning(Load)) << "leaving ends no busy state";
        request.reset();
        EXPECT_FALSE(navigator.leavingHeld());
        EXPECT_FALSE(tracker->isRunning(Load));
        if (navigator.depth() == depth)
            navigator.popPage();
        EXPECT_EQ(navigator.depth(), depth - 1) << "after its end the page can be left";
    }
}

TEST_F(RequestTrackerTest, AHeldPageRefusesEveryWayOfClosingItButLeadingOn)
{
    RunningRequest request = tracker->start(Submit, OnLeaving::HoldScreen);
    const int depth = navigator.depth();
    navigator.Navigator::popPage();
    navigator.Navigator::popToFirst();
    navigator.Navigator::pop();
    EXPECT_EQ(navigator.depth(), depth);
    // Its own success still opens the next screen above it.
    auto shown = navigator.push(QStringLiteral("EKycSuccess"));
    EXPECT_EQ(navigator.depth(), depth + 1);
    EXPECT_FALSE(navigator.leavingHeld()) << "the held page is no longer on top";
}

TEST_F(RequestTrackerTest, AnAnswerAfterTheModuleEndedTouchesNothing)
{
    RunningRequest request = tracker->start(Submit, OnLeaving::HoldScreen);
    tracker.reset();
    EXPECT_TRUE(request.orphaned());
    EXPECT_FALSE(request.current());
    request.finish();
    EXPECT_FALSE(navigator.leavingHeld());
}

} // namespace
} // namespace ekyc::test
