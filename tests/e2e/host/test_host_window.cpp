// The desktop host's phone sizes and its interactive window: the keys a person at the desktop
// has instead of a phone's hardware, and the camera scenes that follow the pages, on a real
// window with a real StackView.
#include "host/interactive_window.h"
#include "host/phone_sizes.h"

#include "desktop/camera/simulated_scenes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(HostPhonePresets, ReadsSizesAndKnowsThePhones)
{
    EXPECT_EQ(PhoneSizes::parse(QStringLiteral("320x568")), QSize(320, 568));
    for (const char *wrong :
         {"320", "320x", "x568", "320X568", "320 x 568", "100x568", "320x99999", "-320x568", ""})
        EXPECT_FALSE(PhoneSizes::parse(QString::fromLatin1(wrong))) << wrong;
    const QList<QSize> required = {{320, 568}, {360, 640}, {375, 667}, {390, 844}, {412, 915}};
    for (const QSize size : required)
        EXPECT_TRUE(std::any_of(PhoneSizes::presets().begin(), PhoneSizes::presets().end(),
                                [&](const PhonePreset &p) { return p.size == size; }))
            << size.width() << "x" << size.height();
    EXPECT_EQ(PhoneSizes::find(QStringLiteral("iphone-14"))->bottomInset, 34);
    EXPECT_FALSE(PhoneSizes::find(QStringLiteral("iphone")));
}

// Pages named as the module's, a back key recorder on the page with the focus.
constexpr char rootQml[] = R"(
import QtQuick
import QtQuick.Controls.Basic
StackView {
    id: stack
    property int backKeys: 0
    anchors.fill: parent
    function open(name) { push(page, {objectName: name}) }
    Component {
        id: page
        Item {
            focus: true
            Keys.onPressed: event => { if (event.key === Qt.Key_Back) stack.backKeys++ }
        }
    }
    Component.onCompleted: open("EKycStepOne")
}
)";

class InteractiveWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(390, 844);
        window.show();
        QQmlComponent component(&engine);
        component.setData(rootQml, QUrl());
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        keys = std::make_unique<InteractiveWindow>(window, engine, &scenes);
        keys->followPages(*root);
        // Keys go to the focused item of the window in front, as on the desktop.
        window.requestActivate();
        root->forceActiveFocus();
        QCoreApplication::processEvents();
    }

    void press(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
        QCoreApplication::processEvents();
    }

    void open(const char *page)
    {
        QMetaObject::invokeMethod(root.get(), "open", Q_ARG(QVariant, QString::fromLatin1(page)));
        QCoreApplication::processEvents();
    }

    QQuickItem *overlay() const
    {
        const QList<QQuickItem *> items = window.contentItem()->childItems();
        for (QQuickItem *item : items) {
            if (item->property("helpShown").isValid())
                return item;
        }
        return nullptr;
    }

    QQmlEngine engine;
    QQuickWindow window;
    ekyc::SimulatedScenes scenes;
    std::unique_ptr<QQuickItem> root;
    std::unique_ptr<InteractiveWindow> keys;
};

TEST_F(InteractiveWindowTest, KeysStandForThePhonesButtons)
{
    ASSERT_TRUE(overlay());
    EXPECT_FALSE(overlay()->property("helpShown").toBool());
    press(Qt::Key_F1);
    EXPECT_TRUE(overlay()->property("helpShown").toBool());
    press(Qt::Key_F1);
    EXPECT_FALSE(overlay()->property("helpShown").toBool());

    press(Qt::Key_Escape);
    EXPECT_EQ(root->property("backKeys").toInt(), 1);

    const QString first = scenes.scene();
    press(Qt::Key_PageDown);
    EXPECT_NE(scenes.scene(), first);
    press(Qt::Key_PageUp);
    EXPECT_EQ(scenes.scene(), first);
    // Its note says what changed.
    EXPECT_TRUE(overlay()->property("note").toString().contains(first));
}

TEST_F(InteractiveWindowTest, CardScreensOpenOnACardAndTheLivenessOnAFace)
{
    ASSERT_EQ(scenes.scene(), u"face");
    open("EKycStepThreeFrontCamera");
    EXPECT_EQ(scenes.scene(), u"card-cccd-front");
    EXPECT_TRUE(overlay()->property("note").toString().contains(u"EKycStepThreeFrontCamera"));
    // The document chosen on the front is turned over for the back.
    scenes.setScene(QStringLiteral("card-cmnd-front"));
    open("EKycStepThreeBackCamera");
    EXPECT_EQ(scenes.scene(), u"card-cmnd-back");
    open("EKycStepThreeLiveness");
    EXPECT_EQ(scenes.scene(), u"face");
    // A scene of the right kind is kept.
    scenes.setScene(QStringLiteral("face-mask"));
    open("EKycStepThreeLiveness");
    EXPECT_EQ(scenes.scene(), u"face-mask");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
