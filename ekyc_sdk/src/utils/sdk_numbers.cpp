/*
 * Formats reals and tensor shapes as text for debug lines, whatever the locale.
 */
#include "ekyc_sdk/src/utils/sdk_numbers.h"

#include <array>
#include <charconv>
#include <cmath>

namespace ekyc_sdk {

std::string formatReal(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // The shortest round-trip form of a double fits easily in 64 characters.
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), ec == std::errc{} ? end : buffer.data());
    // to_chars writes 1.0 as "1", which gains ".0"; "1e+20" has an exponent and stays unchanged.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string formatShape(const std::vector<int> &shape)
{
    std::string text = "[";
    for (size_t i = 0; i < shape.size(); ++i)
        text += (i ? ", " : "") + std::to_string(shape[i]);
    return text + "]";
}

} // namespace ekyc_sdk
