// The module's frame on real QML, offscreen: start-up, root page, navigation, dialogs, toasts.
#include "ekyc/main/ekyc_module.h"
#include "support/test_services.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ekyc;

namespace {

// Runs the real module in a real window, with fake cameras and a recording URL launcher. gtest
// builds a new fixture for each test, so pages, navigation and settings do not carry over. A test
// first prepares cameras.result and any extra screens, then calls start(), and only then uses the
// navigator and services.
class ModuleFrame : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without a directory to write pages to.
    void SetUp() override { ASSERT_TRUE(pages.isValid()); }

    QQuickItem *start()
    {
        // The toast test computes its expected edges from this size, so changing it means changing
        // those numbers too.
        window.resize(390, 844);
        window.show();
        // Must come before start(). With animations on, pages would still be moving when the tests
        // look at them or click.
        module.navigator().setAnimated(false);
        root = test::waitFor(module.start(engine, *window.contentItem()));
        return root;
    }

    // Writes a small QML page for the navigator to load. The QFile closes when the function
    // returns, so the text is on disk before the URL is used.
    QUrl writePage(const QString &name, const QString &qml)
    {
        const QString path = pages.filePath(name + QStringLiteral(".qml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(qml.toUtf8());
        return QUrl::fromLocalFile(path);
    }

    /// Searches the visual tree, which also holds the popups' items.
    QQuickItem *findItem(const QString &name, QQuickItem *from = nullptr) const
    {
        // Without a starting item the search covers the whole window. It goes depth first and
        // returns the first match, so a name used twice gives the earlier item.
        from = from ? from : window.contentItem();
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = findItem(name, child))
                return found;
        return nullptr;
    }

    // Handles the events already pending, and does not wait for timers that are still running.
    void settle() { QCoreApplication::processEvents(); }

    QTemporaryDir pages;
    test::FakeCameraService cameras;
    DesktopPlatform platform{DesktopPlatform::Os::Android, {}};
    test::RecordingUrlLauncher urls;
    InProcessHostMessenger host;
    QQmlEngine engine;
    QQuickWindow window;
    // Declared after the services, engine and window it works with. Members are destroyed in
    // reverse order, so the module goes first, while those objects still exist.
    EKycModule module{{host, platform, cameras, urls}, BuildSettings::fromBuild()};
    QQuickItem *root = nullptr;
};

TEST_F(ModuleFrame, startsOnStepOneWithTheCameraList)
{
    // Set before start(), because the module reads the camera list while starting.
    cameras.result.cameras = {{QStringLiteral("front0"), LensDirection::Front, 270}};
    ASSERT_TRUE(start());
    EXPECT_EQ(module.navigator().depth(), 1);
    EXPECT_EQ(module.cameras().size(), 1);
    // Compares addresses: the build context in the configuration must be the navigator itself, not
    // another object.
    EXPECT_EQ(&module.services().config.getBuildContext(), &module.navigator());
}

TEST_F(ModuleFrame, cameraErrorIsLoggedAndTheModuleStartsWithoutCameras)
{
    // Created before start() so that it catches what is logged during start-up.
    test::LogCapture log;
    cameras.result.error = QStringLiteral("no camera service");
    ASSERT_TRUE(start());
    EXPECT_TRUE(module.cameras().isEmpty());
    EXPECT_TRUE(
        log.lines.contains(QStringLiteral("Error in fetching the cameras: no camera service")));
    EXPECT_EQ(module.navigator().depth(), 1);
}

TEST_F(ModuleFrame, pushCompletesWithTheResultWhenThePageIsPopped)
{
    // The page declares "label" because the push below sets that property on it.
    module.navigator().registerScreen(
        QStringLiteral("Second"),
        writePage(QStringLiteral("Second"),
                  QStringLiteral("import QtQuick\nItem { property string label }")));
    ASSERT_TRUE(start());
    // The page opens at once, but the task stays pending until that page is popped, and then
    // delivers the value given to pop().
    auto pushed = module.navigator().push(QStringLiteral("Second"),
                                          {{QStringLiteral("label"), QStringLiteral("x")}});
    EXPECT_EQ(module.navigator().depth(), 2);
    module.navigator().pop(42);
    EXPECT_EQ(test::waitFor(std::move(pushed)).toInt(), 42);
    EXPECT_EQ(module.navigator().depth(), 1);
}

TEST_F(ModuleFrame, replaceSwapsTheTopPageAndPopToFirstKeepsTheRoot)
{
    // One file serves under two names, since this test looks only at depth and completion.
    const QUrl page = writePage(QStringLiteral("Plain"), QStringLiteral("import QtQuick\nItem {}"));
    module.navigator().registerScreen(QStringLiteral("A"), page);
    module.navigator().registerScreen(QStringLiteral("B"), page);
    ASSERT_TRUE(start());
    auto first = module.navigator().push(QStringLiteral("A"));
    // The depth stays at 2, the root plus B, because the new page takes the place of A.
    module.navigator().replace(QStringLiteral("B"));
    EXPECT_EQ(module.navigator().depth(), 2);
    EXPECT_FALSE(test::waitFor(std::move(first)).isValid()); // the replaced page's push completes
    module.navigator().pushScreen(QStringLiteral("A"));
    EXPECT_EQ(module.navigator().depth(), 3);
    // Goes from depth 3 to 1 in one step, and the root page stays.
    module.navigator().popToFirst();
    EXPECT_EQ(module.navigator().depth(), 1);
}

TEST_F(ModuleFrame, unknownScreenIsLoggedAndNothingOpens)
{
    ASSERT_TRUE(start());
    test::LogCapture log;
    // The push must complete with an invalid value. If it stayed pending, a caller awaiting the
    // result would hang.
    EXPECT_FALSE(test::waitFor(module.navigator().push(QStringLiteral("Nowhere"))).isValid());
    EXPECT_EQ(module.navigator().depth(), 1);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("Navigator: no screen named Nowhere")));
}

TEST_F(ModuleFrame, alertClosesOnlyThroughItsButtons)
{
    ASSERT_TRUE(start());
    // The answer is the index of the pressed button, counted from 0 in the order given here.
    auto answer =
        module.services().dialogs.alert({QStringLiteral("alert_test"),
                                         QStringLiteral("Thông báo"),
                                         {QStringLiteral("Đoạn <b>một</b>")},
                                         {QStringLiteral("Hủy"), QStringLiteral("Đồng ý")}});
    settle();
    // An open dialog counts as one navigator level, so depth shows whether it is still there.
    EXPECT_EQ(module.navigator().depth(), 2);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 5)); // outside the dialog
    QTest::keyClick(&window, Qt::Key_Escape);
    settle();
    EXPECT_EQ(module.navigator().depth(), 2);

    // The item name joins the dialog's id and the button index, so this is the second button.
    auto *agree = findItem(QStringLiteral("alert_test_button_1"));
    ASSERT_TRUE(agree);
    // The simulated click takes window coordinates, so the button's centre is mapped from its own
    // space to the scene.
    const QPointF centre = agree->mapToScene(QPointF(agree->width() / 2, agree->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(test::waitFor(std::move(answer)), 1);
    EXPECT_EQ(module.navigator().depth(), 1);
}

TEST_F(ModuleFrame, toastSheetIsDrawnAboveTheRootPage)
{
    ASSERT_TRUE(start());
    module.services().toasts.showError(QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau"));
    settle();
    auto *box = findItem(QStringLiteral("toastBox"));
    ASSERT_TRUE(box);
    // The value is ARGB: alpha b2 is 178 of 255, about 70 percent opaque, over the colour e10700.
    EXPECT_EQ(box->property("color").value<QColor>().rgba(), 0xB2E10700);
    // Measured in scene coordinates. With a window 390 wide, margins of 30 put the edges at 30 and
    // 360, and the box must end at least 50 above the bottom, at 794 or higher.
    const QRectF onScreen = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    EXPECT_EQ(onScreen.left(), 30);
    EXPECT_EQ(onScreen.right(), 360);
    EXPECT_LE(onScreen.bottom(), 844 - 50);
    EXPECT_TRUE(module.services().toasts.isShowing);
}

TEST_F(ModuleFrame, loadingLayerFollowsTheOverlayService)
{
    ASSERT_TRUE(start());
    QQuickItem *layer = findItem(QStringLiteral("loadingLayer"));
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->isVisible());
    module.services().overlay.show();
    // Checked without running the event loop, so show() has to take effect at once; the same holds
    // for hide() below.
    EXPECT_TRUE(layer->isVisible());
    // The spinner is built on the first show, in the middle of the layer and turning.
    QQuickItem *spinner = findItem(QStringLiteral("loadingSpinner"), layer);
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(spinner->property("running").toBool());
    // Both centres are mapped to the scene first, because the spinner and the layer each have
    // their own coordinates.
    EXPECT_EQ(spinner->mapToScene(QPointF(spinner->width() / 2, spinner->height() / 2)),
              layer->mapToScene(QPointF(layer->width() / 2, layer->height() / 2)));
    module.services().overlay.hide();
    EXPECT_FALSE(layer->isVisible());
}

} // namespace
