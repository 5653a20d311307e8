// Compiled once per instruction set: Highway includes this file again for each target it builds
// (foreach_target.h), and HWY_DYNAMIC_DISPATCH picks the best one the machine runs.
#include "ekyc_sdk/src/utils/pixel_kernels.h"

#include "ekyc_sdk/src/utils/yuv_formula.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "ekyc_sdk/src/utils/pixel_kernels.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace ekyc_sdk::kernels::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// HWY_SCALAR, the form for x86-64 processors without SSE4 (this compiler's 128-bit emulation is
// not usable), holds one lane: it keeps to the one-pixel loops below.
#define EKYC_VECTORS (HWY_TARGET != HWY_SCALAR)

#if EKYC_VECTORS

// ---- YUV 4:2:0 -> RGBA ------------------------------------------------------------------------
//
// The chroma offsets of yuv_formula.h are 32-bit formulas; here they are split into 16-bit steps
// that give the same integers (nested floor divisions by powers of two are exact; the tests walk
// all 65536 chroma pairs on every target):
//   red   = v + ((103 v + 128) >> 8) - 179                 from (359 v + 128) / 256
//   blue  = u + ((197 u + (u >> 1) + 128) >> 8) - 227     from (395 u + 256) / 512, halved
//   green = 135 - ((45 u + 91 v + 63 + q) >> 7)            from (46549 u + 93604 v + 65535) / 2^17,
//           q = (117 u + 105 v + 255 + ((u + 3) >> 2)) >> 8  the low 10 bits of it, quartered
// Every intermediate stays below 65536, so unsigned 16-bit lanes and logical shifts serve.
//
// Each offset lies within -227..225, so a pixel value y + offset clamped to 0..255 is two
// saturating byte operations: add the positive part, subtract the negative part.

// The two saturating byte operands of one colour channel, each byte the offset of its pixel.
template <class D8> struct SplitOffset
{
    hn::Vec<D8> plus, minus;
};

// From offsets held biased by 256 (so 29..481, never negative), one per chroma sample: a 16-bit
// lane holding b (0..255) times 257 is the byte pair b, b, the sample's two pixels, in pixel
// order on these little-endian processors.
template <class D8, class V16> HWY_INLINE SplitOffset<D8> split(D8 d8, V16 biased)
{
    const hn::Repartition<uint16_t, D8> d16;
    const auto bias = hn::Set(d16, 256);
    const auto pair = hn::Set(d16, 257);
    return {hn::BitCast(d8, hn::SaturatedSub(biased, bias) * pair),
            hn::BitCast(d8, hn::SaturatedSub(bias, biased) * pair)};
}

template <class D8> struct PixelOffsets
{
    SplitOffset<D8> red, green, blue;
};

template <class D16> HWY_INLINE hn::Vec<D16> splat(D16 d16, int value)
{
    return hn::Set(d16, static_cast<uint16_t>(value));
}

template <class D8, class V16> HWY_INLINE PixelOffsets<D8> chromaOffsets(D8 d8, V16 u, V16 v)
{
    const hn::Repartition<uint16_t, D8> d;
    // Each offset comes out biased by 256: the constants -179, -227 and 135 carry it.
    const auto red = v + hn::ShiftRight<8>(v * splat(d, 103) + splat(d, 128)) + splat(d, 256 - 179);
    const auto blue = u +
                      hn::ShiftRight<8>(u * splat(d, 197) + hn::ShiftRight<1>(u) + splat(d, 128)) +
                      splat(d, 256 - 227);
    const auto lowBits = hn::ShiftRight<8>(u * splat(d, 117) + v * splat(d, 105) + splat(d, 255) +
                                           hn::ShiftRight<2>(u + splat(d, 3)));
    const auto highSum = u * splat(d, 45) + v * splat(d, 91) + splat(d, 63) + lowBits;
    const auto green = splat(d, 256 + 135) - hn::ShiftRight<7>(highSum);
    return {split(d8, red), split(d8, green), split(d8, blue)};
}

// The byte interleave below works within each 128-bit block of a vector, as the processors'
// zips do. Wider vectors hold several blocks; for the words to come out in pixel order, the
// groups of four pixels (32-bit lanes of a channel, or of the 16-bit chroma samples, two per
// group) are first put in the order the zips read them: lane 4b + s takes group s * blocks + b.
// A 128-bit vector needs no reordering.
template <class D8> constexpr size_t kBlocks = hn::MaxLanes(D8()) / 16;

template <class D8> struct GroupOrder
{
    static constexpr size_t kLanes = hn::MaxLanes(D8()) / 4;
    int32_t lanes[kLanes > 0 ? kLanes : 1];
    constexpr GroupOrder()
        : lanes()
    {
        for (size_t p = 0; p < kLanes; ++p)
            lanes[p] = static_cast<int32_t>((p % 4) * kBlocks<D8> + p / 4);
    }
};

// `v` (any lanes) with its groups of four bytes put in zip order.
template <class D8, class V> HWY_INLINE V inZipOrder(D8, V v)
{
    if constexpr (kBlocks<D8> == 1) {
        return v;
    } else {
        const hn::Repartition<uint32_t, D8> d32;
        static constexpr GroupOrder<D8> order;
        return hn::BitCast(
            hn::DFromV<V>(),
            hn::TableLookupLanes(hn::BitCast(d32, v), hn::SetTableIndices(d32, order.lanes)));
    }
}

// One chroma sample per two pixels of a block, as 16-bit lanes in zip order.
template <class D8>
HWY_INLINE hn::Vec<hn::Repartition<uint16_t, D8>> loadChroma(D8 d8, const uint8_t *p,
                                                             int pixelStride)
{
    const hn::Repartition<uint16_t, D8> d16;
    if (pixelStride == 1)
        return inZipOrder(d8,
                          hn::PromoteTo(d16, hn::LoadU(hn::Rebind<uint8_t, decltype(d16)>(), p)));
    // Stride 2: the even bytes hold the samples (the odd ones belong to the other plane).
    return inZipOrder(d8, hn::And(hn::BitCast(d16, hn::LoadU(d8, p)), hn::Set(d16, 0x00FF)));
}

template <class V8, class D8> HWY_INLINE V8 channel(V8 luma, const SplitOffset<D8> &offset)
{
    return hn::SaturatedSub(hn::SaturatedAdd(luma, offset.plus), offset.minus);
}

template <class D8>
HWY_INLINE void storePixels(D8 d8, const uint8_t *y, const PixelOffsets<D8> &o, uint32_t *out)
{
    const hn::Repartition<uint16_t, D8> d16;
    const hn::Repartition<uint32_t, D8> d32;
    const auto luma = inZipOrder(d8, hn::LoadU(d8, y));
    const auto r = channel(luma, o.red);
    const auto g = channel(luma, o.green);
    const auto b = channel(luma, o.blue);
    const auto a = hn::Set(d8, 0xFF);
    // R, G, B, A bytes from low to high: the pixel words of this little-endian memory. Block b
    // of the k-th result holds group 4b + k of the zip order, which is pixel group k * blocks + b.
    const auto rgLow = hn::ZipLower(d16, r, g);
    const auto rgHigh = hn::ZipUpper(d16, r, g);
    const auto baLow = hn::ZipLower(d16, b, a);
    const auto baHigh = hn::ZipUpper(d16, b, a);
    const size_t words = hn::Lanes(d32);
    hn::StoreU(hn::ZipLower(d32, rgLow, baLow), d32, out);
    hn::StoreU(hn::ZipUpper(d32, rgLow, baLow), d32, out + words);
    hn::StoreU(hn::ZipLower(d32, rgHigh, baHigh), d32, out + 2 * words);
    hn::StoreU(hn::ZipUpper(d32, rgHigh, baHigh), d32, out + 3 * words);
}

// The Lanes(d8) pixels from column x (even) of both rows; false when their chroma is not
// readable.
template <class D8> HWY_INLINE bool convertBlock(D8 d8, const YuvRowSpan &s, int x)
{
    const size_t lanes = hn::Lanes(d8);
    const size_t chromaAt = static_cast<size_t>(x / 2) * s.pixelStride;
    if (chromaAt + lanes / 2 * s.pixelStride > s.chromaReadable)
        return false;
    const PixelOffsets<D8> o = chromaOffsets(d8, loadChroma(d8, s.u + chromaAt, s.pixelStride),
                                             loadChroma(d8, s.v + chromaAt, s.pixelStride));
    storePixels(d8, s.y0 + x, o, s.out0 + x);
    if (s.y1)
        storePixels(d8, s.y1 + x, o, s.out1 + x);
    return true;
}

// Converts whole blocks of `d8` lanes from `x` (even) on; returns where it stopped.
template <class D8> HWY_INLINE int convertBlocks(D8 d8, const YuvRowSpan &s, int x)
{
    const int lanes = static_cast<int>(hn::Lanes(d8));
    while (x + lanes <= s.width && convertBlock(d8, s, x))
        x += lanes;
    // A ragged end takes one more block that overlaps the last one and writes the same values
    // again; it starts on a chroma pair, so an odd width leaves its last pixel to the caller.
    const int last = (s.width - lanes) & ~1;
    if (x < s.width && x + lanes > s.width && last >= 0 && convertBlock(d8, s, last))
        x = last + lanes;
    return x;
}

#endif // EKYC_VECTORS

void ConvertYuvRows(const YuvRowSpan &span)
{
    // A copy of its own: the byte stores could otherwise write the caller's span, as far as the
    // compiler knows, and every block would load its pointers again.
    const YuvRowSpan s = span;
    int x = 0;
#if EKYC_VECTORS
    if (s.pixelStride == 1 || s.pixelStride == 2) {
        x = convertBlocks(hn::ScalableTag<uint8_t>(), s, x);
        // Rows narrower than a wide vector still take 16 pixels at a time (a lone odd last
        // pixel is left to the loop below).
        if (s.width - x > 1)
            x = convertBlocks(hn::CappedTag<uint8_t, 16>(), s, x);
    }
#endif
    // What no whole block covers: an odd last pixel, rows under 16 pixels, the chroma end of a
    // plane and the pixel strides no camera delivers.
    for (; x < s.width; ++x) {
        const size_t c = static_cast<size_t>(x / 2) * s.pixelStride;
        s.out0[x] = yuvToRgba(s.y0[x], s.u[c], s.v[c]);
        if (s.y1)
            s.out1[x] = yuvToRgba(s.y1[x], s.u[c], s.v[c]);
    }
}

// ---- BGRA -> RGBA -----------------------------------------------------------------------------

void BgraRowToRgba(const uint8_t *bgra, int width, uint32_t *out)
{
    int x = 0;
#if EKYC_VECTORS
    const hn::ScalableTag<uint32_t> d32;
    const hn::Repartition<uint8_t, decltype(d32)> d8;
    const int lanes = static_cast<int>(hn::Lanes(d32));
    // B and R trade places: a half turn of each word brings them over each other.
    const auto greenAlpha = hn::Set(d32, 0xFF00FF00u);
    const auto redBlue = hn::Set(d32, 0x00FF00FFu);
    for (; x + lanes <= width; x += lanes) {
        const auto words = hn::BitCast(d32, hn::LoadU(d8, bgra + 4 * static_cast<size_t>(x)));
        hn::StoreU(hn::Or(hn::And(words, greenAlpha), hn::And(hn::RotateRight<16>(words), redBlue)),
                   d32, out + x);
    }
#endif
    for (; x < width; ++x) {
        const uint8_t *p = bgra + 4 * static_cast<size_t>(x);
        out[x] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) |
                 uint32_t(p[2]);
    }
}

// ---- Quarter turns ----------------------------------------------------------------------------

#if EKYC_VECTORS
// Four words per vector on every target: a 4 x 4 block's rows are one cache line's worth of
// columns, and the turn is bound by memory, not by the width of the registers.
using Quad = hn::FixedTag<uint32_t, 4>;

// Rows a, b, c, d of a 4 x 4 block become its columns.
HWY_INLINE void transpose(hn::Vec<Quad> &a, hn::Vec<Quad> &b, hn::Vec<Quad> &c, hn::Vec<Quad> &d)
{
    const Quad q;
    const auto ab0 = hn::InterleaveLower(q, a, b); // a0 b0 a1 b1
    const auto ab1 = hn::InterleaveUpper(q, a, b); // a2 b2 a3 b3
    const auto cd0 = hn::InterleaveLower(q, c, d);
    const auto cd1 = hn::InterleaveUpper(q, c, d);
    a = hn::ConcatLowerLower(q, cd0, ab0); // a0 b0 c0 d0
    b = hn::ConcatUpperUpper(q, cd0, ab0);
    c = hn::ConcatLowerLower(q, cd1, ab1);
    d = hn::ConcatUpperUpper(q, cd1, ab1);
}

#endif // EKYC_VECTORS

// Where source (x, y) lands: a quarter turn puts it at (height-1-y, x), three quarters at
// (y, width-1-x).
HWY_INLINE uint32_t *target(uint32_t *dst, size_t dstStride, int width, int height, int quarter,
                            int x, int y)
{
    return quarter == 1 ? dst + static_cast<size_t>(x) * dstStride + (height - 1 - y)
                        : dst + static_cast<size_t>(width - 1 - x) * dstStride + y;
}

void TurnQuarter(const uint32_t *src, size_t srcStride, int width, int height, int quarter,
                 uint32_t *dst, size_t dstStride)
{
#if EKYC_VECTORS
    const Quad q;
    const int fullColumns = width - width % 4;
    const int fullRows = height - height % 4;
    // Column groups outside, so each group of destination rows is finished before the next.
    for (int x = 0; x < fullColumns; x += 4) {
        for (int y = 0; y < fullRows; y += 4) {
            const uint32_t *row = src + static_cast<size_t>(y) * srcStride + x;
            auto r0 = hn::LoadU(q, row);
            auto r1 = hn::LoadU(q, row + srcStride);
            auto r2 = hn::LoadU(q, row + 2 * srcStride);
            auto r3 = hn::LoadU(q, row + 3 * srcStride);
            if (quarter == 1) {
                // Destination rows run against the source rows: the last source row comes first.
                transpose(r3, r2, r1, r0);
                uint32_t *to = target(dst, dstStride, width, height, 1, x, y + 3);
                hn::StoreU(r3, q, to);
                hn::StoreU(r2, q, to + dstStride);
                hn::StoreU(r1, q, to + 2 * dstStride);
                hn::StoreU(r0, q, to + 3 * dstStride);
            } else {
                transpose(r0, r1, r2, r3);
                uint32_t *to = target(dst, dstStride, width, height, 3, x + 3, y);
                hn::StoreU(r3, q, to);
                hn::StoreU(r2, q, to + dstStride);
                hn::StoreU(r1, q, to + 2 * dstStride);
                hn::StoreU(r0, q, to + 3 * dstStride);
            }
        }
    }
#else
    const int fullColumns = 0;
    const int fullRows = 0;
#endif
    // The ragged right and bottom edges, word by word.
    for (int y = 0; y < height; ++y) {
        const uint32_t *row = src + static_cast<size_t>(y) * srcStride;
        for (int x = y < fullRows ? fullColumns : 0; x < width; ++x)
            *target(dst, dstStride, width, height, quarter, x, y) = row[x];
    }
}

// ---- Sampling ---------------------------------------------------------------------------------

void PickWords(const uint32_t *words, const int32_t *picks, size_t count, uint32_t *out)
{
    size_t i = 0;
#if EKYC_VECTORS
    const hn::ScalableTag<uint32_t> d32;
    const hn::RebindToSigned<decltype(d32)> di;
    const size_t lanes = hn::Lanes(d32);
    for (; i + lanes <= count; i += lanes)
        hn::StoreU(hn::GatherIndex(d32, words, hn::LoadU(di, picks + i)), d32, out + i);
#endif
    for (; i < count; ++i)
        out[i] = words[picks[i]];
}

// ---- Model input ------------------------------------------------------------------------------

// The same two float operations in the same order as one value at a time, so the same floats.
template <class DF, class VU>
HWY_INLINE hn::Vec<DF> normalised(DF df, VU bits, hn::Vec<DF> mean, hn::Vec<DF> stddev)
{
    const hn::RebindToSigned<DF> di;
    const auto value = hn::BitCast(di, hn::And(bits, hn::Set(hn::RebindToUnsigned<DF>(), 0xFF)));
    return (hn::ConvertTo(df, value) - mean) / stddev;
}

void NormaliseWords(const uint32_t *pixels, size_t count, float mean, float stddev, float *out)
{
    size_t i = 0;
#if EKYC_VECTORS
    const hn::ScalableTag<float> df;
    const hn::RebindToUnsigned<decltype(df)> du;
    const size_t lanes = hn::Lanes(df);
    const auto m = hn::Set(df, mean);
    const auto s = hn::Set(df, stddev);
    for (; i + lanes <= count; i += lanes) {
        const auto words = hn::LoadU(du, pixels + i);
        hn::StoreInterleaved3(normalised(df, words, m, s),
                              normalised(df, hn::ShiftRight<8>(words), m, s),
                              normalised(df, hn::ShiftRight<16>(words), m, s), df, out + 3 * i);
    }
#endif
    for (; i < count; ++i)
        for (int shift = 0; shift < 24; shift += 8)
            out[3 * i + shift / 8] = (float((pixels[i] >> shift) & 0xFF) - mean) / stddev;
}

#undef EKYC_VECTORS

} // namespace ekyc_sdk::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ekyc_sdk::kernels {

HWY_EXPORT(ConvertYuvRows);
HWY_EXPORT(BgraRowToRgba);
HWY_EXPORT(TurnQuarter);
HWY_EXPORT(PickWords);
HWY_EXPORT(NormaliseWords);

void convertYuvRows(const YuvRowSpan &span)
{
    HWY_DYNAMIC_DISPATCH(ConvertYuvRows)(span);
}

void bgraRowToRgba(const uint8_t *bgra, int width, uint32_t *out)
{
    HWY_DYNAMIC_DISPATCH(BgraRowToRgba)(bgra, width, out);
}

void turnQuarter(const uint32_t *src, size_t srcStride, int width, int height, int quarter,
                 uint32_t *dst, size_t dstStride)
{
    HWY_DYNAMIC_DISPATCH(TurnQuarter)(src, srcStride, width, height, quarter, dst, dstStride);
}

void pickWords(const uint32_t *words, const int32_t *picks, size_t count, uint32_t *out)
{
    HWY_DYNAMIC_DISPATCH(PickWords)(words, picks, count, out);
}

void normaliseWords(const uint32_t *pixels, size_t count, float mean, float stddev, float *out)
{
    HWY_DYNAMIC_DISPATCH(NormaliseWords)(pixels, count, mean, stddev, out);
}

std::vector<int64_t> kernelTargets()
{
    return hwy::SupportedAndGeneratedTargets();
}

} // namespace ekyc_sdk::kernels
#endif
