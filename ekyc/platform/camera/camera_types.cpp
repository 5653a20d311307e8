/*
 * Converts camera descriptions to plain maps and back, with the lens spelled as a word. Both
 * directions must use the same keys and lens words, or a camera changes on its round trip.
 */
#include "ekyc/platform/camera/camera_types.h"

namespace ekyc {

QString lensDirectionName(LensDirection lens)
{
    switch (lens) {
    case LensDirection::Front:
        return QStringLiteral("front");
    case LensDirection::Back:
        return QStringLiteral("back");
    case LensDirection::External:
        break;
    }
    return QStringLiteral("external");
}

namespace {

// An empty or unknown word gives External, so a map without the lens key does not get the struct's
// default of Back.
LensDirection lensFromName(const QString &name)
{
    if (name == u"front")
        return LensDirection::Front;
    if (name == u"back")
        return LensDirection::Back;
    return LensDirection::External;
}

} // namespace

QVariantList camerasToVariant(const QList<CameraDescription> &cameras)
{
    QVariantList list;
    for (const CameraDescription &camera : cameras)
        list.append(
            QVariantMap{{QStringLiteral("name"), camera.name},
                        {QStringLiteral("lensDirection"), lensDirectionName(camera.lensDirection)},
                        {QStringLiteral("sensorOrientation"), camera.sensorOrientation}});
    return list;
}

QList<CameraDescription> camerasFromVariant(const QVariantList &list)
{
    QList<CameraDescription> cameras;
    // An entry that is not a map still adds a camera, with an empty name, External and orientation
    // 0, so the result keeps the input's length and order.
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        cameras.append({map.value(QStringLiteral("name")).toString(),
                        lensFromName(map.value(QStringLiteral("lensDirection")).toString()),
                        map.value(QStringLiteral("sensorOrientation")).toInt()});
    }
    return cameras;
}

} // namespace ekyc
