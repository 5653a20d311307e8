#pragma once

#include "ekyc_sdk/src/utils/rgba_image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ekyc_sdk {

/// Turns an RGBA image into a model's float input: nearest-neighbour resize to the tensor's
/// height x width, then R, G, B per pixel as (value - mean) / stddev. Built once, reused.
class ImageProcessor
{
public:
    ImageProcessor(int height, int width, float mean = 0.0f, float stddev = 1.0f);

    int height() const { return m_height; }
    int width() const { return m_width; }
    /// Row-major R, G, B floats, height * width * 3 of them; empty for an empty image.
    std::vector<float> process(const RgbaImage &image) const;
    /// The same floats written straight into `out` (a model's input tensor), resized and
    /// normalised in one pass; false, with `out` untouched, for an empty image or an `out` of
    /// another size.
    bool processInto(const RgbaImage &image, std::span<float> out) const;
    /// The R, G, B floats of `pixels`, one picture row already resized, into `out` (3 floats
    /// per pixel, as `processInto` writes them).
    void normaliseRow(std::span<const uint32_t> pixels, float *out) const;

private:
    int m_height;
    int m_width;
    float m_mean;
    float m_stddev;
};

} // namespace ekyc_sdk
