#include "held_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <vector>

namespace ekyc::test {
namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

/// A TCP socket bound to 127.0.0.1:`port`, with SO_REUSEPORT when `shareable`; -1 on failure.
/// Never SO_REUSEADDR: with it the kernel may hand the port to another such socket that asks
/// for a free one while this one does not listen.
int boundSocket(quint16 port, bool shareable)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    const sockaddr_in address = loopback(port);
    if ((shareable && ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof(on)) != 0) ||
        ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

HeldPort::HeldPort(bool shareable)
    : m_fd(boundSocket(0, shareable))
{
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (m_fd >= 0 && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
}

HeldPort::~HeldPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

quint16 HeldPort::refusingForever()
{
    // Kept until the process ends, so an address handed out stays refused for every test after.
    static std::mutex mutex;
    static std::vector<std::unique_ptr<HeldPort>> held;
    const std::lock_guard lock(mutex);
    held.push_back(std::make_unique<HeldPort>());
    return held.back()->port();
}

int listenOnHeldPort(quint16 port)
{
    const int fd = boundSocket(port, true);
    if (fd >= 0 && ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace ekyc::test
