/*
 * Produces small media samples as byte strings, so the tests need no stored files. The JPEG is
 * compressed by libjpeg directly into memory; the MP4 is encoded and muxed by libav into a
 * temporary file, which is read back and removed. The libav objects are held by smart pointers
 * with their own closers, so an exception from check still releases them.
 */
#include "media_samples.h"

#include <cstdio>
#include <jpeglib.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace sandbox_test {

std::string sampleJpeg(int width, int height)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The error handler has to be in place before the compressor is created, because creation
    // already reports through it. The standard handler ends the process on a fatal error.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates this buffer itself and may replace it as the output grows, so pointer and
    // size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the colour space set above and would reset the quality, so this call
    // stands between the two.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            // Red runs from 40 to 139 across the columns and blue from 150 to 249 down the rows,
            // so neither wraps past 255.
            row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(40 + x % 100);
            row[static_cast<std::size_t>(x) * 3 + 1] = 90;
            row[static_cast<std::size_t>(x) * 3 + 2] =
                static_cast<unsigned char>(150 + cinfo.next_scanline % 100);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<const char *>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    // Destroying the compressor does not release the memory destination's buffer; the caller must,
    // after copying it.
    std::free(buffer);
    return out;
}

namespace {

struct FormatCloser
{
    void operator()(AVFormatContext *f) const
    {
        // Freeing the context does not close its file, so that comes first. pb is still null if
        // setup failed before avio_open.
        if (f && f->pb)
            avio_closep(&f->pb);
        avformat_free_context(f);
    }
};
struct CodecCloser
{
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct FrameCloser
{
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct PacketCloser
{
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};

void check(int rc, const char *what)
{
    if (rc < 0)
        throw std::runtime_error(std::string("libav: ") + what);
}

void drain(AVCodecContext *codec, AVFormatContext *format, AVStream *stream, AVPacket *packet)
{
    // The loop ends when the encoder wants another frame or, after the flush, has nothing left.
    while (avcodec_receive_packet(codec, packet) == 0) {
        // The muxer may change the stream's time base when it writes the header. If it picks
        // 1/10240, time 3 in tenths becomes 3072.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        check(av_interleaved_write_frame(format, packet), "write frame");
    }
}

} // namespace

std::string sampleMp4()
{
    // The process id keeps test processes running side by side from sharing the file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("sandbox_sample_" + std::to_string(::getpid()) + ".mp4");
    {
        AVFormatContext *raw = nullptr;
        check(avformat_alloc_output_context2(&raw, nullptr, "mp4", path.c_str()), "output");
        std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
        const AVCodec *encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!encoder)
            throw std::runtime_error("libav: no MPEG-4 encoder");
        AVStream *stream = avformat_new_stream(format.get(), nullptr);
        std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(encoder));
        codec->width = 64;
        codec->height = 64;
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->time_base = AVRational{1, 10};
        stream->time_base = codec->time_base;
        // The container keeps the codec headers in one place, so the flag must be set before the
        // encoder opens; the parameters are copied afterwards to include those headers.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(codec.get(), encoder, nullptr), "open encoder");
        check(avcodec_parameters_from_context(stream->codecpar, codec.get()), "parameters");
        check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "open file");
        check(avformat_write_header(format.get(), nullptr), "header");

        std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
        frame->format = codec->pix_fmt;
        frame->width = codec->width;
        frame->height = codec->height;
        check(av_frame_get_buffer(frame.get(), 0), "frame buffer");
        std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
        for (int i = 0; i < 10; ++i) {
            // The encoder may still hold the previous picture's buffer; this makes a fresh copy in
            // that case.
            check(av_frame_make_writable(frame.get()), "writable");
            for (int p = 0; p < 3; ++p) {
                const int h = p == 0 ? 64 : 32;
                // Each row is filled by itself because linesize can exceed the visible width. Luma
                // rises from 60 to 150 over the ten frames, while chroma stays at the neutral 128.
                for (int y = 0; y < h; ++y)
                    std::fill_n(frame->data[p] + y * frame->linesize[p], p == 0 ? 64 : 32,
                                static_cast<uint8_t>(p == 0 ? 60 + i * 10 : 128));
            }
            frame->pts = i;
            check(avcodec_send_frame(codec.get(), frame.get()), "send frame");
            drain(codec.get(), format.get(), stream, packet.get());
        }
        // A null frame tells the encoder to release what it has held back, which must be written
        // before the trailer.
        check(avcodec_send_frame(codec.get(), nullptr), "flush");
        drain(codec.get(), format.get(), stream, packet.get());
        check(av_write_trailer(format.get()), "trailer");
    }
    // Read only after the block above has closed the file, so its bytes are all on disk.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

} // namespace sandbox_test
