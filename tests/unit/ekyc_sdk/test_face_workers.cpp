/*
 * Drives the face workers and the checks built on them, with real pictures and no camera or
 * screen. Worker threads post their ports and answers as tasks to a queue that the test thread
 * empties by hand, so ready flags and callbacks change only at points the test chooses. Throttling
 * reads a clock stepped by hand, which makes the 300 ms period exact. A flow test must first run
 * the handshake tasks, then advance the clock, offer a frame, and finally run tasks until the
 * answers are in.
 */
#include "ekyc_sdk/src/ai_service/detector.h"
#include "ekyc_sdk/src/face_validation/face_validation.h"
#include "ekyc_sdk/src/utils/detect_isolate.h"
#include "ekyc_sdk/src/utils/face_liveness_isolate.h"
#include "ekyc_sdk/src/utils/image_utils.h"
#include "ekyc_sdk/src/utils/isolate_worker.h"
#include "ekyc_sdk/src/utils/throttler.h"
#include "tests/unit/ekyc_sdk/test_face_support.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;
using ekyc_sdk::FaceValidation;
using ekyc_sdk::TargetPlatform;

namespace {

// A clock the test steps by hand.
struct ManualClock
{
    // Held by shared pointer so that clocks already handed out follow later steps, even when this
    // struct is copied.
    std::shared_ptr<ekyc_sdk::Throttler::TimePoint> now =
        std::make_shared<ekyc_sdk::Throttler::TimePoint>(std::chrono::steady_clock::now());
    ekyc_sdk::Throttler::Clock clock() const
    {
        // The closure owns a share of the time point, so it stays valid if it outlives this
        // struct.
        return [n = now] { return *n; };
    }
    // Can be const because it changes the shared time point, not the pointer.
    void advance(std::chrono::milliseconds by) const { *now += by; }
};

// What one detection callback reported. The strings are copies, because the callback receives them
// by reference, and of the detections only their number is kept.
struct DetectionCall
{
    size_t facesInBox;
    bool valid;
    std::string name;
    std::string message;
    double headTurn;
};

struct LivenessCall
{
    bool valid;
    std::string name;
    std::string message;
};

// One FaceValidation on the test thread, with recorded callbacks.
struct Checks
{
    // Members are destroyed in reverse order, so validation, declared last, goes first while the
    // queue and the vectors its callbacks write to still exist.
    face_test::TaskQueue queue;
    ManualClock clock;
    std::vector<DetectionCall> detections;
    std::vector<LivenessCall> liveness;
    std::unique_ptr<FaceValidation> validation;

    // The callbacks capture this, so a Checks object must stay at its address for as long as
    // validation lives.
    explicit Checks(ekyc_sdk::SdkConfig config)
    {
        ekyc_sdk::FaceValidation::Dependencies deps;
        deps.clock = clock.clock();
        validation = std::make_unique<FaceValidation>(
            config, queue.executor(),
            [this](const std::vector<ekyc_sdk::Detection> &inBox, const ekyc_sdk::ConvertedFrame &,
                   bool valid, const std::string &name, const std::string &message,
                   double headTurn) {
                detections.push_back({inBox.size(), valid, name, message, headTurn});
            },
            [this](bool valid, const std::string &name, const std::string &message) {
                liveness.push_back({valid, name, message});
            },
            std::move(deps));
    }

    // Runs handshake tasks until the workers count as ready. The assertion leaves only this helper
    // when no task comes: the loop ends instead of spinning, but the calling test carries on.
    void waitUntilReady()
    {
        while (!validation->workersReady())
            ASSERT_TRUE(queue.runOne());
    }
    // Runs answers until both flags are clear again.
    void settle()
    {
        // Both flags are needed: a face in the guide frame leads from the detection answer to a
        // liveness request, so a clear detecting flag alone does not mean that the liveness
        // callback has run.
        while (validation->isDetecting() || validation->isRecognising())
            ASSERT_TRUE(queue.runOne());
    }
};

// The mask is given in screen units, so a screen of the same size as the picture makes mask
// coordinates equal pixel coordinates. The sensor orientation of 0 is replaced by tests that turn
// frames.
ekyc_sdk::SdkConfig config(double screenW, double screenH, ekyc_sdk::MaskView mask)
{
    ekyc_sdk::SdkConfig c;
    c.screenSize = {screenW, screenH};
    c.maskView = mask;
    c.validationStep = ekyc_sdk::ValidationStep::CARDBACK;
    c.camera = {"1", ekyc_sdk::CameraLensDirection::front, 0};
    return c;
}

// The file is read once per process. Callers get a copy, so one test cannot alter the picture for
// another.
ekyc_sdk::RgbaImage astronaut()
{
    static const auto photo = face_test::readPicture(face_test::photo("astronaut.png"));
    return photo;
}

} // namespace

// Offers come at 0, 100, 299 and 300 ms, and only the first and last run. Since 300 ms is enough
// despite the two offers in between, a dropped action does not restart the period.
TEST(FaceThrottler, DropsActionsWithinThePeriodAndNeverRunsThemLater)
{
    ManualClock clock;
    ekyc_sdk::Throttler throttler(300ms, clock.clock());
    int runs = 0;
    const auto action = [&] { ++runs; };
    EXPECT_TRUE(throttler.run(action));
    clock.advance(100ms);
    EXPECT_FALSE(throttler.run(action));
    clock.advance(199ms);
    EXPECT_FALSE(throttler.run(action));
    // 100 + 199 + 1 = 300, so a gap exactly as long as the period already lets an action through.
    clock.advance(1ms);
    EXPECT_TRUE(throttler.run(action));
    // Were a dropped action kept for later, the count would exceed 2.
    EXPECT_EQ(runs, 2);
}

TEST(FaceWorkers, RequestsWaitForTheHandshakeThenRunInOrderUntilStopped)
{
    face_test::TaskQueue queue;
    // Declared before the worker, so it outlives the thread that appends to it. It has no lock,
    // which is why nothing reads it until the worker has been stopped.
    std::vector<int> handled; // written by the worker, read after stop()
    ekyc_sdk::IsolateWorker<int> worker("test worker", [&](int &n) { handled.push_back(n); });
    // Before start() there is no port to send to, so the request is refused rather than stored; a
    // stored 0 would break the sequence checked at the end.
    EXPECT_FALSE(worker.send(0));
    worker.start(queue.executor());
    EXPECT_FALSE(worker.isReady()); // the port arrives as a task on the owner's thread
    ASSERT_TRUE(queue.runOne());
    ASSERT_TRUE(worker.isReady());
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(worker.send(n));
    // How far the worker has got by now depends on timing, so the loop below accepts any prefix of
    // 1, 2, 3, including none. A result such as 2, 3 or 1, 1 fails.
    worker.stop();
    EXPECT_FALSE(worker.send(4));
    // Stopping may drop requests still queued, never reorder or repeat them.
    for (size_t i = 0; i < handled.size(); ++i)
        EXPECT_EQ(handled[i], static_cast<int>(i) + 1);
}

// The thread may or may not have posted its handshake when stop() is called. Either order has to
// end with a worker that is not ready.
TEST(FaceWorkers, StoppingBeforeTheHandshakeArrivesEndsTheThread)
{
    face_test::TaskQueue queue;
    ekyc_sdk::IsolateWorker<int> worker("test worker", [](int &) {});
    worker.start(queue.executor());
    worker.stop();
    queue.runPending(); // a late handshake finds nobody to tell
    EXPECT_FALSE(worker.isReady());
}

TEST(FaceWorkers, LivenessRequestWithoutDetectionsIsAnsweredWithoutScores)
{
    face_test::TaskQueue queue;
    ekyc_sdk::FaceLivenessIsolate isolate;
    isolate.start(queue.executor());
    ASSERT_TRUE(queue.runOne());
    ASSERT_TRUE(isolate.isReady());

    std::vector<ekyc_sdk::IsolateAnswer> answers;
    // Hands the answer over through the executor, so the vector is written only when the test
    // thread runs the task and needs no lock. The shared pointer lets the task be copied without
    // copying the answer's image.
    const auto port = [&queue, &answers](ekyc_sdk::IsolateAnswer a) {
        auto shared = std::make_shared<ekyc_sdk::IsolateAnswer>(std::move(a));
        queue.executor()([&answers, shared] { answers.push_back(*shared); });
    };
    // No interpreter address: the request must not need one to be answered.
    ASSERT_TRUE(
        isolate.send({ekyc_sdk::ConvertedFrame(face_test::solid(4, 4, 9, 9, 9)), 0, port, {}}));
    ASSERT_TRUE(queue.runOne());
    ASSERT_EQ(answers.size(), 1u);
    // get_if yields null when the variant holds another kind of answer, hence the assertion before
    // the pointer is used.
    const auto *liveness = std::get_if<ekyc_sdk::LivenessAnswer>(&answers[0]);
    ASSERT_NE(liveness, nullptr);
    EXPECT_EQ(ekyc_sdk::LivenessAnswer::kind, 2);
    // Missing scores are distinct from scores of zero: nothing was classified, yet the box image
    // still comes back with the answer.
    EXPECT_FALSE(liveness->scores.has_value());
    EXPECT_EQ(liveness->boxImage.image().width, 4);
}

// The worker finds faces without converting the whole frame. Its detections, its crop and the
// picture it hands over on demand are those of converting, turning and cropping the frame
// first, for an upright frame and for sensors turned either way (a portrait picture, so that
// a frame size taken unturned would change the suppression), from BGRA and from YUV frames of
// both chroma layouts.
TEST(FaceWorkers, DetectionAnswerMatchesConvertingTurningAndCroppingTheFrame)
{
    using ekyc_sdk::ImageUtils;
    // Takes columns 56 to 455 of the 512, cutting 56 from each side, which leaves the 400 x 512
    // portrait picture.
    const ekyc_sdk::RgbaImage photo = ImageUtils::copyCrop(astronaut(), 56, 0, 400, 512);
    ASSERT_FALSE(photo.isEmpty());
    struct Case
    {
        TargetPlatform platform;
        int orientation;
        int yuvPixelStride; // 0: a BGRA frame
    };
    for (const Case c :
         {Case{TargetPlatform::ios, 270, 0}, Case{TargetPlatform::android, 90, 0},
          Case{TargetPlatform::android, 270, 0}, Case{TargetPlatform::android, 90, 2},
          Case{TargetPlatform::android, 270, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << c.orientation << " degrees, pixel stride " << c.yuvPixelStride);
        face_test::Environment environment(c.platform);
        ekyc_sdk::Detector owner;
        ASSERT_TRUE(owner.isLoaded());
        // Only Android frames are turned by the sensor orientation. The iOS case sets 270 and
        // still expects a turn of 0, so applying the orientation there would fail.
        const int turn = c.platform == TargetPlatform::android ? c.orientation : 0;
        // Builds what the sensor would deliver by turning the photo the opposite way. For 90 the
        // 400 x 512 photo becomes a 512 x 400 frame, and turning that by +90 makes it upright
        // again.
        const ekyc_sdk::RgbaImage sensor = *ImageUtils::rotateClockwise(photo, -turn);
        ekyc_sdk::IsolateData request;
        request.cameraImage = c.yuvPixelStride ? face_test::yuvFrame(sensor, c.yuvPixelStride)
                                               : face_test::bgraFrame(sensor);
        // The request carries only the address of the interpreter, so owner must stay alive until
        // the request has been handled.
        request.interpreterAddress = owner.interpreter()->address();
        request.sdkConfig = config(400, 512, {0, 0, 400, 300});
        request.sdkConfig.camera.sensorOrientation = c.orientation;
        // The expected picture is derived from the frame, not from the photo, because a YUV frame
        // shares chroma between neighbouring pixels and does not give back the exact photo.
        const ekyc_sdk::RgbaImage upright = *ImageUtils::rotateClockwise(
            *ImageUtils::convertCameraImage(request.cameraImage), turn);

        const auto whole = owner.predict(upright);
        const ekyc_sdk::RgbaImage crop = ImageUtils::cropImage(upright, request.sdkConfig);
        const auto inCrop = owner.predict(crop);
        ASSERT_TRUE(whole && inCrop);
        ASSERT_EQ(whole->size(), 1u); // a face, so that the comparison says something
        // Called directly on this thread, without a worker or queue, so the detector's predictions
        // above and the request use the same interpreter one after the other.
        const ekyc_sdk::DetectionAnswer answer = ekyc_sdk::DetectIsolate::handle(request);
        ASSERT_EQ(answer.error, "");
        EXPECT_EQ(answer.detections, *whole);
        EXPECT_EQ(answer.boxImage.image(), crop);
        EXPECT_EQ(answer.faceInCenterBox, *inCrop);
        EXPECT_EQ(answer.image.image(), upright);
    }
}

// Starts each flow test as iOS, where frames are taken as delivered. A test that needs Android
// switches the environment itself.
class FaceValidationFlow : public testing::Test
{
protected:
    face_test::Environment environment{TargetPlatform::ios};
};

TEST_F(FaceValidationFlow, FramesAreDroppedWhileStartingThrottledAndWhileBusy)
{
    const auto photo = astronaut();
    ASSERT_FALSE(photo.isEmpty());
    Checks checks(config(512, 512, {0, 0, 512, 512}));
    const auto frame = face_test::bgraFrame(photo);
    // Frames offered the way the camera hands them over: made only when asked for.
    int asked = 0;
    // Returns a reference, so the frame has to outlive the source. The counter shows how many
    // offers got as far as asking for pixels.
    const FaceValidation::FrameSource source = [&]() -> const ekyc_sdk::CameraImage & {
        ++asked;
        return frame;
    };

    EXPECT_FALSE(checks.validation->runDetect(source)); // the workers have not sent their ports
    checks.waitUntilReady();
    // A full period passes first, so the offer refused above cannot throttle this one.
    checks.clock.advance(300ms);
    EXPECT_TRUE(checks.validation->runDetect(source));
    checks.clock.advance(100ms);
    EXPECT_FALSE(checks.validation->runDetect(source)); // throttled, though nothing else blocks
    checks.clock.advance(200ms);
    EXPECT_FALSE(checks.validation->runDetect(source)); // passes the throttler, but in flight
    EXPECT_TRUE(checks.validation->isDetecting());
    EXPECT_EQ(asked, 1) << "dropped frames are never made";
    checks.settle();
    ASSERT_EQ(checks.detections.size(), 1u);
    EXPECT_EQ(checks.detections[0].name, "VALID");
    EXPECT_TRUE(checks.detections[0].valid);
    EXPECT_EQ(checks.detections[0].facesInBox, 1u);
    EXPECT_GE(checks.detections[0].headTurn, -100.0);
    EXPECT_LE(checks.detections[0].headTurn, 100.0);
    // The whole photo is the guide frame: the face covers far less than a quarter of it.
    ASSERT_EQ(checks.liveness.size(), 1u);
    EXPECT_EQ(checks.liveness[0].name, "SMALL_FACE");
    EXPECT_FALSE(checks.liveness[0].valid);
    EXPECT_EQ(checks.liveness[0].message, "Đưa mặt lại gần khung chụp");

    // The offer refused as in flight had passed the throttler and so began a new period. Another
    // 300 ms are needed, although the last accepted frame is older than that.
    checks.clock.advance(300ms);
    EXPECT_TRUE(checks.validation->runDetect(source)); // idle again
    checks.settle();
    EXPECT_EQ(checks.detections.size(), 2u);
    EXPECT_EQ(asked, 2);
    // A frame given as an image goes the same way.
    checks.clock.advance(300ms);
    EXPECT_TRUE(checks.validation->runDetect(frame));
    checks.settle();
    EXPECT_EQ(checks.detections.size(), 3u);
}

TEST_F(FaceValidationFlow, TwoFacesInTheFrameButOneInTheGuideFrame)
{
    const auto photo = astronaut();
    // The screen shows the whole frame; the guide frame holds only the right-hand face.
    Checks checks(config(512, 512, {330, 60, 120, 140}));
    checks.waitUntilReady();
    checks.clock.advance(300ms);
    ASSERT_TRUE(
        checks.validation->runDetect(face_test::bgraFrame(face_test::twoAstronauts(photo))));
    checks.settle();
    ASSERT_EQ(checks.detections.size(), 1u);
    // The face count is judged on the whole frame and liveness on the guide frame. That is how
    // this call can say two faces while the box holds one.
    EXPECT_EQ(checks.detections[0].name, "TWO_FACE");
    EXPECT_EQ(checks.detections[0].message, "Make sure there is only 1 face in the frame");
    EXPECT_FALSE(checks.detections[0].valid);
    EXPECT_EQ(checks.detections[0].headTurn, 0.0);
    EXPECT_EQ(checks.detections[0].facesInBox, 1u);
    // One face in the guide frame: the classifier decides, and this face fills the crop.
    ASSERT_EQ(checks.liveness.size(), 1u);
    // The classifier's verdict itself is left open. Only the names that would mean it had been
    // bypassed are ruled out.
    EXPECT_NE(checks.liveness[0].name, "TWO_FACE");
    EXPECT_NE(checks.liveness[0].name, "SMALL_FACE");
    EXPECT_NE(checks.liveness[0].name, "NO_FACE");
}

TEST_F(FaceValidationFlow, NoFaceIsJudgedAtOnceWithoutALivenessRequest)
{
    const auto coffee = face_test::readPicture(face_test::photo("coffee.png"));
    ASSERT_FALSE(coffee.isEmpty());
    Checks checks(config(coffee.width, coffee.height, {50, 50, 200, 200}));
    checks.waitUntilReady();
    checks.clock.advance(300ms);
    ASSERT_TRUE(checks.validation->runDetect(face_test::bgraFrame(coffee)));
    // Runs exactly one task instead of calling settle(), which would also wait for a liveness
    // answer and so hide a needless request.
    ASSERT_TRUE(checks.queue.runOne()); // the detection answer, and nothing after it
    EXPECT_FALSE(checks.validation->isDetecting());
    EXPECT_FALSE(checks.validation->isRecognising());
    ASSERT_EQ(checks.detections.size(), 1u);
    EXPECT_EQ(checks.detections[0].name, "NO_FACE");
    ASSERT_EQ(checks.liveness.size(), 1u);
    EXPECT_EQ(checks.liveness[0].name, "NO_FACE");
    EXPECT_EQ(checks.liveness[0].message, "Không xác định được khuôn mặt");
}

TEST_F(FaceValidationFlow, AnUnreadableFrameIsAnsweredSoTheNextOneIsTaken)
{
    Checks checks(config(100, 100, {0, 0, 100, 100}));
    checks.waitUntilReady();
    checks.clock.advance(300ms);
    ekyc_sdk::CameraImage broken{ekyc_sdk::ImageFormatGroup::bgra8888, 100, 100, {}};
    // The frame is accepted here because its missing planes are noticed only when it is processed.
    // The failure then comes back as an answer that clears the busy flag without reaching either
    // callback.
    ASSERT_TRUE(checks.validation->runDetect(broken)); // no plane at all
    checks.settle();
    EXPECT_TRUE(checks.detections.empty());
    EXPECT_TRUE(checks.liveness.empty());
    checks.clock.advance(300ms);
    EXPECT_TRUE(
        checks.validation->runDetect(face_test::bgraFrame(face_test::solid(64, 64, 9, 9, 9))));
    checks.settle();
    EXPECT_EQ(checks.detections.size(), 1u);
}

TEST_F(FaceValidationFlow, DestroyingTheOwnerWithARequestInFlightStopsCleanly)
{
    const auto photo = astronaut();
    auto checks = std::make_unique<Checks>(config(512, 512, {0, 0, 512, 512}));
    checks->waitUntilReady();
    checks->clock.advance(300ms);
    ASSERT_TRUE(checks->validation->runDetect(face_test::bgraFrame(photo)));
    // Only the validation goes away. The queue and the recording vectors remain, so a late task
    // can still run and any callback it made would show up below.
    checks->validation.reset(); // joins the workers
    checks->queue.runPending(); // answers that were queued find their owner gone
    EXPECT_TRUE(checks->detections.empty());
    EXPECT_TRUE(checks->liveness.empty());
}

TEST_F(FaceValidationFlow, AndroidRotatesTheFrameAndFlipsTheHeadTurnSign)
{
    const auto photo = astronaut();
    double iosTurn = 0;
    {
        // The scope ends the iOS checks before the environment is switched to Android.
        Checks checks(config(512, 512, {0, 0, 512, 512}));
        checks.waitUntilReady();
        checks.clock.advance(300ms);
        ASSERT_TRUE(checks.validation->runDetect(face_test::bgraFrame(photo)));
        checks.settle();
        ASSERT_EQ(checks.detections.size(), 1u);
        iosTurn = checks.detections[0].headTurn;
    }
    ekyc_sdk::setSdkEnvironment({TargetPlatform::android, face_test::bundleRoot()});
    // The sensor delivers the picture a quarter turn anticlockwise; rotating it back by 90 must
    // find the same face.
    ekyc_sdk::RgbaImage sideways(photo.height, photo.width);
    // Pixel (x, y) moves to (y, width - 1 - x): with a width of 512 the top right corner (511, 0)
    // lands at (0, 0), and the top left one at (0, 511).
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            sideways.pixel(y, photo.width - 1 - x) = photo.pixel(x, y);
    auto c = config(512, 512, {0, 0, 512, 512});
    c.camera.sensorOrientation = 90;
    Checks checks(c);
    checks.waitUntilReady();
    checks.clock.advance(300ms);
    ASSERT_TRUE(checks.validation->runDetect(face_test::bgraFrame(sideways)));
    checks.settle();
    ASSERT_EQ(checks.detections.size(), 1u);
    EXPECT_EQ(checks.detections[0].name, "VALID");
    // A turn of zero equals its own negative, so the sign comparison would prove nothing without
    // this.
    EXPECT_NE(iosTurn, 0.0);
    EXPECT_NEAR(checks.detections[0].headTurn, -iosTurn, 1e-6);
}

TEST_F(FaceValidationFlow, ACallbackThatThrowsDoesNotWedgeTheChecks)
{
    face_test::TaskQueue queue;
    ManualClock clock;
    int calls = 0;
    FaceValidation::Dependencies deps;
    deps.clock = clock.clock();
    // Built without Checks because these callbacks must throw. One throws a standard exception and
    // the other a plain int, so catching std::exception alone would not be enough.
    FaceValidation validation(
        config(512, 512, {0, 0, 512, 512}), queue.executor(),
        [&](const std::vector<ekyc_sdk::Detection> &, const ekyc_sdk::ConvertedFrame &, bool,
            const std::string &, const std::string &, double) {
            ++calls;
            throw std::runtime_error("screen gone");
        },
        [](bool, const std::string &, const std::string &) { throw 42; }, std::move(deps));
    while (!validation.workersReady())
        ASSERT_TRUE(queue.runOne());
    const auto frame = face_test::bgraFrame(astronaut());
    // The second round is the real test: its frame is accepted only if the throwing callbacks of
    // the first left both flags clear.
    for (int round = 0; round < 2; ++round) {
        clock.advance(300ms);
        ASSERT_TRUE(validation.runDetect(frame)) << round;
        while (validation.isDetecting() || validation.isRecognising())
            ASSERT_TRUE(queue.runOne()); // the task itself must not throw
    }
    EXPECT_EQ(calls, 2);
}
