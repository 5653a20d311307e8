/*
 * Provides random strings, HTML escaping, Vietnamese name folding, UTC time formatting and a digit
 * check. The random helpers draw from OpenSSL and throw when it fails rather than return
 * predictable output. Name folding steps through UTF-8 one character at a time and looks accented
 * letters up in a constant table. The functions keep no state of their own between calls.
 */
#include "text_utils.h"

#include <openssl/rand.h>

#include <array>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace sandbox {

namespace {

void fillRandom(unsigned char *out, std::size_t n)
{
    if (RAND_bytes(out, static_cast<int>(n)) != 1)
        throw std::runtime_error("random source unavailable");
}

// Each group: the ASCII letter, then every accented form of it (lower and upper case).
struct Fold
{
    char ascii;
    std::string_view forms;
};

constexpr std::array<Fold, 14> kFolds{{
    {'a', "àáảãạăằắẳẵặâầấẩẫậ"},
    {'A', "ÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬ"},
    {'e', "èéẻẽẹêềếểễệ"},
    {'E', "ÈÉẺẼẸÊỀẾỂỄỆ"},
    {'i', "ìíỉĩị"},
    {'I', "ÌÍỈĨỊ"},
    {'o', "òóỏõọôồốổỗộơờớởỡợ"},
    {'O', "ÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢ"},
    {'u', "ùúủũụưừứửữự"},
    {'U', "ÙÚỦŨỤƯỪỨỬỮỰ"},
    {'y', "ỳýỷỹỵ"},
    {'Y', "ỲÝỶỸỴ"},
    {'d', "đ"},
    {'D', "Đ"},
}};

// The high bits of the lead byte give the length: 0xC3 gives 2, 0xE1 gives 3. A stray or invalid
// byte counts as 1, so loops that step by this result always advance.
std::size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;
}

// Forms are stored back to back without separators, so the scan steps by each character's UTF-8
// length. A zero character means no match.
char foldCharacter(std::string_view ch)
{
    for (const Fold &fold : kFolds) {
        std::size_t pos = 0;
        while (pos < fold.forms.size()) {
            const std::size_t len = utf8Length(static_cast<unsigned char>(fold.forms[pos]));
            if (fold.forms.substr(pos, len) == ch)
                return fold.ascii;
            pos += len;
        }
    }
    return '\0';
}

std::tm utc(std::int64_t epochSeconds)
{
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

} // namespace

std::string randomHex(std::size_t bytes)
{
    std::vector<unsigned char> raw(bytes);
    fillRandom(raw.data(), raw.size());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    for (unsigned char b : raw) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
    return out;
}

std::string randomDigits(std::size_t n)
{
    std::string out;
    out.reserve(n);
    while (out.size() < n) {
        unsigned char b = 0;
        fillRandom(&b, 1);
        // Bytes 0 to 249 give each digit 25 chances; 250 to 255 would favour 0 to 5.
        if (b < 250) // reject the tail so every digit is equally likely
            out.push_back(static_cast<char>('0' + b % 10));
    }
    return out;
}

// A single pass, so the ampersands it writes are not escaped again; escaping the same text twice
// would do that.
std::string htmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// "Đường sắt" becomes "DUONG SAT". Digits and punctuation are dropped without leaving a space, so
// "A-B" becomes "AB".
std::string cardName(std::string_view utf8)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // A sequence cut off at the end is limited to the bytes left; it matches no letter and is
        // dropped.
        const std::size_t len =
            std::min(utf8Length(static_cast<unsigned char>(utf8[pos])), utf8.size() - pos);
        const std::string_view ch = utf8.substr(pos, len);
        pos += len;
        char ascii = len == 1 ? ch[0] : foldCharacter(ch);
        if (ascii == '\0')
            continue; // a letter outside Vietnamese cannot be embossed
        if (ascii >= 'a' && ascii <= 'z')
            ascii = static_cast<char>(ascii - 'a' + 'A');
        if ((ascii >= 'A' && ascii <= 'Z') || ascii == ' ')
            out.push_back(ascii);
    }
    return out;
}

std::string isoTime(std::int64_t epochSeconds)
{
    const std::tm t = utc(epochSeconds);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &t);
    return buf;
}

std::string dayMonthYear(std::int64_t epochSeconds)
{
    const std::tm t = utc(epochSeconds);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d/%m/%Y", &t);
    return buf;
}

// Empty text does not count as digits, and only ASCII digits are accepted.
bool isDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace sandbox
