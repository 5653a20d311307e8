#pragma once

#include "ekyc_sdk/src/utils/camera_image.h"
#include "ekyc_sdk/src/utils/result.h"
#include "ekyc_sdk/src/utils/rgba_image.h"
#include "ekyc_sdk/src/utils/sdk_config.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace ekyc_sdk {

/// Stateless conversions from camera frames to RGBA images, and the geometry on those images.
class ImageUtils
{
public:
    /// YUV 4:2:0 and BGRA 8888 frames are converted; any other format is a failure.
    static Result<RgbaImage> convertCameraImage(const CameraImage &image);
    /// Three planes Y, U, V; U and V are addressed with plane 1's row and pixel strides.
    static Result<RgbaImage> convertYUV420ToImage(const CameraImage &image);
    /// One pixel word (R lowest, alpha 255) for y, u, v in 0..255.
    static uint32_t yuv2rgb(int y, int u, int v);
    /// One plane of B,G,R,A bytes whose own width and height must be present.
    static Result<RgbaImage> convertBGRA8888ToImage(const CameraImage &image);

    /// Clockwise rotation by 0, 90, 180 or 270 degrees (any multiple of 90 is reduced).
    static Result<RgbaImage> rotateClockwise(const RgbaImage &image, int degrees);
    static RgbaImage resizeNearest(const RgbaImage &image, int width, int height);
    static RgbaImage resizeBilinear(const RgbaImage &image, int width, int height);
    /// The rectangle (x, y, w, h) clamped into the image; empty when nothing of it remains.
    static RgbaImage copyCrop(const RgbaImage &image, int x, int y, int w, int h);
    /// The part of the image that lay under the mask of a cover-fitted preview.
    static RgbaImage cropImage(const RgbaImage &image, const SdkConfig &config);

    // The *Into forms write into a caller-owned image and reuse its storage when it is large
    // enough; `out` may be the input image. A frame-sized buffer allocated and freed per frame
    // is handed back to the OS by the allocator and faulted in again on the next frame, which
    // costs more than the pixel work, so owners that see frame after frame keep their images.
    // Each returns the failure text of its value-returning twin, empty on success, and leaves
    // `out` untouched on failure.
    [[nodiscard]] static std::string convertCameraImageInto(const CameraImage &image,
                                                            RgbaImage &out);
    [[nodiscard]] static std::string convertYUV420ToImageInto(const CameraImage &image,
                                                              RgbaImage &out);
    [[nodiscard]] static std::string convertBGRA8888ToImageInto(const CameraImage &image,
                                                                RgbaImage &out);
    [[nodiscard]] static std::string rotateClockwiseInto(const RgbaImage &image, int degrees,
                                                         RgbaImage &out);
    static void copyCropInto(const RgbaImage &image, int x, int y, int w, int h, RgbaImage &out);
    static void cropImageInto(const RgbaImage &image, const SdkConfig &config, RgbaImage &out);
    /// The same pixels as `rotateClockwise(convertCameraImage(image), degrees)`, converted and
    /// turned in one pass.
    [[nodiscard]] static std::string convertTurnedInto(const CameraImage &image, int degrees,
                                                       RgbaImage &out);
    /// The same pixels as `cropImage(rotateClockwise(convertCameraImage(image), degrees),
    /// config)`, but only the pixels of the crop are converted, turned as they are written.
    [[nodiscard]] static std::string convertTurnedCropInto(const CameraImage &image, int degrees,
                                                           const SdkConfig &config, RgbaImage &out);

    /// One row of a sampled picture: its index and its pixels, valid during the call only.
    using SampledRow = std::function<void(int y, std::span<const uint32_t> pixels)>;
    /// Hands the rows of `resizeNearest(rotateClockwise(convertCameraImage(image), degrees),
    /// width, height)` to `row`, top to bottom, without making the picture: only the frame
    /// rows the resize picks from are converted, each across the columns it picks from. `turned`,
    /// when given, receives the size of the turned frame the rows were sampled from. No row is
    /// handed over on failure.
    [[nodiscard]] static std::string convertTurnedSampledRows(const CameraImage &image, int degrees,
                                                              int width, int height,
                                                              const SampledRow &row,
                                                              RgbaImage::Size *turned = nullptr);
    /// The same for the guide-frame crop: the rows of `resizeNearest(cropImage(rotateClockwise(
    /// convertCameraImage(image), degrees), config), width, height)`, only the frame rows the
    /// resize picks from converted. `crop` receives the crop's size; a guide frame wholly outside
    /// the picture leaves it empty and hands no row over, which is not a failure.
    [[nodiscard]] static std::string
    convertTurnedCropSampledRows(const CameraImage &image, int degrees, const SdkConfig &config,
                                 int width, int height, const SampledRow &row,
                                 RgbaImage::Size *crop = nullptr);

    struct CropRect
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        friend bool operator==(const CropRect &, const CropRect &) = default;
    };
    /// The unclamped pixel rectangle that `cropImage` copies from an image of that size.
    static CropRect cropRect(int imageWidth, int imageHeight, const SdkConfig &config);
};

} // namespace ekyc_sdk
