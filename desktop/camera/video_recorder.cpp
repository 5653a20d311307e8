#include "desktop/camera/video_recorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

#include <mutex>

namespace ekyc {
namespace {

// The library is looked for beside the application first, then where the build put it.
QStringList recorderLibraryCandidates()
{
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates.append(QDir(QCoreApplication::applicationDirPath())
                              .filePath(QStringLiteral(EKYC_VIDEO_RECORDER_LIBRARY_NAME)));
    candidates.append(QStringLiteral(EKYC_VIDEO_RECORDER_LIBRARY));
    return candidates;
}

struct LoadedRecorder
{
    OpenVideoRecorder open = nullptr;
    QString error;
};

// Loaded once and kept for the life of the process: recorders it made may still be finishing.
const LoadedRecorder &loadedRecorder()
{
    static LoadedRecorder loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        QStringList failures;
        for (const QString &file : recorderLibraryCandidates()) {
            if (!QFile::exists(file))
                continue;
            QLibrary library(file);
            if (auto open = reinterpret_cast<OpenVideoRecorder>(
                    library.resolve(kOpenVideoRecorderSymbol))) {
                loaded.open = open;
                return;
            }
            failures.append(library.errorString());
        }
        loaded.error = failures.isEmpty()
                           ? QStringLiteral("the video recorder library is not installed")
                           : QStringLiteral("the video recorder library cannot be loaded: ") +
                                 failures.join(QStringLiteral("; "));
    });
    return loaded;
}

} // namespace

std::unique_ptr<VideoRecorder> VideoRecorder::open(const QString &path, QSize size, int fps,
                                                   QString *error)
{
    const LoadedRecorder &loaded = loadedRecorder();
    if (!loaded.open) {
        if (error)
            *error = loaded.error;
        return nullptr;
    }
    return std::unique_ptr<VideoRecorder>(loaded.open(path, size, fps, error));
}

} // namespace ekyc
