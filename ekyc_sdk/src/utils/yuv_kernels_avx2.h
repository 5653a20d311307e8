#pragma once

#include <cstddef>
#include <cstdint>

namespace ekyc_sdk::kernels {

/// Whether this machine can run `convertRowsAvx2` (checked once).
bool haveAvx2();

/// Converts the leading pixels of one or two luma rows (`y1`/`out1` may be null) that share one
/// chroma row, 32 pixels at a time, with the same exact integer formula as `yuvToRgba`.
/// Reads at most `chromaReadable` bytes from `u` and `v`. Handles pixel strides 1 and 2; returns
/// how many leading pixels it converted (0 for other strides, rows under 32 pixels or without
/// AVX2); the caller converts the rest.
int convertRowsAvx2(const uint8_t *y0, const uint8_t *y1, const uint8_t *u, const uint8_t *v,
                    int pixelStride, size_t chromaReadable, int width, uint32_t *out0,
                    uint32_t *out1);

} // namespace ekyc_sdk::kernels
