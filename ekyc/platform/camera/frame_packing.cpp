/*
 * Builds camera-stream frames from ordinary pictures, keeping no state between calls. pack()
 * chooses by layout: the Android path turns the picture and splits it into luma and subsampled
 * chroma, while the iOS path only swaps red and blue. Both convert to RGBA8888 first, so a pixel's
 * bytes are red, green, blue and alpha whatever the source format. Both also pad their rows, so
 * readers must step by bytesPerRow, not by width.
 */
#include "ekyc/platform/camera/frame_packing.h"

#include <QTransform>

#include <algorithm>

namespace ekyc {
namespace {

uint8_t clampByte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Full-range BT.601 in 16.16 fixed point: the inverse of the checks' yuv2rgb.
uint8_t lumaOf(int r, int g, int b)
{
    // The weights add up to 65536, so white stays exactly 255, and adding 32768 before the shift
    // rounds to nearest. Pure red gives (19595 * 255 + 32768) >> 16 = 76.
    return clampByte((19595 * r + 38470 * g + 7471 * b + 32768) >> 16);
}
uint8_t blueDiffOf(int r, int g, int b)
{
    // The weights add up to zero, so a grey gives exactly 128. Pure blue reaches 128 + 128 = 256,
    // which would wrap to 0 in a byte without the clamp.
    return clampByte(((-11059 * r - 21709 * g + 32768 * b + 32768) >> 16) + 128);
}
uint8_t redDiffOf(int r, int g, int b)
{
    return clampByte(((32768 * r - 27439 * g - 5329 * b + 32768) >> 16) + 128);
}

} // namespace

int FramePacking::paddedStride(int bytes)
{
    // Rounds up to a multiple of 64, then adds 64: 640 becomes 704 and 1 becomes 128, so even an
    // aligned row gets padding.
    return (bytes + 63) / 64 * 64 + 64;
}

QImage FramePacking::toSensorOrientation(const QImage &upright, int degrees)
{
    // Brings negative and larger angles into 0 to 359: -90 becomes 270.
    const int turn = ((degrees % 360) + 360) % 360;
    if (turn == 0)
        return upright;
    return upright.transformed(QTransform().rotate(-turn));
}

ekyc_sdk::CameraImage FramePacking::pack(const QImage &upright, FrameLayout layout,
                                         int sensorOrientation)
{
    if (layout == FrameLayout::IOS)
        return packBgra(upright);
    return packYuv420(toSensorOrientation(upright, sensorOrientation));
}

ekyc_sdk::CameraImage FramePacking::packYuv420(const QImage &sensorPicture)
{
    const QImage rgba = sensorPicture.convertToFormat(QImage::Format_RGBA8888);
    const int width = rgba.width();
    const int height = rgba.height();
    // Rounding up gives an odd last column or row its own chroma sample: a width of 5 needs 3.
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    const int yStride = paddedStride(width);
    const int uvStride = paddedStride(chromaWidth * 2);

    ekyc_sdk::CameraImage frame;
    frame.format = ekyc_sdk::ImageFormatGroup::yuv420;
    frame.width = width;
    frame.height = height;

    std::vector<uint8_t> luma(static_cast<std::size_t>(yStride) * height, 0);
    for (int y = 0; y < height; ++y) {
        const uchar *row = rgba.constScanLine(y);
        uint8_t *out = luma.data() + static_cast<std::size_t>(y) * yStride;
        for (int x = 0; x < width; ++x)
            out[x] = lumaOf(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
    }

    // One interleaved U,V buffer seen through two planes, as Android's semi-planar frames are.
    std::vector<uint8_t> chroma(static_cast<std::size_t>(uvStride) * chromaHeight, 0);
    for (int cy = 0; cy < chromaHeight; ++cy) {
        uint8_t *out = chroma.data() + static_cast<std::size_t>(cy) * uvStride;
        for (int cx = 0; cx < chromaWidth; ++cx) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = 0; dy < 2; ++dy) {
                // Clamping repeats the last row or column at an odd edge: with width 5, cx = 2
                // reads x = 4 twice. So n is 4 for each block, and the averages below round to
                // nearest.
                const int y = std::min(2 * cy + dy, height - 1);
                const uchar *row = rgba.constScanLine(y);
                for (int dx = 0; dx < 2; ++dx) {
                    const int x = std::min(2 * cx + dx, width - 1);
                    r += row[4 * x];
                    g += row[4 * x + 1];
                    b += row[4 * x + 2];
                    ++n;
                }
            }
            r = (r + n / 2) / n;
            g = (g + n / 2) / n;
            b = (b + n / 2) / n;
            out[2 * cx] = blueDiffOf(r, g, b);
            out[2 * cx + 1] = redDiffOf(r, g, b);
        }
    }
    // The last row of each chroma view ends at its last sample, like a real camera buffer.
    const std::size_t viewLength =
        static_cast<std::size_t>(uvStride) * (chromaHeight - 1) + 2 * (chromaWidth - 1) + 1;

    ekyc_sdk::CameraPlane yPlane;
    yPlane.bytes = std::move(luma);
    yPlane.bytesPerRow = yStride;
    yPlane.bytesPerPixel = 1;
    ekyc_sdk::CameraPlane uPlane;
    // U and V are separate copies of viewLength bytes, V starting one byte later. For 640x480 the
    // stride is 704 and viewLength is 704 * 239 + 639 = 168895, so the V view ends at 168896,
    // within the 168960-byte buffer.
    uPlane.bytes.assign(chroma.begin(), chroma.begin() + static_cast<std::ptrdiff_t>(viewLength));
    uPlane.bytesPerRow = uvStride;
    uPlane.bytesPerPixel = 2;
    ekyc_sdk::CameraPlane vPlane;
    vPlane.bytes.assign(chroma.begin() + 1,
                        chroma.begin() + 1 + static_cast<std::ptrdiff_t>(viewLength));
    vPlane.bytesPerRow = uvStride;
    vPlane.bytesPerPixel = 2;
    frame.planes = {std::move(yPlane), std::move(uPlane), std::move(vPlane)};
    return frame;
}

ekyc_sdk::CameraImage FramePacking::packBgra(const QImage &picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    const int width = rgba.width();
    const int height = rgba.height();
    // At four bytes per pixel, 640 pixels take 2560 bytes, padded to 2624.
    const int stride = paddedStride(width * 4);

    ekyc_sdk::CameraPlane plane;
    plane.bytes.assign(static_cast<std::size_t>(stride) * height, 0);
    plane.bytesPerRow = stride;
    plane.bytesPerPixel = 4;
    plane.width = width;
    plane.height = height;
    for (int y = 0; y < height; ++y) {
        const uchar *row = rgba.constScanLine(y);
        uint8_t *out = plane.bytes.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            out[4 * x] = row[4 * x + 2];
            out[4 * x + 1] = row[4 * x + 1];
            out[4 * x + 2] = row[4 * x];
            out[4 * x + 3] = row[4 * x + 3];
        }
    }

    ekyc_sdk::CameraImage frame;
    frame.format = ekyc_sdk::ImageFormatGroup::bgra8888;
    frame.width = width;
    frame.height = height;
    frame.planes = {std::move(plane)};
    return frame;
}

} // namespace ekyc
