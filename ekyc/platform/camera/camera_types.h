#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace ekyc {

enum class LensDirection
{
    Front,
    Back,
    External
};

/// One camera as the platform reports it.
struct CameraDescription
{
    QString name;
    LensDirection lensDirection = LensDirection::Back;
    int sensorOrientation = 0;

    friend bool operator==(const CameraDescription &, const CameraDescription &) = default;
};

/// Capture resolution classes: medium is the 480p class, high the 720p class.
enum class ResolutionPreset
{
    Medium,
    High
};

/// Result of listing the cameras: the list, or the camera error that prevented it.
struct CameraListResult
{
    QList<CameraDescription> cameras;
    std::optional<QString> error;
};

/// Cameras travel through QML as plain maps: {"name", "lensDirection" ("front"|"back"|"external"),
/// "sensorOrientation"}.
QVariantList camerasToVariant(const QList<CameraDescription> &cameras);
QList<CameraDescription> camerasFromVariant(const QVariantList &list);

} // namespace ekyc

Q_DECLARE_METATYPE(ekyc::CameraDescription)
