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

/// Outcome of one camera operation: nothing, or the camera error's text.
struct CameraResult
{
    std::optional<QString> error;

    bool ok() const { return !error.has_value(); }
    static CameraResult success() { return {}; }
    static CameraResult failure(QString text) { return {std::move(text)}; }
};

/// Outcome of stopping a recording: the video file, or the camera error's text.
struct VideoFileResult
{
    QString path;
    std::optional<QString> error;

    bool ok() const { return !error.has_value(); }
};

/// How a phone's frame stream lays out its frames: three YUV 4:2:0 planes (Android) or one
/// BGRA plane (iOS).
enum class FrameLayout
{
    Android,
    IOS
};

QString lensDirectionName(LensDirection lens);

/// Cameras travel through QML as plain maps: {"name", "lensDirection" ("front"|"back"|"external"),
/// "sensorOrientation"}.
QVariantList camerasToVariant(const QList<CameraDescription> &cameras);
QList<CameraDescription> camerasFromVariant(const QVariantList &list);

} // namespace ekyc

Q_DECLARE_METATYPE(ekyc::CameraDescription)
