#pragma once

#include <QImage>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace ekyc {

/// Writes pictures into an H.264 MP4 file on a worker thread; the caller only queues copies.
class VideoEncoder
{
public:
    /// Opens `path` for frames of `size` at `fps`; fails with the reason in `error`.
    static std::unique_ptr<VideoEncoder> open(const QString &path, QSize size, int fps,
                                              QString *error);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder &) = delete;
    VideoEncoder &operator=(const VideoEncoder &) = delete;

    /// Queues one picture shown for `frameCount` frame periods (a picture repeated because the
    /// source was late keeps the video in step with the clock).
    void addFrame(QImage picture, int frameCount = 1);
    /// Drains the queue, writes the trailer and closes the file; gives the error if any step
    /// failed. Blocks until the worker is done.
    std::optional<QString> finish();
    int framesWritten() const;

private:
    struct Codec;
    struct Job
    {
        QImage picture;
        int frameCount;
    };
    explicit VideoEncoder(std::unique_ptr<Codec> codec);
    void run();

    std::unique_ptr<Codec> m_codec;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    bool m_closing = false;
    std::optional<QString> m_error;
    int m_written = 0;
    std::thread m_worker;
    bool m_finished = false;
};

} // namespace ekyc
