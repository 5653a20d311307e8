#pragma once

#include "desktop/camera/video_recorder.h"

#include <QImage>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace ekyc {

/// Writes pictures into an H.264 MP4 file with libav on a worker thread; the caller only queues
/// copies. Lives in the recorder library, loaded by `VideoRecorder::open`.
class VideoEncoder : public VideoRecorder
{
public:
    /// Opens `path` for frames of `size` at `fps`; fails with the reason in `error`.
    static std::unique_ptr<VideoEncoder> open(const QString &path, QSize size, int fps,
                                              QString *error);
    ~VideoEncoder() override;
    VideoEncoder(const VideoEncoder &) = delete;
    VideoEncoder &operator=(const VideoEncoder &) = delete;

    void addFrame(QImage picture, int frameCount = 1) override;
    std::optional<QString> finish() override;
    int framesWritten() const override;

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
