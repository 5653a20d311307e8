/*
 * Builds camera frames and plain pictures for the tests, and converts frames pixel by pixel as a
 * yardstick for the module's own conversion. A frame is a list of planes with row and pixel
 * strides; referenceConvert finds each sample through those strides, so padding and gaps written
 * by the builders never reach its result. Random frames depend only on their arguments and the
 * seed, which makes a failing case repeatable. LogCapture and TempDir tie a log sink and a folder
 * to an object's lifetime, so each must live as long as its lines or files are needed.
 */
#include "tests/unit/ekyc_sdk/support/test_frames.h"

#include "ekyc_sdk/src/utils/sdk_log.h"

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace ekyc_test {

using ekyc_sdk::CameraImage;
using ekyc_sdk::CameraPlane;
using ekyc_sdk::ImageFormatGroup;
using ekyc_sdk::RgbaImage;

namespace {

// The generator comes by reference so that successive planes continue one sequence; with a copy,
// the planes of a frame would repeat the same bytes.
std::vector<uint8_t> randomBytes(size_t count, std::mt19937 &rng)
{
    std::vector<uint8_t> bytes(count);
    // Drawn as int because the standard does not allow an 8-bit type for this distribution.
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto &b : bytes)
        b = static_cast<uint8_t>(byte(rng));
    return bytes;
}

uint32_t clampRound(double value)
{
    // The clamp must come before the cast: converting a negative double to an unsigned type is
    // undefined.
    return static_cast<uint32_t>(std::clamp(std::round(value), 0.0, 255.0));
}

} // namespace

uint32_t referenceYuv2rgb(int y, int u, int v)
{
    // For y = u = v = 128 red is 128 + 179.5 - 179 = 128.5, rounded to 129; green comes to 126.13,
    // so 126, and blue to 127.75, so 128.
    const uint32_t r = clampRound(y + v * 1436.0 / 1024.0 - 179.0);
    const uint32_t g =
        clampRound(y - u * 46549.0 / 131072.0 + 44.0 - v * 93604.0 / 131072.0 + 91.0);
    const uint32_t b = clampRound(y + u * 1814.0 / 1024.0 - 227.0);
    // Red sits in the lowest byte and the alpha is always 255: pure red is 0xFF0000FF.
    return 0xFF000000u | (b << 16) | (g << 8) | r;
}

CameraImage randomYuvFrame(int width, int height, int rowPadding, int pixelStride, uint32_t seed)
{
    std::mt19937 rng(seed);
    // Rounded up, so the last column and row of an odd-sized frame have a chroma sample too: 33
    // columns need 17.
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    const int yStride = width + rowPadding;
    // A chroma row ends right after its last sample, without the gap that follows the others.
    // Width 33, pixel stride 2 and padding 5 give 16 * 2 + 1 + 5 = 38 bytes.
    const int uvStride = (chromaWidth - 1) * pixelStride + 1 + rowPadding;
    CameraImage frame{ImageFormatGroup::yuv420, width, height, {}};
    frame.planes.push_back({randomBytes(size_t(yStride) * height, rng), yStride, 1, width, height});
    for (int i = 0; i < 2; ++i)
        frame.planes.push_back({randomBytes(size_t(uvStride) * chromaHeight, rng), uvStride,
                                pixelStride, chromaWidth, chromaHeight});
    return frame;
}

CameraImage randomBgraFrame(int width, int height, int rowPadding, uint32_t seed)
{
    std::mt19937 rng(seed);
    const int stride = width * 4 + rowPadding;
    CameraImage frame{ImageFormatGroup::bgra8888, width, height, {}};
    frame.planes.push_back({randomBytes(size_t(stride) * height, rng), stride, 4, width, height});
    return frame;
}

RgbaImage referenceConvert(const CameraImage &frame)
{
    // The size of a BGRA picture is read from the plane, whose width and height must therefore be
    // set; the frame's own size is not looked at.
    if (frame.format == ImageFormatGroup::bgra8888) {
        const CameraPlane &p = frame.planes[0];
        RgbaImage out(*p.width, *p.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const uint8_t *px = p.bytes.data() + size_t(y) * p.bytesPerRow + 4 * x;
                out.pixel(x, y) = ekyc_sdk::packRgba(px[2], px[1], px[0], px[3]);
            }
        return out;
    }
    RgbaImage out(frame.width, frame.height);
    const CameraPlane &yp = frame.planes[0];
    const int uvRow = frame.planes[1].bytesPerRow;
    // The strides of the first chroma plane serve for both, so the second must have the same
    // layout.
    const int uvPixel = *frame.planes[1].bytesPerPixel;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // Each 2 x 2 block of pixels shares one chroma sample. With pixel stride 2 and 38-byte
            // rows, pixel (5, 3) reads index 2 * 2 + 38 * 1 = 42.
            const size_t uvIndex = size_t(uvPixel) * (x / 2) + size_t(uvRow) * (y / 2);
            out.pixel(x, y) =
                referenceYuv2rgb(yp.bytes[size_t(x) + size_t(yp.bytesPerRow) * y],
                                 frame.planes[1].bytes[uvIndex], frame.planes[2].bytes[uvIndex]);
        }
    return out;
}

RgbaImage solidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    RgbaImage image(width, height);
    std::fill(image.pixels.begin(), image.pixels.end(), ekyc_sdk::packRgba(r, g, b));
    return image;
}

CameraImage solidYuvFrame(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    // Inverse of the module's matrix (full-range BT.601), rounded.
    const double y = 0.299 * r + 0.587 * g + 0.114 * b;
    const auto clampByte = [](double v) {
        return static_cast<uint8_t>(std::clamp(std::round(v), 0.0, 255.0));
    };
    // Chroma is derived from the unrounded luma. Pure red has y = 76.245, which gives 76, 85 and
    // about 255.5 for the last, held at 255 by the clamp.
    const uint8_t cy = clampByte(y);
    const uint8_t cu = clampByte((b - y) / 1.772 + 128);
    const uint8_t cv = clampByte((r - y) / 1.402 + 128);
    const int cw = (width + 1) / 2;
    const int ch = (height + 1) / 2;
    CameraImage frame{ImageFormatGroup::yuv420, width, height, {}};
    frame.planes.push_back(
        {std::vector<uint8_t>(size_t(width) * height, cy), width, 1, width, height});
    frame.planes.push_back({std::vector<uint8_t>(size_t(cw) * ch, cu), cw, 1, cw, ch});
    frame.planes.push_back({std::vector<uint8_t>(size_t(cw) * ch, cv), cw, 1, cw, ch});
    return frame;
}

LogCapture::LogCapture()
    : m_lines(std::make_shared<std::vector<std::string>>())
{
    // The sink gets its own reference to the vector, so a copy of the sink that outlives this
    // object still writes to live memory.
    auto lines = m_lines;
    ekyc_sdk::setSdkLogSink(
        [lines](ekyc_sdk::SdkLogLevel, const std::string &line) { lines->push_back(line); });
}

LogCapture::~LogCapture()
{
    // Leaves an empty sink, not the one that was set before, so captures should not be nested.
    ekyc_sdk::setSdkLogSink({});
}

bool LogCapture::contains(const std::string &line) const
{
    return std::find(m_lines->begin(), m_lines->end(), line) != m_lines->end();
}

TempDir::TempDir()
{
    // mkdtemp replaces the six X's in place, hence the writable string. If it fails, the path
    // stays empty and the destructor removes nothing.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ekyc_sdk_test_XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
}

TempDir::~TempDir()
{
    // The overload with an error code reports a failed removal without throwing, which would end
    // the program from a destructor.
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

} // namespace ekyc_test
