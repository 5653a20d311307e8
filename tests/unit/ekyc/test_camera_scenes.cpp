// The simulated camera's scenes through the real checks, set up as the capture and liveness
// screens set them up for each phone size people use: each card scene reaches its card class,
// each face scene its detection and liveness verdicts and head-turn direction, on Android's
// turned YUV frames and on the iPhone's mirrored front camera.
#include "camera/camera_test_support.h"

#include "desktop/camera/scene_library.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/step_three/ekyc_step_three_card_camera.h"
#include "ekyc/step_three/ekyc_step_three_liveness_camera.h"
#include "ekyc/step_three/ekyc_step_three_liveness_notifier.h"
#include "ekyc/step_three/ekyc_step_three_notifier.h"
#include "ekyc_sdk/src/card_validation/card_validation.h"
#include "ekyc_sdk/src/face_validation/face_validation.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"

#include "support/test_services.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <cmath>

namespace ekyc {
namespace {

struct PhoneCase
{
    DesktopPlatform::Os os;
    ResolutionPreset preset;
    QSize screen;
};

std::vector<PhoneCase> phoneCases()
{
    std::vector<PhoneCase> cases;
    for (auto os : {DesktopPlatform::Os::Android, DesktopPlatform::Os::IOS})
        for (auto preset : {ResolutionPreset::High, ResolutionPreset::Medium})
            for (QSize screen :
                 {QSize(360, 800), QSize(375, 667), QSize(390, 844), QSize(412, 915)})
                cases.push_back({os, preset, screen});
    return cases;
}

std::string describe(const PhoneCase &c)
{
    return std::string(c.os == DesktopPlatform::Os::IOS ? "iOS" : "Android") +
           (c.preset == ResolutionPreset::High ? "High" : "Medium") + "_" +
           std::to_string(c.screen.width()) + "x" + std::to_string(c.screen.height());
}

void PrintTo(const PhoneCase &c, std::ostream *out)
{
    *out << describe(c);
}

std::string caseName(const ::testing::TestParamInfo<PhoneCase> &info)
{
    return describe(info.param);
}

struct CardVerdict : ekyc_sdk::CardValidationCallBack
{
    void takePicture(const ekyc_sdk::RgbaImage &, ekyc_sdk::CardValidationClass verdict,
                     bool isAccepted) override
    {
        cardClass = int(verdict);
        accepted = isAccepted;
        ++calls;
    }
    int cardClass = -1;
    bool accepted = false;
    int calls = 0;
};

struct FaceVerdict
{
    std::string detection;
    std::string liveness;
    double headTurn = 0;
};

/// Runs the UI thread's events until `done` holds; false if it never does (a hang guard for the
/// workers' answers, not a timing assertion).
template <typename Done> bool processUntil(Done done)
{
    QDeadlineTimer patience(60000);
    while (!done() && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

class SceneVerdicts : public ::testing::TestWithParam<PhoneCase>
{
protected:
    SceneVerdicts()
    {
        t.platform.setOs(GetParam().os);
        // As the module sets it before any check exists.
        ekyc_sdk::setSdkEnvironment(
            {GetParam().os == DesktopPlatform::Os::IOS ? ekyc_sdk::TargetPlatform::ios
                                                       : ekyc_sdk::TargetPlatform::android,
             std::filesystem::path(t.settings.assetBundleRoot.toStdString())});
        rig.service.scenes().setScreenSize(GetParam().screen);
    }
    ~SceneVerdicts() override { ekyc_sdk::setSdkEnvironment({}); }

    /// The card check's settings that a capture screen of this size makes.
    ekyc_sdk::SdkConfig cardScreenConfig(ekyc_sdk::ValidationStep side)
    {
        EKycStepThreeCardCamera screen(t.services, registry.get<EKycStepThreeNotifier>(),
                                       SimulatedCameraService::cameras(), side);
        screen.initVARNELSDK(GetParam().screen.width(), GetParam().screen.height());
        return screen.cardValidation()->sdkConfig();
    }

    /// The face checks' settings that a liveness screen of this size makes.
    ekyc_sdk::SdkConfig livenessScreenConfig()
    {
        EKycStepThreeLivenessCamera screen(t.services, t.clock,
                                           registry.get<EKycStepThreeLivenessNotifier>(),
                                           SimulatedCameraService::cameras(),
                                           registry.get<EKycStepThreeNotifier>().captureFolder());
        screen.initVARNELSDK(GetParam().screen.width(), GetParam().screen.height());
        return screen.faceValidation()->sdkConfig();
    }

    test::TestServices t;
    StateRegistry registry{t.services};
    test::SimulatedRig rig{GetParam().os};
};

TEST_P(SceneVerdicts, CardScenesReachTheirClassOnTheCaptureScreens)
{
    const ekyc_sdk::SdkConfig front = cardScreenConfig(ekyc_sdk::ValidationStep::CARDFRONT);
    const ekyc_sdk::SdkConfig back = cardScreenConfig(ekyc_sdk::ValidationStep::CARDBACK);
    ASSERT_EQ(front.camera.lensDirection, ekyc_sdk::CameraLensDirection::back);
    CardVerdict verdict;
    ekyc_sdk::CardValidation frontCheck(front, verdict);
    ekyc_sdk::CardValidation backCheck(back, verdict);
    auto camera = rig.open(0, GetParam().preset);
    for (const SceneInfo &scene : SceneLibrary::scenes()) {
        if (scene.cardClass < 0)
            continue;
        SCOPED_TRACE(scene.name.toStdString());
        ASSERT_TRUE(rig.service.scenes().setScene(scene.name));
        // Each side on its own screen; the desk and the passport on the front one.
        const bool backSide = scene.name.contains(u"-back");
        ekyc_sdk::CardValidation &check = backSide ? backCheck : frontCheck;
        const int calls = verdict.calls;
        ASSERT_TRUE(check.detect(test::nextFrame(*camera)));
        ASSERT_EQ(verdict.calls, calls + 1);
        EXPECT_EQ(verdict.cardClass, scene.cardClass);
        const bool defect = scene.name.endsWith(u"-glare") || scene.name.endsWith(u"-cut") ||
                            scene.name.endsWith(u"-hand") || scene.name == u"empty";
        EXPECT_EQ(verdict.accepted, !defect);
    }
}

// What the liveness screen's face checks make of each face scene with the real public face
// detector: the turned faces pass the head-turn threshold the prompts ask for, each in its own
// direction on both platforms (below -50 is the left turn), the others stay inside it.
TEST_P(SceneVerdicts, FaceScenesGiveTheirVerdictsOnTheLivenessScreen)
{
    const ekyc_sdk::SdkConfig config = livenessScreenConfig();
    ASSERT_EQ(config.camera.lensDirection, ekyc_sdk::CameraLensDirection::front);
    ManualClock clock;
    std::optional<FaceVerdict> seen;
    ekyc_sdk::FaceValidation::Dependencies dependencies;
    dependencies.clock = [&clock] {
        return ekyc_sdk::Throttler::TimePoint(std::chrono::milliseconds(clock.nowMs()));
    };
    ekyc_sdk::FaceValidation checks(
        config,
        [](std::function<void()> task) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task),
                                      Qt::QueuedConnection);
        },
        [&seen](const std::vector<ekyc_sdk::Detection> &, const ekyc_sdk::ConvertedFrame &, bool,
                const std::string &name, const std::string &, double headTurn) {
            seen = FaceVerdict{name, {}, headTurn};
        },
        [&seen](bool, const std::string &name, const std::string &) {
            if (seen)
                seen->liveness = name;
        },
        std::move(dependencies));
    ASSERT_TRUE(processUntil([&] { return checks.workersReady(); }));
    auto camera = rig.open(1, GetParam().preset);

    const struct
    {
        const char *scene;
        const char *detection;
        const char *liveness;
        int turn; // -1 left, 1 right, 0 straight
    } cases[] = {
        {"empty", "NO_FACE", "NO_FACE", 0},       {"face", "VALID", "VALID", 0},
        {"two-faces", "TWO_FACE", "TWO_FACE", 0}, {"face-hand", "VALID", "HAND", 0},
        {"face-mask", "VALID", "MASK", 0},        {"face-sunglasses", "VALID", "SUNGLASSES", 0},
        {"face-cover", "VALID", "COVER", 0},      {"face-left", "VALID", "VALID", -1},
        {"face-right", "VALID", "VALID", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(rig.service.scenes().setScene(QString::fromLatin1(c.scene)));
        seen.reset();
        clock.advance(300);
        ASSERT_TRUE(checks.runDetect(test::nextFrame(*camera)));
        ASSERT_TRUE(processUntil([&] {
            return seen && !seen->liveness.empty() && !checks.isDetecting() &&
                   !checks.isRecognising();
        }));
        EXPECT_EQ(seen->detection, c.detection);
        EXPECT_EQ(seen->liveness, c.liveness);
        if (c.turn < 0)
            EXPECT_LT(seen->headTurn, -50);
        else if (c.turn > 0)
            EXPECT_GT(seen->headTurn, 50);
        else
            EXPECT_LT(std::abs(seen->headTurn), 50);
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, SceneVerdicts, ::testing::ValuesIn(phoneCases()), caseName);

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
