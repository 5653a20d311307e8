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
/// drawn upright at any size; the crops that the checks take from a phone-sized screen are
/// painted so that their mean colour lands on the intended class of the stand-in models.
class SceneLibrary
{
public:
    static const QList<SceneInfo> &scenes();
    static std::optional<SceneInfo> find(const QString &name);
    static QStringList names();
    /// The upright picture of the scene, Format_RGBA8888; null for an unknown name or when the
    /// face photo is missing.
    static QImage render(const QString &name, QSize size);

    /// The screen and guide frames the paint is calibrated for: the capture screens' card
    /// window and the liveness screen's face window on a 390 x 844 phone screen.
    static QRect cardCrop(QSize frame);
    static QRect faceCrop(QSize frame);
};

} // namespace ekyc
