#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace ekyc {

/// One picture the simulated camera can show, with the verdict it is made for.
struct SceneInfo
{
    enum class Kind
    {
        Empty,
        Face,
        Card
    };

    QString name;
    Kind kind = Kind::Empty;
    /// Index of the card class its guide-frame crop is painted for (-1: not a card scene).
    int cardClass = -1;
    /// Index of the liveness class its face crop is painted for (-1: none).
    int livenessClass = -1;
    /// Faces in the whole picture.
    int faces = 0;
};

/// The simulated camera's scenes: an empty desk, a real face photo and its covered and turned
/// variants, two faces, and identity documents in every class of the card check. Pictures are
/// drawn upright at any size, framed the way a customer holds the phone: the face or card sits
/// in the guide frame that the screen of the given size draws, and that frame's crop is painted
/// so that its mean colour lands on the intended class of the stand-in models.
class SceneLibrary
{
public:
    /// The phone screen scenes are framed for when nobody says otherwise.
    static constexpr QSize kDefaultScreen{390, 844};

    static const QList<SceneInfo> &scenes();
    static std::optional<SceneInfo> find(const QString &name);
    static QStringList names();
    /// The upright picture of the scene, `frame` pixels, framed for a phone screen of `screen`
    /// points, Format_RGBA8888; null for an unknown name or when the face photo is missing.
    static QImage render(const QString &name, QSize frame, QSize screen = kDefaultScreen);

    /// Where the checks crop an upright frame shown on `screen`: the capture screens' card
    /// window and the liveness screen's face window.
    static QRect cardCrop(QSize frame, QSize screen = kDefaultScreen);
    static QRect faceCrop(QSize frame, QSize screen = kDefaultScreen);
};

} // namespace ekyc
