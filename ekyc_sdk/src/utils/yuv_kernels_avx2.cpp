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
// byte interleave; this is the same arithmetic as yuv_kernels.h, lane by lane. Chroma offsets
// are exact in 32-bit lanes, then narrowed: every offset lies within -227..225.

// 8 chroma samples as 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i loadChroma8(const uint8_t *p, int pixelStride)
{
    if (pixelStride == 1)
        return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
    // Stride 2: the even bytes of 16 hold the samples (the odd ones belong to the other plane).
    const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    return _mm256_cvtepu16_epi32(_mm_and_si128(pairs, _mm_set1_epi16(0x00FF)));
}

// Two sets of 8 values narrowed to 16 bits, in order; packs works within 128-bit lanes, so a
// permute restores the order.
__attribute__((target("avx2"))) inline __m256i narrow(__m256i first, __m256i second)
{
    return _mm256_permute4x64_epi64(_mm256_packs_epi32(first, second), 0xD8);
}

// The offsets of 16 chroma samples as 16-bit lanes, in sample order.
struct Offsets16
{
    __m256i red, green, blue;
};

__attribute__((target("avx2"))) inline Offsets16 chromaOffsets16(const uint8_t *u, const uint8_t *v,
                                                                 int pixelStride)
{
    __m256i r[2], g[2], b[2];
    for (int half = 0; half < 2; ++half) {
        const __m256i cu = loadChroma8(u + 8 * half * pixelStride, pixelStride);
        const __m256i cv = loadChroma8(v + 8 * half * pixelStride, pixelStride);
        r[half] =
            _mm256_srai_epi32(_mm256_sub_epi32(_mm256_mullo_epi32(cv, _mm256_set1_epi32(1436)),
                                               _mm256_set1_epi32(182784)),
                              10);
        g[half] = _mm256_srai_epi32(
            _mm256_sub_epi32(_mm256_sub_epi32(_mm256_set1_epi32(17760256),
                                              _mm256_mullo_epi32(cu, _mm256_set1_epi32(46549))),
                             _mm256_mullo_epi32(cv, _mm256_set1_epi32(93604))),
            17);
        b[half] =
            _mm256_srai_epi32(_mm256_sub_epi32(_mm256_mullo_epi32(cu, _mm256_set1_epi32(1814)),
                                               _mm256_set1_epi32(231936)),
                              10);
    }
    return {narrow(r[0], r[1]), narrow(g[0], g[1]), narrow(b[0], b[1])};
}

// Each of 8 offsets doubled, for 16 pixels, laid out as pixels 0-7 | 8-15.
__attribute__((target("avx2"))) inline __m256i doubled(__m128i eight)
{
    return _mm256_set_m128i(_mm_unpackhi_epi16(eight, eight), _mm_unpacklo_epi16(eight, eight));
}

// 16 pixels of one luma row with their (doubled) offsets.
__attribute__((target("avx2"))) inline void pixels16(const uint8_t *y, __m256i red, __m256i green,
                                                     __m256i blue, uint32_t *out)
{
    const __m256i luma =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(y)));
    // Saturating packs are the clamp to 0..255. Per 128-bit lane: r0-7 g0-7 | r8-15 g8-15.
    const __m256i rg =
        _mm256_packus_epi16(_mm256_add_epi16(luma, red), _mm256_add_epi16(luma, green));
    const __m256i ba = _mm256_packus_epi16(_mm256_add_epi16(luma, blue), _mm256_set1_epi16(255));
    const __m256i rgPairs = _mm256_unpacklo_epi8(rg, _mm256_srli_si256(rg, 8));
    const __m256i baPairs = _mm256_unpacklo_epi8(ba, _mm256_srli_si256(ba, 8));
    const __m256i low = _mm256_unpacklo_epi16(rgPairs, baPairs);  // pixels 0-3 | 8-11
    const __m256i high = _mm256_unpackhi_epi16(rgPairs, baPairs); // pixels 4-7 | 12-15
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out),
                        _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 8),
                        _mm256_permute2x128_si256(low, high, 0x31));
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
    // 32 pixels use 16 chroma samples, read as 8 (stride 1) or 16 (stride 2) bytes per half.
    const size_t chromaBytes = static_cast<size_t>(16) * pixelStride;
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const size_t chromaAt = static_cast<size_t>(x / 2) * pixelStride;
        if (chromaAt + chromaBytes > chromaReadable)
            break;
        const Offsets16 o = chromaOffsets16(u + chromaAt, v + chromaAt, pixelStride);
        const __m128i redLow = _mm256_castsi256_si128(o.red);
        const __m128i greenLow = _mm256_castsi256_si128(o.green);
        const __m128i blueLow = _mm256_castsi256_si128(o.blue);
        const __m128i redHigh = _mm256_extracti128_si256(o.red, 1);
        const __m128i greenHigh = _mm256_extracti128_si256(o.green, 1);
        const __m128i blueHigh = _mm256_extracti128_si256(o.blue, 1);
        for (int part = 0; part < 2; ++part) {
            const __m256i red = doubled(part == 0 ? redLow : redHigh);
            const __m256i green = doubled(part == 0 ? greenLow : greenHigh);
            const __m256i blue = doubled(part == 0 ? blueLow : blueHigh);
            pixels16(y0 + x + 16 * part, red, green, blue, out0 + x + 16 * part);
            if (y1)
                pixels16(y1 + x + 16 * part, red, green, blue, out1 + x + 16 * part);
        }
    }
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
