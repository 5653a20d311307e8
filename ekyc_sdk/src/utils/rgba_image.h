#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ekyc_sdk {

/// An RGBA picture: one 32-bit word per pixel, row-major, R in the lowest byte and A in the
/// highest. On little-endian machines its bytes are those of QImage::Format_RGBA8888.
struct RgbaImage
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // index x + width * y

    RgbaImage() = default;
    RgbaImage(int w, int h)
        : width(w)
        , height(h)
        , pixels(static_cast<std::size_t>(w) * h, 0u)
    {}

    bool isEmpty() const { return width <= 0 || height <= 0; }
    uint32_t pixel(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y];
    }
    uint32_t &pixel(int x, int y)
    {
        return pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y];
    }
    friend bool operator==(const RgbaImage &, const RgbaImage &) = default;
};

constexpr uint32_t packRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255)
{
    return (a << 24) | ((b & 0xFF) << 16) | ((g & 0xFF) << 8) | (r & 0xFF);
}
constexpr uint8_t redOf(uint32_t p)
{
    return static_cast<uint8_t>(p & 0xFF);
}
constexpr uint8_t greenOf(uint32_t p)
{
    return static_cast<uint8_t>((p >> 8) & 0xFF);
}
constexpr uint8_t blueOf(uint32_t p)
{
    return static_cast<uint8_t>((p >> 16) & 0xFF);
}
constexpr uint8_t alphaOf(uint32_t p)
{
    return static_cast<uint8_t>(p >> 24);
}

} // namespace ekyc_sdk
