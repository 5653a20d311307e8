// ekyc-sdk: lets integrators check model files and frame dumps against the on-device checks.
// Prints JSON on stdout; exits 1 on a failed check or error, 2 on a usage error.

#include "tools/ekyc_sdk_cli/cli_commands.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(ekyc_cli::usageText().c_str(), args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    const char *assets = std::getenv("EKYC_ASSETS_DIR");
    const auto out =
        ekyc_cli::runCommand(args, assets && *assets ? assets : EKYC_DEFAULT_ASSETS_DIR);
    std::puts(out.json.c_str());
    if (out.exitCode == 2)
        std::fputs(ekyc_cli::usageText().c_str(), stderr);
    return out.exitCode;
}
