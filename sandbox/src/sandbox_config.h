#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace sandbox {

/// Everything the sandbox is started with; the defaults are those of the executable.
struct SandboxConfig
{
    std::string host = "127.0.0.1";
    int port = 8787; // 0 picks a free port
    std::string dbPath = ":memory:";
    std::filesystem::path dataDir = EKYC_SANDBOX_DEFAULT_DATA_DIR;
    std::int64_t otpTtlSeconds = 180;
    std::int64_t tokenTtlSeconds = 2 * 60 * 60;
    /// Token signing secret; empty means the one kept in the database (made at first start).
    std::string tokenSecret;
    /// Seconds since the epoch; the system clock when unset.
    std::function<std::int64_t()> clock;
    /// One line per call; standard output when unset.
    std::function<void(const std::string &)> log;
};

} // namespace sandbox
