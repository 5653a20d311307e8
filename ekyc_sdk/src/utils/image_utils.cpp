#include "ekyc_sdk/src/utils/image_utils.h"

#include "ekyc_sdk/src/utils/yuv_kernels.h"
#include "ekyc_sdk/src/utils/yuv_kernels_avx2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace ekyc_sdk {

namespace {

// Far beyond any camera preset; keeps every size computation well inside 32-bit ints.
constexpr int kMaxSide = 16384;

bool plausibleSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// Bytes a plane needs so that `rows` rows of `lastOffsetInRow + 1` bytes fit at `rowStride`.
size_t neededBytes(int rows, int rowStride, size_t lastOffsetInRow)
{
    return static_cast<size_t>(rows - 1) * static_cast<size_t>(rowStride) + lastOffsetInRow + 1;
}

int roundHalfAwayToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double r = std::round(value);
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// Gives `out` the size. A vector keeps its capacity when it shrinks, so an image reused frame
// after frame allocates only when a frame is larger than every one before it.
void reshape(RgbaImage &out, int width, int height)
{
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
}

// The kernels read the source while they write `out`, so an output that is the source itself
// gets a fresh image that replaces it afterwards.
template <typename Write> void writeApart(const RgbaImage &source, RgbaImage &out, Write write)
{
    if (&out != &source) {
        write(out);
        return;
    }
    RgbaImage fresh;
    write(fresh);
    out = std::move(fresh);
}

std::string rotationError(int degrees)
{
    return "rotation must be a multiple of 90 degrees, got " + std::to_string(degrees);
}

int quarterTurns(int degrees)
{
    return ((degrees / 90) % 4 + 4) % 4;
}

// copyCrop's clamping: the origin is pulled into the image, then the size is cut to fit.
ImageUtils::CropRect clampRect(ImageUtils::CropRect r, int width, int height)
{
    r.x = std::clamp(r.x, 0, width - 1);
    r.y = std::clamp(r.y, 0, height - 1);
    r.width = std::min(r.width, width - r.x);
    r.height = std::min(r.height, height - r.y);
    if (r.width <= 0 || r.height <= 0)
        return {};
    return r;
}

// The one copy kernel behind rotation and cropping: the `src` rectangle (inside `image`)
// turned clockwise by `quarter` quarter turns, into `out`, which must not be `image`.
void turnRect(const RgbaImage &image, ImageUtils::CropRect src, int quarter, RgbaImage &out)
{
    const int w = src.width;
    const int h = src.height;
    const bool sideways = quarter % 2 == 1;
    reshape(out, sideways ? h : w, sideways ? w : h);
    const size_t stride = static_cast<size_t>(image.width);
    const uint32_t *origin =
        image.pixels.data() + static_cast<size_t>(src.y) * stride + static_cast<size_t>(src.x);
    uint32_t *dst = out.pixels.data();
    if (quarter == 0) {
        for (int y = 0; y < h; ++y)
            std::copy_n(origin + y * stride, w, dst + static_cast<size_t>(y) * w);
        return;
    }
    if (quarter == 2) {
        // Half a turn reverses the row order and each row.
        for (int y = 0; y < h; ++y)
            std::reverse_copy(origin + y * stride, origin + y * stride + w,
                              dst + static_cast<size_t>(h - 1 - y) * w);
        return;
    }
    // Tiles keep both the row-wise reads and the column-wise writes in cache.
    constexpr int kTile = 32;
    for (int ty = 0; ty < h; ty += kTile) {
        for (int tx = 0; tx < w; tx += kTile) {
            const int yEnd = std::min(ty + kTile, h);
            const int xEnd = std::min(tx + kTile, w);
            for (int y = ty; y < yEnd; ++y) {
                const uint32_t *row = origin + y * stride;
                // 90: source (x, y) lands at (h-1-y, x); 270: at (y, w-1-x).
                if (quarter == 1)
                    for (int x = tx; x < xEnd; ++x)
                        dst[static_cast<size_t>(x) * h + (h - 1 - y)] = row[x];
                else
                    for (int x = tx; x < xEnd; ++x)
                        dst[static_cast<size_t>(w - 1 - x) * h + y] = row[x];
            }
        }
    }
}

} // namespace

uint32_t ImageUtils::yuv2rgb(int y, int u, int v)
{
    return kernels::yuvToRgba(y, u, v);
}

namespace {

// A value-returning form on top of its *Into twin.
template <typename Into> Result<RgbaImage> intoFresh(Into into)
{
    RgbaImage out;
    if (std::string error = into(out); !error.empty())
        return Result<RgbaImage>::failure(std::move(error));
    return out;
}

} // namespace

Result<RgbaImage> ImageUtils::convertCameraImage(const CameraImage &image)
{
    return intoFresh([&](RgbaImage &out) { return convertCameraImageInto(image, out); });
}

Result<RgbaImage> ImageUtils::convertYUV420ToImage(const CameraImage &image)
{
    return intoFresh([&](RgbaImage &out) { return convertYUV420ToImageInto(image, out); });
}

Result<RgbaImage> ImageUtils::convertBGRA8888ToImage(const CameraImage &image)
{
    return intoFresh([&](RgbaImage &out) { return convertBGRA8888ToImageInto(image, out); });
}

Result<RgbaImage> ImageUtils::rotateClockwise(const RgbaImage &image, int degrees)
{
    return intoFresh([&](RgbaImage &out) { return rotateClockwiseInto(image, degrees, out); });
}

std::string ImageUtils::convertCameraImageInto(const CameraImage &image, RgbaImage &out)
{
    switch (image.format) {
    case ImageFormatGroup::yuv420:
        return convertYUV420ToImageInto(image, out);
    case ImageFormatGroup::bgra8888:
        return convertBGRA8888ToImageInto(image, out);
    default:
        return "unsupported camera image format";
    }
}

std::string ImageUtils::convertYUV420ToImageInto(const CameraImage &image, RgbaImage &out)
{
    const int width = image.width;
    const int height = image.height;
    if (!plausibleSize(width, height))
        return "invalid frame size " + std::to_string(width) + "x" + std::to_string(height);
    if (image.planes.size() < 3)
        return "YUV420 frame needs 3 planes, got " + std::to_string(image.planes.size());
    const CameraPlane &yPlane = image.planes[0];
    const CameraPlane &uPlane = image.planes[1];
    const CameraPlane &vPlane = image.planes[2];
    if (!uPlane.bytesPerPixel)
        return "YUV420 plane 1 has no pixel stride";
    const int uvPixelStride = *uPlane.bytesPerPixel;
    const int uvRowStride = uPlane.bytesPerRow;
    // Real Android frames pad luma rows; a stride narrower than the frame cannot be a stride.
    const int yRowStride = yPlane.bytesPerRow;
    if (yRowStride < width)
        return "YUV420 plane 0 row stride " + std::to_string(yRowStride) + " is below the width " +
               std::to_string(width);
    if (uvPixelStride < 1 || uvRowStride < 1)
        return "YUV420 chroma strides must be positive";
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    if (yPlane.bytes.size() < neededBytes(height, yRowStride, static_cast<size_t>(width) - 1))
        return "YUV420 plane 0 is too small for the frame";
    const size_t chromaNeed = neededBytes(chromaHeight, uvRowStride,
                                          static_cast<size_t>(chromaWidth - 1) * uvPixelStride);
    if (uPlane.bytes.size() < chromaNeed || vPlane.bytes.size() < chromaNeed)
        return "YUV420 chroma planes are too small for the frame";

    reshape(out, width, height);
    std::vector<int16_t> offsets(static_cast<size_t>(width) * 3);
    const kernels::ChromaRow row{offsets.data(), offsets.data() + width,
                                 offsets.data() + 2 * width};
    const bool wide = kernels::haveAvx2();
    for (int cy = 0; cy < chromaHeight; ++cy) {
        const size_t chromaRow = static_cast<size_t>(cy) * uvRowStride;
        const uint8_t *u = uPlane.bytes.data() + chromaRow;
        const uint8_t *v = vPlane.bytes.data() + chromaRow;
        const int y0 = 2 * cy;
        const bool pair = y0 + 1 < height;
        const uint8_t *luma0 = yPlane.bytes.data() + static_cast<size_t>(y0) * yRowStride;
        const uint8_t *luma1 = pair ? luma0 + yRowStride : nullptr;
        uint32_t *out0 = out.pixels.data() + static_cast<size_t>(y0) * width;
        uint32_t *out1 = pair ? out0 + width : nullptr;
        const size_t readable = std::min(uPlane.bytes.size(), vPlane.bytes.size()) - chromaRow;
        const int done = wide ? kernels::convertRowsAvx2(luma0, luma1, u, v, uvPixelStride,
                                                         readable, width, out0, out1)
                              : 0;
        if (done == width)
            continue;
        const size_t chromaDone = static_cast<size_t>(done / 2) * uvPixelStride;
        kernels::expandChromaRow(u + chromaDone, v + chromaDone, uvPixelStride, width - done, row);
        kernels::convertLumaRow(luma0 + done, row, width - done, out0 + done);
        if (pair)
            kernels::convertLumaRow(luma1 + done, row, width - done, out1 + done);
    }
    return {};
}

std::string ImageUtils::convertBGRA8888ToImageInto(const CameraImage &image, RgbaImage &out)
{
    if (image.planes.empty())
        return "BGRA8888 frame has no plane";
    const CameraPlane &plane = image.planes[0];
    if (!plane.width || !plane.height)
        return "BGRA8888 plane has no width or height";
    const int width = *plane.width;
    const int height = *plane.height;
    if (!plausibleSize(width, height))
        return "invalid plane size " + std::to_string(width) + "x" + std::to_string(height);
    // iOS pads rows to its alignment; a zero stride means tightly packed rows.
    const int rowStride = plane.bytesPerRow == 0 ? width * 4 : plane.bytesPerRow;
    if (rowStride < width * 4)
        return "BGRA8888 row stride " + std::to_string(rowStride) + " is below 4 x width";
    if (plane.bytes.size() < neededBytes(height, rowStride, static_cast<size_t>(width) * 4 - 1))
        return "BGRA8888 plane is too small for its size";

    reshape(out, width, height);
    for (int y = 0; y < height; ++y)
        kernels::bgraRowToRgba(plane.bytes.data() + static_cast<size_t>(y) * rowStride, width,
                               out.pixels.data() + static_cast<size_t>(y) * width);
    return {};
}

std::string ImageUtils::rotateClockwiseInto(const RgbaImage &image, int degrees, RgbaImage &out)
{
    if (degrees % 90 != 0)
        return rotationError(degrees);
    const int quarter = quarterTurns(degrees);
    if (quarter == 0 || image.isEmpty()) {
        if (&out != &image)
            out = image;
        return {};
    }
    writeApart(image, out, [&](RgbaImage &to) {
        turnRect(image, {0, 0, image.width, image.height}, quarter, to);
    });
    return {};
}

RgbaImage ImageUtils::resizeNearest(const RgbaImage &image, int width, int height)
{
    if (image.isEmpty() || width <= 0 || height <= 0)
        return {};
    RgbaImage out(width, height);
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[x] = static_cast<int>(static_cast<int64_t>(x) * image.width / width);
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y) * image.height / height);
        const uint32_t *src = image.pixels.data() + static_cast<size_t>(sy) * image.width;
        uint32_t *dst = out.pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            dst[x] = src[columns[x]];
    }
    return out;
}

RgbaImage ImageUtils::resizeBilinear(const RgbaImage &image, int width, int height)
{
    if (image.isEmpty() || width <= 0 || height <= 0)
        return {};
    RgbaImage out(width, height);
    const double sx = static_cast<double>(image.width) / width;
    const double sy = static_cast<double>(image.height) / height;
    for (int y = 0; y < height; ++y) {
        // Pixel centres map onto pixel centres; samples outside the image take the edge.
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, double(image.height - 1));
        const int y0 = static_cast<int>(fy);
        const int y1 = std::min(y0 + 1, image.height - 1);
        const double wy = fy - y0;
        for (int x = 0; x < width; ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, double(image.width - 1));
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, image.width - 1);
            const double wx = fx - x0;
            const uint32_t p00 = image.pixel(x0, y0), p10 = image.pixel(x1, y0);
            const uint32_t p01 = image.pixel(x0, y1), p11 = image.pixel(x1, y1);
            uint32_t word = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const auto c = [shift](uint32_t p) { return double((p >> shift) & 0xFF); };
                const double top = c(p00) + (c(p10) - c(p00)) * wx;
                const double bottom = c(p01) + (c(p11) - c(p01)) * wx;
                const auto value = static_cast<uint32_t>(std::lround(top + (bottom - top) * wy));
                word |= std::min(value, 255u) << shift;
            }
            out.pixel(x, y) = word;
        }
    }
    return out;
}

RgbaImage ImageUtils::copyCrop(const RgbaImage &image, int x, int y, int w, int h)
{
    RgbaImage out;
    copyCropInto(image, x, y, w, h, out);
    return out;
}

void ImageUtils::copyCropInto(const RgbaImage &image, int x, int y, int w, int h, RgbaImage &out)
{
    const CropRect rect =
        image.isEmpty() ? CropRect{} : clampRect({x, y, w, h}, image.width, image.height);
    if (rect.width == 0) {
        reshape(out, 0, 0);
        return;
    }
    writeApart(image, out, [&](RgbaImage &to) { turnRect(image, rect, 0, to); });
}

ImageUtils::CropRect ImageUtils::cropRect(int imageWidth, int imageHeight, const SdkConfig &config)
{
    const double sw = config.screenSize.width;
    const double sh = config.screenSize.height;
    const double iw = imageWidth;
    const double ih = imageHeight;
    const MaskView &mask = config.maskView;
    const double r = (sw / sh) * (ih / iw);
    double fx, fy, fw, fh;
    if (r >= 1 || std::isnan(r)) {
        const double l = sw * ih / iw; // displayed height
        fx = mask.left / sw;
        fy = (mask.top + (l - sh) / 2) / l;
        fw = mask.width / sw;
        fh = mask.height / l;
    } else {
        const double l = sh * iw / ih; // displayed width
        fx = (mask.left + (l - sw) / 2) / l;
        fy = mask.top / sh;
        fw = mask.width / l;
        fh = mask.height / sh;
    }
    return {roundHalfAwayToInt(fx * iw), roundHalfAwayToInt(fy * ih), roundHalfAwayToInt(fw * iw),
            roundHalfAwayToInt(fh * ih)};
}

RgbaImage ImageUtils::cropImage(const RgbaImage &image, const SdkConfig &config)
{
    RgbaImage out;
    cropImageInto(image, config, out);
    return out;
}

void ImageUtils::cropImageInto(const RgbaImage &image, const SdkConfig &config, RgbaImage &out)
{
    const CropRect rect = cropRect(image.width, image.height, config);
    copyCropInto(image, rect.x, rect.y, rect.width, rect.height, out);
}

std::string ImageUtils::rotatedCropInto(const RgbaImage &image, int degrees,
                                        const SdkConfig &config, RgbaImage &out)
{
    if (degrees % 90 != 0)
        return rotationError(degrees);
    const int quarter = quarterTurns(degrees);
    if (image.isEmpty()) {
        reshape(out, 0, 0);
        return {};
    }
    // The crop is placed and clamped in the rotated picture, exactly as cropImage would do on
    // it; then the matching rectangle of the unrotated picture is the one to turn.
    const int w = image.width;
    const int h = image.height;
    const bool sideways = quarter % 2 == 1;
    const int turnedW = sideways ? h : w;
    const int turnedH = sideways ? w : h;
    const CropRect r = clampRect(cropRect(turnedW, turnedH, config), turnedW, turnedH);
    if (r.width == 0) {
        reshape(out, 0, 0);
        return {};
    }
    CropRect src = r;
    if (quarter == 1) // turned (X, Y) shows source (Y, h-1-X)
        src = {r.y, h - r.x - r.width, r.height, r.width};
    else if (quarter == 2) // turned (X, Y) shows source (w-1-X, h-1-Y)
        src = {w - r.x - r.width, h - r.y - r.height, r.width, r.height};
    else if (quarter == 3) // turned (X, Y) shows source (w-1-Y, X)
        src = {w - r.y - r.height, r.x, r.height, r.width};
    writeApart(image, out, [&](RgbaImage &to) { turnRect(image, src, quarter, to); });
    return {};
}

} // namespace ekyc_sdk
