/*
 * Feeds hand-made raw outputs through anchor generation, score and box decoding, and suppression,
 * so each expected number can be worked out on paper without loading a model. RawOutputs starts as
 * a picture with no face; a test raises the scores of chosen anchors and decodes against one
 * shared anchor grid. The suppression tests skip decoding and build normalised detections
 * directly. Results are compared by position as well as by value, since the order of detections is
 * part of what later steps receive.
 */
#include "ekyc_sdk/src/utils/util_face.h"
#include "tests/unit/ekyc_sdk/test_face_support.h"

#include <gtest/gtest.h>

#include <cmath>

using ekyc_sdk::Detection;
using ekyc_sdk::kOptionsFace;

namespace {

// Built on the first call and then shared by the tests in this binary; the reference stays valid
// because the list is a function-local static.
const std::vector<ekyc_sdk::Anchor> &faceAnchors()
{
    static const auto anchors = ekyc_sdk::getAnchors(ekyc_sdk::kFaceAnchorOption);
    return anchors;
}

// Raw model outputs where every anchor scores far below the threshold unless set.
struct RawOutputs
{
    // One score per anchor. The logistic of -100 is about 4e-44, so an untouched anchor can't
    // reach the threshold.
    std::vector<float> scores = std::vector<float>(896, -100.0f);
    // Sixteen values per anchor: four for the box (centre x, centre y, width, height), then x and
    // y for six key points, 4 + 6 * 2 = 16.
    std::vector<float> boxes = std::vector<float>(896 * 16, 0.0f);

    std::vector<Detection> decode() const
    {
        return ekyc_sdk::process(kOptionsFace, scores, boxes, faceAnchors());
    }
};

} // namespace

TEST(FaceAnchors, GridHas896AnchorsInLayerOrder)
{
    const auto &anchors = faceAnchors();
    // 16 * 16 * 2 = 512 anchors come from the first map and 8 * 8 * 6 = 384 from the second, 896
    // in all. The assert stops the test before index 895 is read from a shorter list.
    ASSERT_EQ(anchors.size(), 896u);
    struct Case
    {
        size_t index;
        double x, y;
    };
    // Two shapes per cell on the 16x16 map, six per cell on the 8x8 map, rows then columns.
    const Case cases[] = {
        {0, 1.0 / 32, 1.0 / 32},   {1, 1.0 / 32, 1.0 / 32},     {2, 3.0 / 32, 1.0 / 32},
        {32, 1.0 / 32, 3.0 / 32},  {511, 31.0 / 32, 31.0 / 32}, {512, 1.0 / 16, 1.0 / 16},
        {517, 1.0 / 16, 1.0 / 16}, {518, 3.0 / 16, 1.0 / 16},   {895, 15.0 / 16, 15.0 / 16}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_DOUBLE_EQ(anchors[c.index].xCenter, c.x);
        EXPECT_DOUBLE_EQ(anchors[c.index].yCenter, c.y);
        // Unit anchors leave box sizes to the raw values alone: a raw width of 51.2 decodes to 0.2
        // whichever anchor it belongs to.
        EXPECT_EQ(anchors[c.index].w, 1.0);
        EXPECT_EQ(anchors[c.index].h, 1.0);
    }
}

TEST(FaceAnchors, MismatchedStridesAndLayersGiveNoAnchors)
{
    ekyc_sdk::AnchorOption options;
    // Only the strides are set, so three of them meet the default layer count. The answer must be
    // an empty list, not a partly filled grid.
    options.strides = {16, 32, 32};
    EXPECT_TRUE(ekyc_sdk::getAnchors(options).empty());
}

TEST(FaceDecoding, ScoresAreClampedThenPassedThroughTheLogisticAndThresholded)
{
    struct Case
    {
        float raw;
        bool detected;
        double score;
    };
    // Raw 0 gives 0.5 and is rejected, while raw 2 gives about 0.88 and is kept, so the threshold
    // lies between them. The logistic of 100 rounds to exactly 1.0 in double. NaN must count as no
    // detection. The score in a rejected row is not read.
    const Case cases[] = {
        {0.0f, false, 0.0},
        {2.0f, true, 1.0 / (1.0 + std::exp(-2.0))},
        {1000.0f, true, 1.0}, // clamped to 100 first
        {std::nanf(""), false, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.raw);
        RawOutputs raw;
        // Just one anchor, in the 8x8 part of the grid (512 and up), can pass, so the count is
        // either 0 or 1.
        raw.scores[700] = c.raw;
        const auto detections = raw.decode();
        ASSERT_EQ(detections.size(), c.detected ? 1u : 0u);
        if (c.detected) {
            EXPECT_DOUBLE_EQ(detections[0].score, c.score);
        }
    }
}

TEST(FaceDecoding, BoxAndKeyPointsAreOffsetsInInputPixelsFromTheAnchorCentre)
{
    RawOutputs raw;
    raw.scores[0] = 5.0f;
    raw.scores[512] = 4.0f;
    // Anchor 0 is centred at (1/32, 1/32): x centre +0.1, y centre -0.05, size 0.2 x 0.1.
    const float box[16] = {25.6f, -12.8f, 51.2f, 25.6f, 12.8f, 25.6f};
    // Fills the row of anchor 0 only. Raw values are divided by the 256 pixel input side: 25.6 /
    // 256 = 0.1 and 51.2 / 256 = 0.2. The row of anchor 512 stays zero.
    std::copy(std::begin(box), std::end(box), raw.boxes.begin());
    const auto detections = raw.decode();
    ASSERT_EQ(detections.size(), 2u);
    const Detection &d = detections[0]; // anchor order
    const double c = 1.0 / 32;
    EXPECT_NEAR(d.xMin, c + 0.1 - 0.1, 1e-6);
    // The box is stored by its corner, so half the height is taken off the centre: 0.03125 - 0.05
    // - 0.05 = -0.06875. A box may therefore start outside the picture; it is not cut to 0.
    EXPECT_NEAR(d.yMin, c - 0.05 - 0.05, 1e-6);
    EXPECT_NEAR(d.width, 0.2, 1e-6);
    EXPECT_NEAR(d.height, 0.1, 1e-6);
    ASSERT_EQ(d.landmarks.size(), 6u);
    EXPECT_NEAR(d.landmarks[0].x, c + 0.05, 1e-6);
    EXPECT_NEAR(d.landmarks[0].y, c + 0.1, 1e-6);
    // Key points left at zero land on the anchor centre, just as the box centre would.
    EXPECT_DOUBLE_EQ(d.landmarks[5].x, c);
    // The second anchor, with zero offsets, is a point at its own centre.
    EXPECT_DOUBLE_EQ(detections[1].xMin, 1.0 / 16);
    EXPECT_DOUBLE_EQ(detections[1].width, 0.0);
}

TEST(FaceDecoding, ShortRawOutputsGiveNothing)
{
    RawOutputs raw;
    // Every score would pass, so an empty result can only come from the boxes being one float
    // short.
    raw.scores.assign(896, 10.0f);
    raw.boxes.resize(896 * 16 - 1);
    EXPECT_TRUE(raw.decode().empty());
}

TEST(FaceSuppression, OverlapAboveThreeTenthsRemovesTheLowerScore)
{
    // Image 1 x 1 so pixels equal normalised units; the values are exact binary fractions.
    // A is 0.5 x 0.5 at the origin, B is 0.75 x 0.75 starting at x = left.
    struct Case
    {
        double left;
        size_t kept;
    };
    const Case cases[] = {
        {0.125, 2}, // intersection 0.1875 / union 0.625: exactly 0.3, both stay
        {0.115, 1}, // about 0.31: B goes
        {0.5, 2},   // touching edges only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.left);
        // The lower score comes first in the input, so finding 0.95 at the front also proves that
        // the output is ordered by score.
        const std::vector<Detection> in{face_test::detection(c.left, 0, 0.75, 0.75, 0.9),
                                        face_test::detection(0, 0, 0.5, 0.5, 0.95)};
        const auto out = ekyc_sdk::origNms(in, 1, 1);
        ASSERT_EQ(out.size(), c.kept);
        EXPECT_EQ(out[0].score, 0.95);
    }
}

TEST(FaceSuppression, KeepsBestFirstAndEqualScoresStandForTheFirstOfThem)
{
    EXPECT_TRUE(ekyc_sdk::origNms({}, 256, 256).empty());

    const Detection one = face_test::detection(0.1, 0.1, 0.2, 0.2, 0.85);
    EXPECT_EQ(ekyc_sdk::origNms({one}, 640, 480), std::vector<Detection>{one});

    // Disjoint boxes given as 0.85, 0.95, 0.9: nothing is suppressed, and only the order changes.
    const std::vector<Detection> apart{face_test::detection(0.0, 0.0, 0.1, 0.1, 0.85),
                                       face_test::detection(0.3, 0.0, 0.1, 0.1, 0.95),
                                       face_test::detection(0.6, 0.0, 0.1, 0.1, 0.9)};
    const auto ranked = ekyc_sdk::origNms(apart, 640, 480);
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[0].score, 0.95);
    EXPECT_EQ(ranked[1].score, 0.9);
    EXPECT_EQ(ranked[2].score, 0.85);

    // Two separate faces with one score: both entries name the first, so only it is kept.
    const std::vector<Detection> twins{face_test::detection(0.0, 0.0, 0.1, 0.1, 0.9),
                                       face_test::detection(0.5, 0.5, 0.1, 0.1, 0.9)};
    const auto kept = ekyc_sdk::origNms(twins, 640, 480);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].xMin, 0.0);
}

TEST(FaceSuppression, CornerArtifactIsRemovedOnceFromTheEnd)
{
    const Detection artifact = face_test::detection(0.89, 0.02, 0.09, 0.09, 0.9);
    const Detection nearBy = face_test::detection(0.9, 0.02, 0.09, 0.09, 0.8);
    const Detection face = face_test::detection(0.3, 0.3, 0.3, 0.3, 0.95);

    std::vector<Detection> list{face, artifact};
    ekyc_sdk::removeCornerArtifact(list);
    EXPECT_EQ(list, std::vector<Detection>{face});

    // Close to the artifact but not equal to it in x and score; such a box must survive.
    list = {nearBy, face};
    ekyc_sdk::removeCornerArtifact(list);
    EXPECT_EQ(list.size(), 2u);

    // Both ends of the list hold the same box, and the score tells them apart, so the comparison
    // shows which one went: the last.
    Detection first = artifact;
    first.score = 0.99;
    list = {first, face, artifact};
    ekyc_sdk::removeCornerArtifact(list);
    EXPECT_EQ(list, (std::vector<Detection>{first, face}));
}
