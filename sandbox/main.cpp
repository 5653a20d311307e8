// ekyc-sandbox: the bank backend contract served locally for development and tests.
#include "sandbox_context.h"
#include "sandbox_server.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

// Printed for --help and also after a bad command line. The defaults are written out by hand in
// this text, so it has to be edited along with them.
void usage()
{
    std::cout << "Usage: ekyc-sandbox [options]\n"
                 "  --host ADDR        address to bind (default 127.0.0.1)\n"
                 "  --port N           port (default 8787; 0 picks a free one)\n"
                 "  --port-file FILE   write the port bound to FILE once listening\n"
                 "  --db PATH          SQLite file, or :memory: (default: user data folder)\n"
                 "  --data DIR         fixtures folder (default: the source tree's sandbox/data)\n"
                 "  --otp-ttl SECONDS  OTP lifetime (default 180)\n"
                 "  --token-ttl SECONDS access token lifetime (default 7200)\n"
                 "  --otp-send-limit N OTPs per phone and per identity number within the\n"
                 "                     window (default 5)\n"
                 "  --otp-send-window SECONDS  that window (default 600)\n"
                 "  --max-connections-per-client N  connections one client address may have\n"
                 "                     open at once (default 64)\n"
                 "Environment: EKYC_SANDBOX_TOKEN_SECRET (>= 16 characters) signs the tokens;\n"
                 "without it a secret is generated at first start and kept in the database.\n";
}

// Picks the first base that is set and not empty: XDG_DATA_HOME, then HOME, then the temporary
// folder. With only HOME=/home/u the result is /home/u/.local/share/ekyc-sandbox/sandbox.db.
std::string defaultDbPath()
{
    std::filesystem::path base;
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::temp_directory_path();
    const auto dir = base / "ekyc-sandbox";
    // SQLite does not create missing folders, so the path is made first. An existing folder is
    // fine; a failure throws and main reports it.
    std::filesystem::create_directories(dir);
    return (dir / "sandbox.db").string();
}

// Accepts a value only if the whole text is a number: for "12x" stol stops after 2 of 3 characters
// and the value is refused, as is "-1". Text with no digits, or too large for a long, makes stol
// itself throw.
long number(const std::string &flag, const std::string &value)
{
    std::size_t used = 0;
    const long n = std::stol(value, &used);
    if (used != value.size() || n < 0)
        throw std::invalid_argument(flag + " needs a non-negative number");
    return n;
}

} // namespace

// Reads the options, blocks the stop signals, then binds and serves until stopped. Returns 0 after
// a normal stop or --help, 2 for a bad command line and 1 when the server fails.
int main(int argc, char **argv)
{
    sandbox::SandboxConfig config;
    // Empty marks that no database was chosen, which is tested after the loop.
    config.dbPath.clear();
    std::string portFile;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--help" || arg == "-h") {
                usage();
                return 0;
            }
            // Every option past this point takes a value, so a last argument standing alone is
            // reported as missing one, even if its name is unknown.
            if (i + 1 >= argc)
                throw std::invalid_argument("missing value after " + arg);
            // The next argument is taken as the value whatever it looks like, and the index moves
            // past it.
            const std::string value = argv[++i];
            if (arg == "--host")
                config.host = value;
            else if (arg == "--port")
                config.port = static_cast<int>(number(arg, value));
            else if (arg == "--port-file")
                portFile = value;
            else if (arg == "--db")
                config.dbPath = value;
            else if (arg == "--data")
                config.dataDir = value;
            else if (arg == "--otp-ttl")
                config.otpTtlSeconds = number(arg, value);
            else if (arg == "--token-ttl")
                config.tokenTtlSeconds = number(arg, value);
            else if (arg == "--otp-send-limit")
                config.otpSendLimit = static_cast<int>(std::min(number(arg, value), 1000000L));
            else if (arg == "--otp-send-window")
                config.otpSendWindowSeconds = number(arg, value);
            else if (arg == "--max-connections-per-client")
                config.maxConnectionsPerClient =
                    static_cast<int>(std::clamp(number(arg, value), 1L, 100000L));
            else
                throw std::invalid_argument("unknown option " + arg);
        }
        // Resolved only now because defaultDbPath creates a folder, which a run with --db does not
        // need.
        if (config.dbPath.empty())
            config.dbPath = defaultDbPath();
        // A variable that is set replaces the configured secret; an unset one leaves it as it was.
        if (const char *secret = std::getenv("EKYC_SANDBOX_TOKEN_SECRET"))
            config.tokenSecret = secret;
    } catch (const std::exception &e) {
        std::cerr << "ekyc-sandbox: " << e.what() << "\n";
        usage();
        return 2;
    }

    // Signals are taken by a dedicated thread, so shutdown runs outside a signal handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before the server and the waiter exist: new threads inherit this mask, and a
    // thread with SIGTERM unblocked could take the signal and end the process at once.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        sandbox::SandboxServer server(config);
        // The port is taken from here rather than from the config, since port 0 lets the system
        // choose.
        const int port = server.bind();
        // Written whole under a temporary name before the listening line, so a reader who waits for
        // either never sees half a number.
        if (!portFile.empty()) {
            const std::string partial = portFile + ".partial";
            // The temporary stream closes at the end of this statement, so the number is on file
            // before the rename.
            std::ofstream(partial) << port << "\n";
            std::filesystem::rename(partial, portFile);
        }
        std::cout << "[ekyc-sandbox] listening on http://" << config.host << ":" << port
                  << "/ (database " << config.dbPath << ", data " << config.dataDir.string() << ")"
                  << std::endl;
        // The signal set is copied, while the server is used by reference, so the thread has to be
        // joined before the server goes out of scope.
        std::thread waiter([&server, signals] {
            int received = 0;
            sigwait(&signals, &received);
            server.stop();
        });
        // Blocks this thread while serving; the waiter calls stop() from its own thread when a
        // signal arrives.
        server.run();
        if (waiter.joinable()) {
            // If run() ended without a signal, the waiter is still blocked in sigwait and join
            // would hang; a SIGTERM aimed at that thread wakes it.
            pthread_kill(waiter.native_handle(), SIGTERM);
            waiter.join();
        }
    } catch (const std::exception &e) {
        std::cerr << "ekyc-sandbox: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
