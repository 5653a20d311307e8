#pragma once

#include <cstdint>

namespace ekyc_sdk::kernels {

// The module's colour formula, one pixel at a time: the reference the vector kernels are held to,
// and what they use for the pixels a whole vector does not cover.
//
// The colour matrix works in units of 1/1024 (R, B) and 1/131072 (G). All coefficients are dyadic,
// so the real-valued formula is computed exactly in integers; the rounding half (+512 or +65536)
// is folded into each chroma offset. Luma is a whole number of units, so
// round(y + c) == y + floor(c + 1/2) exactly, and every pixel reduces to y + offset, then clamp.

/// floor((1436 v - 179 * 1024 + 512) / 1024): the red offset for chroma value v.
constexpr int redOffset(int v)
{
    return (1436 * v - 182784) >> 10;
}
/// floor((131072 * 135 + 65536 - 46549 u - 93604 v) / 131072): the green offset.
constexpr int greenOffset(int u, int v)
{
    return (17760256 - 46549 * u - 93604 * v) >> 17;
}
/// floor((1814 u - 227 * 1024 + 512) / 1024): the blue offset for chroma value u.
constexpr int blueOffset(int u)
{
    return (1814 * u - 231936) >> 10;
}

constexpr uint32_t clampByte(int value)
{
    return value < 0 ? 0u : value > 255 ? 255u : uint32_t(value);
}

/// One pixel word (R lowest, alpha 255) of the module's YUV -> RGB formula.
constexpr uint32_t yuvToRgba(int y, int u, int v)
{
    return 0xFF000000u | (clampByte(y + blueOffset(u)) << 16) |
           (clampByte(y + greenOffset(u, v)) << 8) | clampByte(y + redOffset(v));
}

} // namespace ekyc_sdk::kernels
