/*
 * Runs the face detector and the liveness classifier on real models and checks what they find,
 * what they refuse and what they print. Detections are held against a face region set by hand, and
 * the detector's direct path from a camera frame against its path through a converted and turned
 * picture. The platform and bundle must be set before a detector or classifier is built without
 * arguments, and a Lines object must exist before the code whose messages it is to catch.
 */
#include "ekyc_sdk/src/ai_service/detector.h"
#include "ekyc_sdk/src/ai_service/face_liveness.h"
#include "ekyc_sdk/src/ai_service/models/model_contracts.h"
#include "ekyc_sdk/src/ai_service/models/stand_in_prototypes.h"
#include "ekyc_sdk/src/utils/image_utils.h"
#include "ekyc_sdk/src/utils/sdk_log.h"
#include "tests/unit/ekyc_sdk/test_face_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using ekyc_sdk::Detection;
using ekyc_sdk::Detector;
using ekyc_sdk::FaceLiveness;
using ekyc_sdk::TargetPlatform;

namespace {

// Collects debug lines; read only after the code that prints has finished.
struct Lines
{
    // Shared with the sink, which keeps the vector alive for as long as any copy of the sink
    // exists.
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    Lines()
    {
        ekyc_sdk::setSdkLogSink(
            [l = lines](ekyc_sdk::SdkLogLevel, const std::string &line) { l->push_back(line); });
    }
    ~Lines() { ekyc_sdk::setSdkLogSink({}); }
    bool has(const std::string &line) const
    {
        return std::find(lines->begin(), lines->end(), line) != lines->end();
    }
    bool hasPrefix(const std::string &prefix) const
    {
        // rfind with position 0 can match only at the start of the line. This suits messages whose
        // tail varies, such as a measured time.
        return std::any_of(lines->begin(), lines->end(),
                           [&](const std::string &l) { return l.rfind(prefix, 0) == 0; });
    }
};

// The astronaut's face in astronaut.png (512 x 512), normalised, judged by eye with margin.
constexpr double kFaceLeft = 0.30, kFaceRight = 0.58, kFaceTop = 0.08, kFaceBottom = 0.40;

// `shift` moves the face's expected columns (the two-astronaut picture cuts and repeats them).
void expectOnAstronautFace(const Detection &d, double shift)
{
    // The centre of the box is compared, after the shift is taken off, so one set of limits serves
    // a face wherever it was moved.
    const double cx = d.xMin + d.width / 2 - shift;
    const double cy = d.yMin + d.height / 2;
    EXPECT_GT(cx, kFaceLeft);
    EXPECT_LT(cx, kFaceRight);
    EXPECT_GT(cy, kFaceTop);
    EXPECT_LT(cy, kFaceBottom);
    EXPECT_GT(d.width, 0.1);
    EXPECT_LT(d.width, 0.4);
    EXPECT_GE(d.score, 0.8);
    // A failed ASSERT returns from this helper only; the calling test goes on with its next
    // statement.
    ASSERT_EQ(d.landmarks.size(), 6u);
    // Only the columns of the key points are checked, and they may lie up to 0.05 outside the box.
    for (const auto &k : d.landmarks) {
        EXPECT_GE(k.x, d.xMin - 0.05);
        EXPECT_LE(k.x, d.xMin + d.width + 0.05);
    }
}

} // namespace

class FaceDetector : public testing::Test
{
protected:
    // Must stay declared before the detector: members are built in this order, so the bundle is
    // set when the detector loads its model, and it is reset only after the detector is gone.
    face_test::Environment environment{TargetPlatform::android};
    Detector detector; // from the bundle, as the checks load it
};

TEST_F(FaceDetector, FindsTheFaceInAPortraitPhoto)
{
    const auto photo = face_test::readPicture(face_test::photo("astronaut.png"));
    ASSERT_FALSE(photo.isEmpty());
    ASSERT_TRUE(detector.isLoaded());
    const auto found = detector.predict(photo);
    ASSERT_TRUE(found.has_value());
    // Has to stop the test on another count, since front() on an empty list is undefined.
    ASSERT_EQ(found->size(), 1u);
    expectOnAstronautFace(found->front(), 0.0);
}

TEST_F(FaceDetector, FindsBothFacesSideBySideAndNoneInAPictureWithoutPeople)
{
    const auto photo = face_test::readPicture(face_test::photo("astronaut.png"));
    const auto found = detector.predict(face_test::twoAstronauts(photo));
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), 2u);
    auto faces = *found;
    // Sorted from left to right because the test does not rely on the order in which the detector
    // lists the faces.
    std::sort(faces.begin(), faces.end(),
              [](const Detection &a, const Detection &b) { return a.xMin < b.xMin; });
    // A shift of -0.1875 lets the left face's centre lie between 0.1125 and 0.3925 of the width;
    // the right one's shift of 0.3125 allows 0.6125 to 0.8925.
    expectOnAstronautFace(faces[0], -96.0 / 512);
    expectOnAstronautFace(faces[1], 0.5 - 96.0 / 512);

    const auto coffee = face_test::readPicture(face_test::photo("coffee.png"));
    ASSERT_FALSE(coffee.isEmpty());
    const auto none = detector.predict(coffee);
    // A run that finds nobody still has a value, an empty list. No value at all means that the
    // detector could not run or read its model.
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST_F(FaceDetector, AViewOfTheSameInterpreterGivesTheSameDetections)
{
    const auto photo = face_test::readPicture(face_test::photo("astronaut.png"));
    // Wraps the address of the fixture's interpreter, which stays alive through the whole test.
    // Both detectors then run on the same tensors.
    Detector view(ekyc_sdk::TfliteInterpreter::fromAddress(detector.interpreter()->address()));
    EXPECT_EQ(view.predict(photo), detector.predict(photo));
}

// A camera frame sampled straight into the input gives the very floats, and so the very faces,
// of its converted, turned picture, for each turn and each frame layout.
TEST_F(FaceDetector, AFrameGivesTheInputAndTheFacesOfItsTurnedPicture)
{
    using ekyc_sdk::ImageUtils;
    // The crop is 400 x 512 and not square, so mixing up width and height on a quarter turn
    // changes the result.
    const auto photo = ImageUtils::copyCrop(
        face_test::readPicture(face_test::photo("astronaut.png")), 56, 0, 400, 512);
    ASSERT_FALSE(photo.isEmpty());
    // Copies the floats, because the span looks into the interpreter's input tensor and the next
    // predict overwrites it.
    const auto input = [this] {
        const std::span<const float> floats = detector.interpreter()->inputFloats(0);
        return std::vector<float>(floats.begin(), floats.end());
    };
    for (const int degrees : {0, 90, 180, 270}) {
        // Turned backwards first, so that turning by the given degrees brings the face upright
        // again: for 90 the sensor picture is the photo turned by 270.
        const ekyc_sdk::RgbaImage sensor = *ImageUtils::rotateClockwise(photo, -degrees);
        for (const auto &[what, frame] :
             {std::pair{"bgra", face_test::bgraFrame(sensor)},
              std::pair{"yuv stride 1", face_test::yuvFrame(sensor, 1)},
              std::pair{"yuv stride 2", face_test::yuvFrame(sensor, 2)}}) {
            SCOPED_TRACE(testing::Message() << what << ", " << degrees << " degrees");
            // The expected result comes from converting this very frame, not from the photo, since
            // the way through YUV alters the colours.
            const auto expected = detector.predict(
                *ImageUtils::rotateClockwise(*ImageUtils::convertCameraImage(frame), degrees));
            ASSERT_TRUE(expected.has_value());
            ASSERT_EQ(expected->size(), 1u);
            const std::vector<float> expectedInput = input();
            const auto found = detector.predict(frame, degrees);
            ASSERT_TRUE(found.ok()) << found.error();
            // Compared without tolerance: both paths have to pick the same pixels and scale them
            // in the same way.
            EXPECT_EQ(input(), expectedInput);
            EXPECT_EQ(*found, *expected);
        }
    }
    // Three refusals follow: a frame without planes, a turn that is no multiple of 90, and a valid
    // frame and turn on a detector whose model file does not exist.
    ekyc_sdk::CameraImage noPlanes = face_test::bgraFrame(photo);
    noPlanes.planes.clear();
    EXPECT_NE(detector.predict(noPlanes, 0).error(), "");
    EXPECT_NE(detector.predict(face_test::bgraFrame(photo), 45).error(), "");
    Detector missing(std::filesystem::path("/nonexistent/face.tflite"));
    EXPECT_EQ(missing.predict(face_test::bgraFrame(photo), 0).error(),
              "the face detector has no usable model");
}

TEST(FaceModels, MissingOrUnfitModelsGiveNoneWithTheirMessages)
{
    // Installed first, because the message about the interpreter is printed while the detector is
    // being constructed.
    Lines lines;
    Detector missing(std::filesystem::path("/nonexistent/face.tflite"));
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_TRUE(lines.hasPrefix("Error while creating interpreter: "));
    EXPECT_FALSE(missing.predict(face_test::solid(8, 8, 1, 2, 3)).has_value());
    EXPECT_TRUE(lines.has("Interpreter not initialized"));

    // The liveness classifier has one small output: not a detector.
    Detector wrong(face_test::bundleRoot() / "assets" / ekyc_sdk::kFaceLivenessAsset);
    // Being loaded only means that there is an interpreter; whether its outputs suit a detector
    // shows when predict runs.
    ASSERT_TRUE(wrong.isLoaded());
    EXPECT_FALSE(wrong.predict(face_test::solid(64, 64, 100, 100, 100)).has_value());

    // A null interpreter is a permitted argument and leads to no scores.
    FaceLiveness noModel{std::unique_ptr<ekyc_sdk::TfliteInterpreter>{}};
    EXPECT_FALSE(noModel.predict(face_test::solid(8, 8, 1, 2, 3)).has_value());

    // The detector's outputs are not float32 scores of the classifier's shape, but are readable;
    // an empty image is refused before the runtime sees it.
    FaceLiveness liveness(face_test::bundleRoot() / "assets" / ekyc_sdk::kFaceLivenessAsset);
    EXPECT_FALSE(liveness.predict(ekyc_sdk::RgbaImage{}).has_value());
}

TEST(FaceLivenessModel, ScoresFollowTheClassOrderAndPrintsTheRunLines)
{
    // Both this and the line collector must precede the classifier, whose constructor reads the
    // platform and prints the init line.
    face_test::Environment environment(TargetPlatform::android);
    Lines lines;
    FaceLiveness liveness;
    ASSERT_TRUE(liveness.isLoaded());
    EXPECT_TRUE(lines.has("init model"));
    for (size_t i = 0; i < ekyc_sdk::stand_in::kLivenessPrototypes.size(); ++i) {
        SCOPED_TRACE(i);
        // A picture of one colour keeps that colour at every size, so the 40 x 30 picture reaches
        // the model's input unchanged in value.
        const auto c = ekyc_sdk::stand_in::kLivenessPrototypes[i];
        // Raw 0..255 values go in: a picture of the prototype colour must win its class.
        const auto scores = liveness.predict(face_test::solid(40, 30, c.r, c.g, c.b));
        ASSERT_TRUE(scores.has_value());
        ASSERT_GE(scores->size(), 5u);
        // The index of the highest score has to equal the index of the prototype, which ties the
        // order of the outputs to the order of the table.
        EXPECT_EQ(std::max_element(scores->begin(), scores->end()) - scores->begin(),
                  static_cast<long>(i));
    }
    EXPECT_TRUE(lines.has("tensor output = [1, 224, 224, 3]"));
    EXPECT_TRUE(lines.has("interpreter"));
    EXPECT_TRUE(lines.hasPrefix("preprocess time for recog: "));
    EXPECT_TRUE(lines.hasPrefix("Recog time: "));
}

TEST(FaceLivenessModel, NoInitLineOnIos)
{
    // The model loads here as well, so the missing line comes from the platform and not from a
    // failed load.
    face_test::Environment environment(TargetPlatform::ios);
    Lines lines;
    FaceLiveness liveness;
    EXPECT_TRUE(liveness.isLoaded());
    EXPECT_FALSE(lines.has("init model"));
}
