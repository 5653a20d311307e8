#pragma once

#include "tools/ekyc_sdk_cli/cli_commands.h"
#include "tools/ekyc_sdk_cli/frame_input.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ekyc_cli {

/// Exit status of a call whose words are off (as opposed to a check that failed).
inline constexpr int kUsageExit = 2;

/// Thrown by the option readers; the dispatcher turns it into a usage error.
struct UsageError
{
    std::string message;
};

/// {"error": message} with the given exit status.
CommandOutput errorOutput(const std::string &message, int code = 1);

/// Options after the command word: flags with one value, repeatable --plane, and positionals.
struct Options
{
    std::map<std::string, std::string> values;
    std::vector<std::string> planes;
    std::vector<std::string> positional;

    std::optional<std::string> get(const std::string &flag) const
    {
        const auto it = values.find(flag);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
};

/// Reads args[1..]; a flag not in `allowed`, a missing value or a repeated flag is a UsageError.
Options parseOptions(const std::vector<std::string> &args, const std::set<std::string> &allowed);

int parseIntArg(const std::string &flag, const std::string &text);
/// Exactly `count` finite comma-separated numbers.
std::vector<double> parseNumbers(const std::string &flag, const std::string &text, size_t count);

/// The frame flags (--frame, or --format/--width/--height/--plane) as given.
FrameSource frameSource(const Options &options);

} // namespace ekyc_cli
