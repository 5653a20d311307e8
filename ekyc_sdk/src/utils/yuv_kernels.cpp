/*
 * Turns camera rows into 32-bit pixel words with R in the lowest byte. For YUV, expandChromaRow
 * first spreads one chroma row into per-pixel red, green and blue offsets, and convertLumaRow then
 * adds them to a luma row, so one expansion can serve every luma row that shares the chroma. BGRA
 * input skips both steps and only has its bytes reordered. The __restrict pointers require that
 * input and output buffers do not overlap.
 */
#include "ekyc_sdk/src/utils/yuv_kernels.h"

#include <cstring>

namespace ekyc_sdk::kernels {

namespace {

// Constant strides let the vectoriser use plain or de-interleaving loads; other strides take
// the generic loop.
template <int Stride>
void expandChroma(const uint8_t *__restrict u, const uint8_t *__restrict v, int pixelStride,
                  int width, int16_t *__restrict red, int16_t *__restrict green,
                  int16_t *__restrict blue)
{
    const int stride = Stride > 0 ? Stride : pixelStride;
    const int pairs = width / 2;
    for (int i = 0; i < pairs; ++i) {
        const int cu = u[i * stride];
        const int cv = v[i * stride];
        const auto r = static_cast<int16_t>(redOffset(cv));
        const auto g = static_cast<int16_t>(greenOffset(cu, cv));
        const auto b = static_cast<int16_t>(blueOffset(cu));
        red[2 * i] = r;
        red[2 * i + 1] = r;
        green[2 * i] = g;
        green[2 * i + 1] = g;
        blue[2 * i] = b;
        blue[2 * i + 1] = b;
    }
    // An odd width ends in a pixel with a chroma sample of its own: for width 5, samples 0 and 1
    // cover pixels 0 to 3 and sample 2 covers pixel 4.
    if (width % 2 != 0) {
        const int cu = u[pairs * stride];
        const int cv = v[pairs * stride];
        red[width - 1] = static_cast<int16_t>(redOffset(cv));
        green[width - 1] = static_cast<int16_t>(greenOffset(cu, cv));
        blue[width - 1] = static_cast<int16_t>(blueOffset(cu));
    }
}

// Luma 0..255 plus an offset of -227..225 stays within -227..480, so the sum fits 16 bits before
// it is clamped.
inline int16_t clamp16(int16_t value)
{
    const int16_t low = value < 0 ? int16_t(0) : value;
    return low > 255 ? int16_t(255) : low;
}

} // namespace

void expandChromaRow(const uint8_t *u, const uint8_t *v, int pixelStride, int width, ChromaRow row)
{
    if (pixelStride == 1)
        expandChroma<1>(u, v, 1, width, row.red, row.green, row.blue);
    else if (pixelStride == 2)
        expandChroma<2>(u, v, 2, width, row.red, row.green, row.blue);
    else
        expandChroma<0>(u, v, pixelStride, width, row.red, row.green, row.blue);
}

void convertLumaRow(const uint8_t *__restrict y, const ChromaRow &row, int width,
                    uint32_t *__restrict out)
{
    const int16_t *__restrict red = row.red;
    const int16_t *__restrict green = row.green;
    const int16_t *__restrict blue = row.blue;
    for (int x = 0; x < width; ++x) {
        const auto luma = static_cast<int16_t>(y[x]);
        const auto r =
            static_cast<uint32_t>(static_cast<uint16_t>(clamp16(int16_t(luma + red[x]))));
        const auto g =
            static_cast<uint32_t>(static_cast<uint16_t>(clamp16(int16_t(luma + green[x]))));
        const auto b =
            static_cast<uint32_t>(static_cast<uint16_t>(clamp16(int16_t(luma + blue[x]))));
        out[x] = 0xFF000000u | (b << 16) | (g << 8) | r;
    }
}

void bgraRowToRgba(const uint8_t *__restrict bgra, int width, uint32_t *__restrict out)
{
    for (int x = 0; x < width; ++x) {
        const uint8_t *p = bgra + 4 * x;
        // Alpha is carried over from the source here, whereas convertLumaRow sets it to 255.
        out[x] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) |
                 uint32_t(p[2]);
    }
}

} // namespace ekyc_sdk::kernels
