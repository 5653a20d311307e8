/*
 * Compares the module's frame conversions with slow reference versions, on each instruction set
 * that the kernels offer on this machine. Whole-frame conversion is checked against the per-pixel
 * formula; the one-pass forms that also turn, crop or sample are checked against doing those steps
 * one after another. Sampled rows arrive through a callback, and gatherInto puts them back
 * together into a picture that can be compared. Malformed input must give an error text and leave
 * the output as it was.
 */
#include "ekyc_sdk/src/utils/image_utils.h"
#include "tests/unit/ekyc_sdk/support/kernel_targets.h"
#include "tests/unit/ekyc_sdk/support/test_frames.h"

#include <gtest/gtest.h>

using ekyc_sdk::CameraImage;
using ekyc_sdk::ImageFormatGroup;
using ekyc_sdk::ImageUtils;

// Each test runs on every instruction set the kernels have.
class FrameConversion : public ekyc_test::OnEveryKernelTarget
{};
// Parameterised tests run only through an instantiation; this one supplies the targets and their
// names.
EKYC_ON_EVERY_KERNEL_TARGET(FrameConversion);

namespace {

// A row sink that gathers the rows handed over, in order, into a picture `width` wide.
ImageUtils::SampledRow gatherInto(ekyc_sdk::RgbaImage &out, int width)
{
    // The picture is held by reference, so it must outlive the sink, and it must start empty
    // because its height counts the rows received so far.
    return [&out, width](int y, std::span<const uint32_t> pixels) {
        EXPECT_EQ(y, out.height) << "rows come top to bottom";
        EXPECT_EQ(pixels.size(), size_t(width));
        // The pixels are copied at once, so nothing here depends on the span after the call
        // returns.
        out.pixels.insert(out.pixels.end(), pixels.begin(), pixels.end());
        // Set with each row, so a picture that receives no row keeps its initial size and equals a
        // default one.
        out.width = width;
        ++out.height;
    };
}

// Returns the error text, empty on success. The size of the turned picture is written only if the
// caller asks for it.
std::string sampleRows(const CameraImage &frame, int degrees, int width, int height,
                       ekyc_sdk::RgbaImage &out, ekyc_sdk::RgbaImage::Size *turned = nullptr)
{
    return ImageUtils::convertTurnedSampledRows(frame, degrees, width, height,
                                                gatherInto(out, width), turned);
}

// The same for the part of the turned frame under the mask; here the optional size is that of the
// crop before sampling.
std::string sampleCropRows(const CameraImage &frame, int degrees, const ekyc_sdk::SdkConfig &mask,
                           int width, int height, ekyc_sdk::RgbaImage &out,
                           ekyc_sdk::RgbaImage::Size *crop = nullptr)
{
    return ImageUtils::convertTurnedCropSampledRows(frame, degrees, mask, width, height,
                                                    gatherInto(out, width), crop);
}

} // namespace

TEST_P(FrameConversion, YuvFramesWithPaddedRowsAndBothPixelStrides)
{
    struct Case
    {
        int width, height, padding, pixelStride;
    };
    // Odd sizes make the last chroma column and row serve a single pixel column and row. The 33 x
    // 17 frame with stride 2 has 17 x 9 chroma samples in rows of 16 * 2 + 1 + 5 = 38 bytes; the 1
    // x 1 frame has just one sample per plane.
    const Case cases[] = {
        {64, 48, 0, 1},
        {64, 48, 0, 2},
        {64, 48, 32, 1},
        {64, 48, 32, 2},
        {33, 17, 3, 1},
        {33, 17, 5, 2},
        {1, 1, 0, 1},
        {37, 29, 11, 3},
        // Wide rows take whole vectors, an overlapping last one and a ragged tail on every
        // instruction set (16 to 64 pixels a vector).
        {320, 9, 0, 1},
        {320, 9, 0, 2},
        {301, 6, 7, 2},
        {1283, 3, 64, 1},
    };
    // Each case gets its own seed, so the frames differ from one another but not from run to run.
    uint32_t seed = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " pad " << c.padding
                                        << " pixel stride " << c.pixelStride);
        const CameraImage frame =
            ekyc_test::randomYuvFrame(c.width, c.height, c.padding, c.pixelStride, seed++);
        const auto image = ImageUtils::convertCameraImage(frame);
        ASSERT_TRUE(image.ok()) << image.error();
        EXPECT_EQ(*image, ekyc_test::referenceConvert(frame));
    }
}

// Every (y, u, v) through whole frames, so the row kernels are checked on every input too: each
// 512 x 512 frame holds all 65536 chroma pairs (one per 2 x 2 block) and four luma values each.
// Pixel strides 1 and 2 take the vector kernel; stride 3, which no camera delivers, the one-pixel
// formula. Sampling the frame at its own size picks every pixel, so the sampler's
// own formula is checked on every input too.
TEST_P(FrameConversion, EveryInputThroughWholeFramesMatchesTheFormula)
{
    // Twice 256 in each direction, so every chroma value has two columns or two rows of pixels.
    constexpr int side = 512;
    for (const int pixelStride : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "pixel stride " << pixelStride);
        const int chromaStride = 256 * pixelStride;
        CameraImage frame{ImageFormatGroup::yuv420, side, side, {}};
        frame.planes.push_back({std::vector<uint8_t>(side * side), side, 1, side, side});
        for (int p = 0; p < 2; ++p)
            frame.planes.push_back({std::vector<uint8_t>(size_t(chromaStride) * 256), chromaStride,
                                    pixelStride, 256, 256});
        for (int cy = 0; cy < 256; ++cy)
            for (int cx = 0; cx < 256; ++cx) {
                // One chroma plane counts along the columns and the other along the rows, so pixel
                // (x, y) has u = x / 2 and v = y / 2. The check below relies on this.
                frame.planes[1].bytes[cy * chromaStride + cx * pixelStride] =
                    static_cast<uint8_t>(cx);
                frame.planes[2].bytes[cy * chromaStride + cx * pixelStride] =
                    static_cast<uint8_t>(cy);
            }
        int mismatches = 0;
        // Each 2 x 2 block holds the luma values base to base + 3, so 64 passes cover all 256 of
        // them. With base 4, pixel (3, 5) has luma 4 + 2 + 1 = 7, u = 1 and v = 2. Together the
        // passes visit 64 * 512 * 512 = 2^24 inputs, each combination once.
        for (int base = 0; base < 256; base += 4) {
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    frame.planes[0].bytes[y * side + x] =
                        static_cast<uint8_t>(base + (y % 2) * 2 + x % 2);
            const auto image = ImageUtils::convertYUV420ToImage(frame);
            ASSERT_TRUE(image.ok());
            // Must be a new picture in each pass, since the row sink appends to what is there.
            ekyc_sdk::RgbaImage sampled;
            ASSERT_EQ(sampleRows(frame, 0, side, side, sampled), "");
            EXPECT_TRUE(sampled == *image) << "sampled, luma from " << base;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const int luma = base + (y % 2) * 2 + x % 2;
                    // The counter rises only on a mismatch, because && skips it otherwise. The
                    // first four are printed one by one and the rest only counted, which keeps the
                    // output readable when a kernel is wrong throughout.
                    if (image->pixel(x, y) != ekyc_test::referenceYuv2rgb(luma, x / 2, y / 2) &&
                        ++mismatches < 5)
                        ADD_FAILURE() << "y " << luma << " u " << x / 2 << " v " << y / 2;
                }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// With padded luma rows, reading plane 0 as if rows were `width` long would shear the picture.
TEST_P(FrameConversion, LumaRowStrideIsHonoured)
{
    // Luma rows are 8 pixels and 8 padding bytes long, chroma rows 4 samples and 8 padding bytes.
    CameraImage frame = ekyc_test::randomYuvFrame(8, 4, 8, 1, 7);
    auto &luma = frame.planes[0].bytes;
    // Each row has its own grey, 0, 40, 80 and 120, against padding of 255. If rows were taken as
    // 8 bytes long, pixel (7, 1) would read byte 15, which is padding, and come out white and not
    // at 40.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            luma[size_t(y) * 16 + x] =
                x < 8 ? static_cast<uint8_t>(40 * y) : 255; // padding is white
    const auto image = ImageUtils::convertYUV420ToImage(frame);
    ASSERT_TRUE(image.ok());
    // Column 7 is the last one before the padding, and its chroma sample has index 7 / 2 = 3.
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(image->pixel(7, y),
                  ImageUtils::yuv2rgb(
                      40 * y, frame.planes[1].bytes[(y / 2) * frame.planes[1].bytesPerRow + 3],
                      frame.planes[2].bytes[(y / 2) * frame.planes[2].bytesPerRow + 3]));
}

TEST_P(FrameConversion, BgraFramesWithAndWithoutRowPadding)
{
    // A row of 21 pixels takes 84 bytes, and 96 with the padding of 12.
    for (const int padding : {0, 12}) {
        const CameraImage frame = ekyc_test::randomBgraFrame(21, 9, padding, 3 + padding);
        const auto image = ImageUtils::convertCameraImage(frame);
        ASSERT_TRUE(image.ok()) << image.error();
        EXPECT_EQ(*image, ekyc_test::referenceConvert(frame)) << "padding " << padding;
    }
}

TEST_P(FrameConversion, MalformedFramesAreReportedNotRead)
{
    // Valid frames that each case spoils in one respect, so a refusal can be put down to that
    // change. The YUV frame has 16 * 8 = 128 luma bytes and, in each chroma plane, 4 rows of 7 * 2
    // + 1 = 15 bytes, 60 in all.
    const auto yuv = [] { return ekyc_test::randomYuvFrame(16, 8, 0, 2, 5); };
    const auto bgra = [] { return ekyc_test::randomBgraFrame(16, 8, 0, 5); };
    struct Case
    {
        const char *what;
        CameraImage frame;
    };
    std::vector<Case> cases;
    // The lambda is called on the spot and returns the altered copy, which keeps each change
    // beside its label.
    cases.push_back({"unknown format", [&] {
                         auto f = yuv();
                         f.format = ImageFormatGroup::jpeg;
                         return f;
                     }()});
    cases.push_back({"no pixel stride", [&] {
                         auto f = yuv();
                         f.planes[1].bytesPerPixel.reset();
                         return f;
                     }()});
    cases.push_back({"two planes", [&] {
                         auto f = yuv();
                         f.planes.pop_back();
                         return f;
                     }()});
    cases.push_back({"short luma", [&] {
                         auto f = yuv();
                         f.planes[0].bytes.resize(100);
                         return f;
                     }()});
    // One byte is enough to make the plane too short: the last sample sits at 3 * 15 + 14 = 59,
    // the very byte removed.
    cases.push_back({"short chroma", [&] {
                         auto f = yuv();
                         f.planes[2].bytes.pop_back();
                         return f;
                     }()});
    // The buffer keeps its full length here, so a check of the byte count alone would let this
    // frame through.
    cases.push_back({"luma stride below width", [&] {
                         auto f = yuv();
                         f.planes[0].bytesPerRow = 8;
                         return f;
                     }()});
    cases.push_back({"zero size", [&] {
                         auto f = yuv();
                         f.width = 0;
                         return f;
                     }()});
    cases.push_back({"BGRA without width", [&] {
                         auto f = bgra();
                         f.planes[0].width.reset();
                         return f;
                     }()});
    cases.push_back({"BGRA without height", [&] {
                         auto f = bgra();
                         f.planes[0].height.reset();
                         return f;
                     }()});
    // 40 bytes are less than a single row of 64.
    cases.push_back({"BGRA short plane", [&] {
                         auto f = bgra();
                         f.planes[0].bytes.resize(40);
                         return f;
                     }()});
    cases.push_back({"BGRA without plane", [&] {
                         auto f = bgra();
                         f.planes.clear();
                         return f;
                     }()});
    for (const Case &c : cases) {
        const auto image = ImageUtils::convertCameraImage(c.frame);
        // A refusal needs both the failed state and a message for the caller.
        EXPECT_FALSE(image.ok()) << c.what;
        EXPECT_FALSE(image.error().empty()) << c.what;
    }
}

namespace {

// Clockwise quarter turns pixel by pixel: turned (X, Y) shows source (Y, h-1-X) per quarter.
ekyc_sdk::RgbaImage referenceTurn(const ekyc_sdk::RgbaImage &image, int quarter)
{
    // With no quarter turns the copy is returned as it is. A negative count would do the same, so
    // callers bring it into 0 to 3 first.
    ekyc_sdk::RgbaImage out = image;
    for (int q = 0; q < quarter; ++q) {
        // Width and height change places on each quarter turn. For a source 3 wide and 2 high,
        // pixel (0, 0) of the result comes from (0, 1), so the bottom left corner moves to the top
        // left.
        ekyc_sdk::RgbaImage next(out.height, out.width);
        for (int y = 0; y < next.height; ++y)
            for (int x = 0; x < next.width; ++x)
                next.pixel(x, y) = out.pixel(y, out.height - 1 - x);
        out = std::move(next);
    }
    return out;
}

// Makes a configuration with only the screen size and the mask's rectangle on that screen set; the
// rest keeps its defaults.
ekyc_sdk::SdkConfig maskOn(double sw, double sh, double left, double top, double w, double h)
{
    ekyc_sdk::SdkConfig c;
    c.screenSize = {sw, sh};
    c.maskView = {left, top, w, h};
    return c;
}

} // namespace

// The one-pass forms against converting the whole frame, turning it and cropping it, on both
// layouts, both chroma pixel strides, padded rows and odd sizes, so that crops start on odd
// rows and columns and bands end in the middle of the picture.
TEST_P(FrameConversion, TurnedAndCroppedConversionsMatchConvertingTurningAndCropping)
{
    struct Frame
    {
        const char *what;
        CameraImage frame;
    };
    const Frame frames[] = {
        {"yuv stride 1", ekyc_test::randomYuvFrame(101, 67, 0, 1, 11)},
        {"yuv stride 2 padded", ekyc_test::randomYuvFrame(101, 67, 13, 2, 12)},
        {"yuv stride 2 wide", ekyc_test::randomYuvFrame(161, 38, 64, 2, 13)},
        {"yuv stride 3", ekyc_test::randomYuvFrame(37, 29, 5, 3, 14)},
        {"yuv 1 x 1", ekyc_test::randomYuvFrame(1, 1, 0, 2, 15)},
        {"bgra", ekyc_test::randomBgraFrame(57, 43, 0, 16)},
        {"bgra padded", ekyc_test::randomBgraFrame(90, 33, 24, 17)},
    };
    const ekyc_sdk::SdkConfig masks[] = {
        maskOn(400, 800, 16, 210, 368, 228),  // the card guide frame
        maskOn(400, 800, 50, 150, 300, 400),  // the face oval's box
        maskOn(400, 800, 17, 211, 301, 97),   // odd edges
        maskOn(400, 800, -40, 700, 500, 300), // over the left and bottom edges
        maskOn(400, 800, 900, 100, 50, 50),   // wholly outside
        maskOn(300, 300, 0, 0, 300, 300),     // the whole screen
    };
    // Every frame meets every turn and every mask, so a new entry in either table multiplies the
    // work.
    for (const Frame &f : frames) {
        // Converted once by the reference code, so the turned pictures below do not depend on the
        // conversion under test.
        const ekyc_sdk::RgbaImage converted = ekyc_test::referenceConvert(f.frame);
        for (const int degrees : {0, 90, 180, 270, -90, 450}) {
            SCOPED_TRACE(testing::Message() << f.what << ", " << degrees << " degrees");
            // Brings the turn into 0 to 3 quarters, since % keeps the sign in C++: -90 gives (-1 +
            // 4) % 4 = 3, and 450 gives 5 % 4 = 1.
            const ekyc_sdk::RgbaImage turned =
                referenceTurn(converted, ((degrees / 90) % 4 + 4) % 4);
            // Starts with a size that none of the results has, so the call must replace both the
            // size and the pixels of a picture in use.
            ekyc_sdk::RgbaImage whole(5, 5);
            ASSERT_EQ(ImageUtils::convertTurnedInto(f.frame, degrees, whole), "");
            EXPECT_EQ(whole, turned);
            EXPECT_EQ(*ImageUtils::rotateClockwise(converted, degrees), turned);
            for (size_t m = 0; m < std::size(masks); ++m) {
                ekyc_sdk::RgbaImage crop(3, 3);
                ASSERT_EQ(ImageUtils::convertTurnedCropInto(f.frame, degrees, masks[m], crop), "");
                // The module's own cropImage defines the expected rectangle. This test therefore
                // shows that the one-pass forms agree with it, not that its rounding of the mask's
                // edges is right.
                const ekyc_sdk::RgbaImage expected = ImageUtils::cropImage(turned, masks[m]);
                EXPECT_EQ(crop, expected) << "mask " << m;
                // The crop sampled straight from the frame, as the detector's input takes it.
                for (const auto &[w, h] : {std::pair{16, 16}, {7, 3}, {256, 256}}) {
                    ekyc_sdk::RgbaImage sampled;
                    // No crop can have this size, so a call that forgets to report one fails, even
                    // where the crop is empty.
                    ekyc_sdk::RgbaImage::Size size{-1, -1};
                    ASSERT_EQ(sampleCropRows(f.frame, degrees, masks[m], w, h, sampled, &size), "");
                    EXPECT_EQ(size, (ekyc_sdk::RgbaImage::Size{expected.width, expected.height}))
                        << "mask " << m;
                    // A mask outside the picture is no error: the call succeeds, reports the empty
                    // size and hands over no row. The empty picture is also kept away from
                    // resizeNearest this way.
                    EXPECT_EQ(sampled, expected.isEmpty()
                                           ? ekyc_sdk::RgbaImage()
                                           : ImageUtils::resizeNearest(expected, w, h))
                        << "mask " << m << ", " << w << " x " << h;
                }
            }
            // Sampled smaller and larger than the frame, as the face detector's input is.
            for (const auto &[w, h] : {std::pair{16, 16}, {7, 3}, {256, 256}}) {
                ekyc_sdk::RgbaImage sampled;
                ekyc_sdk::RgbaImage::Size size;
                ASSERT_EQ(sampleRows(f.frame, degrees, w, h, sampled, &size), "");
                // Nearest sampling picks existing pixels without blending, so exact equality holds
                // for smaller and larger outputs alike.
                EXPECT_EQ(sampled, ImageUtils::resizeNearest(turned, w, h)) << w << " x " << h;
                EXPECT_EQ(size, (ekyc_sdk::RgbaImage::Size{turned.width, turned.height}));
            }
        }
    }
    // Passed to three failing calls in turn and compared at the end, which shows that none of them
    // resized it or wrote to it.
    ekyc_sdk::RgbaImage untouched(2, 2);
    EXPECT_NE(ImageUtils::convertTurnedInto(frames[0].frame, 45, untouched), "");
    EXPECT_NE(ImageUtils::convertTurnedCropInto(frames[0].frame, 45, masks[0], untouched), "");
    // The first frame is YUV, so this leaves it with two of its three planes.
    CameraImage noPlanes = frames[0].frame;
    noPlanes.planes.pop_back();
    EXPECT_NE(ImageUtils::convertTurnedCropInto(noPlanes, 90, masks[0], untouched), "");
    EXPECT_EQ(untouched, ekyc_sdk::RgbaImage(2, 2));
    // One picture serves all four failing calls; a single row from any of them would remain in it.
    ekyc_sdk::RgbaImage noRows;
    EXPECT_NE(sampleRows(frames[0].frame, 45, 4, 4, noRows), "");
    EXPECT_NE(sampleRows(noPlanes, 90, 4, 4, noRows), "");
    EXPECT_NE(sampleCropRows(frames[0].frame, 45, masks[0], 4, 4, noRows), "");
    EXPECT_NE(sampleCropRows(noPlanes, 90, masks[0], 4, 4, noRows), "");
    EXPECT_TRUE(noRows.pixels.empty()) << "a failed sampling hands over no row";
}
