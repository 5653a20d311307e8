/*
 * Samples a picture to the model's input size by nearest neighbour and normalises it into three
 * floats per pixel, row after row from the top. process allocates the list itself, while
 * processInto fills a buffer the caller owns.
 */
#include "ekyc_sdk/src/ai_service/tensor_image.h"

#include "ekyc_sdk/src/utils/pixel_kernels.h"

#include <cstdint>

namespace ekyc_sdk {

ImageProcessor::ImageProcessor(int height, int width, float mean, float stddev)
    : m_height(height)
    , m_width(width)
    , m_mean(mean)
    , m_stddev(stddev)
{}

std::vector<float> ImageProcessor::process(const RgbaImage &image) const
{
    // Checked before allocating, since a negative size cast to size_t would ask for a huge list.
    if (image.isEmpty() || m_width <= 0 || m_height <= 0)
        return {};
    std::vector<float> out(static_cast<size_t>(m_width) * m_height * 3);
    processInto(image, out);
    return out;
}

bool ImageProcessor::processInto(const RgbaImage &image, std::span<float> out) const
{
    if (image.isEmpty() || m_width <= 0 || m_height <= 0 ||
        out.size() != static_cast<size_t>(m_width) * m_height * 3)
        return false;
    // Nearest-neighbour sampling as ImageUtils::resizeNearest picks it.
    const auto width = static_cast<size_t>(m_width);
    std::vector<int32_t> columns(width);
    // Truncating division keeps the index below image.width: 640 columns onto 256 put column 3 at
    // 7 and column 255 at 637. The 64-bit product cannot overflow.
    for (size_t x = 0; x < width; ++x)
        columns[x] = static_cast<int32_t>(static_cast<int64_t>(x) * image.width / m_width);
    std::vector<uint32_t> picked(width);
    for (int y = 0; y < m_height; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y) * image.height / m_height);
        const uint32_t *row = image.pixels.data() + static_cast<size_t>(sy) * image.width;
        kernels::pickWords(row, columns.data(), width, picked.data());
        normaliseRow(picked, out.data() + static_cast<size_t>(y) * width * 3);
    }
    return true;
}

// The caller must leave room for three floats per pixel at out; the pointer carries no length to
// check.
void ImageProcessor::normaliseRow(std::span<const uint32_t> pixels, float *out) const
{
    kernels::normaliseWords(pixels.data(), pixels.size(), m_mean, m_stddev, out);
}

} // namespace ekyc_sdk
