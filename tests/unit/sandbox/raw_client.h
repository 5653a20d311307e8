#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace sandbox_test {

/// A raw TCP connection to the sandbox on 127.0.0.1, closed when it goes out of scope. `from`
/// picks the client's own loopback address, so a test can be several clients at once.
class RawClient
{
public:
    explicit RawClient(int port, const char *from = "127.0.0.1")
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &source.sin_addr);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::bind(fd_, reinterpret_cast<sockaddr *>(&source), sizeof(source)) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        // Bounds every read of the test itself; the server's own limits are far shorter.
        const timeval patience{20, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    }
    ~RawClient() { ::close(fd_); }
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool connected() const { return connected_; }
    bool send(const std::string &bytes)
    {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    /// Everything until the server closes the connection (or the test's patience ends).
    std::string readToClose()
    {
        std::string all;
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, chunk, sizeof(chunk), 0);
            if (n <= 0)
                return all;
            all.append(chunk, static_cast<std::size_t>(n));
        }
    }
    /// Whether the server has closed the connection (a read sees its end, not a time-out).
    bool closedByServer()
    {
        char byte;
        const ssize_t n = ::recv(fd_, &byte, 1, 0);
        return n == 0 || (n < 0 && errno == ECONNRESET);
    }

private:
    int fd_;
    bool connected_ = false;
};

} // namespace sandbox_test
