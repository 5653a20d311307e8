#pragma once

#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

class QQuickItem;

namespace ekyc {

/// One layout fault on the shown screen, found on the live item tree.
struct LayoutFinding
{
    /// "text-cut", "unreachable", "overlap", "tap-size", "contrast" or "name".
    QString rule;
    /// The item's object names from the root down and its type (and text, for a text).
    QString item;
    QString detail;
    /// In window coordinates; `other` is the second box of an overlap.
    QRectF box;
    QRectF other;
    /// For a contrast the bank's design fixes: which of its colours that is.
    QString designColour;
};

/// What a customer would meet on the screen as shown: texts cut, items needed to go on that
/// cannot be brought into the window, tappable boxes or texts over each other, touch areas
/// under 44×44, contrast under 4.5:1 (3:1 for large text and control edges) and tappable items
/// without an accessible role or a name a Vietnamese listener understands. Contrasts the bank's
/// fixed colours cause are kept apart from the violations.
struct LayoutAudit
{
    QSize window;
    QList<LayoutFinding> violations;
    QList<LayoutFinding> designExceptions;

    /// Audits what `scope` shows inside a window of `windowSize` (the top modal popup, or the
    /// window's content).
    static LayoutAudit of(QQuickItem *scope, QSize windowSize);
    QJsonObject toJson() const;
};

} // namespace ekyc
