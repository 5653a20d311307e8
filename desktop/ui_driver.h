#pragma once

#include "desktop/ui_driver_audit.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <functional>

namespace ekyc {

/// Finds the items of a Qt Quick window by object name, accessible name or text, and acts on
/// them as a finger and a keyboard would: synthesized presses, key clicks and swipes delivered
/// to the window, never calls into the screens. Waits run the event loop until a condition
/// holds or a bounded time has passed.
class UiDriver
{
public:
    explicit UiDriver(QQuickWindow &window)
        : m_window(window)
    {}

    /// Searches the visual tree (which also holds the popups) below `from`, the window by
    /// default, for an item with this object name, shown or not.
    QQuickItem *find(const QString &objectName, QQuickItem *from = nullptr) const;
    /// A shown item whose `text` property is exactly `text`.
    QQuickItem *findText(const QString &text) const;
    /// A shown item a customer can reach by `name`: its object name or the accessible name of
    /// something other than a label. Items of an open modal popup hide the page below it.
    QQuickItem *findShown(const QString &name) const;

    /// Every shown item that `match` accepts and a customer can reach, in tree order.
    QList<QQuickItem *> findAllShown(const std::function<bool(QQuickItem *)> &match) const;

    /// What a screen reader announces for the item ("" when it has no accessible name).
    static QString accessibleName(const QQuickItem *item);
    /// The item's accessible role (QAccessible::NoRole when it declares none).
    static int accessibleRole(const QQuickItem *item);
    /// The popups (dialogs, sheets, toasts) shown above the pages, oldest first.
    QList<QObject *> openPopups() const;

    /// Swipes the enclosing scroll views until the item lies inside the window; false when it
    /// cannot be brought there.
    bool scrollIntoView(QQuickItem *item);
    /// A tap in the middle of the item (scrolled into view first).
    void click(QQuickItem *item);
    void clickAt(QPointF scenePoint);
    /// Holds a finger down on the item until `release` is called: the pressed look shows.
    void press(QQuickItem *item);
    void release(QQuickItem *item);
    /// Key clicks for each character of `text` into the item that has the focus.
    void typeText(const QString &text);
    void pressKey(Qt::Key key);

    /// Lets posted events and bindings run once.
    void settle();
    /// Waits until the window has placed its items (positioners and layouts run when it polishes).
    void settleLayout();
    /// Runs the event loop until `done` holds; false once `timeoutMs` has passed.
    bool waitUntil(const std::function<bool()> &done, int timeoutMs = 10000);

    QImage grab();
    /// Whether anything dark is painted inside the item, `margin` pixels in from its edges:
    /// text on a light page (a web view paints a moment after it reports the page loaded).
    bool showsInk(const QQuickItem *item, int margin = 20);
    /// Saves the window as a PNG (folders made as needed); false when it cannot be written.
    bool saveScreenshot(const QString &path);

    /// The layout faults of what a customer sees and can reach now, once the window has placed
    /// its items.
    LayoutAudit auditLayout();
    /// The title the screen shows a customer: its first shown heading ("" when it has none).
    QString shownTitle() const;

    /// The page on top of the root StackView.
    QObject *topPage() const;

    QQuickWindow &window() { return m_window; }

private:
    /// The part of the tree taps reach: the top modal popup, else the whole window.
    QQuickItem *reachable() const;
    void swipe(QPointF from, QPointF to);

    QQuickWindow &m_window;
};

} // namespace ekyc
