// The sandbox's small pure pieces whose faults would be hard to see through HTTP.
#include "log_text.h"
#include "special_numbers.h"
#include "step_order.h"
#include "text_utils.h"
#include "token_signer.h"
#include "upload_check.h"

#include "media_samples.h"

#include <gtest/gtest.h>

namespace {

using namespace sandbox;

TEST(LogText, EverythingThatCouldBreakOrForgeALineIsEscaped)
{
    // Control characters become visible codes, and a backslash is doubled so that typed text
    // cannot pass for an escape. A valid sequence such as C2 85 is written by its code point,
    // \x85, while invalid ones are spelled byte by byte. F4 90 80 80 is one of those, as it would
    // lie beyond U+10FFFF.
    const struct
    {
        std::string in, out;
    } cases[] = {
        {"GET /a 200", "GET /a 200"},
        {"Nguyễn Thị Hoa ₫ 😀", "Nguyễn Thị Hoa ₫ 😀"}, // well-formed text stays as it is
        {"a\r\nb\x1b[2J\x7f", "a\\x0d\\x0ab\\x1b[2J\\x7f"},
        {"back\\x0d", "back\\\\x0d"},
        {"c1 \xC2\x85\xC2\x9B", "c1 \\x85\\x9b"},
        {"sep \xE2\x80\xA8|\xE2\x80\xA9", "sep \\u2028|\\u2029"},
        {"bad \xFF\xC0\xAF\xED\xA0\x80",
         "bad \\xff\\xc0\\xaf\\xed\\xa0\\x80"}, // overlong, surrogate
        {"cut \xE2\x80", "cut \\xe2\\x80"},
        {"big \xF4\x90\x80\x80", "big \\xf4\\x90\\x80\\x80"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(escapeForLog(c.in), c.out) << c.in;
}

TEST(StepOrder, StepsOnlyMoveForward)
{
    struct Case
    {
        const char *current, *done, *expected;
    };
    // The later step wins unless it ranks lower. Rank is not just the first digit: 2-1 replaces
    // 2-2 as its equal, but 3-1 does not replace 3-2. An empty current step gives way to 1-1.
    const Case cases[] = {
        {"", "1-1", "1-1"},    {"1-1", "2-2", "2-2"}, {"2-2", "2-1", "2-1"}, // same rank: newer
        {"3-3", "2-2", "3-3"}, {"3-2", "3-1", "3-2"}, {"4-1", "4-2", "4-2"}, {"4-2", "1-1", "4-2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(advanceStep(c.current, c.done), c.expected) << c.current << " + " << c.done;
    // A step that is not known ranks as -1 and does not throw.
    EXPECT_EQ(stepRank("5-1"), -1);
}

TEST(TokenSigner, AcceptsOnlyItsOwnUnexpiredTokens)
{
    const TokenSigner signer("0123456789abcdef-secret");
    // Issued at 1000 for 60, the token expires at 1060. The limit itself is already too late: 1059
    // passes and 1060 does not.
    const std::string token = signer.issue(42, 1000, 60);
    EXPECT_EQ(signer.verify(token, 1059), 42);
    EXPECT_FALSE(signer.verify(token, 1060)) << "expired";
    EXPECT_FALSE(TokenSigner("another-secret-of-16").verify(token, 1000)) << "foreign key";

    std::string tampered = token;
    tampered[2] = tampered[2] == 'A' ? 'B' : 'A'; // payload changed, signature kept
    EXPECT_FALSE(signer.verify(tampered, 1000));
    // In unpadded base64 the last character can hold bits that decode to nothing, so a lenient
    // decoder would accept several spellings of one signature. All 64 characters are tried and
    // only the original may pass.
    for (char last :
         std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_")) {
        std::string respelled = token;
        respelled.back() = last; // the final character also carries padding bits
        EXPECT_EQ(signer.verify(respelled, 1000).has_value(), respelled == token) << last;
    }
    EXPECT_FALSE(signer.verify("", 1000));
    EXPECT_FALSE(signer.verify("no-dot-at-all", 1000));
    // Keeps the genuine payload and gives it a signature of characters outside the alphabet, which
    // must be refused like any wrong one.
    EXPECT_FALSE(signer.verify(token.substr(0, token.find('.')) + ".!!", 1000));
}

TEST(TextUtils, CardNameDropsVietnameseDiacritics)
{
    // Đ has no Unicode decomposition into D plus a mark, so removing combining marks is not enough
    // for it; it needs a mapping of its own.
    EXPECT_EQ(cardName("Nguyễn Văn Đức"), "NGUYEN VAN DUC");
    EXPECT_EQ(cardName("Vũ Ngọc Ánh"), "VU NGOC ANH");
    // The emoji is dropped but the space before it stays, so the result ends in a blank.
    EXPECT_EQ(cardName("Trần Thị Lan 😀"), "TRAN THI LAN ");
    EXPECT_EQ(htmlEscape("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
}

TEST(UploadCheck, JudgesMagicBytesAndSizes)
{
    const std::string jpeg = sandbox_test::sampleJpeg(64, 48);
    // These checks return a problem, so a false result means the file is accepted.
    EXPECT_FALSE(jpegProblem(jpeg));
    EXPECT_TRUE(jpegProblem(""));
    EXPECT_TRUE(jpegProblem(jpeg.substr(0, 100))) << "too small to be a photograph";
    EXPECT_TRUE(jpegProblem("\x89PNG\r\n\x1a\n" + std::string(500, 'x')));
    EXPECT_TRUE(jpegProblem(std::string(kMaxImageBytes + 1, '\xFF')));

    const std::string mp4 = sandbox_test::sampleMp4();
    EXPECT_FALSE(mp4Problem(mp4));
    EXPECT_TRUE(mp4Problem(jpeg)) << "a JPEG is no video";
    EXPECT_TRUE(mp4Problem(mp4.substr(0, 20)));
    std::string hugeBox = mp4;
    // The first four bytes are the box size in big-endian order, so this one byte lifts it to at
    // least 0x7F000000. A claimed size must be compared with the bytes actually there.
    hugeBox[0] = '\x7F'; // ftyp box claiming ~2 GB
    EXPECT_TRUE(mp4Problem(hugeBox));
}

TEST(SpecialNumbers, OffersEndInTheSuffixWithinTheRangeAndSkipTakenOnes)
{
    const Json all =
        SpecialNumberCatalog::search("68", 3, 6, [](const std::string &) { return false; });
    // The groups vip3 to vip15 are all present, 13 in number, even though only lengths 3 to 6 were
    // asked for. Those outside the range are empty, and those inside must offer something.
    ASSERT_EQ(all.size(), 13u);
    std::string first;
    for (int length = 3; length <= 15; ++length) {
        const Json &group = all["vip" + std::to_string(length)];
        EXPECT_EQ(group.empty(), length > 6) << length;
        for (const Json &item : group) {
            const std::string n = item["account"].get<std::string>();
            EXPECT_EQ(n.size(), static_cast<std::size_t>(length));
            EXPECT_TRUE(n.ends_with("68")) << n;
            EXPECT_TRUE(isDigits(item["onlineFeeAmount"].get<std::string>()));
            if (first.empty())
                first = n;
        }
    }
    // Repeats the search with the first number offered before now reported as taken.
    const Json without =
        SpecialNumberCatalog::search("68", 3, 6, [&](const std::string &n) { return n == first; });
    // The quotes make this a match on whole numbers: if 168 were taken, an offered 5168 would not
    // count as a hit.
    EXPECT_EQ(without.dump().find("\"" + first + "\""), std::string::npos);
    EXPECT_EQ(SpecialNumberCatalog::price("1029384756102").online, "0") << "plain long: free";
    EXPECT_NE(SpecialNumberCatalog::price("8888").online, "0");
}

} // namespace
