// The liveness screen's verdict handling on a manual clock, without camera or models: what each
// liveness verdict shows, the throttling of the button and of the message, and the head-turn
// prompts while recording.
#include "ekyc/main/state_registry.h"
#include "ekyc/step_three/ekyc_step_three_liveness_camera.h"
#include "ekyc/step_three/ekyc_step_three_liveness_notifier.h"
#include "ekyc/step_three/ekyc_step_three_notifier.h"

#include "support/test_services.h"

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

using Notifier = EKycStepThreeLivenessNotifier;

class LivenessVerdicts : public ::testing::Test
{
protected:
    LivenessVerdicts()
    {
        // Past the two start delays: the screen has said its first words and shows state 0.
        t.clock.advance(2 * EKycStepThreeLivenessCamera::startDelayMs);
    }

    TestServices t;
    StateRegistry registry{t.services};
    Notifier &state = registry.get<Notifier>();
    EKycStepThreeLivenessCamera screen{
        t.services, t.clock, state, {}, registry.get<EKycStepThreeNotifier>().captureFolder()};
};

TEST_F(LivenessVerdicts, EachVerdictShowsItsMessageAndButtonState)
{
    // No camera here, which the bubble says until the first verdict.
    EXPECT_EQ(state.livenessMessage(), u"Lỗi, không tìm thấy camera");
    const struct
    {
        const char *name;
        const char *message;
        int state;
    } cases[] = {
        {"MASK", "Vui lòng bỏ khẩu trang", Notifier::notReady},
        {"VALID", "Vui lòng ấn nút quay", Notifier::ready},
        {"COVER", "Khuôn mặt đang bị che", Notifier::notReady},
        {"HAND", "Khuôn mặt đang bị che", Notifier::notReady},
        {"SUNGLASSES", "Vui lòng bỏ kính", Notifier::notReady},
        {"TWO_FACE", "Xuất hiện nhiều khuôn mặt trong hình", Notifier::notReady},
        {"SMALL_FACE", "Vui lòng tiến sát mặt vào khung hình", Notifier::notReady},
        {"NO_FACE", "Vui lòng đưa khuôn mặt vào khung hình", Notifier::notReady},
        {"BIG_FACE", "", Notifier::notReady},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        screen.onFaceLivenessCallback(std::string_view(c.name) == "VALID", c.name);
        EXPECT_EQ(state.livenessMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(state.saptureButtonState(), c.state);
        t.clock.advance(1000);
    }
}

// The button follows at most every 300 ms, the message at most every second; what comes in
// between is dropped, not shown later.
TEST_F(LivenessVerdicts, TheButtonAndTheMessageAreThrottled)
{
    screen.onFaceLivenessCallback(false, "COVER");
    t.clock.advance(100);
    screen.onFaceLivenessCallback(true, "VALID");
    EXPECT_EQ(state.saptureButtonState(), Notifier::notReady);
    EXPECT_EQ(state.livenessMessage(), u"Khuôn mặt đang bị che");

    t.clock.advance(200);
    screen.onFaceLivenessCallback(true, "VALID");
    EXPECT_EQ(state.saptureButtonState(), Notifier::ready) << "uncovered: the next result enables";
    EXPECT_EQ(state.livenessMessage(), u"Khuôn mặt đang bị che");

    t.clock.advance(700);
    screen.onFaceLivenessCallback(true, "VALID");
    EXPECT_EQ(state.livenessMessage(), u"Vui lòng ấn nút quay");

    // While filming or sending, liveness verdicts change nothing.
    for (const int busy : {Notifier::recording, Notifier::uploading}) {
        state.setSaptureButtonState(busy);
        t.clock.advance(1000);
        screen.onFaceLivenessCallback(false, "MASK");
        EXPECT_EQ(state.saptureButtonState(), busy);
        EXPECT_EQ(state.livenessMessage(), u"Vui lòng ấn nút quay");
    }
}

// While recording, each valid detection moves the prompt by its head turn, and the bubble shows
// (once a second) the prompt that was due before the move.
TEST_F(LivenessVerdicts, HeadTurnsMoveThePrompts)
{
    screen.onFaceDetectionCallback(true, -80);
    EXPECT_EQ(screen.promptStep(), 0) << "not recording: detections are not prompts";

    state.setSaptureButtonState(Notifier::recording);
    const struct
    {
        bool valid;
        double turn;
        int step;
        const char *message;
    } moves[] = {
        {true, 10, 1, ""},
        {true, -80, 2, "Vui lòng quay mặt sang trái"},
        {false, 0, 2, "Vui lòng quay mặt sang phải"},
        {true, 0, 1, "Vui lòng quay mặt sang phải"},
        {true, 80, 3, "Vui lòng quay mặt sang trái"},
        {true, -80, 3, "Vui lòng giữ nguyên khuôn mặt"},
    };
    for (const auto &m : moves) {
        SCOPED_TRACE(m.turn);
        t.clock.advance(1000);
        screen.onFaceDetectionCallback(m.valid, m.turn);
        EXPECT_EQ(screen.promptStep(), m.step);
        EXPECT_EQ(state.livenessMessage(), QString::fromUtf8(m.message));
    }
    // Inside the second the message stays, the step still follows.
    t.clock.advance(500);
    state.setLivenessMessage(QStringLiteral("x"));
    screen.onFaceDetectionCallback(true, 0);
    EXPECT_EQ(state.livenessMessage(), u"x");
}

} // namespace
} // namespace ekyc::test
