#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace ekyc {

/// Writes pictures into a video file, off the caller's thread. The encoder behind it and its
/// codecs live in a library of their own that is loaded when a recording starts and unloaded
/// when the last recorder is gone, so a run that never records never loads them and one that
/// has recorded does not keep them.
class VideoRecorder
{
public:
    virtual ~VideoRecorder() = default;

    /// Opens `path` for frames of `size` at `fps`, loading the recorder library if needed;
    /// null, with the reason in `error`, when the library or the file cannot be opened.
    static std::unique_ptr<VideoRecorder> open(const QString &path, QSize size, int fps,
                                               QString *error);

    /// Queues one picture shown for `frameCount` frame periods (a picture repeated because the
    /// source was late keeps the video in step with the clock).
    virtual void addFrame(QImage picture, int frameCount = 1) = 0;
    /// Drains the queue, writes the trailer and closes the file; gives the error if any step
    /// failed. Blocks until the writing is done.
    virtual std::optional<QString> finish() = 0;
    virtual int framesWritten() const = 0;
};

/// The recorder library's one entry point: what `VideoRecorder::open` calls once it is loaded.
/// Returns an owned recorder or null with the reason in `error`.
using OpenVideoRecorder = VideoRecorder *(*)(const QString &path, QSize size, int fps,
                                             QString *error);
inline constexpr const char *kOpenVideoRecorderSymbol = "ekyc_open_video_recorder";

} // namespace ekyc
