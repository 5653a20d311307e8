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

} // namespace

uint32_t ImageUtils::yuv2rgb(int y, int u, int v)
{
    return kernels::yuvToRgba(y, u, v);
}

Result<RgbaImage> ImageUtils::convertCameraImage(const CameraImage &image)
{
    switch (image.format) {
    case ImageFormatGroup::yuv420:
        return convertYUV420ToImage(image);
    case ImageFormatGroup::bgra8888:
        return convertBGRA8888ToImage(image);
    default:
        return Result<RgbaImage>::failure("unsupported camera image format");
    }
}

Result<RgbaImage> ImageUtils::convertYUV420ToImage(const CameraImage &image)
{
    using R = Result<RgbaImage>;
    const int width = image.width;
    const int height = image.height;
    if (!plausibleSize(width, height))
        return R::failure("invalid frame size " + std::to_string(width) + "x" +
                          std::to_string(height));
    if (image.planes.size() < 3)
        return R::failure("YUV420 frame needs 3 planes, got " +
                          std::to_string(image.planes.size()));
    const CameraPlane &yPlane = image.planes[0];
    const CameraPlane &uPlane = image.planes[1];
    const CameraPlane &vPlane = image.planes[2];
    if (!uPlane.bytesPerPixel)
        return R::failure("YUV420 plane 1 has no pixel stride");
    const int uvPixelStride = *uPlane.bytesPerPixel;
    const int uvRowStride = uPlane.bytesPerRow;
    // Real Android frames pad luma rows; a stride narrower than the frame cannot be a stride.
    const int yRowStride = yPlane.bytesPerRow;
    if (yRowStride < width)
        return R::failure("YUV420 plane 0 row stride " + std::to_string(yRowStride) +
                          " is below the width " + std::to_string(width));
    if (uvPixelStride < 1 || uvRowStride < 1)
        return R::failure("YUV420 chroma strides must be positive");
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    if (yPlane.bytes.size() < neededBytes(height, yRowStride, static_cast<size_t>(width) - 1))
        return R::failure("YUV420 plane 0 is too small for the frame");
    const size_t chromaNeed = neededBytes(chromaHeight, uvRowStride,
                                          static_cast<size_t>(chromaWidth - 1) * uvPixelStride);
    if (uPlane.bytes.size() < chromaNeed || vPlane.bytes.size() < chromaNeed)
        return R::failure("YUV420 chroma planes are too small for the frame");

    RgbaImage out(width, height);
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
    return out;
}

Result<RgbaImage> ImageUtils::convertBGRA8888ToImage(const CameraImage &image)
{
    using R = Result<RgbaImage>;
    if (image.planes.empty())
        return R::failure("BGRA8888 frame has no plane");
    const CameraPlane &plane = image.planes[0];
    if (!plane.width || !plane.height)
        return R::failure("BGRA8888 plane has no width or height");
    const int width = *plane.width;
    const int height = *plane.height;
    if (!plausibleSize(width, height))
        return R::failure("invalid plane size " + std::to_string(width) + "x" +
                          std::to_string(height));
    // iOS pads rows to its alignment; a zero stride means tightly packed rows.
    const int rowStride = plane.bytesPerRow == 0 ? width * 4 : plane.bytesPerRow;
    if (rowStride < width * 4)
        return R::failure("BGRA8888 row stride " + std::to_string(rowStride) +
                          " is below 4 x width");
    if (plane.bytes.size() < neededBytes(height, rowStride, static_cast<size_t>(width) * 4 - 1))
        return R::failure("BGRA8888 plane is too small for its size");

    RgbaImage out(width, height);
    for (int y = 0; y < height; ++y)
        kernels::bgraRowToRgba(plane.bytes.data() + static_cast<size_t>(y) * rowStride, width,
                               out.pixels.data() + static_cast<size_t>(y) * width);
    return out;
}

Result<RgbaImage> ImageUtils::rotateClockwise(const RgbaImage &image, int degrees)
{
    if (degrees % 90 != 0)
        return Result<RgbaImage>::failure("rotation must be a multiple of 90 degrees, got " +
                                          std::to_string(degrees));
    const int quarter = ((degrees / 90) % 4 + 4) % 4;
    const int w = image.width;
    const int h = image.height;
    if (quarter == 0 || image.isEmpty())
        return image;
    if (quarter == 2) {
        RgbaImage out = image;
        std::reverse(out.pixels.begin(), out.pixels.end());
        return out;
    }
    RgbaImage out(h, w);
    // Tiles keep both the row-wise reads and the column-wise writes in cache.
    constexpr int kTile = 32;
    for (int ty = 0; ty < h; ty += kTile) {
        for (int tx = 0; tx < w; tx += kTile) {
            const int yEnd = std::min(ty + kTile, h);
            const int xEnd = std::min(tx + kTile, w);
            for (int y = ty; y < yEnd; ++y) {
                const uint32_t *src = image.pixels.data() + static_cast<size_t>(y) * w;
                // 90: source (x, y) lands at (h-1-y, x); 270: at (y, w-1-x).
                if (quarter == 1)
                    for (int x = tx; x < xEnd; ++x)
                        out.pixels[static_cast<size_t>(x) * h + (h - 1 - y)] = src[x];
                else
                    for (int x = tx; x < xEnd; ++x)
                        out.pixels[static_cast<size_t>(w - 1 - x) * h + y] = src[x];
            }
        }
    }
    return out;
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
    if (image.isEmpty())
        return {};
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    w = std::min<int64_t>(w, image.width - x);
    h = std::min<int64_t>(h, image.height - y);
    if (w <= 0 || h <= 0)
        return {};
    RgbaImage out(w, h);
    for (int row = 0; row < h; ++row)
        std::copy_n(image.pixels.data() + static_cast<size_t>(y + row) * image.width + x, w,
                    out.pixels.data() + static_cast<size_t>(row) * w);
    return out;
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
    const CropRect rect = cropRect(image.width, image.height, config);
    return copyCrop(image, rect.x, rect.y, rect.width, rect.height);
}

} // namespace ekyc_sdk
