#include "ekyc/apis/header_value.h"

#include <algorithm>

namespace ekyc {

bool isPlainHeaderToken(QStringView value)
{
    return std::all_of(value.begin(), value.end(),
                       [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
}

bool hasControlCharacters(QStringView value)
{
    return std::any_of(value.begin(), value.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

} // namespace ekyc
