// Launch to the first painted frame, offscreen: the host showing the module's first screen
// against a minimal Qt Quick window of the same Qt (the floor).
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves declaring this variable to the program that uses it.
extern char **environ;

namespace {

// Seconds from spawning `program` until it prints its first_frame line; negative when it ends
// without one. The process is left to quit by itself and reaped afterwards.
double launchToFirstFrame(const char *program, std::vector<std::string> arguments)
{
    // The inherited values of both Qt variables are dropped before ours are added, since with
    // duplicate entries it would be open which one the child reads.
    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 &&
            std::strncmp(*e, "QT_QUICK_BACKEND=", 17) != 0)
            environment.emplace_back(*e);
    environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    environment.emplace_back("QT_QUICK_BACKEND=software");
    // The pointers lead into the strings themselves, so neither vector may change between here and
    // the spawn. The closing null is how the child finds the end of the list.
    const auto pointers = [](std::vector<std::string> &strings) {
        std::vector<char *> out;
        for (std::string &s : strings)
            out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    };
    arguments.insert(arguments.begin(), program);
    std::vector<char *> argv = pointers(arguments);
    std::vector<char *> envp = pointers(environment);

    int output[2];
    if (pipe(output) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or `read` would never report the end of output when
    // the child quits without painting.
    close(output[1]);
    double seconds = -1;
    if (spawned == 0) {
        std::string seen;
        char buffer[4096];
        ssize_t got;
        // Output is gathered before searching because the marker may be split across two reads.
        while ((got = read(output[0], buffer, sizeof buffer)) > 0) {
            seen.append(buffer, static_cast<size_t>(got));
            if (seen.find("\"first_frame\"") != std::string::npos) {
                // The clock is read before the wait below, so the child's shutdown is not counted.
                seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(output[0]);
    return seconds;
}

// Each iteration launches a new process and hands over the time measured inside
// `launchToFirstFrame`, so both benchmarks have to be registered with `UseManualTime`.
void runStartup(benchmark::State &state, const char *program, std::vector<std::string> arguments)
{
    for (auto _ : state) {
        const double seconds = launchToFirstFrame(program, arguments);
        if (seconds < 0) {
            state.SkipWithError("the program ended without painting a frame");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

static void BM_StartupHost(benchmark::State &state)
{
    // Without this flag the host would stay open after its first frame and `waitpid` would block.
    runStartup(state, EKYC_BENCH_HOST, {"--quit-on-first-frame"});
}
BENCHMARK(BM_StartupHost)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_StartupFloor(benchmark::State &state)
{
    runStartup(state, EKYC_BENCH_STARTUP_FLOOR, {});
}
BENCHMARK(BM_StartupFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
