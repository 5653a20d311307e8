#include "desktop/ui_driver.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <QtQuick/private/qquickwindow_p.h>
#include <qpa/qwindowsysteminterface.h>

namespace ekyc {
namespace {

QQuickItem *search(QQuickItem *from, const std::function<bool(QQuickItem *)> &match)
{
    if (match(from))
        return from;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = search(child, match))
            return found;
    }
    return nullptr;
}

/// Searches only the shown part of the tree: hidden subtrees are skipped as a whole.
QQuickItem *searchShown(QQuickItem *from, const std::function<bool(QQuickItem *)> &match)
{
    if (!from->isVisible() || from->opacity() <= 0)
        return nullptr;
    if (match(from))
        return from;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = searchShown(child, match))
            return found;
    }
    return nullptr;
}

QObject *accessibleAttached(const QQuickItem *item)
{
    for (QObject *child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

bool isLabel(int role)
{
    return role == QAccessible::StaticText || role == QAccessible::Heading ||
           role == QAccessible::Graphic;
}

/// The items of the shown popups, oldest first. A popup's item is owned by the popup, which
/// holds its properties.
QList<QQuickItem *> popupItems(QQuickWindow &window)
{
    QList<QQuickItem *> items;
    for (QQuickItem *layer : window.contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem *child : layer->childItems()) {
            if (child->inherits("QQuickPopupItem") && child->isVisible() && child->parent())
                items.append(child);
        }
    }
    return items;
}

/// Where a finger can swipe `view` by `distance` inside `port`: the middle, unless a view
/// nested inside it lies on the way (it would scroll instead), else beside it near an edge, as
/// a person does. Returns the middle of the swipe.
QPointF swipePoint(QQuickItem *view, const QRectF &port, qreal distance)
{
    QList<QRectF> nested;
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->inherits("QQuickFlickable"))
                nested.append(child->mapRectToScene(QRectF(0, 0, child->width(), child->height())));
            else
                collect(child);
        }
    };
    collect(view);
    const qreal edge = std::min<qreal>(8, port.width() / 4);
    for (const QPointF candidate : {port.center(), QPointF(port.left() + edge, port.center().y()),
                                    QPointF(port.right() - edge, port.center().y())}) {
        const QRectF path(candidate.x(), candidate.y() - std::abs(distance) / 2, 1,
                          std::abs(distance));
        if (std::none_of(nested.begin(), nested.end(),
                         [&](const QRectF &box) { return box.intersects(path); }))
            return candidate;
    }
    return port.center();
}

// A slow last move before lifting the finger: the view follows it without flicking on.
constexpr int holdBeforeReleaseMs = 400;
constexpr int swipeSteps = 8;

int startDragDistance()
{
    return QGuiApplication::styleHints()->startDragDistance();
}

/// The finger's state across every driver of the process. Input carries a made-up clock that
/// runs faster than real time: each event is stamped at least a millisecond after the one
/// before, and a release is followed by a pause longer than a double-click, so two taps never
/// count as one double tap. Views read speeds from these stamps, never from the wall clock.
struct Finger
{
    Qt::MouseButtons buttons;
    int timestamp = 0;
};

Finger &finger()
{
    static Finger state;
    return state;
}

constexpr int doubleClickPauseMs = 500;

/// `advanceMs` moves the input clock on before the event: a tap's press and release share one
/// stamp.
void mouseEvent(QWindow &window, QEvent::Type type, QPointF local, int advanceMs = 1)
{
    Finger &f = finger();
    f.timestamp += advanceMs;
    const QPoint point = local.toPoint();
    Qt::MouseButton button = Qt::NoButton;
    if (type == QEvent::MouseButtonPress) {
        button = Qt::LeftButton;
        f.buttons |= button;
    } else if (type == QEvent::MouseButtonRelease) {
        button = Qt::LeftButton;
        f.buttons &= ~button;
    }
    // Through the windowing system's own delivery, synchronously, in its device pixels.
    const qreal toDevice = QHighDpiScaling::factor(&window);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        &window, f.timestamp, QPointF(point) * toDevice,
        QPointF(window.mapToGlobal(point)) * toDevice, f.buttons, button, type, Qt::NoModifier);
    if (type == QEvent::MouseButtonRelease)
        f.timestamp += doubleClickPauseMs;
    QCoreApplication::processEvents();
}

/// The key a character is typed with: letters by their capital, like a keyboard's keys.
int keyOf(char latin1)
{
    switch (latin1) {
    case '\b':
        return Qt::Key_Backspace;
    case '\t':
        return Qt::Key_Tab;
    case '\n':
    case '\r':
        return Qt::Key_Return;
    case 0x1b:
        return Qt::Key_Escape;
    case 0x7f:
        return Qt::Key_Delete;
    default:
        break;
    }
    const QChar upper = QChar::fromLatin1(latin1).toUpper();
    return upper.unicode() <= 0xff ? upper.unicode() : uchar(latin1);
}

/// The text a key types: the character of a letter, digit or sign key, a control character for
/// the editing keys, nothing for the others.
QString textOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    default:
        break;
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return QChar(key).toLower();
    return {};
}

void keyClick(QWindow &window, int key, const QString &text)
{
    QPointer<QWindow> alive(&window);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        &window, QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::processEvents();
    if (!alive)
        return;
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        &window, QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::processEvents();
}

} // namespace

QQuickItem *UiDriver::find(const QString &objectName, QQuickItem *from) const
{
    return search(from ? from : m_window.contentItem(),
                  [&](QQuickItem *item) { return item->objectName() == objectName; });
}

QQuickItem *UiDriver::findText(const QString &text) const
{
    return search(m_window.contentItem(), [&](QQuickItem *item) {
        return item->isVisible() && item->property("text").toString() == text;
    });
}

QQuickItem *UiDriver::reachable() const
{
    // A modal popup takes every tap: only what it shows can be reached.
    const QList<QQuickItem *> popups = popupItems(m_window);
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        if ((*it)->parent()->property("modal").toBool())
            return *it;
    }
    return m_window.contentItem();
}

QQuickItem *UiDriver::findShown(const QString &name) const
{
    // A label carries the name of the field below it; the field is what a customer reaches.
    return searchShown(reachable(), [&](QQuickItem *item) {
        return item->objectName() == name ||
               (accessibleName(item) == name && !isLabel(accessibleRole(item)));
    });
}

QList<QQuickItem *> UiDriver::findAllShown(const std::function<bool(QQuickItem *)> &match) const
{
    QList<QQuickItem *> found;
    searchShown(reachable(), [&](QQuickItem *item) {
        if (match(item))
            found.append(item);
        return false; // keep walking
    });
    return found;
}

QString UiDriver::accessibleName(const QQuickItem *item)
{
    const QObject *attached = accessibleAttached(item);
    return attached ? attached->property("name").toString() : QString();
}

int UiDriver::accessibleRole(const QQuickItem *item)
{
    const QObject *attached = accessibleAttached(item);
    return attached ? attached->property("role").toInt() : int(QAccessible::NoRole);
}

QList<QObject *> UiDriver::openPopups() const
{
    QList<QObject *> popups;
    for (QQuickItem *item : popupItems(m_window))
        popups.append(item->parent());
    return popups;
}

void UiDriver::settleLayout()
{
    // Positioners and layouts place their children when the window polishes, before its next
    // frame: until then an item may still sit where it was created.
    waitUntil([this] { return QQuickWindowPrivate::get(&m_window)->itemsToPolish.isEmpty(); },
              5000);
}

bool UiDriver::scrollIntoView(QQuickItem *item)
{
    settleLayout();
    const QRectF window(QPointF(0, 0), QSizeF(m_window.width(), m_window.height()));
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        const QRectF port =
            view->mapRectToScene(QRectF(0, 0, view->width(), view->height())).intersected(window);
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QRectF target = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            qreal dy = 0;
            if (target.bottom() > port.bottom())
                dy = -std::min(target.bottom() - port.bottom() + 8, port.height() / 2);
            else if (target.top() < port.top())
                dy = std::min(port.top() - target.top() + 8, port.height() / 2);
            if (dy == 0)
                break;
            const qreal before = view->property("contentY").toReal();
            // The view follows the finger only once it has moved past the drag threshold.
            const qreal finger = dy + (dy > 0 ? 1 : -1) * (startDragDistance() + 1);
            const QPointF middle = swipePoint(view, port, finger);
            swipe(middle - QPointF(0, finger / 2), middle + QPointF(0, finger / 2));
            waitUntil([view] { return !view->property("moving").toBool(); }, 3000);
            settleLayout();
            if (view->property("contentY").toReal() == before)
                break; // at the end of what the view can show
        }
    }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return window.contains(centre);
}

void UiDriver::swipe(QPointF from, QPointF to)
{
    mouseEvent(m_window, QEvent::MouseButtonPress, from);
    for (int step = 1; step <= swipeSteps; ++step)
        mouseEvent(m_window, QEvent::MouseMove, from + (to - from) * step / swipeSteps);
    mouseEvent(m_window, QEvent::MouseMove, to, holdBeforeReleaseMs);
    mouseEvent(m_window, QEvent::MouseButtonRelease, to);
    settle();
}

void UiDriver::clickAt(QPointF scenePoint)
{
    mouseEvent(m_window, QEvent::MouseButtonPress, scenePoint);
    mouseEvent(m_window, QEvent::MouseButtonRelease, scenePoint, 0);
    settle();
}

void UiDriver::click(QQuickItem *item)
{
    scrollIntoView(item);
    clickAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
}

void UiDriver::press(QQuickItem *item)
{
    scrollIntoView(item);
    mouseEvent(m_window, QEvent::MouseButtonPress,
               item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
    settle();
}

void UiDriver::release(QQuickItem *item)
{
    mouseEvent(m_window, QEvent::MouseButtonRelease,
               item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
    settle();
}

void UiDriver::typeText(const QString &text)
{
    // One key click per character; a character outside Latin-1 types nothing.
    for (const QChar c : text) {
        const char latin1 = c.toLatin1();
        keyClick(m_window, keyOf(latin1), latin1 ? QString(QChar::fromLatin1(latin1)) : QString());
    }
    settle();
}

void UiDriver::pressKey(Qt::Key key)
{
    keyClick(m_window, key, textOf(key));
    settle();
}

void UiDriver::settle()
{
    QCoreApplication::processEvents();
}

bool UiDriver::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Wakes the blocked wait now and then, so the deadline holds when nothing else happens.
    // (processEvents with a time limit never blocks: it would spin for the whole wait.)
    QTimer wake;
    wake.start(20);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QImage UiDriver::grab()
{
    settle();
    settleLayout();
    return m_window.grabWindow();
}

bool UiDriver::showsInk(const QQuickItem *item, int margin)
{
    const QRect area = item->mapRectToScene(QRectF(QPointF(margin, margin),
                                                   item->size() - QSizeF(2 * margin, 2 * margin)))
                           .toRect();
    const QImage shot = grab().copy(area);
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4) {
            if (qGray(shot.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

bool UiDriver::saveScreenshot(const QString &path)
{
    const QImage shot = grab();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return !shot.isNull() && shot.save(path);
}

LayoutAudit UiDriver::auditLayout()
{
    settle();
    settleLayout();
    return LayoutAudit::of(reachable(), m_window.size());
}

QString UiDriver::shownTitle() const
{
    const QQuickItem *heading = searchShown(
        reachable(), [](QQuickItem *item) { return accessibleRole(item) == QAccessible::Heading; });
    if (!heading)
        return {};
    const QString name = accessibleName(heading);
    return name.isEmpty() ? heading->property("text").toString() : name;
}

QObject *UiDriver::topPage() const
{
    QQuickItem *stack = search(m_window.contentItem(), [](QQuickItem *item) {
        return QByteArray(item->metaObject()->className()).contains("StackView");
    });
    return stack ? stack->property("currentItem").value<QObject *>() : nullptr;
}

} // namespace ekyc
