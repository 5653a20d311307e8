#include "http_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace sandbox {

namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into slices so a worker notices the server stopping.
constexpr std::chrono::milliseconds kWaitSlice{100};

thread_local bool t_closeAfterReply = false;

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

    bool is_readable() const override
    {
        return hasBuffered() || waitFor(sock_, POLLIN, deadline_, listening_);
    }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, deadline_, listening_); }

    ssize_t read(char *ptr, size_t size) override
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
};

} // namespace

HttpServer::HttpServer(ConnectionLimits limits)
    : limits_(limits)
{
    set_tcp_nodelay(true);
    set_keep_alive_max_count(limits_.requestsPerConnection);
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

void HttpServer::closeAfterReply()
{
    t_closeAfterReply = true;
}

bool HttpServer::process_and_close_socket(socket_t sock)
{
    // Accepted sockets inherit it on Linux; set it anyway, it is what keeps answers prompt.
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));

    DeadlineStream stream(sock, svr_sock_);
    bool ok = true;
    for (std::size_t served = 0; served < limits_.requestsPerConnection; ++served) {
        // Idle: a pipelined request may already be buffered; otherwise wait for the first byte.
        if (!stream.hasBuffered()) {
            stream.setDeadline(Clock::now() + limits_.idleTimeout);
            if (!stream.is_readable())
                break;
        }
        stream.setDeadline(Clock::now() + limits_.requestDeadline);
        const bool last =
            served + 1 == limits_.requestsPerConnection || (pool_ && pool_->crowded());
        bool closed = false;
        t_closeAfterReply = false;
        ok = process_request(stream, last, closed, nullptr);
        if (!ok || closed || last || t_closeAfterReply)
            break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

} // namespace sandbox
