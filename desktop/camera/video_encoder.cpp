/*
 * Encodes queued pictures as H.264 and muxes them into an MP4 file. open prepares encoder, scaler
 * and file, and the constructor then starts the worker. addFrame queues jobs, run encodes them in
 * order, and finish stops the worker, flushes the encoder and closes the file. The libav state
 * needs no lock: the worker alone uses it until finish has joined the thread. m_mutex guards what
 * both threads touch meanwhile: queue, closing flag, error and frame count.
 */
#include "desktop/camera/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace ekyc {
namespace {

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

struct VideoEncoder::Codec
{
    AVFormatContext *format = nullptr;
    AVCodecContext *encoder = nullptr;
    AVStream *stream = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    SwsContext *scaler = nullptr;
    QSize size;
    int64_t nextPts = 0;
    bool headerWritten = false;

    // Also cleans up after an open that failed halfway: members not yet made are null, which the
    // free calls accept. The file is closed before its context is freed, because freeing the
    // context does not close it.
    ~Codec()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Writes out the packets the encoder has ready. EAGAIN means it wants another frame first; end
    // of stream is a normal result only while flushing.
    std::optional<QString> drain(bool flushing)
    {
        for (;;) {
            const int got = avcodec_receive_packet(encoder, packet);
            if (got == AVERROR(EAGAIN) || (flushing && got == AVERROR_EOF))
                return std::nullopt;
            if (got < 0)
                return QStringLiteral("encoding failed: ") + avError(got);
            // Each packet lasts one frame period, so the last frame counts in the duration.
            if (packet->duration == 0)
                packet->duration = 1;
            // The encoder counts in frames, but writing the header may have given the stream a
            // finer time base. At 30 fps and a base of 1/15360, tick 3 becomes 1536.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so the same one can be
            // filled again.
            const int written = av_interleaved_write_frame(format, packet);
            if (written < 0)
                return QStringLiteral("writing failed: ") + avError(written);
        }
    }
};

std::unique_ptr<VideoEncoder> VideoEncoder::open(const QString &path, QSize size, int fps,
                                                 QString *error)
{
    auto fail = [error](QString text) {
        *error = std::move(text);
        return std::unique_ptr<VideoEncoder>();
    };
    // The encoder's statistics would flood the debug log; errors still reach the caller.
    av_log_set_level(AV_LOG_ERROR);
    if (size.isEmpty() || fps <= 0)
        return fail(QStringLiteral("no picture size or frame rate"));
    auto codec = std::make_unique<Codec>();
    codec->size = QSize(size.width() & ~1, size.height() & ~1); // 4:2:0 needs even sides
    const QByteArray file = path.toUtf8();
    int status = avformat_alloc_output_context2(&codec->format, nullptr, "mp4", file.constData());
    if (status < 0 || !codec->format)
        return fail(QStringLiteral("no MP4 muxer: ") + avError(status));
    const AVCodec *h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!h264)
        return fail(QStringLiteral("no H.264 encoder"));
    codec->stream = avformat_new_stream(codec->format, nullptr);
    codec->encoder = avcodec_alloc_context3(h264);
    codec->frame = av_frame_alloc();
    codec->packet = av_packet_alloc();
    if (!codec->stream || !codec->encoder || !codec->frame || !codec->packet)
        return fail(QStringLiteral("out of memory"));

    AVCodecContext *enc = codec->encoder;
    enc->width = codec->size.width();
    enc->height = codec->size.height();
    // One tick is one frame period, so a timestamp is simply the frame's number.
    enc->time_base = AVRational{1, fps};
    enc->framerate = AVRational{fps, 1};
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->gop_size = fps;
    enc->max_b_frames = 0;
    enc->thread_count = 2; // the UI thread and the checks' workers need the other cores
    // MP4 keeps the codec headers in the container instead of the stream; the flag has to be set
    // before the encoder is opened.
    if (codec->format->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The fastest preset also needs no sub-pixel search, so the encoder keeps no interpolated
    // copies of its reference frame: some 7 MB less at 720 x 1280, for a somewhat larger file.
    av_opt_set(enc->priv_data, "preset", "ultrafast", 0);
    av_opt_set(enc->priv_data, "tune", "zerolatency", 0);
    status = avcodec_open2(enc, h264, nullptr);
    if (status < 0)
        return fail(QStringLiteral("cannot open the H.264 encoder: ") + avError(status));
    // Copied only after opening, when the encoder has produced the headers the muxer needs.
    status = avcodec_parameters_from_context(codec->stream->codecpar, enc);
    if (status < 0)
        return fail(avError(status));
    codec->stream->time_base = enc->time_base;
    codec->stream->avg_frame_rate = enc->framerate;

    codec->frame->format = enc->pix_fmt;
    codec->frame->width = enc->width;
    codec->frame->height = enc->height;
    status = av_frame_get_buffer(codec->frame, 0);
    if (status < 0)
        return fail(avError(status));
    codec->scaler =
        sws_getContext(enc->width, enc->height, AV_PIX_FMT_RGBA, enc->width, enc->height,
                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!codec->scaler)
        return fail(QStringLiteral("no colour converter"));

    // The file is created only now, so a failure in the encoder or scaler setup above leaves none
    // behind.
    status = avio_open(&codec->format->pb, file.constData(), AVIO_FLAG_WRITE);
    if (status < 0)
        return fail(QStringLiteral("cannot create %1: %2").arg(path, avError(status)));
    status = avformat_write_header(codec->format, nullptr);
    if (status < 0)
        return fail(QStringLiteral("cannot write the MP4 header: ") + avError(status));
    codec->headerWritten = true;
    return std::unique_ptr<VideoEncoder>(new VideoEncoder(std::move(codec)));
}

VideoEncoder::VideoEncoder(std::unique_ptr<Codec> codec)
    : m_codec(std::move(codec))
{
    // Started in the body, when every member is initialised, since run uses the mutex and queue at
    // once.
    m_worker = std::thread([this] { run(); });
}

VideoEncoder::~VideoEncoder()
{
    // A thread still joinable at destruction would end the program. An error found here is lost,
    // so callers who need it call finish first.
    finish();
}

void VideoEncoder::addFrame(QImage picture, int frameCount)
{
    if (frameCount <= 0 || picture.isNull())
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_closing)
            return;
        m_queue.push_back({std::move(picture), frameCount});
    }
    m_wake.notify_one();
}

int VideoEncoder::framesWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

// The first call does the work; later ones, the destructor's included, return the stored result.
// The earliest error is the one reported.
std::optional<QString> VideoEncoder::finish()
{
    if (m_finished) {
        std::lock_guard lock(m_mutex);
        return m_error;
    }
    m_finished = true;
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        m_closing = true;
    }
    m_wake.notify_one();
    if (m_worker.joinable())
        m_worker.join();
    Codec &c = *m_codec;
    std::optional<QString> error = m_error;
    if (!error) {
        // A null frame tells the encoder that no more input comes, so it releases the packets it
        // still holds.
        avcodec_send_frame(c.encoder, nullptr);
        error = c.drain(true);
    }
    // Written even after an error, because it also frees what writing the header allocated.
    const int trailer = av_write_trailer(c.format);
    if (!error && trailer < 0)
        error = QStringLiteral("cannot finish the MP4 file: ") + avError(trailer);
    if (!error && m_written == 0)
        error = QStringLiteral("no frame was recorded");
    avio_closep(&c.format->pb);
    std::lock_guard lock(m_mutex);
    m_error = error;
    return error;
}

void VideoEncoder::run()
{
    Codec &c = *m_codec;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
            // Tested instead of m_closing, so pictures queued before finish are still handled
            // before the thread ends.
            if (m_queue.empty())
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
            // After a failure the remaining pictures are taken out and dropped.
            if (m_error)
                continue;
        }
        QImage picture = job.picture.convertToFormat(QImage::Format_RGBA8888);
        // Differs for odd sizes, for example: 721 x 1281 was opened as 720 x 1280, and the scaler
        // reads exactly that many pixels.
        if (picture.size() != c.size)
            picture = picture.scaled(c.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        std::optional<QString> error;
        for (int i = 0; i < job.frameCount && !error; ++i) {
            // The encoder may still refer to the previous frame's buffer; this gives the frame a
            // new one in that case.
            if (av_frame_make_writable(c.frame) < 0) {
                error = QStringLiteral("frame buffer not writable");
                break;
            }
            const uint8_t *source[1] = {picture.constBits()};
            const int sourceStride[1] = {int(picture.bytesPerLine())};
            sws_scale(c.scaler, source, sourceStride, 0, c.size.height(), c.frame->data,
                      c.frame->linesize);
            // Each repeat gets its own timestamp: a picture with frameCount 3 starting at 10 takes
            // 10, 11 and 12.
            c.frame->pts = c.nextPts++;
            const int sent = avcodec_send_frame(c.encoder, c.frame);
            if (sent < 0)
                error = QStringLiteral("encoding failed: ") + avError(sent);
            else
                error = c.drain(false);
            if (!error) {
                std::lock_guard lock(m_mutex);
                ++m_written;
            }
        }
        if (error) {
            std::lock_guard lock(m_mutex);
            m_error = error;
        }
    }
}

} // namespace ekyc
