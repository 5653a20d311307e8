#include "ekyc_sdk/src/utils/image_utils.h"
#include "tests/unit/ekyc_sdk/support/test_frames.h"

#include <gtest/gtest.h>

using ekyc_sdk::ImageUtils;
using ekyc_sdk::packRgba;

TEST(Yuv2rgb, KnownValuesIncludingClampAndHalfway)
{
    struct Case
    {
        int y, u, v;
        uint32_t r, g, b;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 135, 0},           // R and B clamp from below, G exact
        {255, 255, 255, 255, 117, 255}, // R and B clamp from above
        {128, 128, 128, 129, 126, 128}, // R is exactly 128.5 and rounds up
        {16, 128, 128, 17, 14, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "," << c.u << "," << c.v);
        const uint32_t word = ImageUtils::yuv2rgb(c.y, c.u, c.v);
        EXPECT_EQ(word, packRgba(c.r, c.g, c.b, 255));
    }
}

// Every input triple against the formula evaluated in doubles.
TEST(Yuv2rgb, MatchesTheRealValuedFormulaForAllInputs)
{
    int mismatches = 0;
    for (int y = 0; y < 256; ++y)
        for (int u = 0; u < 256; ++u)
            for (int v = 0; v < 256; ++v)
                if (ImageUtils::yuv2rgb(y, u, v) != ekyc_test::referenceYuv2rgb(y, u, v) &&
                    ++mismatches < 5)
                    ADD_FAILURE() << "mismatch at " << y << "," << u << "," << v;
    EXPECT_EQ(mismatches, 0);
}
