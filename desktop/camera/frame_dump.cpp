/*
 * Stores one camera frame as raw plane files plus a JSON descriptor holding the layout, size and
 * camera orientation needed to read them back. The result is empty on success and otherwise a
 * message about the first failure. The descriptor is written last, so a plane that cannot be
 * written ends the call before its `FRAME.json` is touched.
 */
#include "desktop/camera/frame_dump.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

namespace ekyc {

std::optional<QString> FrameDump::write(const ekyc_sdk::CameraImage &frame,
                                        const CameraDescription &camera, const QString &folder)
{
    // Settled first, so an unsupported format leaves no folder behind.
    const char *format = nullptr;
    if (frame.format == ekyc_sdk::ImageFormatGroup::yuv420)
        format = "yuv420";
    else if (frame.format == ekyc_sdk::ImageFormatGroup::bgra8888)
        format = "bgra8888";
    else
        return QStringLiteral("only YUV 4:2:0 and BGRA frames can be written");
    QDir dir(folder);
    // Creates the folder itself with any missing parents, and also succeeds if it already exists.
    if (!dir.mkpath(QStringLiteral(".")))
        return QStringLiteral("cannot create ") + folder;

    static const char *const planeNames[] = {"y.bin", "u.bin", "v.bin"};
    nlohmann::ordered_json planes = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < frame.planes.size(); ++i) {
        const ekyc_sdk::CameraPlane &plane = frame.planes[i];
        // Names follow the number of planes, not the format: a single plane becomes `bgra.bin`,
        // three become `y.bin`, `u.bin` and `v.bin`. The index check keeps the lookup inside the
        // array.
        const QString name = frame.planes.size() == 1
                                 ? QStringLiteral("bgra.bin")
                                 : QString::fromLatin1(i < 3 ? planeNames[i] : "plane.bin");
        QFile file(dir.filePath(name));
        // Bytes go out as they are, row padding included, which is why the descriptor carries
        // `bytesPerRow`. A short write counts as a failure.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char *>(plane.bytes.data()),
                       qint64(plane.bytes.size())) != qint64(plane.bytes.size()))
            return QStringLiteral("cannot write ") + file.fileName();
        // An absent value is written as null, so each plane entry has the same keys.
        auto optional = [](const std::optional<int> &value) {
            return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
        };
        planes.push_back({{"file", name.toStdString()},
                          {"bytesPerRow", plane.bytesPerRow},
                          {"bytesPerPixel", optional(plane.bytesPerPixel)},
                          {"width", optional(plane.width)},
                          {"height", optional(plane.height)}});
    }
    const nlohmann::ordered_json descriptor{
        {"format", format},
        {"width", frame.width},
        {"height", frame.height},
        {"planes", planes},
        {"lensDirection", lensDirectionName(camera.lensDirection).toStdString()},
        {"sensorOrientation", camera.sensorOrientation}};
    QFile file(dir.filePath(QStringLiteral("FRAME.json")));
    const std::string text = descriptor.dump(2) + "\n";
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return QStringLiteral("cannot write ") + file.fileName();
    return std::nullopt;
}

} // namespace ekyc
