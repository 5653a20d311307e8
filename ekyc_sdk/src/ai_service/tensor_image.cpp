#include "ekyc_sdk/src/ai_service/tensor_image.h"

#include "ekyc_sdk/src/utils/image_utils.h"

namespace ekyc_sdk {

ImageProcessor::ImageProcessor(int height, int width, float mean, float stddev)
    : m_height(height)
    , m_width(width)
    , m_mean(mean)
    , m_stddev(stddev)
{}

std::vector<float> ImageProcessor::process(const RgbaImage &image) const
{
    const RgbaImage resized = ImageUtils::resizeNearest(image, m_width, m_height);
    if (resized.isEmpty())
        return {};
    std::vector<float> out;
    out.reserve(resized.pixels.size() * 3);
    for (const uint32_t p : resized.pixels) {
        out.push_back((float(redOf(p)) - m_mean) / m_stddev);
        out.push_back((float(greenOf(p)) - m_mean) / m_stddev);
        out.push_back((float(blueOf(p)) - m_mean) / m_stddev);
    }
    return out;
}

} // namespace ekyc_sdk
