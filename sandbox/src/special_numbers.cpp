/*
 * Generates account numbers that end in wanted digits and prices them by their digit patterns. A
 * search walks the lengths 3 to 15; for each length in range it hashes suffix, length and attempt
 * into a seed, turns the seed into prefix digits and prices the result. Nothing is stored, so
 * equal inputs give equal candidates and only the caller's predicate can change the answer.
 * Ordinary numbers are random instead.
 */
#include "special_numbers.h"

#include "text_utils.h"

#include <cmath>
#include <cstdint>
#include <set>

namespace sandbox {

namespace {

// Spreads each input bit over the whole word, so the small remainders taken from a seed vary even
// when two inputs differ only in the index.
std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
}

// Length sits in the upper 32 bits and index in the lower, so the two cannot cancel each other
// out. Index 99 is kept for the offer count; attempts stay below 12.
std::uint64_t seedOf(const std::string &suffix, int length, int index)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : suffix)
        h = (h ^ c) * 1099511628211ull;
    return mix(h ^ (static_cast<std::uint64_t>(length) << 32) ^ static_cast<std::uint64_t>(index));
}

// Prefix digits are drawn from a few "nice" patterns, so offers look like a bank's catalogue.
std::string prefixFor(std::uint64_t seed, std::size_t width, const std::string &suffix)
{
    std::string prefix;
    const char first = suffix.empty() ? '8' : suffix.front();
    // Picked before the loop reseeds, so the whole prefix follows one pattern.
    const int pattern = static_cast<int>(seed % 4);
    for (std::size_t i = 0; i < width; ++i) {
        seed = mix(seed + i);
        char digit = 0;
        switch (pattern) {
        case 0:
            digit = first;
            break; // repeat
        case 1:
            digit = static_cast<char>('0' + (seed % 10));
            break; // free
        case 2:
            digit = i % 2 == 0 ? '6' : '8';
            break; // 68 68
        default:
            // Counts down to 1 at the last prefix digit: width 4 gives 4321, width 10 gives
            // 1987654321.
            digit = static_cast<char>('1' + (width - 1 - i) % 9);
            break; // run
        }
        prefix.push_back(digit);
    }
    // A generated prefix must not start with zero: suffix 05 with the repeat pattern and width 3
    // gives 000, then 900.
    if (!prefix.empty() && prefix.front() == '0')
        prefix.front() = '9';
    return prefix;
}

int longestRepeat(const std::string &n)
{
    int best = 1, run = 1;
    for (std::size_t i = 1; i < n.size(); ++i) {
        run = n[i] == n[i - 1] ? run + 1 : 1;
        best = std::max(best, run);
    }
    return best;
}

// Rising and falling runs are counted apart, and 9 to 0 does not continue a run. 1232 gives 3.
int longestStraight(const std::string &n)
{
    int best = 1, up = 1, down = 1;
    for (std::size_t i = 1; i < n.size(); ++i) {
        up = n[i] == n[i - 1] + 1 ? up + 1 : 1;
        down = n[i] == n[i - 1] - 1 ? down + 1 : 1;
        best = std::max({best, up, down});
    }
    return best;
}

std::int64_t basePrice(std::size_t length)
{
    switch (length) {
    case 3:
    case 4:
        return 50'000'000;
    case 5:
        return 20'000'000;
    case 6:
        return 10'000'000;
    case 7:
        return 5'000'000;
    case 8:
        return 2'000'000;
    case 9:
        return 1'000'000;
    default:
        return 0;
    }
}

} // namespace

std::optional<std::pair<int, int>> SpecialNumberCatalog::parseRange(const std::string &range)
{
    if (range == "3-6")
        return std::pair{3, 6};
    if (range == "7-9")
        return std::pair{7, 9};
    if (range == "10-12")
        return std::pair{10, 12};
    if (range == "13-15")
        return std::pair{13, 15};
    return std::nullopt;
}

// For 6868 the ending gives tier 1, so offline is 50,000,000, online 40,000,000 and VAT 3,636,364.
NumberPrice SpecialNumberCatalog::price(const std::string &number)
{
    const int repeat = longestRepeat(number);
    const int straight = longestStraight(number);
    const bool lucky = number.size() >= 2 && (number.ends_with("68") || number.ends_with("86") ||
                                              number.ends_with("39") || number.ends_with("79"));
    int tier = 0;
    if (repeat >= 4 || straight >= 5)
        tier = 3;
    else if (repeat == 3 || straight == 4)
        tier = 2;
    else if (lucky)
        tier = 1;

    std::int64_t offline = basePrice(number.size());
    if (offline == 0)
        offline = tier == 0 ? 0 : 500'000;
    offline *= (tier == 3 ? 5 : tier == 2 ? 2 : 1);
    // Booking online earns a fifth off; long plain numbers are free online.
    std::int64_t online = tier == 0 && number.size() >= 10 ? 0 : offline / 5 * 4;
    if (offline == 0 && number.size() >= 13)
        offline = 100'000;

    NumberPrice out;
    out.online = std::to_string(online);
    out.offline = std::to_string(offline);
    // The online price already includes 10 percent tax, so the tax is one eleventh of it.
    out.vat = std::round(static_cast<double>(online) / 11.0);
    out.vipCode = "VIP" + std::to_string(tier);
    return out;
}

Json SpecialNumberCatalog::search(const std::string &suffix, int minLength, int maxLength,
                                  const std::function<bool(const std::string &)> &taken)
{
    Json data = Json::object();
    for (int length = 3; length <= 15; ++length) {
        Json group = Json::array();
        const auto width = static_cast<std::size_t>(length);
        if (length >= minLength && length <= maxLength && suffix.size() <= width) {
            std::set<std::string> seen;
            const int offers =
                suffix.size() == width ? 1 : 2 + static_cast<int>(seedOf(suffix, length, 99) % 3);
            // Prefixes can collide, so up to three attempts per offer are made. Taken numbers stay
            // in the set and use up an offer, so a group may end up short or empty.
            for (int i = 0; i < offers * 3 && static_cast<int>(seen.size()) < offers; ++i) {
                const std::string number =
                    prefixFor(seedOf(suffix, length, i), width - suffix.size(), suffix) + suffix;
                if (!seen.insert(number).second || taken(number))
                    continue;
                const NumberPrice p = price(number);
                Json item = Json::object();
                item["account"] = number;
                item["onlineFeeAmount"] = p.online;
                item["offlineFeeAmount"] = p.offline;
                item["feeCurrency"] = "VND";
                item["vatAmount"] = p.vat;
                item["vipCode"] = p.vipCode;
                group.push_back(std::move(item));
            }
        }
        data["vip" + std::to_string(length)] = std::move(group);
    }
    return data;
}

std::string SpecialNumberCatalog::ordinaryNumber()
{
    return "10" + randomDigits(10);
}

} // namespace sandbox
