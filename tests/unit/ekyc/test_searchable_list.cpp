// The searchable lists' accent stripper and search rule: which letters lose their marks, and
// which entries a search text finds.
#include "ekyc/step_four/components/choose_address/ekyc_searchable_list_model.h"
#include "ekyc/step_four/components/choose_address/vietnamese_accents.h"

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

// Rows cover both letter cases, down to the seventeen lower-case forms of a, and running text
// whose digits, punctuation and dash must come through unchanged.
TEST(VietnameseAccents, PrecomposedVowelsAndDBecomePlainLettersNothingElseChanges)
{
    const struct
    {
        const char *text;
        const char *plain;
    } cases[] = {
        {"Thành phố Hồ Chí Minh", "Thanh pho Ho Chi Minh"},
        {"ĐÀ NẴNG", "DA NANG"},
        {"Phường Hải Châu I, Quận Sơn Trà", "Phuong Hai Chau I, Quan Son Tra"},
        {"àáạảãâầấậẩẫăằắặẳẵ", "aaaaaaaaaaaaaaaaa"},
        {"ÀÁẠẢÃÂẦẤẬẨẪĂẰẮẶẲẴ", "AAAAAAAAAAAAAAAAA"},
        {"èéẹẻẽêềếệểễ ÈÉẸẺẼÊỀẾỆỂỄ", "eeeeeeeeeee EEEEEEEEEEE"},
        {"ìíịỉĩ ÌÍỊỈĨ ỳýỵỷỹ ỲÝỴỶỸ", "iiiii IIIII yyyyy YYYYY"},
        {"òóọỏõôồốộổỗơờớợởỡ", "ooooooooooooooooo"},
        {"ÒÓỌỎÕÔỒỐỘỔỖƠỜỚỢỞỠ", "OOOOOOOOOOOOOOOOO"},
        {"ùúụủũưừứựửữ ÙÚỤỦŨƯỪỨỰỬỮ", "uuuuuuuuuuu UUUUUUUUUUU"},
        {"đĐ", "dD"},
        // Separate combining marks stay, and so do letters that are not Vietnamese.
        {"Ti\u0300m kiê\u0301m", "Ti\u0300m kie\u0301m"},
        {"Ña ä ç ø ǎ ē", "Ña ä ç ø ǎ ē"},
        {"Số 18, ngõ 5/3 — 100%", "So 18, ngo 5/3 — 100%"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Equality compares code units without normalising, so a result that merely looks like the
        // expected text fails.
        EXPECT_EQ(removeVietnameseAccents(QString::fromUtf8(c.text)), QString::fromUtf8(c.plain));
    }
}

// A query matches as a case-insensitive substring of any of the three texts. For example "ha"
// finds 79 through "Thanh" and 31 through "Hai", while "hà" finds 79 through "Thành" but not
// "Hải", whose vowel is ả.
TEST(SearchableList, QueryFindsTheUnaccentedNameTheNameOrTheCodeInListOrder)
{
    // Code 79 stands before 31, so a result sorted by code would differ from one in list order.
    const QList<EKycSearchableListModel> items = {
        EKycSearchableListModel::fromRecord(QStringLiteral("01"), QStringLiteral("Hà Nội")),
        EKycSearchableListModel::fromRecord(QStringLiteral("02"), QStringLiteral("Hà Giang")),
        EKycSearchableListModel::fromRecord(QStringLiteral("79"),
                                            QStringLiteral("Thành phố Hồ Chí Minh")),
        EKycSearchableListModel::fromRecord(QStringLiteral("31"), QStringLiteral("Hải Phòng")),
        EKycSearchableListModel::fromRecord(QStringLiteral("KLV0A"),
                                            QStringLiteral("Kelvora Đống Đa")),
    };
    EXPECT_EQ(items[2].unaccentedLabel, u"Thanh pho Ho Chi Minh");
    const struct
    {
        const char *query;
        QStringList found;
    } cases[] = {
        {"ha noi", {"01"}},
        {"Hà Nội", {"01"}},
        {"HÀ NỘI", {"01"}},
        {"HA NOI", {"01"}},
        // The query keeps its accents: half-accented text matches neither form of the name.
        {"hà noi", {}},
        {"ha", {"01", "02", "79", "31"}},
        {"hà", {"01", "02", "79"}},
        {"hồ chí", {"79"}},
        {"dong da", {"KLV0A"}},
        {"đống", {"KLV0A"}},
        {"klv0a", {"KLV0A"}},
        {"1", {"01", "31"}},
        {"", {"01", "02", "79", "31", "KLV0A"}},
        {"  ", {}},
        {"xyz", {}},
    };
    // The query is not trimmed: empty text is found in all five entries, two spaces in none.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        QStringList found;
        for (const EKycSearchableListModel &item :
             filterSearchableList(items, QString::fromUtf8(c.query)))
            found.append(item.value);
        EXPECT_EQ(found, c.found);
    }
}

TEST(SearchableList, EntriesTravelThroughQmlAsMaps)
{
    const EKycSearchableListModel item =
        EKycSearchableListModel::fromRecord(QStringLiteral("00031"), QStringLiteral("Điện Biên"));
    const QVariantMap map = item.toMap();
    EXPECT_EQ(map.value(QStringLiteral("unaccentedLabel")).toString(), u"Dien Bien");
    // The round trip is judged by the model's own equality operator.
    EXPECT_EQ(EKycSearchableListModel::fromMap(map), item);
    // An empty map is accepted and yields the same entry as default construction.
    EXPECT_EQ(EKycSearchableListModel::fromMap({}), EKycSearchableListModel{});
}

} // namespace
} // namespace ekyc::test
