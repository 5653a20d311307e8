// Host configuration: colour parsing, logo fallback, the configuration log entry and presets.
#include "support/test_services.h"

#include <gtest/gtest.h>

using namespace ekyc;

namespace {

struct ColorCase
{
    // Latin-1 text as the host would pass it, with or without the hash sign.
    const char *text;
    QRgb expected;
};

class ColorFromHex : public ::testing::TestWithParam<ColorCase>
{};

// Passes the text as the second argument of setConfig and leaves the others empty, so only the
// colour is in play.
TEST_P(ColorFromHex, givesTheBrandColourOrGreen)
{
    test::TestServices s;
    test::LogCapture log;
    s.config.setConfig({}, QString::fromLatin1(GetParam().text), {}, {}, {}, {}, {}, {});
    EXPECT_EQ(s.config.getColor().rgba(), GetParam().expected) << GetParam().text;
}

// Eight digits are read as alpha, red, green, blue: 80E10700 keeps its alpha of 0x80, while six
// digits become opaque. Hash signs are dropped wherever they stand and case does not matter, so
// "##e1#0700" gives 0xFFE10700. Three or four digits, letters outside hex and a leading space give
// green.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColorFromHex,
    ::testing::Values(ColorCase{"#E10700", 0xFFE10700}, ColorCase{"FFE10700", 0xFFE10700},
                      ColorCase{"80E10700", 0x80E10700}, ColorCase{"#FFF", AppConfig::green},
                      ColorCase{"E107", AppConfig::green}, ColorCase{"zz0000", AppConfig::green},
                      ColorCase{"##e1#0700", 0xFFE10700}, ColorCase{" E10700", AppConfig::green}));

TEST(AppConfig, unreadableColourIsLoggedAndGreen)
{
    test::TestServices s;
    test::LogCapture log;
    s.config.setConfig({}, QStringLiteral("zz0000"), {}, {}, {}, {}, {}, {});
    // Drops the entry written by setConfig, so the single line counted below comes from getColor.
    log.lines.clear();
    EXPECT_EQ(s.config.getColor().rgba(), AppConfig::green);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains(QStringLiteral("zz0000")));
}

// Unlike an unreadable text, a colour that was never set is no error and leaves the log empty.
TEST(AppConfig, absentColourIsGreenWithoutLogging)
{
    test::TestServices s;
    test::LogCapture log;
    EXPECT_EQ(s.config.getColor().rgba(), AppConfig::green);
    EXPECT_TRUE(log.lines.isEmpty());
}

// Each setConfig replaces the logo of the one before, so the steps build on one object and must
// keep their order.
TEST(AppConfig, logoFallsBackToTheDefaultUnlessHttp)
{
    test::TestServices s;
    test::LogCapture log;
    const QString fallback = s.settings.defaultLogoUrl;
    EXPECT_EQ(s.config.logo(), fallback);
    s.config.setConfig(QStringLiteral("ftp://x/logo.png"), {}, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(s.config.logo(), fallback);
    // An absent logo also clears the ftp address set before it.
    s.config.setConfig({}, {}, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(s.config.logo(), fallback);
    s.config.setConfig(QStringLiteral("https://cdn/logo.png"), {}, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(s.config.logo(), QStringLiteral("https://cdn/logo.png"));
}

// The entry is compared whole, so the order of the fields, the line breaks and the four trailing
// spaces are part of the contract.
TEST(AppConfig, setConfigWritesOneEntryWithNullForAbsentValues)
{
    test::TestServices s;
    test::LogCapture log;
    s.config.setConfig(QStringLiteral("https://l"), QStringLiteral("#E10700"), {},
                       QStringLiteral("P1"), {}, QStringLiteral("C9"), 2.0,
                       QStringLiteral("pilot"));
    ASSERT_EQ(log.lines.size(), 1);
    // Absent values are written as the word null, and a whole ratio keeps its decimal: 2.0, not 2.
    EXPECT_EQ(log.lines[0],
              QStringLiteral("SET-CONFIG\n    _logo = https://l;\n    _color = #E10700;\n"
                             "    _deviceType = null;\n    _partnerCode = P1;\n"
                             "    _referralCode = null;\n    _campaignId = C9;\n"
                             "    _logoRatio = 2.0;\n    _env = pilot;\n    "));

    // Every digit of the configured ratio reaches the log.
    log.lines.clear();
    // Nine significant digits, more than the six that common number formatting keeps by default.
    s.config.setConfig({}, {}, {}, {}, {}, {}, 1.23456789, {});
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains(QStringLiteral("    _logoRatio = 1.23456789;\n")))
        << log.lines[0].toStdString();
}

// Only iOS without a bottom inset gets Medium; with an inset of 34 it gets High, and Android gets
// High with or without one.
TEST(AppConfig, cameraPresetDependsOnPlatformAndInset)
{
    struct Case
    {
        DesktopPlatform::Os os;
        double inset;
        ResolutionPreset expected;
    };
    const Case cases[] = {{DesktopPlatform::Os::IOS, 0, ResolutionPreset::Medium},
                          {DesktopPlatform::Os::IOS, 34, ResolutionPreset::High},
                          {DesktopPlatform::Os::Android, 0, ResolutionPreset::High},
                          {DesktopPlatform::Os::Android, 24, ResolutionPreset::High}};
    for (const Case &c : cases) {
        // Fresh services for each case, so neither platform nor inset carries over.
        test::TestServices s;
        s.platform.setOs(c.os);
        s.platform.setBottomInset(c.inset);
        const auto controller =
            s.config.getCameraController({QStringLiteral("cam0"), LensDirection::Front, 270});
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->preset(), c.expected);
        EXPECT_EQ(controller->description().sensorOrientation, 270);
    }
}

// Having no token is distinct from holding one, and the second store wins without any reset
// between.
TEST(AppData, tokenIsAbsentUntilStoredAndThenOverwritten)
{
    AppData data;
    EXPECT_FALSE(data.getValue().has_value());
    data.setValue(QStringLiteral("t1"));
    data.setValue(QStringLiteral("t2"));
    EXPECT_EQ(data.getValue(), QStringLiteral("t2"));
}

} // namespace
