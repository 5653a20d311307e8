#include "ekyc/step_four/components/choose_address/vietnamese_accents.h"

#include <QHash>

namespace ekyc {
namespace {

/// Each plain letter with the precomposed letters that stand for it.
struct Family
{
    char16_t plain;
    const char16_t *marked;
};

constexpr Family families[] = {
    {u'a', u"àáạảãâầấậẩẫăằắặẳẵ"},
    {u'A', u"ÀÁẠẢÃÂẦẤẬẨẪĂẰẮẶẲẴ"},
    {u'e', u"èéẹẻẽêềếệểễ"},
    {u'E', u"ÈÉẸẺẼÊỀẾỆỂỄ"},
    {u'i', u"ìíịỉĩ"},
    {u'I', u"ÌÍỊỈĨ"},
    {u'o', u"òóọỏõôồốộổỗơờớợởỡ"},
    {u'O', u"ÒÓỌỎÕÔỒỐỘỔỖƠỜỚỢỞỠ"},
    {u'u', u"ùúụủũưừứựửữ"},
    {u'U', u"ÙÚỤỦŨƯỪỨỰỬỮ"},
    {u'y', u"ỳýỵỷỹ"},
    {u'Y', u"ỲÝỴỶỸ"},
    {u'd', u"đ"},
    {u'D', u"Đ"},
};

const QHash<char16_t, char16_t> &plainLetters()
{
    static const QHash<char16_t, char16_t> table = [] {
        QHash<char16_t, char16_t> letters;
        for (const Family &family : families) {
            for (const char16_t *marked = family.marked; *marked; ++marked)
                letters.insert(*marked, family.plain);
        }
        return letters;
    }();
    return table;
}

} // namespace

QString removeVietnameseAccents(const QString &text)
{
    const QHash<char16_t, char16_t> &letters = plainLetters();
    QString plain = text;
    // Every letter of the table lies in the basic plane, so code units are characters here.
    for (QChar &c : plain)
        c = QChar(letters.value(c.unicode(), c.unicode()));
    return plain;
}

} // namespace ekyc
