/*
 * Resizes a picture and normalises its channels into the float layout a model takes. The
 * constructor fills a table with one float per channel value, and both the whole-picture path and
 * the single-row path read from it, so they give equal floats for equal pixels.
 */
#include "ekyc_sdk/src/ai_service/tensor_image.h"

#include <cstdint>

namespace ekyc_sdk {

ImageProcessor::ImageProcessor(int height, int width, float mean, float stddev)
    : m_height(height)
    , m_width(width)
{
    // With mean and deviation 127.5, 0 becomes -1 and 255 becomes 1.
    for (int c = 0; c < 256; ++c)
        m_normalised[c] = (float(c) - mean) / stddev;
}

std::vector<float> ImageProcessor::process(const RgbaImage &image) const
{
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
    std::vector<int> columns(static_cast<size_t>(m_width));
    // The columns are the same for each row, so they are worked out once. For 640 pixels into 256,
    // x = 255 reads column 637, and the result stays below the picture's width.
    for (int x = 0; x < m_width; ++x)
        columns[x] = static_cast<int>(static_cast<int64_t>(x) * image.width / m_width);
    float *to = out.data();
    for (int y = 0; y < m_height; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y) * image.height / m_height);
        const uint32_t *row = image.pixels.data() + static_cast<size_t>(sy) * image.width;
        for (int x = 0; x < m_width; ++x) {
            const uint32_t p = row[columns[x]];
            *to++ = m_normalised[redOf(p)];
            *to++ = m_normalised[greenOf(p)];
            *to++ = m_normalised[blueOf(p)];
        }
    }
    return true;
}

void ImageProcessor::normaliseRow(std::span<const uint32_t> pixels, float *out) const
{
    for (const uint32_t p : pixels) {
        *out++ = m_normalised[redOf(p)];
        *out++ = m_normalised[greenOf(p)];
        *out++ = m_normalised[blueOf(p)];
    }
}

} // namespace ekyc_sdk
