#pragma once

#include <cstddef>
#include <cstdint>

namespace ekyc_sdk::kernels {

/// Writes the `width` x `height` block of words at `src` (rows `srcStride` words apart) turned
/// clockwise by one quarter (`quarter` 1) or three quarters (`quarter` 3) into `dst`, a block
/// `height` wide and `width` tall with rows `dstStride` words apart. The blocks must not overlap.
void turnQuarter(const uint32_t *src, size_t srcStride, int width, int height, int quarter,
                 uint32_t *dst, size_t dstStride);

} // namespace ekyc_sdk::kernels
