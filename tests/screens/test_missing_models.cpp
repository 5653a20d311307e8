// The capture and liveness screens inside the real module when the bank's model files are not
// where the host said: one missing, one that is not a model. Each screen says the checks are
// not available and what to do, the capture button answers with that, and the host hears why
// the onboarding stops.
#include "module_fixture.h"

#include "ekyc/platform/host_bridge/standard_method_codec.h"
#include "ekyc/step_three/checks_unavailable.h"
#include "ekyc_sdk/src/ai_service/models/model_contracts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

class MissingModels : public ::testing::Test, public SimulatedCameraFixture
{
protected:
    MissingModels()
        : SimulatedCameraFixture(DesktopPlatform::Os::Android)
    {
        // The card model is there but broken; the face models are missing.
        QDir(bundle.path()).mkpath(QStringLiteral("assets/models"));
        QFile card(bundle.filePath(QStringLiteral("assets/") +
                                   QString::fromLatin1(ekyc_sdk::kCardLivenessAsset)));
        if (card.open(QIODevice::WriteOnly))
            card.write("not a model file");
        h.settings.assetBundleRoot = bundle.path();
        h.host.setHandler(
            QStringLiteral("outcome"),
            InProcessHostMessenger::SyncHandler([this](const QByteArray &bytes) {
                outcomes.append(
                    StandardMethodCodec::decodeMethodCall(bytes).value.arguments.toString());
                return StandardMethodCodec::encodeSuccessEnvelope({}).value;
            }));
    }

    QTemporaryDir bundle;
    QStringList outcomes;
};

TEST_F(MissingModels, CaptureAndLivenessSayTheChecksAreUnavailableAndTellTheHost)
{
    start(h.server.baseUrl());
    const QString message = checksUnavailableMessage(h.settings.hotline);

    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeFrontCamera"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeFrontCamera")));
    ASSERT_TRUE(h.waitUntil([&] { return shown(QStringLiteral("stepThreeFrontError")); }));
    EXPECT_EQ(text(QStringLiteral("stepThreeFrontErrorText")), message);
    // The button answers with the same message; nothing is sent.
    tap(QStringLiteral("stepThreeFrontCaptureButton"));
    h.settle();
    EXPECT_EQ(h.topPage()->objectName(), u"EKycStepThreeFrontCamera");
    EXPECT_EQ(text(QStringLiteral("stepThreeFrontErrorText")), message);
    EXPECT_TRUE(h.server.requests.isEmpty());
    h.screenshot(QStringLiteral("step-three-front-camera-checks-unavailable"));

    h.module->navigator().pushScreen(QStringLiteral("EKycStepThreeLiveness"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepThreeLiveness")));
    ASSERT_TRUE(h.waitUntil([&] { return shown(QStringLiteral("livenessNoCamera")); }));
    EXPECT_EQ(text(QStringLiteral("livenessNoCamera")), message);
    h.screenshot(QStringLiteral("step-three-liveness-checks-unavailable"));

    EXPECT_EQ(
        outcomes,
        (QStringList{
            uR"({"step":3,"screen":"EKycStepThreeFrontCamera","reason":"checks_unavailable"})"_qs,
            uR"({"step":3,"screen":"EKycStepThreeLiveness","reason":"checks_unavailable"})"_qs}));
}

} // namespace
} // namespace ekyc::test
