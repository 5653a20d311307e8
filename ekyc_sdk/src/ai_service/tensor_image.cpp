#include "ekyc_sdk/src/ai_service/tensor_image.h"

#include <array>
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
    // Each channel value has one normalised float; a table gives the same floats as computing
    // them, without a division per value.
    std::array<float, 256> normalised;
    for (int c = 0; c < 256; ++c)
        normalised[c] = (float(c) - m_mean) / m_stddev;
    // Nearest-neighbour sampling as ImageUtils::resizeNearest picks it.
    std::vector<int> columns(static_cast<size_t>(m_width));
    for (int x = 0; x < m_width; ++x)
        columns[x] = static_cast<int>(static_cast<int64_t>(x) * image.width / m_width);
    float *to = out.data();
    for (int y = 0; y < m_height; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y) * image.height / m_height);
        const uint32_t *row = image.pixels.data() + static_cast<size_t>(sy) * image.width;
        for (int x = 0; x < m_width; ++x) {
            const uint32_t p = row[columns[x]];
            *to++ = normalised[redOf(p)];
            *to++ = normalised[greenOf(p)];
            *to++ = normalised[blueOf(p)];
        }
    }
    return true;
}

} // namespace ekyc_sdk
