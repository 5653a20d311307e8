// ekyc-sandbox-load: the registration flow (register, read the outbox, confirm the OTP) driven
// by concurrent keep-alive clients against the sandbox over loopback; prints requests per second
// and latency percentiles, of requests and of whole flows. It starts its own sandbox (in memory,
// on a free port) unless given --port, and stops after its duration or its request budget,
// whichever comes first. With --slow-sockets N another client address (127.0.0.2) keeps N
// connections open meanwhile, each sending a request head that never ends, and opens them again
// as the server closes them.
#include "sandbox_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

struct Options
{
    std::vector<int> clients{8, 64};
    double seconds = 5.0;
    long maxRequests = 200000; // per run; bounds the run however fast the server is
    std::optional<int> port;
    int slowSockets = 0;
    std::optional<int> perClient;
};

struct ClientResult
{
    std::vector<double> latenciesMs;
    std::vector<double> flowsMs;
    long errors = 0;
    std::string firstError;
};

void usage()
{
    std::cout << "Usage: ekyc-sandbox-load [--clients N[,N...]] [--seconds S] [--max-requests N]\n"
                 "                          [--port P] [--slow-sockets N] [--per-client N]\n"
                 "  Runs the registration flow from N keep-alive clients (default 8, then 64)\n"
                 "  for S seconds each (default 5). Without --port it starts its own sandbox;\n"
                 "  with --port it loads one already running on 127.0.0.1 (start that one with\n"
                 "  a high --otp-send-limit: every flow registers a new phone and number).\n"
                 "  --slow-sockets N keeps N never-ending requests open from 127.0.0.2 meanwhile;\n"
                 "  --per-client N sets the own sandbox's connection bound per client address.\n";
}

/// Runs flows until `stop`; each flow uses phone and identity numbers of its own.
ClientResult runClient(int port, int index, std::atomic<bool> &stop, std::atomic<long> &budget)
{
    ClientResult result;
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(
        true); // as Qt's client does; the delayed acknowledgement would otherwise dominate
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const httplib::Headers headers{{"clientId", "MOBILE_QUENTA/android"}, {"lang", "vi"}};
    const auto timed = [&](auto &&call) -> httplib::Result {
        const auto start = Clock::now();
        httplib::Result res = call();
        result.latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return res;
    };
    const auto fail = [&](const std::string &what) {
        ++result.errors;
        if (result.firstError.empty())
            result.firstError = what;
    };
    for (long flow = 0; !stop && budget.fetch_sub(3) > 0; ++flow) {
        const auto flowStart = Clock::now();
        char phone[16], pid[16];
        std::snprintf(phone, sizeof(phone), "09%02d%06ld", 10 + index % 90, flow % 1000000);
        std::snprintf(pid, sizeof(pid), "0%03d%08ld", index % 1000, flow % 100000000);
        const Json registration{{"phone", phone},
                                {"pid", pid},
                                {"channel", "MOBILE_QUENTA/android"},
                                {"partnerCode", ""}};
        auto reg = timed([&] {
            return client.Post("/user-api/lead-auth/public/api/register", headers,
                               registration.dump(), "application/json");
        });
        if (!reg || reg->status != 200) {
            fail(reg ? "register HTTP " + std::to_string(reg->status)
                     : httplib::to_string(reg.error()));
            continue;
        }
        const Json answer = Json::parse(reg->body, nullptr, false);
        if (answer.is_discarded() || answer.value("code", "") != "LEAD-01") {
            fail("register: " + reg->body.substr(0, 200));
            continue;
        }
        auto box = timed([&] { return client.Get(std::string("/sandbox/outbox?phone=") + phone); });
        if (!box || box->status != 200) {
            fail(box ? "outbox HTTP " + std::to_string(box->status)
                     : httplib::to_string(box.error()));
            continue;
        }
        const Json messages = Json::parse(box->body, nullptr, false)["data"]["messages"];
        if (!messages.is_array() || messages.empty()) {
            fail("outbox empty");
            continue;
        }
        const Json confirmation{{"phone", phone},
                                {"pid", pid},
                                {"channel", "MOBILE_QUENTA/android"},
                                {"sessionToConfirmed", answer["data"]["sessionToConfirmed"]},
                                {"otp", messages.back()["otp"]},
                                {"partnerCode", ""}};
        auto confirm = timed([&] {
            return client.Post("//user-api/lead-auth/public/api/confirmOTP", headers,
                               confirmation.dump(), "application/json");
        });
        if (!confirm || confirm->status != 200 ||
            Json::parse(confirm->body, nullptr, false).value("code", "") != "LEAD-06") {
            fail(confirm ? "confirm: " + confirm->body.substr(0, 200)
                         : httplib::to_string(confirm.error()));
            continue;
        }
        result.flowsMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - flowStart).count());
    }
    return result;
}

/// Connections from one other client address that each send a request head and never finish
/// it; every one the server closes is opened again, until destruction.
class SlowSockets
{
public:
    SlowSockets(int port, int count)
        : port_(port)
        , fds_(static_cast<std::size_t>(count), -1)
    {
        for (int &fd : fds_)
            fd = open();
        keeper_ = std::thread([this] { keep(); });
    }
    ~SlowSockets()
    {
        stop_ = true;
        keeper_.join();
        for (const int fd : fds_)
            if (fd >= 0)
                ::close(fd);
    }
    SlowSockets(const SlowSockets &) = delete;
    SlowSockets &operator=(const SlowSockets &) = delete;

    long reopened() const { return reopened_; }

private:
    int open() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port_));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        static const std::string head =
            "POST /user-api/lead-auth/public/api/register HTTP/1.1\r\nHost: x\r\n";
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof(from)) != 0 ||
            ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof(to)) != 0) {
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        return fd;
    }

    /// Every 50 ms: whatever the server answered or closed is read away and opened again.
    void keep()
    {
        std::vector<char> sink(4096);
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (int &fd : fds_) {
                pollfd p{fd, POLLIN, 0};
                if (fd >= 0 && ::poll(&p, 1, 0) == 0)
                    continue; // still open and silent: held by the server
                if (fd >= 0 && ::recv(fd, sink.data(), sink.size(), MSG_DONTWAIT) > 0)
                    continue; // an answer; its end comes next
                if (fd >= 0)
                    ::close(fd);
                fd = open();
                ++reopened_;
            }
        }
    }

    int port_;
    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::atomic<long> reopened_{0};
    std::thread keeper_;
};

// Takes the nearest rank and needs its input in ascending order. With 100 values and p = 0.99 the
// position is 0.99 * 99 + 0.5 = 98.51, cut to index 98, the 99th smallest. An empty list gives 0.
double percentile(const std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0.0;
    const auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

bool runLoad(int port, int clients, const Options &options)
{
    std::atomic<bool> stop{false};
    std::atomic<long> budget{options.maxRequests};
    std::vector<ClientResult> results(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int i = 0; i < clients; ++i)
        threads.emplace_back(
            [&, i] { results[static_cast<std::size_t>(i)] = runClient(port, i, stop, budget); });
    const auto until = start + std::chrono::duration<double>(options.seconds);
    while (Clock::now() < until && budget > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    for (std::thread &t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> all, flows;
    long errors = 0;
    std::string firstError;
    for (const ClientResult &r : results) {
        all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
        flows.insert(flows.end(), r.flowsMs.begin(), r.flowsMs.end());
        errors += r.errors;
        if (firstError.empty())
            firstError = r.firstError;
    }
    std::sort(all.begin(), all.end());
    std::sort(flows.begin(), flows.end());
    std::printf("clients %3d  requests %7zu  %8.0f req/s  p50 %6.2f ms  p99 %6.2f ms  "
                "max %7.2f ms  errors %ld\n",
                clients, all.size(), static_cast<double>(all.size()) / elapsed,
                percentile(all, 0.50), percentile(all, 0.99), all.empty() ? 0.0 : all.back(),
                errors);
    std::printf("            flows %7zu  flow p50 %6.2f ms  flow p99 %6.2f ms  max %7.2f ms\n",
                flows.size(), percentile(flows, 0.50), percentile(flows, 0.99),
                flows.empty() ? 0.0 : flows.back());
    if (!firstError.empty())
        std::printf("  first error: %s\n", firstError.c_str());
    return errors == 0;
}

Options parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            std::exit(0);
        }
        if (i + 1 >= argc)
            throw std::invalid_argument("missing value after " + arg);
        const std::string value = argv[++i];
        if (arg == "--clients") {
            options.clients.clear();
            std::size_t from = 0;
            while (from <= value.size()) {
                const std::size_t comma = std::min(value.find(',', from), value.size());
                options.clients.push_back(
                    std::clamp(std::stoi(value.substr(from, comma - from)), 1, 1000));
                from = comma + 1;
            }
        } else if (arg == "--seconds") {
            options.seconds = std::clamp(std::stod(value), 0.1, 600.0);
        } else if (arg == "--max-requests") {
            options.maxRequests = std::max(1L, std::stol(value));
        } else if (arg == "--port") {
            options.port = std::stoi(value);
        } else if (arg == "--slow-sockets") {
            options.slowSockets = std::clamp(std::stoi(value), 0, 10000);
        } else if (arg == "--per-client") {
            options.perClient = std::max(1, std::stoi(value));
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception &e) {
        std::cerr << "ekyc-sandbox-load: " << e.what() << "\n";
        usage();
        return 2;
    }
    std::unique_ptr<sandbox::SandboxServer> server;
    int port = options.port.value_or(0);
    if (!options.port) {
        sandbox::SandboxConfig config;
        config.port = 0;
        config.dbPath = ":memory:";
        config.otpSendLimit = 1000000; // every flow has numbers of its own anyway
        config.log = [](const std::string &) {};
        if (options.perClient)
            config.maxConnectionsPerClient = *options.perClient;
        server = std::make_unique<sandbox::SandboxServer>(config);
        server->start();
        port = server->port();
    }
    std::unique_ptr<SlowSockets> slow;
    if (options.slowSockets > 0) {
        // Both ends of every slow socket may live in this process.
        rlimit files{};
        ::getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        slow = std::make_unique<SlowSockets>(port, options.slowSockets);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    bool clean = true;
    for (const int clients : options.clients)
        clean = runLoad(port, clients, options) && clean;
    if (slow)
        std::printf("slow sockets %d from 127.0.0.2, opened again %ld times\n", options.slowSockets,
                    slow->reopened());
    return clean ? 0 : 1;
}
