#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The vector kernels behind frame conversion, turning and sampling. One source for every
// processor: each call runs the best instruction set the machine has (SSE4, AVX2 or AVX-512 on
// x86-64, NEON on arm64) and gives the same words as the one-pixel formula of yuv_formula.h.
namespace ekyc_sdk::kernels {

/// One or two luma rows that share one chroma row, from a chroma pair's first pixel on.
struct YuvRowSpan
{
    const uint8_t *y0 = nullptr;
    const uint8_t *y1 = nullptr; // null for a lone row
    const uint8_t *u = nullptr;
    const uint8_t *v = nullptr;
    int pixelStride = 1;       // bytes between chroma samples
    size_t chromaReadable = 0; // bytes that may be read from `u` and from `v`
    int width = 0;
    uint32_t *out0 = nullptr;
    uint32_t *out1 = nullptr; // null when `y1` is
};

/// Converts `width` pixels of each row of the span with the module's colour formula.
void convertYuvRows(const YuvRowSpan &span);

/// Reorders one row of B,G,R,A bytes into pixel words (R lowest).
void bgraRowToRgba(const uint8_t *bgra, int width, uint32_t *out);

/// Writes the `width` x `height` block of words at `src` (rows `srcStride` words apart) turned
/// clockwise by one quarter (`quarter` 1) or three quarters (`quarter` 3) into `dst`, a block
/// `height` wide and `width` tall with rows `dstStride` words apart. The blocks must not overlap.
void turnQuarter(const uint32_t *src, size_t srcStride, int width, int height, int quarter,
                 uint32_t *dst, size_t dstStride);

/// out[i] = words[picks[i]] for i in 0..count-1: a nearest-neighbour resize's pick of a row.
void pickWords(const uint32_t *words, const int32_t *picks, size_t count, uint32_t *out);

/// R, G, B of each of `count` pixel words as (value - mean) / stddev in floats, three per pixel:
/// a model's input row.
void normaliseWords(const uint32_t *pixels, size_t count, float mean, float stddev, float *out);

/// The instruction sets the kernels were built for that this machine runs, best first as
/// Highway numbers them (for the tests, which run every kernel on each).
std::vector<int64_t> kernelTargets();

} // namespace ekyc_sdk::kernels
