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

// The loaded library, unloaded again when the last recorder made by it is gone: its encoder
// and codecs are more than a tenth of the host's memory, and a session records once.
class RecorderLibrary
{
public:
    explicit RecorderLibrary(const QString &file)
        : m_library(file)
    {}
    ~RecorderLibrary() { m_library.unload(); }
    RecorderLibrary(const RecorderLibrary &) = delete;
    RecorderLibrary &operator=(const RecorderLibrary &) = delete;

    // Loads the library; false, with the reason in errorString, when it has no entry point.
    bool load()
    {
        m_entry = reinterpret_cast<OpenVideoRecorder>(m_library.resolve(kOpenVideoRecorderSymbol));
        return m_entry != nullptr;
    }

    OpenVideoRecorder entry() const { return m_entry; }
    QString errorString() const { return m_library.errorString(); }

private:
    QLibrary m_library;
    OpenVideoRecorder m_entry = nullptr;
};

// A recorder of the library's, holding the library until the recorder's own code has run its
// destructor: members go in reverse order, the recorder first.
class LibraryRecorder final : public VideoRecorder
{
public:
    LibraryRecorder(std::shared_ptr<RecorderLibrary> library,
                    std::unique_ptr<VideoRecorder> recorder)
        : m_library(std::move(library))
        , m_recorder(std::move(recorder))
    {}

    void addFrame(QImage picture, int frameCount) override
    {
        m_recorder->addFrame(std::move(picture), frameCount);
    }
    std::optional<QString> finish() override { return m_recorder->finish(); }
    int framesWritten() const override { return m_recorder->framesWritten(); }

private:
    std::shared_ptr<RecorderLibrary> m_library;
    std::unique_ptr<VideoRecorder> m_recorder;
};

// The library while a recorder of it lives; loaded again for the next recording.
std::shared_ptr<RecorderLibrary> loadRecorderLibrary(QString *error)
{
    static std::mutex lock;
    static std::weak_ptr<RecorderLibrary> current;
    const std::lock_guard guard(lock);
    if (auto library = current.lock())
        return library;
    QStringList failures;
    for (const QString &file : recorderLibraryCandidates()) {
        if (!QFile::exists(file))
            continue;
        auto library = std::make_shared<RecorderLibrary>(file);
        if (library->load()) {
            current = library;
            return library;
        }
        failures.append(library->errorString());
    }
    if (error)
        *error = failures.isEmpty()
                     ? QStringLiteral("the video recorder library is not installed")
                     : QStringLiteral("the video recorder library cannot be loaded: ") +
                           failures.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace

std::unique_ptr<VideoRecorder> VideoRecorder::open(const QString &path, QSize size, int fps,
                                                   QString *error)
{
    std::shared_ptr<RecorderLibrary> library = loadRecorderLibrary(error);
    if (!library)
        return nullptr;
    std::unique_ptr<VideoRecorder> recorder(library->entry()(path, size, fps, error));
    if (!recorder)
        return nullptr;
    return std::make_unique<LibraryRecorder>(std::move(library), std::move(recorder));
}

} // namespace ekyc
