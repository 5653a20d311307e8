/*
 * Builds a printable copy of a string byte by byte, replacing control characters and backslashes
 * with escapes.
 */
#include "log_text.h"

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

} // namespace

std::string escapeForLog(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // One step may consume two bytes: C2 9B becomes \x9b, while C2 A0 is copied unchanged.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because where char is signed a byte such as 0xC2 would be negative and pass
        // the < 0x20 test.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            appendHex(out, byte);
        } else if (byte == '\\') {
            out += "\\\\";
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080..U+009F in UTF-8: terminals take some of them as control sequences.
            appendHex(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

} // namespace sandbox
