#include "desktop/ui_driver.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QtQuickTest/quicktest.h>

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

// A slow last move before lifting the finger: the view follows it without flicking on.
constexpr int holdBeforeReleaseMs = 400;
constexpr int swipeSteps = 8;

int startDragDistance()
{
    return QGuiApplication::styleHints()->startDragDistance();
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
    waitUntil([this] { return !QQuickTest::qIsPolishScheduled(&m_window); }, 5000);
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
            const QPointF middle = port.center();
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
    QTest::mousePress(&m_window, Qt::LeftButton, {}, from.toPoint());
    for (int step = 1; step <= swipeSteps; ++step)
        QTest::mouseMove(&m_window, (from + (to - from) * step / swipeSteps).toPoint());
    QTest::mouseMove(&m_window, to.toPoint(), holdBeforeReleaseMs);
    QTest::mouseRelease(&m_window, Qt::LeftButton, {}, to.toPoint());
    settle();
}

void UiDriver::clickAt(QPointF scenePoint)
{
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, scenePoint.toPoint());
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
    QTest::mousePress(&m_window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    settle();
}

void UiDriver::release(QQuickItem *item)
{
    QTest::mouseRelease(&m_window, Qt::LeftButton, {},
                        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    settle();
}

void UiDriver::typeText(const QString &text)
{
    // QTest has no keyClicks for windows: one key click per character.
    for (const QChar c : text)
        QTest::keyClick(&m_window, c.toLatin1());
    settle();
}

void UiDriver::pressKey(Qt::Key key)
{
    QTest::keyClick(&m_window, key);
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

QObject *UiDriver::topPage() const
{
    QQuickItem *stack = search(m_window.contentItem(), [](QQuickItem *item) {
        return QByteArray(item->metaObject()->className()).contains("StackView");
    });
    return stack ? stack->property("currentItem").value<QObject *>() : nullptr;
}

} // namespace ekyc
