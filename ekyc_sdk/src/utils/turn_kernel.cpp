#include "ekyc_sdk/src/utils/turn_kernel.h"

#include <cstring>

namespace ekyc_sdk::kernels {

namespace {

// Four words in one 128-bit vector: SSE2 on x86-64, NEON on the phones' ARM cores. The
// compiler's generic vectors keep the kernel the same on both.
using Quad = uint32_t __attribute__((vector_size(16)));

inline Quad load(const uint32_t *p)
{
    Quad q;
    std::memcpy(&q, p, sizeof q);
    return q;
}

inline void store(uint32_t *p, Quad q)
{
    std::memcpy(p, &q, sizeof q);
}

// Rows a, b, c, d of a 4 x 4 block become its columns.
inline void transpose(Quad &a, Quad &b, Quad &c, Quad &d)
{
    const Quad ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Quad ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Quad cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const Quad cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

// Where source (x, y) lands: a quarter turn puts it at (height-1-y, x), three quarters at
// (y, width-1-x).
inline uint32_t *target(uint32_t *dst, size_t dstStride, int width, int height, int quarter, int x,
                        int y)
{
    return quarter == 1 ? dst + static_cast<size_t>(x) * dstStride + (height - 1 - y)
                        : dst + static_cast<size_t>(width - 1 - x) * dstStride + y;
}

} // namespace

void turnQuarter(const uint32_t *src, size_t srcStride, int width, int height, int quarter,
                 uint32_t *dst, size_t dstStride)
{
    const int fullColumns = width - width % 4;
    const int fullRows = height - height % 4;
    // Column groups outside, so each group of destination rows is finished before the next.
    for (int x = 0; x < fullColumns; x += 4) {
        for (int y = 0; y < fullRows; y += 4) {
            const uint32_t *row = src + static_cast<size_t>(y) * srcStride + x;
            Quad r[4] = {load(row), load(row + srcStride), load(row + 2 * srcStride),
                         load(row + 3 * srcStride)};
            if (quarter == 1) {
                // Destination rows run against the source rows: the last source row comes first.
                transpose(r[3], r[2], r[1], r[0]);
                for (int i = 0; i < 4; ++i)
                    store(target(dst, dstStride, width, height, 1, x + i, y + 3), r[3 - i]);
            } else {
                transpose(r[0], r[1], r[2], r[3]);
                for (int i = 0; i < 4; ++i)
                    store(target(dst, dstStride, width, height, 3, x + i, y), r[i]);
            }
        }
    }
    // The ragged right and bottom edges, word by word.
    for (int y = 0; y < height; ++y) {
        const uint32_t *row = src + static_cast<size_t>(y) * srcStride;
        for (int x = y < fullRows ? fullColumns : 0; x < width; ++x)
            *target(dst, dstStride, width, height, quarter, x, y) = row[x];
    }
}

} // namespace ekyc_sdk::kernels
