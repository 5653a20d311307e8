// The fields' length limits count and cut whole characters: surrogate pairs, letters with their
// combining marks and precomposed Vietnamese letters each count once and are never split.
#include "ekyc/components/character_limit.h"

#include <gtest/gtest.h>

namespace ekyc {
namespace {

// U+1F600 as its surrogate pair; a family emoji of four people joined by zero-width joiners.
const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                         "\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6");
// "ệ" precomposed (U+1EC7), and as "e" with a dot below and a circumflex.
const QString precomposed = QString(QChar(0x1EC7));
const QString decomposed = QStringLiteral("e") + QChar(0x0323) + QChar(0x0302);

TEST(CharacterLimit, CountsWhatTheCustomerSeesAsOneCharacter)
{
    const struct
    {
        const char *what;
        QString text;
        qsizetype count;
    } cases[] = {
        {"empty", QString(), 0},
        {"plain letters", QStringLiteral("abc"), 3},
        {"precomposed Vietnamese", QStringLiteral("Nguyễn Thị Ngọc"), 15},
        {"decomposed letter", decomposed, 1},
        {"surrogate pair", smile, 1},
        {"joined emoji", family, 1},
        {"mixed", QStringLiteral("a") + smile + decomposed + precomposed, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(characterCount(c.text), c.count);
    }
}

TEST(CharacterLimit, AnEditPastTheLimitKeepsOnlyWholeCharactersOfWhatWasTyped)
{
    const QString nine = QStringLiteral("123456789");
    const struct
    {
        const char *what;
        QString before;
        QString after;
        qsizetype limit;
        QString kept;
    } cases[] = {
        {"an edit that fits is kept", nine, nine + smile, 10, nine + smile},
        {"an emoji as the last allowed character", nine, nine + smile, 10, nine + smile},
        {"an emoji past the limit is dropped whole", nine + QStringLiteral("0"),
         nine + QStringLiteral("0") + smile, 10, nine + QStringLiteral("0")},
        {"a joined emoji past the limit is dropped whole", nine + QStringLiteral("0"),
         nine + QStringLiteral("0") + family, 10, nine + QStringLiteral("0")},
        {"a mark joins the letter at the limit", QStringLiteral("abcde"),
         QStringLiteral("abcde") + QChar(0x0301), 5, QStringLiteral("abcde") + QChar(0x0301)},
        {"a decomposed letter past the limit is dropped with its marks", QStringLiteral("abcde"),
         QStringLiteral("abcde") + decomposed, 5, QStringLiteral("abcde")},
        {"precomposed letters count once", QStringLiteral("Nguyễ"), QStringLiteral("Nguyễn"), 6,
         QStringLiteral("Nguyễn")},
        {"a paste keeps what fits", QStringLiteral("ab"),
         QStringLiteral("ab") + smile + precomposed + decomposed + QStringLiteral("xyz"), 5,
         QStringLiteral("ab") + smile + precomposed + decomposed},
        {"a paste in the middle keeps the text around it", QStringLiteral("abyz"),
         QStringLiteral("ab") + smile + smile + QStringLiteral("yz"), 5,
         QStringLiteral("ab") + smile + QStringLiteral("yz")},
        // The common start of two emoji is half of a pair: it is never left alone.
        {"one emoji replacing another at the limit", QStringLiteral("abcd") + smile,
         QStringLiteral("abcd") + QString::fromUtf8("\xF0\x9F\x98\x81") + smile, 5,
         QStringLiteral("abcd") + smile},
        {"a text over the limit from the start is cut at its end", QString(),
         nine + smile + decomposed, 10, nine + smile},
        {"no room at all", QString(), smile, 0, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString kept = limitedEdit(c.before, c.after, c.limit);
        EXPECT_EQ(kept, c.kept);
        EXPECT_LE(characterCount(kept), c.limit);
        for (qsizetype i = 0; i < kept.size(); ++i) {
            const bool paired =
                kept[i].isHighSurrogate()
                    ? i + 1 < kept.size() && kept[i + 1].isLowSurrogate()
                    : !kept[i].isLowSurrogate() || (i > 0 && kept[i - 1].isHighSurrogate());
            EXPECT_TRUE(paired) << "no half of a surrogate pair at " << i;
        }
    }
}

} // namespace
} // namespace ekyc
