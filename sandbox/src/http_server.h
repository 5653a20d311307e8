#pragma once

#include "connection_pool.h"

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace sandbox {

/// How the server treats its connections.
struct ConnectionLimits
{
    /// Longest one request may take to arrive and be answered, however steadily its bytes drip.
    std::chrono::milliseconds requestDeadline{20000};
    /// Longest a connection may wait, idle, for its (next) request.
    std::chrono::milliseconds idleTimeout{5000};
    /// Threads serving connections at once; more connections wait for one.
    std::size_t maxConnections = 256;
    /// Queue of connections not yet accepted (the library's 5 overflows under a burst of clients).
    int listenBacklog = 512;
    std::size_t requestsPerConnection = 1000;
};

/// cpp-httplib's server with the connection handling a public endpoint needs: a total deadline per
/// request instead of a time-out that restarts with every byte, idle keep-alive connections bounded
/// and released first when the workers run short, one worker thread per connection as needed,
/// TCP_NODELAY (answers on a reused connection otherwise wait for the delayed acknowledgement)
/// and a listen backlog that takes a burst of clients.
class HttpServer : public httplib::Server
{
public:
    explicit HttpServer(ConnectionLimits limits = {});

    /// Widens the listen backlog; call after binding.
    void applyBacklog();

    /// Called from a handler: the connection closes after this answer (the request's body was
    /// refused unread, so what follows on the connection is not a request).
    static void closeAfterReply();

private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
    ConnectionPool *pool_ = nullptr; // owned by the library while it listens
};

} // namespace sandbox
