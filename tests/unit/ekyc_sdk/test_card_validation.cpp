/*
 * Checks card validation from its static helpers up to whole camera frames run through the
 * classifier in the build tree. Pictures are painted in the prototype colour of a class, so the
 * colour chooses what the classifier should report. The outcome arrives on two paths: the return
 * value says whether the picture could be processed, and Recorder keeps the class and verdict
 * passed to the callback. Tests that run a model create an Environment first, because it sets the
 * platform and asset root the SDK works with.
 */
#include "ekyc_sdk/src/ai_service/models/stand_in_prototypes.h"
#include "ekyc_sdk/src/card_validation/card_validation.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"
#include "tests/unit/ekyc_sdk/support/model_files.h"
#include "tests/unit/ekyc_sdk/support/test_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ekyc_sdk::CameraImage;
using ekyc_sdk::CardValidation;
using ekyc_sdk::CardValidationClass;
using ekyc_sdk::SdkConfig;
using ekyc_sdk::ValidationStep;

namespace {

struct Recorder : ekyc_sdk::CardValidationCallBack
{
    struct Call
    {
        // A copy, so the picture can still be compared after the detect call has returned.
        ekyc_sdk::RgbaImage image;
        CardValidationClass cardClass;
        bool accepted;
    };
    std::vector<Call> calls;
    void takePicture(const ekyc_sdk::RgbaImage &image, CardValidationClass c,
                     bool accepted) override
    {
        calls.push_back({image, c, accepted});
    }
};

// Environment for one test: the build tree as the asset bundle, and a platform.
struct Environment
{
    explicit Environment(ekyc_sdk::TargetPlatform platform)
    {
        ekyc_sdk::setSdkEnvironment({platform, ekyc_test::bundleRoot()});
    }
    // Resets the SDK to an empty environment, so one test's platform does not leak into the next.
    ~Environment() { ekyc_sdk::setSdkEnvironment({}); }
};

ekyc_sdk::stand_in::Rgb prototype(CardValidationClass c)
{
    // The table is indexed by the enum's value, so both must keep the same order.
    return ekyc_sdk::stand_in::kCardPrototypes[static_cast<size_t>(c)];
}

SdkConfig portraitConfig(ValidationStep step, int sensorOrientation)
{
    SdkConfig config;
    // The mask is x, y, width, height in screen units: columns 10..49 and rows 20..59 of a 60 x 80
    // screen.
    config.screenSize = {60, 80};
    config.maskView = {10, 20, 40, 40};
    config.validationStep = step;
    config.camera = {"0", ekyc_sdk::CameraLensDirection::back, sensorOrientation};
    return config;
}

} // namespace

TEST(CardValidation, MaxIndexKeepsTheFirstOfEqualScoresAndSkipsNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        std::vector<float> scores;
        int expected;
    };
    // Comparisons with NaN are false. A leading NaN therefore keeps index 0 even with 0.9 behind
    // it, and a later NaN never displaces the best score so far. An empty list gives 0 and not a
    // negative index, so callers cannot tell it from a win of class 0.
    const Case cases[] = {
        {{0, 0, 0, 0.4f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.4f, 0.2f}, 3},
        {{nan, 0.9f, 0.1f}, 0},
        {{0.1f, nan, 0.8f, nan}, 2},
        {{0.5f, 0.5f, 0.5f}, 0},
        {{-1.0f, -0.5f}, 1},
        {{}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CardValidation::_getMaxIndex(c.scores), c.expected);
}

TEST(CardValidation, VerdictAndWrongSideForEveryClass)
{
    using C = CardValidationClass;
    const std::vector<C> fronts{C::valid_front_CCCD, C::valid_front_CMND, C::valid_front_chip};
    const std::vector<C> backs{C::valid_back_CCCD, C::valid_back_CMND, C::valid_back_chip};
    const auto in = [](const std::vector<C> &set, C c) {
        return std::find(set.begin(), set.end(), c) != set.end();
    };
    // Casting the index visits each class the model can output, so a class added to the model is
    // checked here too.
    for (int i = 0; i < ekyc_sdk::kCardModelClassCount; ++i) {
        const C c = static_cast<C>(i);
        SCOPED_TRACE(ekyc_sdk::toString(c));
        // A passport is accepted in both steps, which is why it is in neither list and is never
        // reported as the wrong side.
        const bool passport = c == C::valid_PASSPORT;
        EXPECT_EQ(CardValidation::_validation(c, ValidationStep::CARDFRONT),
                  passport || in(fronts, c));
        EXPECT_EQ(CardValidation::_validation(c, ValidationStep::CARDBACK),
                  passport || in(backs, c));
        const bool goodDocument = in(fronts, c) || in(backs, c);
        // A rejected picture of a good card can only be the wrong side, so its class is replaced
        // by invalid_SIDE. Other classes already name the reason and pass through unchanged.
        EXPECT_EQ(CardValidation::reportedClass(c, false), goodDocument ? C::invalid_SIDE : c);
        EXPECT_EQ(CardValidation::reportedClass(c, true), c);
    }
    EXPECT_EQ(ekyc_sdk::toString(C::valid_front_CCCD), "CardValidationClass.valid_front_CCCD");
    // Different classes may share one message; the texts themselves are pinned below.
    EXPECT_EQ(ekyc_sdk::getMessageFromCardValidationResult(C::invalid_cut_edge_CHIP_back),
              ekyc_sdk::getMessageFromCardValidationResult(C::invalid_background));
    EXPECT_EQ(ekyc_sdk::getMessageFromCardValidationResult(C::invalid_background),
              "Vui lòng đưa giấy tờ tùy thân vào khung");
    EXPECT_EQ(ekyc_sdk::toString(ValidationStep::CARDBACK), "ValidationStep.CARDBACK");
}

TEST(CardValidation, RealClassifierSteersTheVerdict)
{
    Environment env(ekyc_sdk::TargetPlatform::ios);
    using C = CardValidationClass;
    struct Case
    {
        C shown;
        ValidationStep step;
        C reported;
        bool accepted;
    };
    // The rows cover a matching side, a passport in either step, a good card on the wrong side and
    // pictures that are bad in themselves.
    const Case cases[] = {
        {C::valid_front_CCCD, ValidationStep::CARDFRONT, C::valid_front_CCCD, true},
        {C::valid_back_CMND, ValidationStep::CARDBACK, C::valid_back_CMND, true},
        {C::valid_PASSPORT, ValidationStep::CARDBACK, C::valid_PASSPORT, true},
        {C::valid_PASSPORT, ValidationStep::CARDFRONT, C::valid_PASSPORT, true},
        {C::valid_front_chip, ValidationStep::CARDBACK, C::invalid_SIDE, false},
        {C::valid_back_CCCD, ValidationStep::CARDFRONT, C::invalid_SIDE, false},
        {C::invalid_background, ValidationStep::CARDFRONT, C::invalid_background, false},
        {C::invalid_spotlight_CHIP_front, ValidationStep::CARDFRONT,
         C::invalid_spotlight_CHIP_front, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ekyc_sdk::toString(c.shown) + " on " + ekyc_sdk::toString(c.step));
        // Fresh for each case, so the call count below starts at zero.
        Recorder recorder;
        CardValidation validation(portraitConfig(c.step, 0), recorder);
        const auto p = prototype(c.shown);
        // 50 x 30 does not match the 60 x 80 screen, yet the same picture must come back below:
        // detectImage() applies neither the mask crop nor a rotation.
        const auto image = ekyc_test::solidImage(50, 30, p.r, p.g, p.b);
        const auto result = validation.detectImage(image);
        ASSERT_TRUE(result.ok()) << result.error();
        // A rejected picture is reported as well, exactly once, with accepted set to false.
        ASSERT_EQ(recorder.calls.size(), 1u);
        EXPECT_EQ(recorder.calls[0].cardClass, c.reported);
        EXPECT_EQ(recorder.calls[0].accepted, c.accepted);
        EXPECT_EQ(recorder.calls[0].image, image);
    }
}

// A landscape Android frame: only after the 90-degree rotation does the guide frame cover the
// passport-coloured patch; the rest of the frame shows a good card front.
TEST(CardValidation, DetectRotatesAndCropsTheFrameLikeThePreview)
{
    Environment env(ekyc_sdk::TargetPlatform::android);
    const auto inside = prototype(CardValidationClass::valid_PASSPORT);
    const auto outside = prototype(CardValidationClass::valid_front_CCCD);
    CameraImage frame = ekyc_test::solidYuvFrame(80, 60, outside.r, outside.g, outside.b);
    const CameraImage patch = ekyc_test::solidYuvFrame(2, 2, inside.r, inside.g, inside.b);
    // The mask (10, 20, 40, 40) on the rotated 60 x 80 picture is x 20..59, y 10..49 here.
    for (int y = 10; y < 50; ++y)
        for (int x = 20; x < 60; ++x) {
            frame.planes[0].bytes[size_t(y) * 80 + x] = patch.planes[0].bytes[0];
            // 40 is the chroma row length of an 80 pixel wide frame. Each chroma sample is written
            // four times with the same value.
            frame.planes[1].bytes[size_t(y / 2) * 40 + x / 2] = patch.planes[1].bytes[0];
            frame.planes[2].bytes[size_t(y / 2) * 40 + x / 2] = patch.planes[2].bytes[0];
        }
    Recorder recorder;
    // The step asks for a back, so if the surrounding front card decided the class, the result
    // would be invalid_SIDE and not an accepted passport.
    CardValidation validation(portraitConfig(ValidationStep::CARDBACK, 90), recorder);
    ASSERT_TRUE(validation.detect(frame).ok());
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].cardClass, CardValidationClass::valid_PASSPORT);
    EXPECT_TRUE(recorder.calls[0].accepted);
    EXPECT_EQ(recorder.calls[0].image.width, 40);
    EXPECT_EQ(recorder.calls[0].image.height, 40);

    // After a switch to an unrotated camera the frame stays landscape and the crop follows.
    validation.changeCamera({"1", ekyc_sdk::CameraLensDirection::front, 0});
    EXPECT_EQ(validation.sdkConfig().camera.sensorOrientation, 0);
    ASSERT_TRUE(validation.detect(frame).ok());
    ASSERT_EQ(recorder.calls.size(), 2u);
    // The 80 x 60 frame has to be scaled by 80 / 60 to cover the screen's height, so a mask 40
    // wide covers 40 * 60 / 80 = 30 frame pixels.
    EXPECT_EQ(recorder.calls[1].image.width, 30);
}

TEST(CardValidation, NoCallbackWhenTheFrameOrTheModelFails)
{
    Environment env(ekyc_sdk::TargetPlatform::android);
    ekyc_test::LogCapture log;
    Recorder recorder;
    // Construction succeeds even though the model file does not exist; the failure shows up when a
    // frame is detected.
    CardValidation unloaded(
        portraitConfig(ValidationStep::CARDFRONT, 0), recorder,
        std::make_unique<ekyc_sdk::CardLiveness>(std::filesystem::path("/missing.tflite")));
    EXPECT_FALSE(unloaded.detect(ekyc_test::solidYuvFrame(60, 80, 1, 2, 3)).ok());
    EXPECT_TRUE(log.contains("Interpreter not initialized"));

    // Uses the default model, so the failures that follow come from the frames.
    CardValidation loaded(portraitConfig(ValidationStep::CARDFRONT, 0), recorder);
    CameraImage unknown = ekyc_test::solidYuvFrame(60, 80, 1, 2, 3);
    unknown.format = ekyc_sdk::ImageFormatGroup::nv21;
    EXPECT_FALSE(loaded.detect(unknown).ok());
    CameraImage noStride = ekyc_test::solidYuvFrame(60, 80, 1, 2, 3);
    // Without a pixel stride the chroma samples cannot be located, and the frame must be refused
    // instead of read with a guessed stride.
    noStride.planes[1].bytesPerPixel.reset();
    EXPECT_FALSE(loaded.detect(noStride).ok());
    // The recorder is shared by both validators, so this covers all three failed frames.
    EXPECT_TRUE(recorder.calls.empty());
}
