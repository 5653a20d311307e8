#pragma once

#include "tools/ekyc_sdk_cli/cli_commands.h"

#include <optional>
#include <string>
#include <vector>

namespace ekyc_cli {

/// Runs `detect`, `classify-face` or `face-frame`; none for any other command word.
std::optional<CommandOutput> runFaceCommand(const std::vector<std::string> &args,
                                            const std::string &defaultAssetsDir);

/// The usage lines of the face commands.
std::string faceUsageText();

} // namespace ekyc_cli
