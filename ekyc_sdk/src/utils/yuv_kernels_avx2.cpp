#include "ekyc_sdk/src/utils/yuv_kernels_avx2.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define EKYC_HAVE_AVX2_KERNEL 1
// The vector helpers are internal and all compiled for AVX2; no ABI crosses the file.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace ekyc_sdk::kernels {

#if defined(EKYC_HAVE_AVX2_KERNEL)

namespace {

// The plain loops vectorise well for the luma part but not for the chroma expansion and the
// byte interleave; this is the same arithmetic as yuv_kernels.h, lane by lane.
//
// The chroma offsets are the 32-bit formulas of yuv_kernels.h split into 16-bit steps that
// give the same integers (nested floor divisions by powers of two are exact; the tests walk
// all 65536 chroma pairs):
//   red   = v + ((103 v + 128) >> 8) - 179                 from (359 v + 128) / 256
//   blue  = u + ((197 u + (u >> 1) + 128) >> 8) - 227     from (395 u + 256) / 512, halved
//   green = 135 - ((45 u + 91 v + 63 + q) >> 7)            from (46549 u + 93604 v + 65535) / 2^17,
//           q = (117 u + 105 v + 255 + ((u + 3) >> 2)) >> 8  the low 10 bits of it, quartered
// Every intermediate stays below 65536, so unsigned 16-bit lanes and logical shifts serve.
//
// Each offset lies within -227..225, so a pixel value y + offset clamped to 0..255 is two
// saturating byte operations: add the positive part, subtract the negative part.

// 16 chroma samples as 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i loadChroma16(const uint8_t *p, int pixelStride)
{
    if (pixelStride == 1)
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    // Stride 2: the even bytes of 32 hold the samples (the odd ones belong to the other plane).
    return _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)),
                            _mm256_set1_epi16(0x00FF));
}

// One offset per chroma sample, held biased by 256 (so 29..481, never negative), as the two
// saturating byte operands for the two pixels that share the sample: the positive part and the
// negative part of the offset, each byte doubled.
struct SplitOffset
{
    __m256i plus, minus;
};

__attribute__((target("avx2"))) inline SplitOffset split(__m256i biased)
{
    const __m256i bias = _mm256_set1_epi16(256);
    const __m256i plus = _mm256_subs_epu16(biased, bias);  // max(offset, 0)
    const __m256i minus = _mm256_subs_epu16(bias, biased); // max(-offset, 0)
    // A 16-bit lane holding b (0..255) times 257 is the byte pair b, b: the sample's two pixels.
    const __m256i pair = _mm256_set1_epi16(257);
    return {_mm256_mullo_epi16(plus, pair), _mm256_mullo_epi16(minus, pair)};
}

struct PixelOffsets
{
    SplitOffset red, green, blue;
};

__attribute__((target("avx2"))) inline __m256i c(int value)
{
    return _mm256_set1_epi16(static_cast<short>(value));
}

__attribute__((target("avx2"))) inline PixelOffsets chromaOffsets(__m256i u, __m256i v)
{
    // Each offset comes out biased by 256: the constants -179, -227 and 135 carry it.
    const __m256i redSteps =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(v, c(103)), c(128)), 8);
    const __m256i red = _mm256_add_epi16(_mm256_add_epi16(v, redSteps), c(256 - 179));
    const __m256i blueSteps = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(u, c(197)), _mm256_srli_epi16(u, 1)),
                         c(128)),
        8);
    const __m256i blue = _mm256_add_epi16(_mm256_add_epi16(u, blueSteps), c(256 - 227));
    const __m256i lowBits = _mm256_srli_epi16(
        _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(u, c(117)), _mm256_mullo_epi16(v, c(105))),
            _mm256_add_epi16(c(255), _mm256_srli_epi16(_mm256_add_epi16(u, c(3)), 2))),
        8);
    const __m256i highSum = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(u, c(45)), _mm256_mullo_epi16(v, c(91))),
        _mm256_add_epi16(c(63), lowBits));
    const __m256i green = _mm256_sub_epi16(c(256 + 135), _mm256_srli_epi16(highSum, 7));
    return {split(red), split(green), split(blue)};
}

__attribute__((target("avx2"))) inline __m256i channel(__m256i luma, const SplitOffset &offset)
{
    return _mm256_subs_epu8(_mm256_adds_epu8(luma, offset.plus), offset.minus);
}

// The 32-bit groups of a row of 32 pixels in the order that lets the byte interleave below
// come out in pixel order: pixels 0-3, 8-11, 16-19, 24-27 | 4-7, 12-15, 20-23, 28-31. The
// chroma samples (two per group) are put in the same order before their offsets are made.
__attribute__((target("avx2"))) inline __m256i interleaveOrder(__m256i groups)
{
    return _mm256_permutevar8x32_epi32(groups, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
}

// 32 pixels of one luma row.
__attribute__((target("avx2"))) inline void pixels32(const uint8_t *y, const PixelOffsets &o,
                                                     uint32_t *out)
{
    const __m256i luma = interleaveOrder(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(y)));
    const __m256i r = channel(luma, o.red);
    const __m256i g = channel(luma, o.green);
    const __m256i b = channel(luma, o.blue);
    const __m256i a = _mm256_set1_epi8(static_cast<char>(0xFF));
    // Unpacks work within 128-bit lanes, which the order above has arranged for.
    const __m256i rgLow = _mm256_unpacklo_epi8(r, g);  // pixels 0-3, 8-11 | 4-7, 12-15
    const __m256i rgHigh = _mm256_unpackhi_epi8(r, g); // pixels 16-19, 24-27 | 20-23, 28-31
    const __m256i baLow = _mm256_unpacklo_epi8(b, a);
    const __m256i baHigh = _mm256_unpackhi_epi8(b, a);
    auto *to = reinterpret_cast<__m256i *>(out);
    _mm256_storeu_si256(to, _mm256_unpacklo_epi16(rgLow, baLow));       // pixels 0-7
    _mm256_storeu_si256(to + 1, _mm256_unpackhi_epi16(rgLow, baLow));   // pixels 8-15
    _mm256_storeu_si256(to + 2, _mm256_unpacklo_epi16(rgHigh, baHigh)); // pixels 16-23
    _mm256_storeu_si256(to + 3, _mm256_unpackhi_epi16(rgHigh, baHigh)); // pixels 24-31
}

// The arguments of one call, for the blocks.
struct Rows
{
    const uint8_t *y0, *y1, *u, *v;
    int pixelStride;
    size_t chromaReadable;
    uint32_t *out0, *out1;
};

// The 32 pixels from column x (even) of both rows; false when their chroma is not readable.
__attribute__((target("avx2"))) bool convertBlock(const Rows &r, int x)
{
    // 32 pixels use 16 chroma samples, read as 16 (stride 1) or 32 (stride 2) bytes.
    const size_t chromaAt = static_cast<size_t>(x / 2) * r.pixelStride;
    if (chromaAt + static_cast<size_t>(16) * r.pixelStride > r.chromaReadable)
        return false;
    const PixelOffsets o =
        chromaOffsets(interleaveOrder(loadChroma16(r.u + chromaAt, r.pixelStride)),
                      interleaveOrder(loadChroma16(r.v + chromaAt, r.pixelStride)));
    pixels32(r.y0 + x, o, r.out0 + x);
    if (r.y1)
        pixels32(r.y1 + x, o, r.out1 + x);
    return true;
}

} // namespace

bool haveAvx2()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

__attribute__((target("avx2"))) int convertRowsAvx2(const uint8_t *y0, const uint8_t *y1,
                                                    const uint8_t *u, const uint8_t *v,
                                                    int pixelStride, size_t chromaReadable,
                                                    int width, uint32_t *out0, uint32_t *out1)
{
    if (pixelStride != 1 && pixelStride != 2)
        return 0;
    const Rows rows{y0, y1, u, v, pixelStride, chromaReadable, out0, out1};
    const auto block = [&rows](int x) { return convertBlock(rows, x); };
    int x = 0;
    while (x + 32 <= width && block(x))
        x += 32;
    // A ragged end takes one more block that overlaps the last one and writes the same values
    // again; it starts on a chroma pair, so an odd width leaves its last pixel to the caller.
    const int last = (width - 32) & ~1;
    if (x < width && x + 32 > width && last >= 0 && block(last))
        x = last + 32;
    return x;
}

#else

bool haveAvx2()
{
    return false;
}

int convertRowsAvx2(const uint8_t *, const uint8_t *, const uint8_t *, const uint8_t *, int, size_t,
                    int, uint32_t *, uint32_t *)
{
    return 0;
}

#endif

} // namespace ekyc_sdk::kernels
