// The preview item renders the simulated frames under the software scene graph, covering the
// item the way the capture screens expect, and stays black without a ready camera.
#include "camera/camera_test_support.h"

#include "desktop/camera/scene_library.h"
#include "ekyc/platform/camera/camera_preview_item.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace ekyc {
namespace {

QColor centreOf(QQuickWindow &window)
{
    const QImage shot = window.grabWindow();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

TEST(CameraPreview, PaintsTheCurrentSceneAndFollowsSwitches)
{
    test::SimulatedRig rig(DesktopPlatform::Os::Android, QStringLiteral("card-cccd-front"));
    QQuickWindow window;
    window.resize(390, 844);
    CameraPreviewItem preview(window.contentItem());
    preview.setSize(QSizeF(390, 844));
    window.show();
    EXPECT_EQ(centreOf(window), QColor(Qt::black)) << "no camera yet";

    auto controller = rig.open(0);
    preview.setController(controller.get());
    controller->advanceFrames(1);
    // The screen's centre shows the scene's centre (cover fit keeps the centres together).
    const QImage scene =
        SceneLibrary::render(QStringLiteral("card-cccd-front"), controller->previewSize());
    const QColor expected = scene.pixelColor(scene.width() / 2, scene.height() / 2);
    QColor shown = centreOf(window);
    EXPECT_NEAR(shown.red(), expected.red(), 6);
    EXPECT_NEAR(shown.green(), expected.green(), 6);
    EXPECT_NEAR(shown.blue(), expected.blue(), 6);

    rig.service.scenes().setScene(QStringLiteral("card-chip-front"));
    controller->advanceFrames(1);
    const QImage chip =
        SceneLibrary::render(QStringLiteral("card-chip-front"), controller->previewSize());
    const QColor chipCentre = chip.pixelColor(chip.width() / 2, chip.height() / 2);
    shown = centreOf(window);
    EXPECT_NEAR(shown.red(), chipCentre.red(), 6);
    EXPECT_NEAR(shown.green(), chipCentre.green(), 6);

    QCoro::waitFor(controller->dispose());
    EXPECT_EQ(centreOf(window), QColor(Qt::black)) << "a released camera shows nothing";
}

} // namespace
} // namespace ekyc
