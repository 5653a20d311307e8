#include "desktop/ui_driver_audit.h"

#include "desktop/ui_driver.h"

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QJsonArray>
#include <QQuickItem>
#include <QRegularExpression>

#include <algorithm>

#include <cmath>
#include <optional>
#include <vector>

namespace ekyc {
namespace {

// The smallest touch area a finger hits reliably, in logical pixels.
constexpr qreal minimumTouch = 44;
constexpr double textContrast = 4.5;
constexpr double largeTextContrast = 3.0;
constexpr double edgeContrast = 3.0;
// Below a pixel boxes only touch.
constexpr qreal slack = 1;
// Further than any content scrolls.
constexpr qreal unbounded = 1e7;

/// The colours the bank's design fixes for the common controls, whatever their contrast.
struct DesignColour
{
    QRgb argb;
    const char *what;
};

constexpr DesignColour designColours[] = {
    {0xFFC4C4C4, "button border and text of the secondary button"},
    {0x4CC4C4C4, "fill of the disabled primary button"},
    {0xFFE7E6E6, "field fill"},
    {0xFFA7ADB2, "hint and caption text"},
    {0xFF6D767E, "label text"},
    {0xFFD0D0D0, "inactive step circle"},
    {0xFFDFE6E8, "border of an unselected checked button"},
    {0xFF939393, "busy indicator of the primary button"},
    {0xB2E10700, "translucent red of an error toast"},
};

const char *designColourOf(QColor colour)
{
    for (const DesignColour &known : designColours) {
        if (colour.rgba() == known.argb)
            return known.what;
    }
    return nullptr;
}

/// One shown item in painting order, with where it is and how much of it the clips leave.
struct Shown
{
    QQuickItem *item;
    QRectF box;
    /// The clips of the ancestors and the window; scrolling views clip only across.
    QRectF clipAcross;
    /// Every clip, scrolling views included: what is on screen now.
    QRectF clipNow;
    qreal opacity;
};

bool isFlickable(const QQuickItem *item)
{
    return item->inherits("QQuickFlickable");
}

void collect(QQuickItem *item, QRectF clipAcross, QRectF clipNow, qreal opacity,
             std::vector<Shown> &out)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    opacity *= item->opacity();
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    out.push_back({item, box, clipAcross, clipNow, opacity});
    // A web page is the site's layout, not the module's; its inner items are the web engine's
    // own, built without run-time type information.
    if (item->inherits("QQuickWebEngineView"))
        return;
    if (isFlickable(item)) {
        // What a scrolling view holds is brought in by scrolling, whatever clips it above.
        clipAcross.setTop(-unbounded);
        clipAcross.setBottom(unbounded);
        if (item->clip())
            clipAcross =
                clipAcross.intersected(QRectF(box.left(), -unbounded, box.width(), 2 * unbounded));
    } else if (item->clip()) {
        clipAcross = clipAcross.intersected(box);
    }
    if (item->clip())
        clipNow = clipNow.intersected(box);
    // Painting order: by z, ties in the order of the children. (The item's own cached painting
    // order may still hold children deleted since the last frame.)
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    for (QQuickItem *child : children)
        collect(child, clipAcross, clipNow, opacity, out);
}

QString describe(const QQuickItem *item)
{
    QStringList path;
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            path.prepend(at->objectName());
    }
    QString type = QString::fromLatin1(item->metaObject()->className());
    type = type.section(u'_', 0, 0);
    QString text = path.join(u'/') + u' ' + type;
    const QString shown = item->property("text").toString();
    if (item->inherits("QQuickText") && !shown.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(shown.left(40));
    return text;
}

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty();
}

/// Where a text's letters are: its content placed in its box by its alignment.
QRectF inkOf(const Shown &text)
{
    const QQuickItem *item = text.item;
    const qreal width = item->property("contentWidth").toReal();
    const qreal height = item->property("contentHeight").toReal();
    const int horizontal = item->property("effectiveHorizontalAlignment").toInt();
    const int vertical = item->property("verticalAlignment").toInt();
    qreal x = 0;
    if (horizontal & Qt::AlignRight)
        x = item->width() - width;
    else if (horizontal & Qt::AlignHCenter)
        x = (item->width() - width) / 2;
    qreal y = 0;
    if (vertical & Qt::AlignBottom)
        y = item->height() - height;
    else if (vertical & Qt::AlignVCenter)
        y = (item->height() - height) / 2;
    return item->mapRectToScene(QRectF(x, y, width, height));
}

bool isTappable(const QQuickItem *item)
{
    if (!item->isEnabled())
        return false;
    // The scrolling pages' presses beside the fields only take the keyboard away.
    if (item->inherits("QQuickMouseArea"))
        return !item->objectName().endsWith(u"Background");
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox") ||
        item->inherits("QQuickTextInput"))
        return true;
    const QObjectList &children = item->children();
    return std::any_of(children.begin(), children.end(), [](const QObject *child) {
        return child->inherits("QQuickTapHandler") && child->property("enabled").toBool();
    });
}

/// The item itself or the nearest enclosing one that speaks for it to a screen reader.
QQuickItem *speakerOf(QQuickItem *item)
{
    QQuickItem *at = item;
    for (int up = 0; at && up < 3; ++up, at = at->parentItem()) {
        if (UiDriver::accessibleRole(at) != QAccessible::NoRole)
            return at;
    }
    return nullptr;
}

bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *at = item ? item->parentItem() : nullptr; at; at = at->parentItem()) {
        if (at == ancestor)
            return true;
    }
    return false;
}

/// The controls a customer taps: the tappable items grouped by the item that speaks for them.
struct Control
{
    QQuickItem *speaker = nullptr;
    QQuickItem *first = nullptr;
    QRectF touch;
    QRectF clipNow;
};

double luminance(QColor colour)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(QColor top, qreal opacity, QColor below)
{
    const double alpha = top.alphaF() * opacity;
    return QColor::fromRgbF(float(top.redF() * alpha + below.redF() * (1 - alpha)),
                            float(top.greenF() * alpha + below.greenF() * (1 - alpha)),
                            float(top.blueF() * alpha + below.blueF() * (1 - alpha)));
}

/// Whether the item paints something other than a plain colour (a picture, a camera preview,
/// a canvas): what lies behind it cannot be told from item colours.
bool paintsPicture(const QQuickItem *item)
{
    return item->inherits("QQuickImage") || item->inherits("QQuickPaintedItem") ||
           item->inherits("QQuickShaderEffect") || item->inherits("QQuickCanvasItem") ||
           item->inherits("QQuickWebEngineView") || item->inherits("QQuickVideoOutput") ||
           item->inherits("QQuickShape");
}

/// What lies behind a point: the colour of everything painted there before, from the white
/// window up, and the first of the bank's fixed colours among those fills.
struct Behind
{
    QColor colour = Qt::white;
    const char *design = nullptr;
};

/// Nothing when a picture lies under the point: its colours are not the items'.
std::optional<Behind> behind(const std::vector<Shown> &shown, size_t index, QPointF point)
{
    Behind result;
    for (size_t i = 0; i < index; ++i) {
        const Shown &s = shown[i];
        if (!s.box.contains(point) || !s.clipNow.contains(point))
            continue;
        if (s.item->inherits("QQuickRectangle")) {
            const QColor fill = s.item->property("color").value<QColor>();
            if (fill.alpha() > 0 && s.opacity > 0.01) {
                result.colour = over(fill, s.opacity, result.colour);
                if (const char *design = designColourOf(fill))
                    result.design = design;
            }
        } else if (paintsPicture(s.item) && s.box.width() > 4 && s.box.height() > 4) {
            return std::nullopt;
        }
    }
    return result;
}

qreal pixelSizeOf(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4 / 3;
}

bool looksLikeCode(const QString &name)
{
    // What a developer names things, not what a screen reader should say.
    static const QRegularExpression identifier(
        QStringLiteral("^[a-z]+[A-Z0-9][A-Za-z0-9]*$|_|qrc:|\\.qml|^[A-Z][a-z]+[A-Z][A-Za-z]*$"));
    return identifier.match(name).hasMatch();
}

class Auditor
{
public:
    Auditor(QQuickItem *scope, QSize windowSize)
        : m_window(QPointF(0, 0), QSizeF(windowSize))
    {
        m_result.window = windowSize;
        collect(scope, m_window, m_window, 1, m_shown);
    }

    LayoutAudit run()
    {
        groupControls();
        for (size_t i = 0; i < m_shown.size(); ++i) {
            if (isText(m_shown[i].item)) {
                checkTextCut(m_shown[i]);
                checkTextContrast(i);
            }
        }
        checkTextOverText();
        for (const Control &control : m_controls) {
            checkName(control);
            checkTouch(control);
            checkReachable(control);
            checkEdges(control);
        }
        checkControlOverlap();
        return std::move(m_result);
    }

private:
    void report(LayoutFinding finding, const char *design = nullptr)
    {
        if (design) {
            finding.designColour = QString::fromLatin1(design);
            m_result.designExceptions.append(std::move(finding));
        } else {
            m_result.violations.append(std::move(finding));
        }
    }

    void groupControls()
    {
        for (const Shown &s : m_shown) {
            if (!isTappable(s.item))
                continue;
            QQuickItem *speaker = speakerOf(s.item);
            auto same = std::find_if(m_controls.begin(), m_controls.end(), [&](const Control &c) {
                return speaker && c.speaker == speaker;
            });
            if (same != m_controls.end()) {
                same->touch = same->touch.united(s.box);
                continue;
            }
            m_controls.push_back({speaker, s.item, s.box, s.clipNow});
        }
    }

    void checkTextCut(const Shown &text)
    {
        const QQuickItem *item = text.item;
        if (item->property("truncated").toBool()) {
            report({QStringLiteral("text-cut"), describe(item),
                    QStringLiteral("elided or lines left out"), text.box});
            return;
        }
        const QRectF ink = inkOf(text);
        const QRectF &clip = text.clipAcross;
        const qreal past = std::max({clip.left() - ink.left(), ink.right() - clip.right(),
                                     clip.top() - ink.top(), ink.bottom() - clip.bottom()});
        if (past > slack)
            report(
                {QStringLiteral("text-cut"), describe(item),
                 QStringLiteral("%1 px of its letters outside what shows it").arg(past, 0, 'f', 0),
                 ink});
    }

    void checkTextContrast(size_t index)
    {
        const Shown &text = m_shown[index];
        const QRectF ink = inkOf(text);
        if (!text.clipNow.contains(ink.center()))
            return; // scrolled away: measured when shown
        const auto under = behind(m_shown, index, ink.center());
        if (!under)
            return;
        const QColor *background = &under->colour;
        const QColor colour = text.item->property("color").value<QColor>();
        const QColor drawn = over(colour, text.opacity, *background);
        const QFont font = text.item->property("font").value<QFont>();
        const qreal size = pixelSizeOf(font);
        const bool large = size >= 24 || (size >= 18.66 && font.weight() >= QFont::DemiBold);
        const double needed = large ? largeTextContrast : textContrast;
        const double ratio = contrast(drawn, *background);
        if (ratio + 0.005 >= needed)
            return;
        const char *design = designColourOf(colour);
        if (!design)
            design = under->design;
        report({QStringLiteral("contrast"), describe(text.item),
                QStringLiteral("%1:1 for %2 on %3, needs %4:1")
                    .arg(ratio, 0, 'f', 2)
                    .arg(colour.name(QColor::HexArgb), background->name(QColor::HexRgb))
                    .arg(needed, 0, 'f', 1),
                ink},
               design);
    }

    void checkTextOverText()
    {
        std::vector<std::pair<const Shown *, QRectF>> texts;
        for (const Shown &s : m_shown) {
            const QRectF shown = inkOf(s).intersected(s.clipNow);
            if (isText(s.item) && !shown.isEmpty())
                texts.emplace_back(&s, shown);
        }
        for (size_t a = 0; a < texts.size(); ++a) {
            for (size_t b = a + 1; b < texts.size(); ++b) {
                const QRectF both = texts[a].second.intersected(texts[b].second);
                if (both.width() > slack && both.height() > slack)
                    report({QStringLiteral("overlap"), describe(texts[a].first->item),
                            QStringLiteral("text over the text %1")
                                .arg(describe(texts[b].first->item)),
                            texts[a].second, texts[b].second});
            }
        }
    }

    void checkName(const Control &control)
    {
        if (!control.speaker) {
            report({QStringLiteral("name"), describe(control.first),
                    QStringLiteral("no accessible role"), control.touch});
            return;
        }
        const QString name = UiDriver::accessibleName(control.speaker).trimmed();
        if (name.isEmpty())
            report({QStringLiteral("name"), describe(control.speaker),
                    QStringLiteral("no accessible name"), control.touch});
        else if (looksLikeCode(name))
            report({QStringLiteral("name"), describe(control.speaker),
                    QStringLiteral("the accessible name \"%1\" is not Vietnamese").arg(name),
                    control.touch});
    }

    void checkTouch(const Control &control)
    {
        if (control.touch.width() + slack >= minimumTouch &&
            control.touch.height() + slack >= minimumTouch)
            return;
        report({QStringLiteral("tap-size"),
                describe(control.speaker ? control.speaker : control.first),
                QStringLiteral("touch area %1×%2")
                    .arg(control.touch.width(), 0, 'f', 0)
                    .arg(control.touch.height(), 0, 'f', 0),
                control.touch});
    }

    /// Whether scrolling can bring `box` (in window coordinates) of an item below `from` into
    /// the window: each scrolling view on the way up holds it within what it scrolls through,
    /// and the outermost one shows a strip of the window a finger can swipe in.
    bool canBringIn(const QQuickItem *from, QRectF box) const
    {
        for (const QQuickItem *up = from->parentItem(); up; up = up->parentItem()) {
            if (m_window.contains(box.center()))
                return true;
            if (!isFlickable(up))
                continue;
            const auto *content = up->property("contentItem").value<QQuickItem *>();
            if (!content)
                return false;
            // A touch area may reach past the content a little; its middle may not.
            const qreal middle = content->mapFromScene(box.center()).y();
            const qreal extent = std::max(up->property("contentHeight").toReal(), up->height());
            if (middle < 0 || middle > extent)
                return false;
            // Scrolled to it, it shows where the view is; the view itself must be reachable.
            box = up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
            if (box.intersected(m_window).height() >= minimumTouch)
                return true;
        }
        return m_window.contains(box.center());
    }

    void checkReachable(const Control &control)
    {
        if (canBringIn(control.first, control.touch))
            return;
        report({QStringLiteral("unreachable"),
                describe(control.speaker ? control.speaker : control.first),
                QStringLiteral("outside the window, and no scrolling page brings it in"),
                control.touch});
    }

    /// A control's edge: its border, or else its fill, against what lies behind it.
    void checkEdges(const Control &control)
    {
        if (!control.speaker)
            return;
        size_t boxIndex = m_shown.size();
        for (size_t i = 0; i < m_shown.size(); ++i) {
            const Shown &s = m_shown[i];
            if (s.item != control.speaker && !isAncestor(control.speaker, s.item))
                continue;
            if (s.item->inherits("QQuickRectangle") &&
                s.box.width() >= 0.9 * control.speaker->width() &&
                s.box.height() >= 0.9 * control.speaker->height()) {
                boxIndex = i;
                break;
            }
        }
        if (boxIndex == m_shown.size())
            return;
        const Shown &box = m_shown[boxIndex];
        if (!box.clipNow.contains(box.box.center()))
            return;
        const auto under = behind(m_shown, boxIndex, box.box.center());
        if (!under)
            return;
        const QColor *background = &under->colour;
        const QColor fill = box.item->property("color").value<QColor>();
        const auto *border = box.item->property("border").value<QObject *>();
        const QColor borderColour = border && border->property("width").toReal() > 0
                                        ? border->property("color").value<QColor>()
                                        : QColor(Qt::transparent);
        const double ratio =
            std::max(contrast(over(fill, box.opacity, *background), *background),
                     contrast(over(borderColour, box.opacity, *background), *background));
        if (ratio + 0.005 >= edgeContrast)
            return;
        const char *design = designColourOf(borderColour);
        if (!design)
            design = designColourOf(fill);
        if (!design)
            design = under->design;
        report({QStringLiteral("contrast"), describe(control.speaker),
                QStringLiteral("edge %1:1 (fill %2, border %3 on %4), needs %5:1")
                    .arg(ratio, 0, 'f', 2)
                    .arg(fill.name(QColor::HexArgb), borderColour.name(QColor::HexArgb),
                         background->name(QColor::HexRgb))
                    .arg(edgeContrast, 0, 'f', 1),
                box.box},
               design);
    }

    void checkControlOverlap()
    {
        for (size_t a = 0; a < m_controls.size(); ++a) {
            for (size_t b = a + 1; b < m_controls.size(); ++b) {
                const Control &one = m_controls[a];
                const Control &two = m_controls[b];
                // Only where both show: a view's clip keeps what it scrolls away from the rest.
                const QRectF both = one.touch.intersected(one.clipNow)
                                        .intersected(two.touch.intersected(two.clipNow));
                if (both.width() <= slack || both.height() <= slack)
                    continue;
                report({QStringLiteral("overlap"), describe(one.speaker ? one.speaker : one.first),
                        QStringLiteral("touch area over that of %1")
                            .arg(describe(two.speaker ? two.speaker : two.first)),
                        one.touch, two.touch});
            }
        }
    }

    QRectF m_window;
    std::vector<Shown> m_shown;
    std::vector<Control> m_controls;
    LayoutAudit m_result;
};

QJsonArray boxJson(const QRectF &box)
{
    return {std::round(box.x()), std::round(box.y()), std::round(box.width()),
            std::round(box.height())};
}

QJsonArray findingsJson(const QList<LayoutFinding> &findings)
{
    QJsonArray out;
    for (const LayoutFinding &f : findings) {
        QJsonObject entry{{QStringLiteral("rule"), f.rule},
                          {QStringLiteral("item"), f.item},
                          {QStringLiteral("detail"), f.detail},
                          {QStringLiteral("box"), boxJson(f.box)}};
        if (!f.other.isNull())
            entry.insert(QStringLiteral("other"), boxJson(f.other));
        if (!f.designColour.isEmpty())
            entry.insert(QStringLiteral("design"), f.designColour);
        out.append(entry);
    }
    return out;
}

} // namespace

LayoutAudit LayoutAudit::of(QQuickItem *scope, QSize windowSize)
{
    return Auditor(scope, windowSize).run();
}

QJsonObject LayoutAudit::toJson() const
{
    return {{QStringLiteral("window"), QJsonArray{window.width(), window.height()}},
            {QStringLiteral("violations"), findingsJson(violations)},
            {QStringLiteral("designExceptions"), findingsJson(designExceptions)}};
}

} // namespace ekyc
