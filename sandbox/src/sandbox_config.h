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
    /// At most this many OTPs go to one phone, and to one identity number, within the window;
    /// test suites that register one persona many times against one sandbox raise it.
    int otpSendLimit = 5;
    std::int64_t otpSendWindowSeconds = 10 * 60;
    /// Longest one request may take to arrive and be answered, in milliseconds.
    std::int64_t requestDeadlineMs = 20000;
    /// Longest an idle connection is kept open waiting for its next request, in milliseconds.
    std::int64_t idleTimeoutMs = 5000;
    /// Connections served at once (one thread each); more wait for a free one.
    int maxConnections = 256;
    /// Connections one client address may have open at once, well below `maxConnections`.
    int maxConnectionsPerClient = 64;
    /// Token signing secret; empty means the one kept in the database (made at first start).
    std::string tokenSecret;
    /// Seconds since the epoch; the system clock when unset.
    std::function<std::int64_t()> clock;
    /// One line per call; standard output when unset.
    std::function<void(const std::string &)> log;
};

} // namespace sandbox
