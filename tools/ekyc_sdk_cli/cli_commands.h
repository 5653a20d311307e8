#pragma once

#include <string>
#include <vector>

namespace ekyc_cli {

/// Outcome of one command: the JSON printed on stdout and the exit status.
struct CommandOutput
{
    std::string json;
    int exitCode = 0;
};

/// Runs `ekyc-sdk <args...>`; `defaultAssetsDir` is the folder holding "models/".
CommandOutput runCommand(const std::vector<std::string> &args, const std::string &defaultAssetsDir);

/// The usage text.
std::string usageText();

} // namespace ekyc_cli
