// A camera frame as the platform describes it (format, size, planes with their strides and
// sizes) with the geometry of a check, through every preparation path the checks use. Bad
// descriptors must be refused with a text; the one-pass paths (converted and turned, converted
// turned and cropped, sampled row by row, into reused buffers as the checks keep them) must give
// the pixels of the step-by-step path.

#include "ekyc_sdk/src/utils/image_utils.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

using namespace ekyc_sdk;

[[noreturn]] void finding(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

int sideOf(FuzzedDataProvider &in)
{
    // Mostly camera-like small sizes; now and then anything an int can hold.
    if (in.ConsumeIntegralInRange(0, 15) == 0)
        return in.ConsumeIntegral<int>();
    return in.ConsumeIntegralInRange(-2, 72);
}

double coordinateOf(FuzzedDataProvider &in)
{
    static constexpr std::array<double, 4> odd{std::numeric_limits<double>::quiet_NaN(),
                                               std::numeric_limits<double>::infinity(),
                                               -std::numeric_limits<double>::infinity(), 1e300};
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
        return in.PickValueInArray(odd);
    case 1:
        return in.ConsumeFloatingPoint<double>();
    default:
        return in.ConsumeFloatingPointInRange(-100.0, 1000.0);
    }
}

std::optional<int> optionalOf(FuzzedDataProvider &in, int low, int high)
{
    if (!in.ConsumeBool())
        return std::nullopt;
    return in.ConsumeIntegralInRange(low, high);
}

CameraImage frameOf(FuzzedDataProvider &in)
{
    CameraImage frame;
    frame.format = static_cast<ImageFormatGroup>(in.ConsumeIntegralInRange(0, 4));
    frame.width = sideOf(in);
    frame.height = sideOf(in);
    const int planes = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < planes; ++i) {
        CameraPlane plane;
        plane.bytesPerRow = in.ConsumeIntegralInRange(-4, 320);
        plane.bytesPerPixel = optionalOf(in, -1, 4);
        plane.width = optionalOf(in, -2, 72);
        plane.height = optionalOf(in, -2, 72);
        plane.bytes.resize(in.ConsumeIntegralInRange<size_t>(0, 24000));
        frame.planes.push_back(std::move(plane));
    }
    // The pixel values matter less than the layout: the rest of the input, repeated.
    const std::vector<uint8_t> pattern = in.ConsumeRemainingBytes<uint8_t>();
    for (CameraPlane &plane : frame.planes) {
        for (size_t i = 0; i < plane.bytes.size(); ++i)
            plane.bytes[i] = pattern.empty() ? uint8_t(i * 7) : pattern[i % pattern.size()];
    }
    return frame;
}

void expectSame(const RgbaImage &oneStep, const RgbaImage &stepwise, const char *what)
{
    if (!(oneStep == stepwise))
        finding(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    static constexpr std::array<int, 7> orientations{0, 90, 180, 270, -90, 450, 45};
    const int degrees =
        in.ConsumeBool() ? in.PickValueInArray(orientations) : in.ConsumeIntegral<int>();
    SdkConfig config;
    config.screenSize = {coordinateOf(in), coordinateOf(in)};
    config.maskView = {coordinateOf(in), coordinateOf(in), coordinateOf(in), coordinateOf(in)};
    config.camera.sensorOrientation = degrees;
    const CameraImage frame = frameOf(in);

    // The checks keep their images from frame to frame; so do these.
    static RgbaImage turned;
    static RgbaImage cropped;
    static RgbaImage turnedCrop;

    const Result<RgbaImage> converted = ImageUtils::convertCameraImage(frame);
    const std::string turnError = ImageUtils::convertTurnedInto(frame, degrees, turned);
    const std::string cropError =
        ImageUtils::convertTurnedCropInto(frame, degrees, config, turnedCrop);
    // The face detector's input, sampled smaller and larger than most frames here.
    static constexpr std::array<RgbaImage::Size, 2> sampleSizes{{{7, 5}, {97, 83}}};
    std::array<RgbaImage, 2> sampled;
    std::string sampleError;
    for (size_t i = 0; i < sampleSizes.size(); ++i) {
        const std::string error = ImageUtils::convertTurnedSampledRows(
            frame, degrees, sampleSizes[i].width, sampleSizes[i].height,
            [&](int, std::span<const uint32_t> pixels) {
                sampled[i].pixels.insert(sampled[i].pixels.end(), pixels.begin(), pixels.end());
                sampled[i].width = static_cast<int>(pixels.size());
                ++sampled[i].height;
            });
        if (i > 0 && error.empty() != sampleError.empty())
            finding("a frame is sampled at one size and refused at another");
        sampleError = error;
    }
    // The guide-frame crop's input, sampled the same way.
    RgbaImage sampledCrop;
    const std::string cropSampleError = ImageUtils::convertTurnedCropSampledRows(
        frame, degrees, config, 97, 83, [&](int, std::span<const uint32_t> pixels) {
            sampledCrop.pixels.insert(sampledCrop.pixels.end(), pixels.begin(), pixels.end());
            sampledCrop.width = static_cast<int>(pixels.size());
            ++sampledCrop.height;
        });
    if (cropSampleError.empty() != sampleError.empty())
        finding("a frame is sampled whole and refused for its crop, or the other way");
    if (!converted) {
        if (converted.error().empty())
            finding("a refused frame has no reason");
        if (turnError.empty() || cropError.empty() || sampleError.empty())
            finding("a frame refused by the conversion is accepted by a one-pass path");
        return 0;
    }
    const Result<RgbaImage> rotated = ImageUtils::rotateClockwise(*converted, degrees);
    if (!rotated) {
        if (turnError.empty() || cropError.empty() || sampleError.empty())
            finding("a rotation refused step by step is accepted in one pass");
        return 0;
    }
    if (!turnError.empty() || !cropError.empty() || !sampleError.empty())
        finding("a frame accepted step by step is refused in one pass");
    for (size_t i = 0; i < sampleSizes.size(); ++i)
        expectSame(sampled[i],
                   ImageUtils::resizeNearest(*rotated, sampleSizes[i].width, sampleSizes[i].height),
                   "sampled as the rows are handed over differs");
    expectSame(turned, *rotated, "converted and turned in one pass differs");
    ImageUtils::cropImageInto(turned, config, cropped);
    expectSame(cropped, ImageUtils::cropImage(*rotated, config),
               "cropping into a kept image differs");
    expectSame(turnedCrop, cropped, "converted, turned and cropped in one pass differs");
    expectSame(sampledCrop,
               cropped.isEmpty() ? RgbaImage() : ImageUtils::resizeNearest(cropped, 97, 83),
               "the crop sampled as the rows are handed over differs");
    return 0;
}
