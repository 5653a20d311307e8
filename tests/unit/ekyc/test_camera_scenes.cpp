// The simulated camera's scenes through the real stand-in models: each card scene reaches its
// card class, each face scene its liveness class, in both phone layouts.
#include "camera/camera_test_support.h"

#include "desktop/camera/scene_library.h"
#include "ekyc_sdk/src/ai_service/card_liveness.h"
#include "ekyc_sdk/src/ai_service/detector.h"
#include "ekyc_sdk/src/ai_service/face_liveness.h"
#include "ekyc_sdk/src/face_validation/face_validation.h"

#include <algorithm>
#include <cmath>

namespace ekyc {
namespace {

const char kCardModel[] = EKYC_MODELS_DIR
    "/cardliveness_mymodel_12_mobilenetv2_26classes_finger_spotlight_04042022_1553.tflite";
const char kDetectorModel[] = EKYC_MODELS_DIR "/face_detection_back.tflite";
const char kLivenessModel[] = EKYC_MODELS_DIR
    "/Faceliveness_mobilenetv2_0.25_mymodel_3_train_01042022_export_01042022.tflite";

int bestIndex(const std::vector<float> &scores)
{
    return int(std::max_element(scores.begin(), scores.end()) - scores.begin());
}

/// The crop the capture or liveness screen of a 390 x 844 phone takes from a frame.
ekyc_sdk::RgbaImage guideCrop(const ekyc_sdk::CameraImage &frame, const CameraDescription &camera,
                              bool card)
{
    ekyc_sdk::SdkConfig config;
    config.screenSize = {390, 844};
    config.maskView =
        card ? ekyc_sdk::MaskView{16, 210, 358, 228} : ekyc_sdk::MaskView{0, 173, 390, 844 - 346};
    return ekyc_sdk::ImageUtils::cropImage(test::uprightPicture(frame, camera.sensorOrientation),
                                           config);
}

struct ModelCase
{
    DesktopPlatform::Os os;
    ResolutionPreset preset;
};

class SceneVerdicts : public ::testing::TestWithParam<ModelCase>
{};

std::string caseName(const ::testing::TestParamInfo<ModelCase> &info)
{
    return std::string(info.param.os == DesktopPlatform::Os::IOS ? "iOS" : "Android") +
           (info.param.preset == ResolutionPreset::High ? "High" : "Medium");
}

TEST_P(SceneVerdicts, EveryScenePaintsTheClassItIsMadeFor)
{
    ekyc_sdk::CardLiveness cards{std::filesystem::path(kCardModel)};
    ekyc_sdk::CardLiveness liveness{std::filesystem::path(kLivenessModel)};
    ASSERT_TRUE(cards.isLoaded());
    ASSERT_TRUE(liveness.isLoaded());

    test::SimulatedRig rig(GetParam().os);
    auto back = rig.open(0, GetParam().preset);
    auto front = rig.open(1, GetParam().preset);
    for (const SceneInfo &scene : SceneLibrary::scenes()) {
        SCOPED_TRACE(scene.name.toStdString());
        ASSERT_TRUE(rig.service.scenes().setScene(scene.name));
        if (scene.cardClass >= 0) {
            const auto scores =
                cards.predict(guideCrop(test::nextFrame(*back), back->description(), true));
            ASSERT_TRUE(scores);
            EXPECT_EQ(bestIndex(*scores), scene.cardClass);
        }
        if (scene.livenessClass >= 0) {
            const auto scores =
                liveness.predict(guideCrop(test::nextFrame(*front), front->description(), false));
            ASSERT_TRUE(scores);
            EXPECT_EQ(bestIndex(*scores), scene.livenessClass);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SceneVerdicts,
    ::testing::Values(ModelCase{DesktopPlatform::Os::Android, ResolutionPreset::High},
                      ModelCase{DesktopPlatform::Os::Android, ResolutionPreset::Medium},
                      ModelCase{DesktopPlatform::Os::IOS, ResolutionPreset::High},
                      ModelCase{DesktopPlatform::Os::IOS, ResolutionPreset::Medium}),
    caseName);

struct FaceCase
{
    const char *scene;
    const char *detection;
    const char *liveness;
};

// What the liveness screen's checks make of each face scene with the real public face detector:
// the turned faces pass the head-turn threshold, each in its own direction on both platforms
// (below -50 is the left turn the first prompt asks for), the others stay inside it.
TEST_P(SceneVerdicts, FaceScenesGiveTheirVerdictsWithTheRealDetector)
{
    ekyc_sdk::Detector detector{std::filesystem::path(kDetectorModel)};
    ekyc_sdk::FaceLiveness liveness{std::filesystem::path(kLivenessModel)};
    ASSERT_TRUE(detector.isLoaded());
    ASSERT_TRUE(liveness.isLoaded());
    const bool ios = GetParam().os == DesktopPlatform::Os::IOS;
    const auto platform = ios ? ekyc_sdk::TargetPlatform::ios : ekyc_sdk::TargetPlatform::android;

    test::SimulatedRig rig(GetParam().os);
    auto front = rig.open(1, GetParam().preset);
    ekyc_sdk::SdkConfig config;
    config.screenSize = {390, 844};
    config.maskView = {0, 173, 390, 844 - 346};
    config.camera = {"front", ekyc_sdk::CameraLensDirection::front, 270};

    const FaceCase cases[] = {
        {"empty", "NO_FACE", "NO_FACE"},       {"face", "VALID", "VALID"},
        {"two-faces", "TWO_FACE", "TWO_FACE"}, {"face-hand", "VALID", "HAND"},
        {"face-mask", "VALID", "MASK"},        {"face-sunglasses", "VALID", "SUNGLASSES"},
        {"face-cover", "VALID", "COVER"},      {"face-left", "VALID", "VALID"},
        {"face-right", "VALID", "VALID"},
    };
    for (const FaceCase &c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(rig.service.scenes().setScene(QString::fromLatin1(c.scene)));
        const ekyc_sdk::RgbaImage picture = test::uprightPicture(test::nextFrame(*front), 270);
        const ekyc_sdk::RgbaImage crop = ekyc_sdk::ImageUtils::cropImage(picture, config);
        const auto inFrame = detector.predict(picture);
        const auto inBox = detector.predict(crop);
        ASSERT_TRUE(inFrame && inBox);
        const auto detected =
            ekyc_sdk::FaceValidation::judgeDetections(*inFrame, *inBox, config, platform);
        std::optional<std::vector<float>> scores;
        if (inBox->size() == 1)
            scores = liveness.predict(crop);
        const auto judged = ekyc_sdk::FaceValidation::judgeLiveness(*inFrame, *inBox, scores);
        EXPECT_EQ(ekyc_sdk::name(detected.verdict), c.detection);
        EXPECT_EQ(ekyc_sdk::name(judged), c.liveness);
        const std::string_view scene = c.scene;
        if (scene == "face-left")
            EXPECT_LT(detected.headTurn, -50);
        else if (scene == "face-right")
            EXPECT_GT(detected.headTurn, 50);
        else
            EXPECT_LT(std::abs(detected.headTurn), 50);
    }
}

TEST(SceneLibrary, CoversEveryCardAndLivenessClass)
{
    std::vector<int> cards, liveness;
    for (const SceneInfo &scene : SceneLibrary::scenes()) {
        if (scene.cardClass >= 0)
            cards.push_back(scene.cardClass);
        if (scene.livenessClass >= 0)
            liveness.push_back(scene.livenessClass);
    }
    for (int i = 0; i < 26; ++i)
        EXPECT_NE(std::find(cards.begin(), cards.end(), i), cards.end()) << "card class " << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(std::find(liveness.begin(), liveness.end(), i), liveness.end())
            << "liveness class " << i;
    EXPECT_TRUE(SceneLibrary::render(QStringLiteral("no-such-scene"), QSize(72, 128)).isNull());
}

} // namespace
} // namespace ekyc
