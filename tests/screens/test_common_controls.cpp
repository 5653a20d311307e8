// The common controls on real QML inside the module's engine: colours, busy state, sizes.
#include "screen_harness.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

// Builds single controls above the running module. The harness gets no configuration reply, so the
// host has no "config" handler and start does not wait for an answer. Every test has a fixture,
// and so a module, of its own.
class CommonControls : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a started
    // module.
    void SetUp() override { ASSERT_TRUE(h.start()); }

    /// Builds `qml` (with the controls imported) above the screen, full width.
    QQuickItem *build(const QString &body)
    {
        // The module's own engine is used so that the import of EKyc.Components resolves as it
        // does for the real screens. The address given with the text names no existing file; it
        // serves as the base for relative paths and appears in error messages.
        QQmlComponent component(&h.engine);
        component.setData(("import QtQuick\nimport EKyc.Components\n" + body).toUtf8(),
                          QUrl(QStringLiteral("qrc:/controls_test.qml")));
        auto *item = qobject_cast<QQuickItem *>(component.create(h.engine.rootContext()));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        // The item parent makes the control appear in the window, while the object parent owns it
        // and deletes it with the window's content. The high z value puts it above the screen,
        // where it receives the clicks.
        item->setParentItem(h.window.contentItem());
        item->setParent(h.window.contentItem());
        item->setZ(5000);
        h.settle();
        return item;
    }

    static QRgb colorOf(QQuickItem *item)
    {
        // A missing item gives 0, fully transparent black, which equals none of the expected
        // colours.
        return item ? item->property("color").value<QColor>().rgba() : 0;
    }

    ScreenHarness h{std::nullopt};
};

TEST_F(CommonControls, StepIndicatorColoursTheStepsReached)
{
    QQuickItem *indicator = build(QStringLiteral("EKycStepIndicator { width: 390; step: 3 }"));
    ASSERT_TRUE(indicator);
    const QRgb green = 0xFF4CAF50, inactive = 0xFFD0D0D0, inactiveLine = 0xFFA7ADB2;
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        auto *circle = h.find(QStringLiteral("ekycStepCircle%1").arg(k), indicator);
        ASSERT_TRUE(circle);
        EXPECT_EQ(colorOf(circle), k <= 3 ? green : inactive);
        EXPECT_EQ(circle->width(), 22);
        if (k > 1) {
            auto *line = h.find(QStringLiteral("ekycStepLine%1").arg(k), indicator);
            ASSERT_TRUE(line);
            EXPECT_EQ(colorOf(line), k <= 3 ? green : inactiveLine);
            EXPECT_EQ(line->size(), QSizeF(28, 1));
        }
    }
    EXPECT_EQ(h.find(QStringLiteral("ekycStepTitle"), indicator)->property("text").toString(),
              QStringLiteral("Bước 3: Chụp CMND/ CCCD và quay video"));
    // A step beyond the five has no title, and the control answers with an empty one.
    indicator->setProperty("step", 9);
    EXPECT_EQ(indicator->property("title").toString(), QString());
}

TEST_F(CommonControls, PrimaryButtonIgnoresTapsWhileBusyOrDisabled)
{
    // Loading blocks the press but keeps the full green; disabling also changes the fill to a grey
    // with alpha 0x4C, about 30 percent.
    const struct
    {
        bool enabled;
        bool loading;
        int presses;
        QRgb fill;
    } cases[] = {
        {true, false, 1, 0xFF4CAF50},
        {true, true, 0, 0xFF4CAF50},
        {false, false, 0, 0x4CC4C4C4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " loading " << c.loading);
        QQuickItem *button =
            build(QStringLiteral("EKycButtonAction { y: 700; width: 358; title: \"Tiếp tục\"; "
                                 "isEnable: %1; isLoading: %2 }")
                      .arg(c.enabled ? "true" : "false", c.loading ? "true" : "false"));
        ASSERT_TRUE(button);
        // The signal is declared in QML and has no C++ member to point to, so the spy finds it by
        // its text signature.
        QSignalSpy pressed(button, SIGNAL(pressed()));
        h.click(button);
        EXPECT_EQ(pressed.size(), c.presses);
        auto *busy = h.find(QStringLiteral("ekycButtonBusy"), button);
        EXPECT_EQ(busy->isVisible(), c.loading);
        // The fill is read from the first child, so the background has to stay the first item
        // declared inside the button.
        const auto background = button->childItems().front();
        EXPECT_EQ(colorOf(background), c.fill);
        delete button;
    }

    // The secondary button counts every tap, whatever its flag says.
    QQuickItem *secondary = build(QStringLiteral(
        "EKycButtonActionNoBg { y: 700; width: 358; title: \"Quay lại\"; isEnable: false }"));
    QSignalSpy pressed(secondary, SIGNAL(pressed()));
    h.click(secondary);
    EXPECT_EQ(pressed.size(), 1);
}

TEST_F(CommonControls, SizesFollowTheAvailableWidth)
{
    QQuickItem *banner = build(QStringLiteral("EKycBanner { screenWidth: 375 }"));
    ASSERT_TRUE(banner);
    EXPECT_DOUBLE_EQ(banner->height(), 133);

    QQuickItem *dashes = build(QStringLiteral("EKycDashedSeperator { width: 343 }"));
    ASSERT_TRUE(dashes);
    QList<QQuickItem *> drawn;
    // Children of another width, such as a helper item without a size, are not counted as dashes.
    for (QQuickItem *child : dashes->childItems())
        if (child->width() == 5)
            drawn.append(child);
    // 34 dashes of 5 take 170 of the 343, which leaves 173 for the 33 gaps between them, about
    // 5.24 each when spread evenly. The first dash starts at 0 and the last ends exactly at the
    // right edge.
    ASSERT_EQ(drawn.size(), 34);
    EXPECT_EQ(drawn.front()->x(), 0);
    EXPECT_DOUBLE_EQ(drawn.back()->x() + 5, 343);

    QQuickItem *place = build(QStringLiteral(
        "EKycLabelInfoCMND { content: \"Cục Cảnh sát quản lý hành chính về trật tự xã hội\" }"));
    ASSERT_TRUE(place);
    // No width is set in the QML, so the label takes the window's 390 less 96, which is 294.
    EXPECT_EQ(place->width(), 390 - 96);
}

TEST_F(CommonControls, ChoosersReportAndLeaveTheSelectionToTheScreen)
{
    QQuickItem *dropDown = build(QStringLiteral(
        "EKycDropDownButton { width: 300; selectedIndex: 0; items: [{id: 7, label: \"Tiết kiệm\", "
        "value: \"SAVE\"}, {id: 9, label: \"Thanh toán\", value: \"PAY\"}] }"));
    ASSERT_TRUE(dropDown);
    QSignalSpy changed(dropDown, SIGNAL(changed(int)));
    auto *box = h.find(QStringLiteral("ekycDropDownBox"), dropDown);
    ASSERT_TRUE(box);
    // The signal is raised directly, as if the second entry had been chosen, without opening the
    // list. The control must report that entry's id, 9, and not its index, 1.
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 1));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.front().front().toInt(), 9);
    // Nobody changed selectedIndex, so the box has to go on showing the first entry.
    EXPECT_EQ(box->property("displayText").toString(), QStringLiteral("Tiết kiệm"));
    EXPECT_EQ(box->property("currentIndex").toInt(), 0);

    QQuickItem *radio = build(QStringLiteral("EKycRadio { y: 600; width: 200; label: \"Nam\" }"));
    ASSERT_TRUE(radio);
    QSignalSpy tapped(radio, SIGNAL(tap()));
    h.click(radio);
    EXPECT_EQ(tapped.size(), 1);
    // The tap is only reported; the mark appears when the screen sets isSelected.
    EXPECT_FALSE(radio->property("isSelected").toBool());
}

} // namespace
} // namespace ekyc::test
