#include "http_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace sandbox {

namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into slices so a worker notices the server stopping.
constexpr std::chrono::milliseconds kWaitSlice{100};

class DeadlineStream;

/// What the worker's current request has met so far, for the hooks the library calls.
struct RequestState
{
    DeadlineStream *stream = nullptr;
    /// The connection's last request by the worker's own rule (the library then says so).
    bool lastOfConnection = false;
    bool closeAfterReply = false;
};

thread_local RequestState t_request;

/// Waits until the socket is ready for `events`, the server stops, or `until` passes.
bool waitFor(socket_t sock, short events, Clock::time_point until,
             const std::atomic<socket_t> &listening)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0 || listening == INVALID_SOCKET)
            return false;
        pollfd fd{sock, events, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(std::min(left, kWaitSlice).count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

void describe(const sockaddr_storage &address, std::string &ip, int &port)
{
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    if (::getnameinfo(reinterpret_cast<const sockaddr *>(&address), sizeof(address), host.data(),
                      host.size(), service.data(), service.size(),
                      NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host.data();
        port = std::atoi(service.data());
    }
}

/// The connection as the library reads and writes it, with one deadline for the whole request:
/// reads and writes fail once it has passed. Reads are buffered as the library's own stream does
/// (its line reader asks for one byte at a time).
class DeadlineStream final : public httplib::Stream
{
public:
    DeadlineStream(socket_t sock, const std::atomic<socket_t> &listening)
        : sock_(sock)
        , listening_(listening)
    {}

    void setDeadline(Clock::time_point deadline) { deadline_ = deadline; }
    bool hasBuffered() const { return begin_ < end_; }
    /// At most `bytes` more are handed to the library (until the next request's reset); a read
    /// beyond fails and marks the body as cut off.
    void setReadBudget(std::optional<std::size_t> bytes)
    {
        budget_ = bytes;
        cutOff_ = false;
    }
    bool cutOff() const { return cutOff_; }

    bool is_readable() const override
    {
        return hasBuffered() || waitFor(sock_, POLLIN, deadline_, listening_);
    }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, deadline_, listening_); }

    ssize_t read(char *ptr, size_t size) override
    {
        if (budget_) {
            if (*budget_ == 0) {
                cutOff_ = true;
                return -1;
            }
            size = std::min(size, *budget_);
        }
        const ssize_t n = readSome(ptr, size);
        if (budget_ && n > 0)
            *budget_ -= static_cast<std::size_t>(n);
        return n;
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        for (;;) {
            const ssize_t sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
            if (sent >= 0 || errno != EINTR)
                return sent;
        }
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        if (::getpeername(sock_, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            describe(address, ip, port);
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        if (::getsockname(sock_, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            describe(address, ip, port);
    }
    socket_t socket() const override { return sock_; }

private:
    ssize_t readSome(char *ptr, size_t size)
    {
        if (!hasBuffered()) {
            if (!is_readable())
                return -1;
            if (size >= buffer_.size())
                return receive(ptr, size);
            const ssize_t received = receive(buffer_.data(), buffer_.size());
            if (received <= 0)
                return received;
            begin_ = 0;
            end_ = static_cast<std::size_t>(received);
        }
        const std::size_t n = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_.data() + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t receive(char *ptr, size_t size)
    {
        for (;;) {
            const ssize_t received = ::recv(sock_, ptr, size, 0);
            if (received >= 0 || errno != EINTR)
                return received;
        }
    }

    socket_t sock_;
    const std::atomic<socket_t> &listening_;
    Clock::time_point deadline_ = Clock::now();
    std::array<char, 4096> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::optional<std::size_t> budget_;
    bool cutOff_ = false;
};

} // namespace

HttpServer::HttpServer(ConnectionLimits limits)
    : limits_(limits)
{
    set_tcp_nodelay(true);
    set_keep_alive_max_count(limits_.requestsPerConnection);
    set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        return checkHead(req, res);
    });
    set_error_handler(
        HandlerWithResponse([this](const httplib::Request &req, httplib::Response &res) {
            return completeError(req, res);
        }));
    new_task_queue = [this] {
        pool_ = new ConnectionPool(limits_.maxConnections);
        return pool_;
    };
}

void HttpServer::applyBacklog()
{
    // Listening again on a bound socket only changes its backlog; the library has no setting.
    const socket_t sock = svr_sock_;
    if (sock != INVALID_SOCKET)
        ::listen(sock, limits_.listenBacklog);
}

void HttpServer::limitBody(std::size_t bytes)
{
    if (t_request.stream)
        t_request.stream->setReadBudget(bytes);
}

httplib::Server::HandlerResponse HttpServer::checkHead(const httplib::Request &req,
                                                       httplib::Response &res) const
{
    const std::size_t lengths = req.get_header_value_count("Content-Length");
    const std::size_t encodings = req.get_header_value_count("Transfer-Encoding");
    const std::string length = req.get_header_value("Content-Length");
    const bool plainLength =
        !length.empty() && std::all_of(length.begin(), length.end(),
                                       [](unsigned char c) { return c >= '0' && c <= '9'; });
    const bool framed =
        lengths + encodings <= 1 && (lengths == 0 || plainLength) &&
        (encodings == 0 ||
         strcasecmp(req.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0);
    if (!framed) {
        res.status = 400;
        return HandlerResponse::Handled;
    }
    return gate_ ? gate_(req, res) : HandlerResponse::Unhandled;
}

httplib::Server::HandlerResponse HttpServer::completeError(const httplib::Request &req,
                                                           httplib::Response &res) const
{
    // What follows a refused request on its connection cannot be trusted to start a request.
    t_request.closeAfterReply = true;
    if (!t_request.lastOfConnection && req.get_header_value("Connection") != "close")
        res.set_header("Connection", "close");
    if (t_request.stream && t_request.stream->cutOff()) {
        res.status = 413;
        res.body.clear();
    }
    if (!res.body.empty() || !errorWriter_)
        return HandlerResponse::Unhandled;
    errorWriter_(req, res);
    return HandlerResponse::Handled;
}

bool HttpServer::admit(const std::string &client)
{
    std::lock_guard lock(clientsMutex_);
    std::size_t &open = openByClient_[client];
    if (open >= limits_.perClientConnections)
        return false;
    ++open;
    return true;
}

void HttpServer::release(const std::string &client)
{
    std::lock_guard lock(clientsMutex_);
    if (const auto it = openByClient_.find(client); it != openByClient_.end() && --it->second == 0)
        openByClient_.erase(it);
}

void HttpServer::refuseCrowdedClient(socket_t sock) const
{
    httplib::Response res;
    res.status = 429;
    if (errorWriter_)
        errorWriter_(httplib::Request(), res);
    const std::string answer =
        "HTTP/1.1 429 Too Many Requests\r\nContent-Type: " + res.get_header_value("Content-Type") +
        "\r\nContent-Length: " + std::to_string(res.body.size()) + "\r\nConnection: close\r\n\r\n" +
        res.body;
    // Into the socket's buffer or not at all: this worker waits for no one.
    ::send(sock, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

bool HttpServer::process_and_close_socket(socket_t sock)
{
    // Accepted sockets inherit it on Linux; set it anyway, it is what keeps answers prompt.
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));

    DeadlineStream stream(sock, svr_sock_);
    std::string client;
    int clientPort = 0;
    stream.get_remote_ip_and_port(client, clientPort);
    if (!admit(client)) {
        refuseCrowdedClient(sock);
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return true;
    }
    bool ok = true;
    for (std::size_t served = 0; served < limits_.requestsPerConnection; ++served) {
        // Idle: a pipelined request may already be buffered; otherwise wait for the first byte.
        if (!stream.hasBuffered()) {
            stream.setDeadline(Clock::now() + limits_.idleTimeout);
            if (!stream.is_readable())
                break;
        }
        stream.setDeadline(Clock::now() + limits_.requestDeadline);
        stream.setReadBudget(std::nullopt);
        const bool last =
            served + 1 == limits_.requestsPerConnection || (pool_ && pool_->crowded());
        bool closed = false;
        t_request = {&stream, last, false};
        ok = process_request(stream, last, closed, nullptr);
        const bool refused = t_request.closeAfterReply;
        t_request = {};
        if (!ok || closed || last || refused)
            break;
    }
    // Counted out before the client sees the end, so a client that reconnects at once is let in.
    release(client);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

} // namespace sandbox
