#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace ekyc_sdk {

/// The allocator of pixel storage. Growing leaves the new words unwritten, since every image
/// operation writes all the pixels it makes (zero-filling a frame first costs as much as a
/// third of converting it), and blocks start on a cache line, so that the kernels' rows of
/// whole vectors do not straddle lines.
template <typename T> struct PixelAllocator
{
    using value_type = T;
    static constexpr std::align_val_t kAlignment{64};

    PixelAllocator() = default;
    template <typename U> PixelAllocator(const PixelAllocator<U> &) {}

    T *allocate(std::size_t n)
    {
        return static_cast<T *>(::operator new(n * sizeof(T), kAlignment));
    }
    void deallocate(T *p, std::size_t) { ::operator delete(p, kAlignment); }
    /// Value-less construction default-initialises: the word keeps whatever the memory held.
    template <typename U> void construct(U *p) { ::new (static_cast<void *>(p)) U; }
    template <typename U, typename... Args> void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const PixelAllocator &, const PixelAllocator &) { return true; }
};

/// One 32-bit word per pixel, row-major.
using PixelBuffer = std::vector<uint32_t, PixelAllocator<uint32_t>>;

/// An RGBA picture: one 32-bit word per pixel, row-major, R in the lowest byte and A in the
/// highest. On little-endian machines its bytes are those of QImage::Format_RGBA8888.
struct RgbaImage
{
    struct Size
    {
        int width = 0;
        int height = 0;
        friend bool operator==(const Size &, const Size &) = default;
    };

    int width = 0;
    int height = 0;
    PixelBuffer pixels; // index x + width * y

    RgbaImage() = default;
    /// A black, transparent image.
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
