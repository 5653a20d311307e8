/*
 * Splits the words of a command into flags, planes and positionals and turns their text into
 * numbers and frame sources. parseOptions runs first and judges only the shape of the call; values
 * stay text until a command reads them through the other functions. Anything that does not fit is
 * thrown as a UsageError, which the dispatchers pass to errorOutput.
 */
#include "tools/ekyc_sdk_cli/cli_options.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ekyc_cli {

CommandOutput errorOutput(const std::string &message, int code)
{
    return {nlohmann::ordered_json{{"error", message}}.dump(), code};
}

Options parseOptions(const std::vector<std::string> &args, const std::set<std::string> &allowed)
{
    Options options;
    // Starts at 1 because args[0] is the command word.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            options.positional.push_back(arg);
            continue;
        }
        if (!allowed.contains(arg))
            throw UsageError{"unknown option " + arg};
        if (i + 1 >= args.size())
            throw UsageError{arg + " needs a value"};
        // Planes may repeat and keep their order. Other flags go into a map, where emplace refuses
        // a second entry and so reveals a repeated flag.
        if (arg == "--plane")
            options.planes.push_back(args[++i]);
        else if (!options.values.emplace(arg, args[++i]).second)
            throw UsageError{arg + " given twice"};
    }
    return options;
}

int parseIntArg(const std::string &flag, const std::string &text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "90x" parses as 90 with the end
    // not reached. Comparing the end refuses such leftovers.
    if (ec != std::errc{} || end != text.data() + text.size())
        throw UsageError{flag + " expects an integer, got \"" + text + "\""};
    return value;
}

std::vector<double> parseNumbers(const std::string &flag, const std::string &text, size_t count)
{
    const UsageError wrong{flag + " expects " + std::to_string(count) + " comma-separated numbers"};
    std::vector<double> numbers;
    size_t start = 0;
    // The <= lets a trailing comma show up: "1,2," leaves start at 4, equal to the size, and the
    // empty part is refused. For "1,2" start moves to 4, past the size of 3, and the loop ends.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        double value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars also reads "inf" and "nan", hence the check for finite values.
        if (part.empty() || ec != std::errc{} || end != part.data() + part.size() ||
            !std::isfinite(value))
            throw wrong;
        numbers.push_back(value);
        start = comma + 1;
    }
    if (numbers.size() != count)
        throw wrong;
    return numbers;
}

FrameSource frameSource(const Options &options)
{
    FrameSource source;
    if (auto f = options.get("--frame"))
        source.descriptor = *f;
    source.format = options.get("--format").value_or("");
    if (auto w = options.get("--width"))
        source.width = parseIntArg("--width", *w);
    if (auto h = options.get("--height"))
        source.height = parseIntArg("--height", *h);
    source.planes = options.planes;
    return source;
}

} // namespace ekyc_cli
