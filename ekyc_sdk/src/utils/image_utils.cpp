#include "ekyc_sdk/src/utils/image_utils.h"

#include "ekyc_sdk/src/utils/pixel_kernels.h"
#include "ekyc_sdk/src/utils/yuv_formula.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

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

// Rows per band when a picture is turned: a band of camera-sized rows (160 KB at 1280 pixels)
// stays in the second-level cache, and each destination row receives whole cache lines (32
// words) per band. 8 and 16 rows measured slower here.
constexpr int kBandRows = 32;

// Writes `rows` rows of a `width`-wide band (at `band`, rows `width` words apart) that start
// `first` rows into a `height`-row picture into `out`, the picture turned by `quarter` (1-3).
void turnBand(const uint32_t *band, int width, int rows, int first, int height, int quarter,
              RgbaImage &out)
{
    uint32_t *dst = out.pixels.data();
    const size_t w = static_cast<size_t>(width);
    if (quarter == 2) {
        // Half a turn reverses the row order and each row.
        for (int r = 0; r < rows; ++r)
            std::reverse_copy(band + r * w, band + (r + 1) * w,
                              dst + static_cast<size_t>(height - 1 - first - r) * w);
        return;
    }
    // The band's rows become destination columns `first`.. (three quarters) or the same
    // count from the right edge (one quarter).
    const int column = quarter == 1 ? height - first - rows : first;
    kernels::turnQuarter(band, w, width, rows, quarter, dst + column, height);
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
    if (quarter % 2 == 1) {
        for (int first = 0; first < h; first += kBandRows) {
            const int rows = std::min(kBandRows, h - first);
            const int column = quarter == 1 ? h - first - rows : first;
            kernels::turnQuarter(origin + first * stride, stride, w, rows, quarter,
                                 out.pixels.data() + column, h);
        }
        return;
    }
    uint32_t *dst = out.pixels.data();
    for (int y = 0; y < h; ++y) {
        const uint32_t *row = origin + y * stride;
        if (quarter == 0)
            std::copy_n(row, w, dst + static_cast<size_t>(y) * w);
        else
            std::reverse_copy(row, row + w, dst + static_cast<size_t>(h - 1 - y) * w);
    }
}

// The rectangle of the unturned picture that shows `r` of the picture turned by `quarter`.
ImageUtils::CropRect unturnedRect(ImageUtils::CropRect r, int quarter, int width, int height)
{
    if (quarter == 1) // turned (X, Y) shows source (Y, h-1-X)
        return {r.y, height - r.x - r.width, r.height, r.width};
    if (quarter == 2) // turned (X, Y) shows source (w-1-X, h-1-Y)
        return {width - r.x - r.width, height - r.y - r.height, r.width, r.height};
    if (quarter == 3) // turned (X, Y) shows source (w-1-Y, X)
        return {width - r.y - r.height, r.x, r.height, r.width};
    return r;
}

// A YUV 4:2:0 frame whose planes were checked to hold every byte the conversion reads.
struct YuvPlanes
{
    const uint8_t *luma = nullptr;
    size_t lumaStride = 0;
    const uint8_t *u = nullptr;
    const uint8_t *v = nullptr;
    size_t chromaStride = 0;
    int pixelStride = 1;
    size_t chromaSize = 0; // bytes in the shorter chroma plane
    int width = 0;
    int height = 0;
};

std::string checkYuv(const CameraImage &image, YuvPlanes &planes)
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
    planes = {yPlane.bytes.data(),
              static_cast<size_t>(yRowStride),
              uPlane.bytes.data(),
              vPlane.bytes.data(),
              static_cast<size_t>(uvRowStride),
              uvPixelStride,
              std::min(uPlane.bytes.size(), vPlane.bytes.size()),
              width,
              height};
    return {};
}

// Converts rows of a YUV frame: the rows' columns [x, x + count) into `out`, one row after the
// other `outStride` words apart. Rows that share a chroma row are converted together.
class YuvRows
{
public:
    explicit YuvRows(const YuvPlanes &planes)
        : m_f(planes)
    {}

    void convert(int row, int rows, int x, int count, uint32_t *out, size_t outStride) const
    {
        for (int r = row; r < row + rows;) {
            // A row pair starts on an even row; a lone first or last row goes by itself.
            const bool pair = r % 2 == 0 && r + 1 < row + rows;
            convertSpan(r, pair, x, count, out, pair ? out + outStride : nullptr);
            const int done = pair ? 2 : 1;
            r += done;
            out += done * outStride;
        }
    }

private:
    void convertSpan(int row, bool pair, int x, int count, uint32_t *out0, uint32_t *out1) const
    {
        const size_t chromaRow = static_cast<size_t>(row / 2) * m_f.chromaStride;
        const uint8_t *u = m_f.u + chromaRow;
        const uint8_t *v = m_f.v + chromaRow;
        const uint8_t *luma0 = m_f.luma + static_cast<size_t>(row) * m_f.lumaStride;
        const uint8_t *luma1 = pair ? luma0 + m_f.lumaStride : nullptr;
        const int ps = m_f.pixelStride;
        // A span that starts on an odd column begins with the second pixel of a chroma pair.
        if (x % 2 != 0 && count > 0) {
            const size_t c = static_cast<size_t>(x / 2) * ps;
            *out0++ = kernels::yuvToRgba(luma0[x], u[c], v[c]);
            if (pair)
                *out1++ = kernels::yuvToRgba(luma1[x], u[c], v[c]);
            ++x;
            --count;
        }
        const size_t chromaAt = static_cast<size_t>(x / 2) * ps;
        kernels::convertYuvRows({luma0 + x, pair ? luma1 + x : nullptr, u + chromaAt, v + chromaAt,
                                 ps, m_f.chromaSize - chromaRow - chromaAt, count, out0, out1});
    }

    const YuvPlanes &m_f;
};

// A BGRA plane whose size and bytes were checked.
struct BgraPlane
{
    const uint8_t *bytes = nullptr;
    size_t stride = 0;
    int width = 0;
    int height = 0;
};

std::string checkBgra(const CameraImage &image, BgraPlane &plane)
{
    if (image.planes.empty())
        return "BGRA8888 frame has no plane";
    const CameraPlane &p = image.planes[0];
    if (!p.width || !p.height)
        return "BGRA8888 plane has no width or height";
    const int width = *p.width;
    const int height = *p.height;
    if (!plausibleSize(width, height))
        return "invalid plane size " + std::to_string(width) + "x" + std::to_string(height);
    // iOS pads rows to its alignment; a zero stride means tightly packed rows.
    const int rowStride = p.bytesPerRow == 0 ? width * 4 : p.bytesPerRow;
    if (rowStride < width * 4)
        return "BGRA8888 row stride " + std::to_string(rowStride) + " is below 4 x width";
    if (p.bytes.size() < neededBytes(height, rowStride, static_cast<size_t>(width) * 4 - 1))
        return "BGRA8888 plane is too small for its size";
    plane = {p.bytes.data(), static_cast<size_t>(rowStride), width, height};
    return {};
}

class BgraRows
{
public:
    explicit BgraRows(const BgraPlane &plane)
        : m_p(plane)
    {}

    void convert(int row, int rows, int x, int count, uint32_t *out, size_t outStride) const
    {
        for (int r = row; r < row + rows; ++r, out += outStride)
            kernels::bgraRowToRgba(m_p.bytes + static_cast<size_t>(r) * m_p.stride + 4 * x, count,
                                   out);
    }

private:
    const BgraPlane &m_p;
};

// The `src` rectangle of the converted frame turned clockwise by `quarter` quarter turns, in
// one pass: each band of source rows is converted into a small buffer that stays in cache and
// is written turned from there, so the frame is neither converted whole nor copied.
template <typename Rows>
void convertTurned(Rows &rows, ImageUtils::CropRect src, int quarter, RgbaImage &out)
{
    const int w = src.width;
    const int h = src.height;
    const bool sideways = quarter % 2 == 1;
    reshape(out, sideways ? h : w, sideways ? w : h);
    if (quarter == 0) {
        rows.convert(src.y, h, src.x, w, out.pixels.data(), static_cast<size_t>(w));
        return;
    }
    PixelBuffer band(static_cast<size_t>(w) * kBandRows);
    for (int first = 0; first < h;) {
        // Bands end on even frame rows, so no chroma row pair is split between two bands.
        const int end = std::min(h, ((src.y + first) / kBandRows + 1) * kBandRows - src.y);
        const int count = end - first;
        rows.convert(src.y + first, count, src.x, w, band.data(), static_cast<size_t>(w));
        turnBand(band.data(), w, count, first, h, quarter, out);
        first = end;
    }
}

// Runs `convert` with the checked rows of the frame read in the `layout`, or gives the failure
// text.
template <typename Convert>
std::string withFrameRows(const CameraImage &image, ImageFormatGroup layout, Convert convert)
{
    switch (layout) {
    case ImageFormatGroup::yuv420: {
        YuvPlanes planes;
        if (std::string error = checkYuv(image, planes); !error.empty())
            return error;
        return convert(planes.width, planes.height, [&] { return YuvRows(planes); });
    }
    case ImageFormatGroup::bgra8888: {
        BgraPlane plane;
        if (std::string error = checkBgra(image, plane); !error.empty())
            return error;
        return convert(plane.width, plane.height, [&] { return BgraRows(plane); });
    }
    default:
        return "unsupported camera image format";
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

namespace {

std::string convertWholeInto(const CameraImage &image, ImageFormatGroup layout, int degrees,
                             RgbaImage &out)
{
    if (degrees % 90 != 0)
        return rotationError(degrees);
    const int quarter = quarterTurns(degrees);
    return withFrameRows(image, layout, [&](int width, int height, auto makeRows) {
        auto rows = makeRows();
        convertTurned(rows, {0, 0, width, height}, quarter, out);
        return std::string();
    });
}

} // namespace

std::string ImageUtils::convertCameraImageInto(const CameraImage &image, RgbaImage &out)
{
    return convertWholeInto(image, image.format, 0, out);
}

std::string ImageUtils::convertYUV420ToImageInto(const CameraImage &image, RgbaImage &out)
{
    return convertWholeInto(image, ImageFormatGroup::yuv420, 0, out);
}

std::string ImageUtils::convertBGRA8888ToImageInto(const CameraImage &image, RgbaImage &out)
{
    return convertWholeInto(image, ImageFormatGroup::bgra8888, 0, out);
}

std::string ImageUtils::convertTurnedInto(const CameraImage &image, int degrees, RgbaImage &out)
{
    return convertWholeInto(image, image.format, degrees, out);
}

std::string ImageUtils::convertTurnedCropInto(const CameraImage &image, int degrees,
                                              const SdkConfig &config, RgbaImage &out)
{
    if (degrees % 90 != 0)
        return rotationError(degrees);
    const int quarter = quarterTurns(degrees);
    return withFrameRows(image, image.format, [&](int width, int height, auto makeRows) {
        // The crop is placed and clamped in the turned picture, exactly as cropImage would do on
        // it; then the matching rectangle of the frame is the one to convert.
        const bool sideways = quarter % 2 == 1;
        const int turnedW = sideways ? height : width;
        const int turnedH = sideways ? width : height;
        const CropRect r = clampRect(cropRect(turnedW, turnedH, config), turnedW, turnedH);
        if (r.width == 0) {
            reshape(out, 0, 0);
            return std::string();
        }
        const CropRect src = unturnedRect(r, quarter, width, height);
        auto rows = makeRows();
        convertTurned(rows, src, quarter, out);
        return std::string();
    });
}

namespace {

// Where resizeNearest's picks in the frame turned by `quarter` lie in the frame itself. Output
// pixel (X, Y) shows frame pixel (columnPick[X], rowPick[Y]) upright or upside down, and
// (rowPick[Y], columnPick[X]) turned sideways: then an output row runs down a frame column.
// `region` is the part of the turned frame that is resized, the whole of it or a crop.
struct SamplePicks
{
    bool sideways = false;
    std::vector<int> columnPick;
    std::vector<int> rowPick;
};

SamplePicks samplePicks(int quarter, int frameW, int frameH, ImageUtils::CropRect region, int width,
                        int height)
{
    SamplePicks picks;
    picks.sideways = quarter % 2 == 1;
    // Turned (X, Y) shows frame (Y, h-1-X) after one quarter, (w-1-X, h-1-Y) after two and
    // (w-1-Y, X) after three.
    for (int x = 0; x < width; ++x) {
        const int turnedX =
            region.x + static_cast<int>(static_cast<int64_t>(x) * region.width / width);
        picks.columnPick.push_back(quarter == 1   ? frameH - 1 - turnedX
                                   : quarter == 2 ? frameW - 1 - turnedX
                                                  : turnedX);
    }
    for (int y = 0; y < height; ++y) {
        const int turnedY =
            region.y + static_cast<int>(static_cast<int64_t>(y) * region.height / height);
        picks.rowPick.push_back(quarter == 2   ? frameH - 1 - turnedY
                                : quarter == 3 ? frameW - 1 - turnedY
                                               : turnedY);
    }
    return picks;
}

// Converts the frame rows the picks use, each only across the columns they span, with the same
// row kernels as a whole conversion, and picks the output pixels out of the converted span.
// Picking pixel by pixel from the planes would cost an index and a load per plane and pixel;
// the row kernels convert a span for less than that, and only one frame row in two or three
// is picked from at all. Turned sideways, an output row runs down a frame column: each picked
// frame row then fills an output column, gathered into a block that is turned once at the end.
// `makeRows()` gives the frame's row converter.
template <typename MakeRows>
void sampleRows(MakeRows makeRows, const SamplePicks &picks, const ImageUtils::SampledRow &emit)
{
    // In the frame, a picked row is an output column when turned sideways.
    const std::vector<int> &frameRows = picks.sideways ? picks.columnPick : picks.rowPick;
    const std::vector<int> &frameColumns = picks.sideways ? picks.rowPick : picks.columnPick;
    const auto [lowest, highest] = std::minmax_element(frameColumns.begin(), frameColumns.end());
    const int first = *lowest;
    const int span = *highest - first + 1;
    auto rows = makeRows();
    PixelBuffer line(static_cast<size_t>(span));
    int converted = -1; // the frame row in `line`: enlarging picks the same row again
    const auto convertRow = [&](int frameRow) {
        if (frameRow != converted)
            rows.convert(frameRow, 1, first, span, line.data(), static_cast<size_t>(span));
        converted = frameRow;
    };
    const size_t along = frameColumns.size();
    // Where each output pixel sits in the converted span; sideways, block row X holds output
    // column X bottom to top, so that three quarter turns put it upright: turned (X, Y) shows
    // block (H-1-Y, X).
    std::vector<int32_t> inLine(along);
    for (size_t i = 0; i < along; ++i)
        inLine[i] = frameColumns[picks.sideways ? along - 1 - i : i] - first;
    if (!picks.sideways) {
        PixelBuffer out(along);
        for (size_t y = 0; y < frameRows.size(); ++y) {
            convertRow(frameRows[y]);
            kernels::pickWords(line.data(), inLine.data(), along, out.data());
            emit(static_cast<int>(y), out);
        }
        return;
    }
    const size_t width = frameRows.size();
    PixelBuffer block(width * along);
    for (size_t x = 0; x < width; ++x) {
        convertRow(frameRows[x]);
        kernels::pickWords(line.data(), inLine.data(), along, block.data() + x * along);
    }
    PixelBuffer upright(width * along);
    kernels::turnQuarter(block.data(), along, static_cast<int>(along), static_cast<int>(width), 3,
                         upright.data(), width);
    for (size_t y = 0; y < along; ++y)
        emit(static_cast<int>(y), std::span(upright).subspan(y * width, width));
}

// The rows of `resizeNearest(region(rotateClockwise(convert(image), degrees)), width, height)`,
// where `region` picks the part of the turned frame to resize, given the turned frame's size;
// it may leave nothing, which hands no row over and is no failure.
template <typename Region>
std::string sampleTurnedRegion(const CameraImage &image, int degrees, int width, int height,
                               const ImageUtils::SampledRow &row, RgbaImage::Size *sampled,
                               Region region)
{
    if (degrees % 90 != 0)
        return rotationError(degrees);
    const int quarter = quarterTurns(degrees);
    return withFrameRows(image, image.format, [&](int frameW, int frameH, auto makeRows) {
        const bool sideways = quarter % 2 == 1;
        const ImageUtils::CropRect r =
            region(sideways ? frameH : frameW, sideways ? frameW : frameH);
        if (sampled)
            *sampled = {r.width, r.height};
        if (width <= 0 || height <= 0 || r.width <= 0 || r.height <= 0)
            return std::string();
        sampleRows(makeRows, samplePicks(quarter, frameW, frameH, r, width, height), row);
        return std::string();
    });
}

} // namespace

std::string ImageUtils::convertTurnedSampledRows(const CameraImage &image, int degrees, int width,
                                                 int height, const SampledRow &row,
                                                 RgbaImage::Size *turned)
{
    return sampleTurnedRegion(image, degrees, width, height, row, turned,
                              [](int turnedW, int turnedH) {
                                  return CropRect{0, 0, turnedW, turnedH};
                              });
}

std::string ImageUtils::convertTurnedCropSampledRows(const CameraImage &image, int degrees,
                                                     const SdkConfig &config, int width, int height,
                                                     const SampledRow &row, RgbaImage::Size *crop)
{
    // The crop is placed and clamped in the turned picture, exactly as cropImage does on it.
    return sampleTurnedRegion(
        image, degrees, width, height, row, crop, [&config](int turnedW, int turnedH) {
            return clampRect(cropRect(turnedW, turnedH, config), turnedW, turnedH);
        });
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
    RgbaImage out;
    reshape(out, width, height);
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
    RgbaImage out;
    reshape(out, width, height);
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

} // namespace ekyc_sdk
