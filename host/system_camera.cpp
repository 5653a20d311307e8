#include "system_camera.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

std::unique_ptr<ekyc::CameraService> openSystemCameras(ekyc::FrameLayout layout, QString *error)
{
    // Beside the host first, then where the build put it. The library stays loaded for the
    // life of the process: the cameras it makes run its code until the end.
    const QStringList candidates{QDir(QCoreApplication::applicationDirPath())
                                     .filePath(QStringLiteral(EKYC_SYSTEM_CAMERA_LIBRARY_NAME)),
                                 QStringLiteral(EKYC_SYSTEM_CAMERA_LIBRARY)};
    QStringList failures;
    for (const QString &file : candidates) {
        if (!QFile::exists(file))
            continue;
        QLibrary library(file);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (auto create =
                reinterpret_cast<CreateSystemCameras>(library.resolve(kCreateSystemCamerasSymbol)))
            return std::unique_ptr<ekyc::CameraService>(create(layout));
        failures.append(library.errorString());
    }
    if (error)
        *error = failures.isEmpty()
                     ? QStringLiteral("the system camera plugin is not installed")
                     : QStringLiteral("the system camera plugin cannot be loaded: ") +
                           failures.join(QStringLiteral("; "));
    return nullptr;
}
