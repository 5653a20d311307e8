#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sandbox {

/// Cryptographically random bytes as lower-case hex (2 characters per byte).
std::string randomHex(std::size_t bytes);

/// n random decimal digits, uniformly drawn.
std::string randomDigits(std::size_t n);

/// Escapes the five HTML-significant characters.
std::string htmlEscape(std::string_view text);

/// Vietnamese text without diacritics, upper-cased: the name as embossed on a card.
std::string cardName(std::string_view utf8);

/// "2026-12-20T04:05:06" in UTC.
std::string isoTime(std::int64_t epochSeconds);

/// "20/12/2026" in UTC.
std::string dayMonthYear(std::int64_t epochSeconds);

bool isDigits(std::string_view text);

} // namespace sandbox
