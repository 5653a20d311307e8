#include "desktop/camera/scene_library.h"

#include "ekyc/step_three/ekyc_step_three_card_camera.h"
#include "ekyc/step_three/ekyc_step_three_liveness_camera.h"
#include "ekyc_sdk/src/ai_service/models/stand_in_prototypes.h"
#include "ekyc_sdk/src/utils/image_utils.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <functional>
#include <mutex>

namespace ekyc {
namespace {

using Mean = std::array<double, 3>;
namespace proto = ekyc_sdk::stand_in;

// Where the face sits in the photo (pixels of the 512 x 512 portrait): the centre of the face,
// its width from cheek to cheek, and the ellipse that holds the head with its hair.
constexpr QPointF kFaceCentre{227, 122};
constexpr double kFaceWidth = 115;
constexpr QPointF kHeadCentre{226, 112};
constexpr QSizeF kHeadRadii{84, 112};

enum class Document
{
    CCCD,
    CMND,
    Chip,
    Passport
};
enum class Defect
{
    None,
    Glare,
    Cut,
    Hand
};
enum class Cover
{
    None,
    Hand,
    Mask,
    Sunglasses,
    Cloth
};

struct CardDesign
{
    Document document;
    bool front;
    Defect defect;
};

/// The picture being drawn and the guide frames, in its pixels, of the screen it is shown on.
struct Framing
{
    QSize size;
    QRect card;
    QRect face;
    QRect usualFace; // the face window of SceneLibrary::kDefaultScreen
};

QColor toColor(const proto::Rgb &rgb)
{
    return QColor(rgb.r, rgb.g, rgb.b);
}

const QImage &facePhoto()
{
    static const QImage photo = QImage(QStringLiteral(":/ekyc/scenes/face_photo.png"))
                                    .convertToFormat(QImage::Format_RGBA8888);
    return photo;
}

QRect cropOf(QSize frame, QSize screen, const ekyc_sdk::MaskView &mask)
{
    ekyc_sdk::SdkConfig config;
    config.screenSize = {double(screen.width()), double(screen.height())};
    config.maskView = mask;
    const auto rect = ekyc_sdk::ImageUtils::cropRect(frame.width(), frame.height(), config);
    return QRect(rect.x, rect.y, rect.width, rect.height).intersected(QRect(QPoint(0, 0), frame));
}

Mean meanOver(const QImage &image, const QRect &rect)
{
    Mean sum{0, 0, 0};
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += row[4 * x + c];
    }
    const double n = std::max(1.0, double(area.width()) * area.height());
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

/// Finds the paint colour that gives `rect` the mean `target`: the drawing is linear in that
/// colour (up to clamping), so two trial renders give the slope of each channel.
QColor calibratedColour(const std::function<QImage(QColor)> &draw, const QRect &rect, QColor target)
{
    const std::array<int, 3> goal{target.red(), target.green(), target.blue()};
    std::array<int, 3> first{}, second{};
    for (int c = 0; c < 3; ++c) {
        first[c] = goal[c];
        second[c] = goal[c] < 128 ? goal[c] + 48 : goal[c] - 48;
    }
    const Mean m0 = meanOver(draw(QColor(first[0], first[1], first[2])), rect);
    const Mean m1 = meanOver(draw(QColor(second[0], second[1], second[2])), rect);
    std::array<int, 3> best{};
    for (int c = 0; c < 3; ++c) {
        const double slope = (m1[c] - m0[c]) / (second[c] - first[c]);
        const double value = slope > 0.05 ? first[c] + (goal[c] - m0[c]) / slope : first[c];
        best[c] = std::clamp(static_cast<int>(std::lround(value)), 0, 255);
    }
    return QColor(best[0], best[1], best[2]);
}

QImage blank(QSize size, QColor fill)
{
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(fill);
    return image;
}

QColor shade(QColor base, double factor, int offset = 0)
{
    auto channel = [&](int v) { return std::clamp(int(v * factor) + offset, 0, 255); };
    return QColor(channel(base.red()), channel(base.green()), channel(base.blue()));
}

// ---- the desk --------------------------------------------------------------------------------

QImage drawDesk(QSize size, QColor base)
{
    QImage image = blank(size, base);
    QPainter p(&image);
    // Faint wood grain, balanced around the base colour.
    for (int i = 0; i < 24; ++i) {
        const double y = size.height() * (i + 0.5) / 24.0;
        p.setPen(QPen(shade(base, 1.0, i % 2 ? 10 : -10), std::max(2, size.height() / 160)));
        p.drawLine(QPointF(0, y), QPointF(size.width(), y + size.height() * 0.01));
    }
    return image;
}

// ---- identity documents ----------------------------------------------------------------------

QRectF cardRect(const Framing &f, Defect defect)
{
    const QRectF crop = f.card;
    // A little card around the guide frame, but never past the picture's sides: on a screen as
    // wide as the frame's view the guide frame nearly touches them.
    const double side = std::clamp(std::min(crop.left(), f.size.width() - 1 - crop.right()) - 2,
                                   0.0, 0.07 * crop.width());
    QRectF card = crop.adjusted(-side, -0.2 * crop.height(), side, 0.2 * crop.height());
    // A card pushed past the right edge of the picture: the edge is cut off, the guide frame
    // still lies on the card.
    if (defect == Defect::Cut)
        card.setRight(f.size.width() + 0.25 * card.width());
    return card;
}

void drawTextLines(QPainter &p, const QRectF &area, int lines, QColor colour)
{
    const double gap = area.height() / lines;
    for (int i = 0; i < lines; ++i) {
        const double width = area.width() * (i % 3 == 2 ? 0.55 : 0.85);
        p.fillRect(QRectF(area.left(), area.top() + i * gap, width, gap * 0.35), colour);
    }
}

QImage drawCard(const Framing &f, const CardDesign &design, QColor base)
{
    QImage image = drawDesk(f.size, QColor(150, 140, 128));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect(f, design.defect);
    const double w = card.width();
    const double h = card.height();
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawRoundedRect(card, w * 0.04, w * 0.04);

    const QColor dark = shade(base, 0.55);
    const QColor light = shade(base, 0.85, 40);
    auto at = [&](double x, double y, double rw, double rh) {
        return QRectF(card.left() + x * w, card.top() + y * h, rw * w, rh * h);
    };
    QFont font = p.font();
    font.setPixelSize(std::max(8, int(h * 0.06)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(dark);
    if (design.document == Document::Passport) {
        p.drawText(at(0.05, 0.05, 0.9, 0.1), Qt::AlignLeft, QStringLiteral("HỘ CHIẾU / PASSPORT"));
        p.fillRect(at(0.05, 0.2, 0.25, 0.5), dark);
        drawTextLines(p, at(0.36, 0.22, 0.58, 0.45), 6, dark);
        drawTextLines(p, at(0.05, 0.78, 0.9, 0.16), 2, dark);
    } else if (design.front) {
        const QString title = design.document == Document::CMND
                                  ? QStringLiteral("GIẤY CHỨNG MINH NHÂN DÂN")
                                  : QStringLiteral("CĂN CƯỚC CÔNG DÂN");
        p.drawText(at(0.25, 0.06, 0.7, 0.1), Qt::AlignLeft, title);
        p.setBrush(light);
        p.setPen(Qt::NoPen);
        p.drawEllipse(at(0.05, 0.05, 0.12, 0.19));
        p.fillRect(at(0.05, 0.32, 0.24, 0.52), dark);
        drawTextLines(p, at(0.35, 0.3, 0.6, 0.6), 7, dark);
        if (design.document == Document::Chip)
            p.fillRect(at(0.82, 0.06, 0.13, 0.2), dark); // the QR code
    } else {
        p.setPen(Qt::NoPen);
        p.fillRect(at(0.05, 0.1, 0.17, 0.3), light);
        p.fillRect(at(0.24, 0.1, 0.17, 0.3), light);
        drawTextLines(p, at(0.46, 0.1, 0.5, 0.4), 5, dark);
        if (design.document == Document::Chip) {
            p.fillRect(at(0.05, 0.5, 0.16, 0.2), light);          // the chip
            drawTextLines(p, at(0.05, 0.76, 0.9, 0.18), 3, dark); // machine-readable zone
        } else {
            drawTextLines(p, at(0.05, 0.55, 0.9, 0.35), 4, dark);
        }
    }

    switch (design.defect) {
    case Defect::Glare: {
        const QPointF centre = card.topLeft() + QPointF(0.6 * w, 0.45 * h);
        QRadialGradient glow(centre, 0.2 * w);
        glow.setColorAt(0, QColor(255, 255, 255, 230));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, 0.2 * w, 0.2 * w);
        break;
    }
    case Defect::Hand: {
        // A thumb and the edge of a palm reaching over the lower right corner.
        QPainterPath hand;
        hand.moveTo(card.left() + 0.62 * w, card.bottom() + 0.3 * h);
        hand.cubicTo(card.left() + 0.6 * w, card.top() + 0.55 * h, card.left() + 0.7 * w,
                     card.top() + 0.35 * h, card.left() + 0.8 * w, card.top() + 0.4 * h);
        hand.cubicTo(card.left() + 0.9 * w, card.top() + 0.45 * h, card.left() + 0.85 * w,
                     card.top() + 0.7 * h, card.right() + 0.1 * w, card.bottom() + 0.3 * h);
        hand.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(214, 160, 128));
        p.drawPath(hand);
        break;
    }
    case Defect::None:
    case Defect::Cut:
        break;
    }
    return image;
}

// ---- faces -----------------------------------------------------------------------------------

/// The photo placed with the face centre at `centre`, scaled by `scaleX` and `scaleY`.
QTransform photoAt(QPointF centre, double scaleX, double scaleY)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(scaleX, scaleY);
    t.translate(-kFaceCentre.x(), -kFaceCentre.y());
    return t;
}

/// The photo scaled so that the face is `faceShare` of the face window's width, centred on
/// `centre`. The face detector sees the window squeezed into a square, so a face drawn in the
/// same proportions looks wider or narrower to it on every screen shape, and it finds some
/// faces on one shape and misses them on another. The face is therefore drawn as the window's
/// squeeze undoes it: the detector sees every scene as on the 390 x 844 phone the face sizes
/// were chosen for, at the cost of a face a little wide (375 x 667) or narrow (412 x 915).
QTransform photoToFrame(const Framing &f, double faceShare, QPointF centre)
{
    const QRectF window = f.face;
    const QRectF usual = f.usualFace;
    const double scaleX = faceShare * window.width() / kFaceWidth;
    const double scaleY =
        faceShare * usual.width() * window.height() / (usual.height() * kFaceWidth);
    return photoAt(centre, scaleX, scaleY);
}

QImage drawPhoto(QSize size, const QTransform &toFrame, QImage *into = nullptr, QRectF clip = {})
{
    QImage image = into ? *into : blank(size, QColor(196, 190, 186));
    QPainter p(&image);
    if (!clip.isEmpty())
        p.setClipRect(clip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(toFrame);
    p.drawImage(QPointF(0, 0), facePhoto());
    return image;
}

/// Turns the head sideways: columns of the head are remapped so that one half is squeezed and
/// the other stretched, the way the features of a turning head crowd towards one cheek.
void turnHead(QImage &image, const QRectF &head, double gamma, bool mirrored)
{
    const int x0 = std::max(0, int(head.left()));
    const int x1 = std::min(image.width() - 1, int(head.right()));
    const int y0 = std::max(0, int(head.top()));
    const int y1 = std::min(image.height() - 1, int(head.bottom()));
    if (x1 <= x0 || y1 < y0)
        return;
    // Only the head's rectangle is read, so only it is kept aside, not the whole picture.
    const QImage source = image.copy(QRect(QPoint(x0, y0), QPoint(x1, y1)));
    for (int x = x0; x <= x1; ++x) {
        const double u = double(x - x0) / (x1 - x0);
        const double v = mirrored ? 1.0 - std::pow(1.0 - u, gamma) : std::pow(u, gamma);
        const int sx = int(std::lround(v * (x1 - x0)));
        for (int y = y0; y <= y1; ++y)
            reinterpret_cast<uint32_t *>(image.scanLine(y))[x] =
                reinterpret_cast<const uint32_t *>(source.constScanLine(y - y0))[sx];
    }
}

void drawCover(QPainter &p, Cover cover)
{
    // In photo coordinates: eyes near y 105, nose tip near 140, mouth near 155, chin near 190.
    p.setPen(Qt::NoPen);
    switch (cover) {
    case Cover::Mask: {
        p.setBrush(QColor(150, 200, 236));
        p.drawRoundedRect(QRectF(172, 128, 110, 72), 28, 28);
        p.setPen(QPen(QColor(235, 240, 245), 3));
        p.drawLine(QPointF(172, 140), QPointF(150, 112));
        p.drawLine(QPointF(282, 140), QPointF(304, 112));
        break;
    }
    case Cover::Sunglasses:
        p.setBrush(QColor(14, 14, 18));
        p.drawEllipse(QRectF(183, 95, 38, 22));
        p.drawEllipse(QRectF(233, 95, 38, 22));
        p.drawRect(QRectF(220, 102, 14, 4));
        break;
    case Cover::Hand: {
        p.setBrush(QColor(234, 188, 160));
        p.drawEllipse(QRectF(176, 150, 104, 70));
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(180 + i * 24, 138, 20, 36), 10, 10);
        break;
    }
    case Cover::Cloth:
        p.setBrush(QColor(60, 196, 64));
        p.drawRect(QRectF(160, 134, 136, 80));
        break;
    case Cover::None:
        break;
    }
}

/// One face, with whatever covers it, on a plain backdrop whose colour sets the mean of the
/// face window.
/// `share` is the face's width as a part of the face window's; `turn` 0 keeps the head straight,
/// a positive or negative value turns it one way or the other.
QImage drawFace(const Framing &f, Cover cover, double share, double turn, QColor backdrop)
{
    const QTransform toFrame = photoToFrame(f, share, QRectF(f.face).center());
    QImage image = drawPhoto(f.size, toFrame);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(toFrame);
        drawCover(p, cover);
    }
    if (cover == Cover::Sunglasses) {
        // A dim room: dark lenses alone would not darken the picture enough to read as
        // sunglasses to the stand-in model. The face itself stays lit, so that the detector
        // finds it seen from either side (the iPhone's front camera mirrors it).
        QPainterPath room;
        room.addRect(QRectF(image.rect()));
        QPainterPath face;
        face.addEllipse(toFrame.mapRect(QRectF(kFaceCentre.x() - 0.5 * kFaceWidth,
                                               kFaceCentre.y() - 0.7 * kFaceWidth, kFaceWidth,
                                               1.4 * kFaceWidth)));
        QPainter dim(&image);
        dim.fillPath(room.subtracted(face), QColor(0, 0, 0, 245));
    }
    const QRectF head = toFrame.mapRect(QRectF(kHeadCentre.x() - kHeadRadii.width(),
                                               kHeadCentre.y() - kHeadRadii.height(),
                                               2 * kHeadRadii.width(), 2 * kHeadRadii.height()));
    if (turn != 0.0)
        turnHead(image, head, std::abs(turn), turn < 0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outside;
    outside.addRect(QRectF(image.rect()));
    QPainterPath headShape;
    headShape.addEllipse(head);
    // The neck and shoulders below the head.
    QPainterPath neck;
    neck.addRect(QRectF(head.center().x() - head.width() * 0.22, head.center().y(),
                        head.width() * 0.44, head.height()));
    headShape = headShape.united(neck);
    p.fillPath(outside.subtracted(headShape), backdrop);
    return image;
}

QImage drawTwoFaces(const Framing &f)
{
    const QRectF window = f.face;
    QImage image = blank(f.size, QColor(196, 190, 186));
    // Two people side by side in the face window, each photo cut at the window's middle so
    // neither hides the other.
    const double middle = window.center().x();
    for (int side = 0; side < 2; ++side) {
        const QPointF centre(window.left() + window.width() * (side ? 0.75 : 0.25),
                             window.center().y());
        const QRectF half(side ? middle : 0, 0, side ? f.size.width() - middle : middle,
                          f.size.height());
        // Sized as on the usual phone and not squeezed: the two faces are found in the whole
        // frame, which looks the same on every screen.
        const double scale = 0.5 * f.usualFace.width() / kFaceWidth;
        image = drawPhoto(f.size, photoAt(centre, scale, scale), &image, half);
    }
    return image;
}

// ---- the table -------------------------------------------------------------------------------

struct Entry
{
    SceneInfo info;
    /// Draws the scene with the paint colour that sets its window's mean.
    std::function<QImage(const Framing &, QColor)> draw;
    /// The guide-frame crop whose mean colour is calibrated to `target`; none: drawn as it is.
    QRect Framing::*window = nullptr;
    QColor target;
};

SceneInfo faceInfo(const char *name, int liveness, int faces = 1)
{
    return {QString::fromLatin1(name), SceneInfo::Kind::Face, -1, liveness, faces};
}

// The face sizes are a balance with the real detector: large enough that its box covers a
// quarter of the face window (smaller reads as a face too far away), small enough that a covered
// face is still found and that the backdrop can carry the crop's mean to the covered class. The
// detector is touchy about a few per cent of size, so each is taken from the middle of the range
// in which the scene keeps its verdict on every phone size and camera the tests go through.
Entry faceEntry(const char *name, Cover cover, int liveness, double share, double turn = 0.0)
{
    return {faceInfo(name, liveness),
            [cover, share, turn](const Framing &f, QColor backdrop) {
                return drawFace(f, cover, share, turn, backdrop);
            },
            &Framing::face, toColor(proto::kLivenessPrototypes[liveness])};
}

Entry cardEntry(const char *name, CardDesign design, int cardClass)
{
    return {{QString::fromLatin1(name), SceneInfo::Kind::Card, cardClass, -1, 0},
            [design](const Framing &f, QColor base) { return drawCard(f, design, base); },
            &Framing::card,
            toColor(proto::kCardPrototypes[cardClass])};
}

/// The calibrated paint of a scene in its framing. Calibrating draws the scene twice more, and
/// the outcome depends on nothing else, so it is kept: the simulated camera keeps only the
/// scene on show and draws a scene again each time it comes back to it.
QColor paintColour(const Entry &entry, const Framing &f)
{
    static std::mutex mutex;
    static QHash<QString, QColor> known;
    const QRect window = f.*entry.window;
    const QString key = QStringLiteral("%1 %2x%3 %4,%5 %6x%7")
                            .arg(entry.info.name)
                            .arg(f.size.width())
                            .arg(f.size.height())
                            .arg(window.x())
                            .arg(window.y())
                            .arg(window.width())
                            .arg(window.height());
    {
        const std::lock_guard lock(mutex);
        if (const auto found = known.constFind(key); found != known.cend())
            return *found;
    }
    const QColor paint =
        calibratedColour([&](QColor c) { return entry.draw(f, c); }, window, entry.target);
    const std::lock_guard lock(mutex);
    known.insert(key, paint);
    return paint;
}

const QList<Entry> &entries()
{
    static const QList<Entry> list = [] {
        QList<Entry> all;
        all.append({{QStringLiteral("empty"), SceneInfo::Kind::Empty, 0, -1, 0},
                    [](const Framing &f, QColor desk) { return drawDesk(f.size, desk); },
                    &Framing::card,
                    toColor(proto::kCardPrototypes[0])});
        all.append(faceEntry("face", Cover::None, 0, 0.85));
        all.append({faceInfo("two-faces", -1, 2),
                    [](const Framing &f, QColor) { return drawTwoFaces(f); }});
        all.append(faceEntry("face-hand", Cover::Hand, 1, 0.72));
        all.append(faceEntry("face-mask", Cover::Mask, 2, 0.645));
        all.append(faceEntry("face-sunglasses", Cover::Sunglasses, 3, 0.75));
        all.append(faceEntry("face-cover", Cover::Cloth, 4, 0.675));
        // Turned so that the checks read a head-turn value below -50 for the left turn and above
        // 50 for the right one, on either platform's front camera.
        all.append(faceEntry("face-left", Cover::None, 0, 0.85, -0.45));
        all.append(faceEntry("face-right", Cover::None, 0, 0.83, 0.45));

        struct Kind
        {
            const char *name;
            Document document;
            int front, back;
            int handFront, handBack, cutFront, cutBack, glareFront, glareBack;
        };
        // Class indexes of the card check for each document and defect.
        const Kind kinds[] = {
            {"cccd", Document::CCCD, 1, 2, 5, 6, 7, 8, 9, 10},
            {"cmnd", Document::CMND, 3, 4, 11, 12, 13, 14, 15, 16},
            {"chip", Document::Chip, 17, 18, 21, 22, 23, 24, 19, 20},
        };
        static std::vector<QByteArray> names; // keeps the composed names alive
        auto add = [&](const QByteArray &name, CardDesign design, int cls) {
            names.push_back(name);
            all.append(cardEntry(names.back().constData(), design, cls));
        };
        for (const Kind &kind : kinds) {
            for (bool front : {true, false}) {
                const QByteArray base =
                    QByteArray("card-") + kind.name + (front ? "-front" : "-back");
                add(base, {kind.document, front, Defect::None}, front ? kind.front : kind.back);
                add(base + "-glare", {kind.document, front, Defect::Glare},
                    front ? kind.glareFront : kind.glareBack);
                add(base + "-cut", {kind.document, front, Defect::Cut},
                    front ? kind.cutFront : kind.cutBack);
                add(base + "-hand", {kind.document, front, Defect::Hand},
                    front ? kind.handFront : kind.handBack);
            }
        }
        add("card-passport", {Document::Passport, true, Defect::None}, 25);
        return all;
    }();
    return list;
}

} // namespace

const QList<SceneInfo> &SceneLibrary::scenes()
{
    static const QList<SceneInfo> list = [] {
        QList<SceneInfo> infos;
        for (const Entry &entry : entries())
            infos.append(entry.info);
        return infos;
    }();
    return list;
}

std::optional<SceneInfo> SceneLibrary::find(const QString &name)
{
    for (const SceneInfo &info : scenes())
        if (info.name == name)
            return info;
    return std::nullopt;
}

QStringList SceneLibrary::names()
{
    QStringList list;
    for (const SceneInfo &info : scenes())
        list.append(info.name);
    return list;
}

QImage SceneLibrary::render(const QString &name, QSize frame, QSize screen)
{
    if (frame.isEmpty() || screen.isEmpty() || facePhoto().isNull())
        return {};
    const QRect usualFace = faceCrop(frame, kDefaultScreen);
    Framing framing{frame, cardCrop(frame, screen), faceCrop(frame, screen), usualFace};
    // A window too small for a guide frame (the screens' masks need 346 points of height):
    // framed as on the usual phone, so the camera still shows something.
    if (framing.card.isEmpty() || framing.face.isEmpty())
        framing = {frame, cardCrop(frame, kDefaultScreen), usualFace, usualFace};
    for (const Entry &entry : entries())
        if (entry.info.name == name)
            return entry.draw(framing, entry.window ? paintColour(entry, framing) : QColor())
                .convertToFormat(QImage::Format_RGBA8888);
    return {};
}

// The guide frames as the screens set up their checks (EKycStepThreeCardCamera and
// EKycStepThreeLivenessCamera::initVARNELSDK).
QRect SceneLibrary::cardCrop(QSize frame, QSize screen)
{
    const QRectF window = EKycStepThreeCardCamera::guideWindow(screen.width(), screen.height());
    return cropOf(frame, screen, {window.x(), window.y(), window.width(), window.height()});
}

QRect SceneLibrary::faceCrop(QSize frame, QSize screen)
{
    const double top = EKycStepThreeLivenessCamera::maskTop;
    return cropOf(frame, screen, {0, top, double(screen.width()), screen.height() - 2 * top});
}

} // namespace ekyc
