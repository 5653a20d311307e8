#include "log_text.h"

#include <algorithm>
#include <array>

namespace sandbox {

namespace {

void appendHex(std::string &out, unsigned value)
{
    static constexpr std::array<char, 16> kDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    out += "\\x";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

/// The length of the well-formed UTF-8 sequence at the front of `text` and its code point; 0
/// when the bytes there are not one (overlong forms, surrogates and values beyond U+10FFFF
/// included).
std::size_t decodeUtf8(std::string_view text, char32_t &codePoint)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = 0x800;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string escapeForLog(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        char32_t codePoint = byte;
        const std::size_t length = byte < 0x80 ? 1 : decodeUtf8(text, codePoint);
        if (length == 0) {
            // Not UTF-8: written as the byte it is, so the line stays valid text.
            appendHex(out, byte);
        } else if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) {
            // C0, DEL and C1 (U+0080..U+009F): terminals take some of them as control sequences.
            appendHex(out, codePoint);
        } else if (codePoint == '\\') {
            out += "\\\\";
        } else if (codePoint == 0x2028 || codePoint == 0x2029) {
            // Line and paragraph separators: a reader that honours them sees a new line.
            out += codePoint == 0x2028 ? "\\u2028" : "\\u2029";
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return out;
}

} // namespace sandbox
