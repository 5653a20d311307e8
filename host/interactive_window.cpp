/*
 * Gives a person at the desktop a phone's hardware actions by filtering the window's key presses
 * and showing short notes on a QML item laid over the content. Keys act on the simulated scenes,
 * on the application state, or on the window itself as a synthetic back key. Once followPages has
 * found the page stack, page changes also arrive here and may switch the camera scene to suit the
 * page. Notes pass through one function, so a newer text replaces the older one. The window must
 * outlive this object, which keeps a reference to it.
 */
#include "interactive_window.h"

#include "desktop/app_state.h"
#include "desktop/camera/scene_library.h"
#include "desktop/camera/simulated_scenes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

namespace {

// Drawn above the module's pages and popups; it takes no taps, so the phone stays usable.
constexpr char overlayQml[] = R"(
import QtQuick
Item {
    id: overlay
    property bool helpShown: false
    property string note: ""
    anchors.fill: parent
    z: 2000000
    enabled: false
    function showNote(text) { note = text; noteTimer.restart() }
    Timer { id: noteTimer; interval: 1800; onTriggered: overlay.note = "" }
    Rectangle {
        visible: overlay.note !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: Math.min(parent.width - 16, noteText.implicitWidth + 24)
        height: noteText.implicitHeight + 12
        radius: 6
        color: "#E6000000"
        Text {
            id: noteText
            anchors.centerIn: parent
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: 14
            text: overlay.note
        }
    }
    Rectangle {
        visible: overlay.helpShown
        anchors.fill: parent
        color: "#E6000000"
        Text {
            x: 16; y: 16
            width: parent.width - 32
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: 14
            lineHeight: 1.3
            text: "Phím tắt của máy giả lập\n\n" +
                  "F1: hiện / ẩn bảng này\n" +
                  "Esc: nút Quay lại của điện thoại\n" +
                  "F2: đưa ứng dụng xuống nền / mở lại\n" +
                  "Page Down / Page Up: cảnh tiếp theo / trước đó của camera giả lập\n\n" +
                  "Màn hình chụp giấy tờ tự chuyển sang cảnh giấy tờ, màn hình quay video " +
                  "sang cảnh khuôn mặt."
        }
    }
}
)";

// A name the library does not know counts as neither kind, so callers need no separate check for
// it.
bool isScene(const QString &name, ekyc::SceneInfo::Kind kind)
{
    const auto scene = ekyc::SceneLibrary::find(name);
    return scene && scene->kind == kind;
}

/// The scene the customer holds up when `page` opens, "" to keep the one shown.
QString sceneFor(const QString &page, const QString &shown)
{
    using Kind = ekyc::SceneInfo::Kind;
    // Stays false for a face or an unknown scene, which sends both card pages to their default
    // card.
    const bool card = isScene(shown, Kind::Card);
    if (page == u"EKycStepThreeFrontCamera")
        return card && shown.contains(u"-front") ? QString() : QStringLiteral("card-cccd-front");
    if (page == u"EKycStepThreeBackCamera") {
        // A back side already on show stays, whichever document it belongs to.
        if (card && shown.contains(u"-back"))
            return {};
        // The same document turned over.
        const QString turned =
            QString(shown).replace(QStringLiteral("-front"), QStringLiteral("-back"));
        // The turned name is looked up because a document may have no back scene:
        // "card-cccd-front" becomes "card-cccd-back" if the library lists it as a card. A face
        // scene, or a card without a known reverse, falls back to "card-cccd-back".
        return card && isScene(turned, Kind::Card) ? turned : QStringLiteral("card-cccd-back");
    }
    if (page == u"EKycStepThreeLiveness")
        return isScene(shown, Kind::Face) ? QString() : QStringLiteral("face");
    return {};
}

// Searches depth first and returns the first match, or null if the tree holds none. `from` itself
// is tested, so it must not be null.
QQuickItem *findStackView(QQuickItem *from)
{
    // Matched as a substring, since types defined in QML get a generated suffix on their class
    // name.
    if (QByteArray(from->metaObject()->className()).contains("StackView"))
        return from;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = findStackView(child))
            return found;
    }
    return nullptr;
}

} // namespace

InteractiveWindow::InteractiveWindow(QQuickWindow &window, QQmlEngine &engine,
                                     ekyc::SimulatedScenes *scenes)
    : m_window(window)
    , m_scenes(scenes)
{
    QQmlComponent component(&engine);
    component.setData(overlayQml, QUrl());
    // Null when the QML fails to build; the keys still work then, and the code that uses the
    // overlay checks for it.
    m_overlay.reset(qobject_cast<QQuickItem *>(component.create()));
    // This sets only the visual parent; the unique_ptr remains the owner.
    if (m_overlay)
        m_overlay->setParentItem(window.contentItem());
    else
        std::fprintf(stderr, "ekyc-host: the key overlay failed: %s\n",
                     qPrintable(component.errorString()));
    // As a filter on the window, this object sees a key before the window passes it to the focused
    // item.
    window.installEventFilter(this);
    if (m_scenes)
        connect(m_scenes, &ekyc::SimulatedScenes::sceneChanged, this, [this](const QString &name) {
            if (!m_followingPage)
                showNote(QStringLiteral("Cảnh camera: ") + name);
        });
    std::fprintf(stderr, "ekyc-host: F1 lists the keys (Esc: back, F2: background, "
                         "PageDown/PageUp: camera scene)\n");
}

InteractiveWindow::~InteractiveWindow()
{
    // Removed first, while the members eventFilter relies on still exist.
    m_window.removeEventFilter(this);
}

void InteractiveWindow::followPages(QQuickItem &root)
{
    m_stack = findStackView(&root);
    // Connected by signature text because the stack is held as a plain QQuickItem. The slot runs
    // from the next change on, not for the page already showing.
    if (m_stack)
        connect(m_stack, SIGNAL(currentItemChanged()), this, SLOT(currentPageChanged()));
}

void InteractiveWindow::currentPageChanged()
{
    // Read by property name for the same reason; an empty stack, or one destroyed since and
    // cleared by the QPointer, ends the call here.
    const QObject *page = m_stack ? m_stack->property("currentItem").value<QObject *>() : nullptr;
    if (!page)
        return;
    const QString screen = QStringLiteral("Màn hình: ") + page->objectName();
    const QString scene = m_scenes ? sceneFor(page->objectName(), m_scenes->scene()) : QString();
    if (!scene.isEmpty()) {
        // One note for both, or the scene's would hide the screen's.
        m_followingPage = true;
        // sceneChanged signals delivered during this call find the flag set and show no note, so
        // the flag must be raised before it and lowered after it.
        m_scenes->setScene(scene);
        m_followingPage = false;
        showNote(screen + QStringLiteral("\nCảnh camera: ") + scene);
        return;
    }
    showNote(screen);
}

bool InteractiveWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Key releases and other events pass through untouched, so even the release of a handled key
    // still reaches the window.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        if (m_scenes)
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown ? m_scenes->next()
                                                                       : m_scenes->previous();
        // Consumed even without simulated scenes, so the module never sees these two presses.
        return true;
    case Qt::Key_Escape:
        // The Key_Back press sent from here comes through this filter again, falls to the default
        // case and goes on to the module, so there is no loop.
        sendBack();
        return true;
    case Qt::Key_F1:
        if (m_overlay)
            m_overlay->setProperty("helpShown", !m_overlay->property("helpShown").toBool());
        return true;
    case Qt::Key_F2:
        toggleBackground();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void InteractiveWindow::sendBack()
{
    // A phone's back button reaches the focused item as this key, pressed and released.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    // sendEvent delivers before it returns, so the press is fully handled before the release is
    // made, and both events can live on the stack.
    QCoreApplication::sendEvent(&m_window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Back, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_window, &release);
    showNote(QStringLiteral("Quay lại"));
}

void InteractiveWindow::toggleBackground()
{
    // Flipped before acting, so the first F2 sends the app to the background and the second brings
    // it back.
    m_inBackground = !m_inBackground;
    if (m_inBackground) {
        ekyc::AppState::sendToBackground();
        showNote(QStringLiteral("Ứng dụng đang ở chế độ nền (F2 để mở lại)"));
    } else {
        ekyc::AppState::bringToForeground();
        showNote(QStringLiteral("Ứng dụng đã mở lại"));
    }
}

void InteractiveWindow::showNote(const QString &text)
{
    // The QML function takes an untyped parameter, which has to be passed as a QVariant for the
    // call to match. Each call restarts the 1800 ms timer, giving a new note its full time.
    if (m_overlay)
        QMetaObject::invokeMethod(m_overlay.get(), "showNote", Q_ARG(QVariant, text));
}
