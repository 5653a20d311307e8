#include "ekyc_sdk/src/ai_service/tensor_image.h"
#include "ekyc_sdk/src/utils/image_utils.h"
#include "tests/unit/ekyc_sdk/support/kernel_targets.h"
#include "tests/unit/ekyc_sdk/support/test_frames.h"

#include <gtest/gtest.h>

#include <cmath>

using ekyc_sdk::ImageUtils;
using ekyc_sdk::RgbaImage;
using ekyc_sdk::SdkConfig;

// Each test runs on every instruction set the kernels have.
class ImageGeometry : public ekyc_test::OnEveryKernelTarget
{};
EKYC_ON_EVERY_KERNEL_TARGET(ImageGeometry);

namespace {

// Pixel value = its own index, so every move is visible.
RgbaImage numbered(int w, int h)
{
    RgbaImage image(w, h);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint32_t>(i);
    return image;
}

SdkConfig config(double sw, double sh, double left, double top, double w, double h)
{
    SdkConfig c;
    c.screenSize = {sw, sh};
    c.maskView = {left, top, w, h};
    return c;
}

} // namespace

TEST_P(ImageGeometry, RotatesClockwiseByQuarterTurns)
{
    // 3 x 2:   0 1 2
    //          3 4 5
    const RgbaImage src = numbered(3, 2);
    const auto r90 = ImageUtils::rotateClockwise(src, 90);
    ASSERT_TRUE(r90.ok());
    EXPECT_EQ(r90->width, 2);
    EXPECT_EQ(r90->pixels, (ekyc_sdk::PixelBuffer{3, 0, 4, 1, 5, 2}));
    EXPECT_EQ(ImageUtils::rotateClockwise(src, 180)->pixels,
              (ekyc_sdk::PixelBuffer{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(ImageUtils::rotateClockwise(src, 270)->pixels,
              (ekyc_sdk::PixelBuffer{2, 5, 1, 4, 0, 3}));
    EXPECT_EQ(*ImageUtils::rotateClockwise(src, 0), src);
    EXPECT_EQ(*ImageUtils::rotateClockwise(*ImageUtils::rotateClockwise(src, 90), 270), src);
    EXPECT_FALSE(ImageUtils::rotateClockwise(src, 45).ok());
}

TEST_P(ImageGeometry, CropMapsTheMaskOfACoverFittedPreview)
{
    struct Case
    {
        const char *what;
        int iw, ih;
        SdkConfig config;
        ImageUtils::CropRect expected;
    };
    const Case cases[] = {
        // r = 0.5 * 16/9 < 1: fitted to the screen height, displayed width 450.
        {"portrait example", 720, 1280, config(400, 800, 16, 210, 368, 228), {66, 336, 589, 365}},
        // r = 2 >= 1: fitted to the screen width, displayed height 800 of which 200 are cut.
        {"wide screen", 400, 400, config(400, 200, 100, 50, 200, 100), {100, 150, 200, 100}},
        // r is NaN (zero screen): takes the width branch; nothing may crash.
        {"zero screen", 100, 100, config(0, 0, 10, 10, 10, 10), {0, 0, 0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImageUtils::cropRect(c.iw, c.ih, c.config), c.expected) << c.what;

    const RgbaImage image = numbered(720, 1280);
    const RgbaImage crop = ImageUtils::cropImage(image, cases[0].config);
    ASSERT_EQ(crop.width, 589);
    ASSERT_EQ(crop.height, 365);
    EXPECT_EQ(crop.pixel(0, 0), image.pixel(66, 336));
    EXPECT_EQ(crop.pixel(588, 364), image.pixel(66 + 588, 336 + 364));
}

TEST_P(ImageGeometry, CropIsClampedToTheImage)
{
    const RgbaImage image = numbered(100, 50);
    // A mask running past the right and bottom edges ends at them.
    const RgbaImage pastRight = ImageUtils::copyCrop(image, 80, 40, 50, 30);
    EXPECT_EQ(pastRight.width, 20);
    EXPECT_EQ(pastRight.height, 10);
    EXPECT_EQ(pastRight.pixel(19, 9), image.pixel(99, 49));
    // A negative origin is clamped to 0 (the size is kept).
    const RgbaImage before = ImageUtils::copyCrop(image, -10, -5, 30, 20);
    EXPECT_EQ(before.width, 30);
    EXPECT_EQ(before.pixel(0, 0), image.pixel(0, 0));
    // Through the screen mapping: a mask wider than the screen still gives a crop.
    const RgbaImage wide = ImageUtils::cropImage(image, config(100, 50, 60, 0, 100, 50));
    EXPECT_EQ(wide.width, 40);
    EXPECT_EQ(wide.pixel(39, 0), image.pixel(99, 0));
    EXPECT_TRUE(ImageUtils::copyCrop(image, 10, 10, 0, 5).isEmpty());
}

TEST_P(ImageGeometry, Resizing)
{
    const RgbaImage src = numbered(4, 2);
    const RgbaImage down = ImageUtils::resizeNearest(src, 2, 1);
    EXPECT_EQ(down.pixels, (ekyc_sdk::PixelBuffer{0, 2}));
    const RgbaImage up = ImageUtils::resizeNearest(src, 8, 4);
    EXPECT_EQ(up.pixel(7, 3), src.pixel(3, 1));
    EXPECT_EQ(up.pixel(1, 1), src.pixel(0, 0));

    // Bilinear: a flat image stays flat, and a 2-pixel ramp gets its midpoint.
    const RgbaImage flat = ekyc_test::solidImage(3, 3, 10, 200, 30);
    EXPECT_EQ(ImageUtils::resizeBilinear(flat, 7, 5), ekyc_test::solidImage(7, 5, 10, 200, 30));
    RgbaImage ramp(2, 1);
    ramp.pixels = {ekyc_sdk::packRgba(0, 0, 0), ekyc_sdk::packRgba(100, 200, 50)};
    const RgbaImage mid = ImageUtils::resizeBilinear(ramp, 1, 1);
    EXPECT_EQ(mid.pixels[0], ekyc_sdk::packRgba(50, 100, 25));
    EXPECT_TRUE(ImageUtils::resizeNearest(src, 0, 3).isEmpty());
}

TEST_P(ImageGeometry, IntoFormsGiveTheFreshResultWhateverTheyWriteOver)
{
    const RgbaImage image = numbered(9, 6);
    const SdkConfig mask = config(100, 100, 10, 20, 50, 40);
    const auto frame = ekyc_test::randomYuvFrame(9, 6, 3, 2, 7);
    // A reused image that was larger, then one that was smaller, then the source itself.
    for (const RgbaImage &before : {numbered(40, 40), numbered(2, 1)}) {
        RgbaImage out = before;
        ASSERT_EQ(ImageUtils::convertCameraImageInto(frame, out), "");
        EXPECT_EQ(out, *ImageUtils::convertCameraImage(frame));
        out = before;
        ASSERT_EQ(ImageUtils::rotateClockwiseInto(image, 90, out), "");
        EXPECT_EQ(out, *ImageUtils::rotateClockwise(image, 90));
        out = before;
        ImageUtils::cropImageInto(image, mask, out);
        EXPECT_EQ(out, ImageUtils::cropImage(image, mask));
    }
    for (const int degrees : {90, 180, 270}) {
        RgbaImage self = image;
        ASSERT_EQ(ImageUtils::rotateClockwiseInto(self, degrees, self), "");
        EXPECT_EQ(self, *ImageUtils::rotateClockwise(image, degrees)) << degrees;
    }
    RgbaImage self = image;
    ImageUtils::copyCropInto(self, 2, 1, 5, 4, self);
    EXPECT_EQ(self, ImageUtils::copyCrop(image, 2, 1, 5, 4));
    // A failed conversion leaves the reused image as it was.
    RgbaImage kept = image;
    ekyc_sdk::CameraImage noPlanes = frame;
    noPlanes.planes.clear();
    EXPECT_NE(ImageUtils::convertCameraImageInto(noPlanes, kept), "");
    EXPECT_EQ(kept, image);
}

// The model input written in one pass equals resizing, then normalising each channel, with the
// float operations of one value at a time: on a camera picture, and on one whose three channels
// take every value (resized to its own size, an odd width that leaves a ragged vector end).
TEST_P(ImageGeometry, ModelInputEqualsResizingThenNormalising)
{
    RgbaImage everyValue(257, 2);
    for (int i = 0; i < 257 * 2; ++i)
        everyValue.pixels[i] = ekyc_sdk::packRgba(i % 256, (255 - i) & 0xFF, (i * 7) & 0xFF);
    const std::pair<RgbaImage, ekyc_sdk::RgbaImage::Size> cases[] = {
        {*ImageUtils::convertCameraImage(ekyc_test::randomYuvFrame(97, 61, 3, 2, 9)), {33, 40}},
        {everyValue, {257, 2}},
    };
    for (const auto &[image, size] : cases)
        for (const auto &[mean, stddev] :
             {std::pair{127.5f, 127.5f}, std::pair{0.0f, 1.0f}, std::pair{123.675f, 58.395f}}) {
            SCOPED_TRACE(testing::Message() << image.width << " wide, mean " << mean);
            const ekyc_sdk::ImageProcessor processor(size.height, size.width, mean, stddev);
            const RgbaImage resized = ImageUtils::resizeNearest(image, size.width, size.height);
            std::vector<float> expected;
            for (const uint32_t p : resized.pixels)
                for (const uint8_t c :
                     {ekyc_sdk::redOf(p), ekyc_sdk::greenOf(p), ekyc_sdk::blueOf(p)})
                    expected.push_back((float(c) - mean) / stddev);
            std::vector<float> tensor(expected.size(), -9.0f);
            ASSERT_TRUE(processor.processInto(image, tensor));
            EXPECT_EQ(tensor, expected);
            EXPECT_EQ(processor.process(image), expected);
            std::vector<float> wrongSize(7, -9.0f);
            EXPECT_FALSE(processor.processInto(image, wrongSize));
            EXPECT_EQ(wrongSize, std::vector<float>(7, -9.0f));
        }
}
