/*
 * Checks the rules that turn detections and liveness scores into a verdict, with hand-made faces
 * and no model. Faces are given as two lists, those in the whole frame and those in the guide
 * frame, and the tables pin which list, score or size decides when several apply. turnedFace
 * builds key points with a chosen ratio of cheek areas, from which the head turn's value and sign
 * follow.
 */
#include "ekyc_sdk/src/face_validation/face_validation.h"
#include "ekyc_sdk/src/utils/sdk_log.h"
#include "tests/unit/ekyc_sdk/test_face_support.h"

#include <gtest/gtest.h>

#include <cmath>

using ekyc_sdk::CameraDescription;
using ekyc_sdk::CameraLensDirection;
using ekyc_sdk::Detection;
using ekyc_sdk::FaceValidation;
using ekyc_sdk::FaceValidationClass;
using ekyc_sdk::TargetPlatform;

namespace {

// Key points whose two cheek triangles (k4, k0, k3) and (k5, k1, k3) are right triangles with
// legs s1 and s2 around the nose point k3, so their areas are s1^2/2 and s2^2/2.
Detection turnedFace(double a1, double a2)
{
    // The square root makes the areas, not the legs, proportional to a1 and a2: 4 and 1 give legs
    // 0.2 and 0.1 and areas 0.02 and 0.005. The largest value used, 9, gives a leg of 0.3, so the
    // points still reach only the edges of the box, 0.2 and 0.8.
    const double s1 = 0.1 * std::sqrt(a1);
    const double s2 = 0.1 * std::sqrt(a2);
    Detection d = face_test::detection(0.2, 0.2, 0.6, 0.6);
    const ekyc_sdk::Landmark nose{0.5, 0.5};
    // Key point 2 keeps the place that the helper gave it; the cheek triangles do not use it.
    d.landmarks[3] = nose;
    d.landmarks[4] = {nose.x - s1, nose.y};
    d.landmarks[0] = {nose.x, nose.y - s1};
    d.landmarks[5] = {nose.x + s2, nose.y};
    d.landmarks[1] = {nose.x, nose.y - s2};
    return d;
}

const CameraDescription kFront{"1", CameraLensDirection::front, 270};
const CameraDescription kBack{"0", CameraLensDirection::back, 90};

} // namespace

TEST(FaceRules, TriangleAreaOfARightTriangle)
{
    // Legs of 4 and 2 enclose 4 * 2 / 2 = 4. Three equal points enclose nothing and must give a
    // plain 0.
    EXPECT_DOUBLE_EQ(FaceValidation::_triangle_area({0, 0}, {4, 0}, {0, 2}), 4.0);
    EXPECT_DOUBLE_EQ(FaceValidation::_triangle_area({1, 1}, {1, 1}, {1, 1}), 0.0);
}

TEST(FaceRules, HeadTurnValueFromCheekAreasWithSignByCameraAndPlatform)
{
    struct Case
    {
        double a1, a2;
        CameraDescription camera;
        TargetPlatform platform;
        double expected;
    };
    // The expected numbers fit 100 * (a1 - a2) / (a1 + a2) / 0.6, held within -100 and 100. For
    // 3:1 that is 0.5 / 0.6, or 83.3; for 4:1 it is 0.6 / 0.6, or 100; for 9:1 it would be 133 and
    // is capped. In these rows a larger first area counts as positive only for the front camera on
    // iOS.
    const Case cases[] = {
        {3, 1, kFront, TargetPlatform::ios, 250.0 / 3},
        {3, 1, kFront, TargetPlatform::android, -250.0 / 3},
        {3, 1, kBack, TargetPlatform::ios, -250.0 / 3},
        {3, 1, kBack, TargetPlatform::android, -250.0 / 3},
        {1, 3, kFront, TargetPlatform::ios, -250.0 / 3},
        {2, 2, kFront, TargetPlatform::ios, 0.0},
        {4, 1, kFront, TargetPlatform::ios, 100.0},  // r = 1.0 exactly
        {9, 1, kFront, TargetPlatform::ios, 100.0},  // beyond: capped
        {1, 9, kFront, TargetPlatform::ios, -100.0}, // beyond on the other side
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a1 << ":" << c.a2 << " front="
                                        << (c.camera.lensDirection == CameraLensDirection::front)
                                        << " ios=" << (c.platform == TargetPlatform::ios));
        // A small tolerance is needed because the areas come from rounded square roots.
        EXPECT_NEAR(FaceValidation::headTurnValue(turnedFace(c.a1, c.a2), c.camera, c.platform),
                    c.expected, 1e-9);
    }
    EXPECT_DOUBLE_EQ(FaceValidation::_computePercent(4, 1), 100.0);
    // Two empty cheeks have no ratio. The result is NaN and not 0, so a caller cannot take it for
    // a face looking straight ahead.
    EXPECT_TRUE(std::isnan(FaceValidation::_computePercent(0, 0)));
}

TEST(FaceRules, DetectionVerdictCountsWholeFrameFacesBeforeTheGuideFrame)
{
    ekyc_sdk::SdkConfig config;
    config.camera = kFront;
    const Detection face = turnedFace(3, 1);
    const Detection other = face_test::detection(0.7, 0.1, 0.2, 0.2);
    struct Case
    {
        std::vector<Detection> inFrame, inBox;
        FaceValidationClass verdict;
        bool valid;
        double headTurn;
    };
    // In the first row the guide frame holds a single face, yet the second one elsewhere in the
    // picture decides. In the third a face is visible but outside the guide frame, which counts as
    // none. Only the valid row carries a head turn; the others report 0.
    const Case cases[] = {
        {{face, other}, {face}, FaceValidationClass::TWO_FACE, false, 0.0},
        {{face}, {face}, FaceValidationClass::VALID, true, 250.0 / 3},
        {{other}, {}, FaceValidationClass::NO_FACE, false, 0.0},
        {{}, {}, FaceValidationClass::NO_FACE, false, 0.0},
    };
    for (const Case &c : cases) {
        const auto v =
            FaceValidation::judgeDetections(c.inFrame, c.inBox, config, TargetPlatform::ios);
        EXPECT_EQ(v.verdict, c.verdict);
        EXPECT_EQ(v.isValid, c.valid);
        EXPECT_NEAR(v.headTurn, c.headTurn, 1e-9);
    }
}

TEST(FaceRules, LivenessVerdictFromScoresFaceSizeAndStoredCounts)
{
    const std::vector<float> valid{0.9f, 0.05f, 0.02f, 0.02f, 0.01f};
    const std::vector<float> hand{0.1f, 0.7f, 0.1f, 0.05f, 0.05f};
    // Classes 0 and 2 share the top score, and the table expects the first of them, VALID.
    const std::vector<float> tie{0.4f, 0.1f, 0.4f, 0.05f, 0.05f};
    // The highest score lies at index 5, past the five classes, and must not be read as one of
    // them.
    const std::vector<float> sixth{0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.5f};
    // 0.5 * 0.5 is exactly the threshold of 0.25 and passes, while 0.4 * 0.6 = 0.24 falls just
    // below it, although that box is taller.
    const Detection big = face_test::detection(0.2, 0.2, 0.5, 0.5);   // 25 %
    const Detection small = face_test::detection(0.2, 0.2, 0.4, 0.6); // 24 %
    const Detection other = face_test::detection(0.8, 0.8, 0.1, 0.1);
    struct Case
    {
        std::vector<Detection> inFrame, inBox;
        std::optional<std::vector<float>> scores;
        FaceValidationClass verdict;
    };
    // With usable scores and a face in the guide frame, a second face in the picture is not
    // counted. Without scores, or with an empty guide frame, the number of faces in the whole
    // frame chooses between TWO_FACE and NO_FACE. The NaN row matters because comparisons with NaN
    // are false, so a simple search for the maximum would stay at index 0, the valid class.
    const Case cases[] = {
        {{big}, {big}, valid, FaceValidationClass::VALID},
        {{small}, {small}, valid, FaceValidationClass::SMALL_FACE},
        {{small}, {small}, hand, FaceValidationClass::SMALL_FACE}, // size wins over the class
        {{big}, {big}, hand, FaceValidationClass::HAND},
        {{big}, {big}, tie, FaceValidationClass::VALID},
        {{big}, {big}, sixth, FaceValidationClass::NO_FACE},
        {{big, other}, {big}, valid, FaceValidationClass::VALID}, // scores decide here
        {{big}, {big}, std::nullopt, FaceValidationClass::NO_FACE},
        {{big, other}, {big}, std::nullopt, FaceValidationClass::TWO_FACE},
        {{big, other}, {}, valid, FaceValidationClass::TWO_FACE},
        {{other}, {}, valid, FaceValidationClass::NO_FACE},
        // An unusable model output is never a live face.
        {{big}, {big}, std::vector<float>{}, FaceValidationClass::NO_FACE},
        {{big}, {big}, std::vector<float>(5, std::nanf("")), FaceValidationClass::NO_FACE},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case &c = cases[i];
        EXPECT_EQ(FaceValidation::judgeLiveness(c.inFrame, c.inBox, c.scores), c.verdict);
    }
}

TEST(FaceRules, VerdictTexts)
{
    // The texts are compared to the last character, trailing spaces included.
    EXPECT_EQ(ekyc_sdk::toString(FaceValidationClass::TWO_FACE), "FaceValidationClass.TWO_FACE");
    EXPECT_EQ(ekyc_sdk::vnMessage(FaceValidationClass::MASK),
              "Đảm bảo khuôn mặt không bị che khuất ");
    EXPECT_EQ(ekyc_sdk::enMessage(FaceValidationClass::NO_FACE_FRONT), "Keep your face traight");
    EXPECT_EQ(ekyc_sdk::name(FaceValidationClass::CLOSE_EYES), "CLOSE_EYES");
    EXPECT_EQ(ekyc_sdk::vnMessage(FaceValidationClass::SMALL_FACE), "Đưa mặt lại gần khung chụp");
}

TEST(FaceRules, SmallFaceRulePrintsTheShareAndTheThresholdWhenItIsApplied)
{
    std::vector<std::string> lines;
    // The sink refers to a local vector, so it has to be taken out again before this test returns.
    ekyc_sdk::setSdkLogSink(
        [&lines](ekyc_sdk::SdkLogLevel, const std::string &line) { lines.push_back(line); });
    const std::vector<Detection> small{face_test::detection(0.2, 0.2, 0.4, 0.6)};
    const std::vector<float> scores{1, 0, 0, 0, 0};
    // The verdict is ignored here; only the printing is under test.
    FaceValidation::judgeLiveness(small, {}, scores);
    EXPECT_TRUE(lines.empty()); // no face in the guide frame: the rule is not reached
    FaceValidation::judgeLiveness(small, small, scores);
    ekyc_sdk::setSdkLogSink({});
    // The whole list is compared, so the order, share before threshold, and the absence of further
    // lines are checked too.
    EXPECT_EQ(lines, (std::vector<std::string>{"livess check small face = 0.24",
                                               "liveness smallFaceThreshold = 0.25"}));
}
