#pragma once

#include "connection_pool.h"

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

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
    /// Connections one client address may have open at once; more are refused at once (429), so
    /// that one client cannot hold the workers the others need.
    std::size_t perClientConnections = 64;
};

/// cpp-httplib's server with the connection handling a public endpoint needs: a total deadline per
/// request instead of a time-out that restarts with every byte, idle keep-alive connections bounded
/// and released first when the workers run short, one worker thread per connection as needed, a
/// bound on the connections of one client address, TCP_NODELAY (answers on a reused connection
/// otherwise wait for the delayed acknowledgement) and a listen backlog that takes a burst of
/// clients.
///
/// Framing is read strictly, since whatever follows a request the server misreads would be served
/// as a request of its own (smuggled past a proxy that reads it otherwise): `Content-Length` only
/// as one plain number and never beside `Transfer-Encoding`, which may only be "chunked". After any
/// answer of 400 or more the connection closes, its remaining bytes unread.
class HttpServer : public httplib::Server
{
public:
    /// Runs once a request's head is read and its framing checked, before any body byte is read;
    /// `Handled` answers without reading the body.
    using Gate = std::function<HandlerResponse(const httplib::Request &, httplib::Response &)>;
    /// Writes the body of an answer of 400 or more that has none (its status is set).
    using ErrorWriter = std::function<void(const httplib::Request &, httplib::Response &)>;

    explicit HttpServer(ConnectionLimits limits = {});

    void setGate(Gate gate) { gate_ = std::move(gate); }
    void setErrorWriter(ErrorWriter writer) { errorWriter_ = std::move(writer); }

    /// Widens the listen backlog; call after binding.
    void applyBacklog();

    /// Called from the gate: the request's body may take at most `bytes` on the wire, chunked
    /// or not. Reading stops there and the request is refused (413) as soon as it is passed.
    static void limitBody(std::size_t bytes);

private:
    bool process_and_close_socket(socket_t sock) override;
    HandlerResponse checkHead(const httplib::Request &req, httplib::Response &res) const;
    HandlerResponse completeError(const httplib::Request &req, httplib::Response &res) const;
    /// Counts the connection against its client's bound; false when the bound is reached.
    bool admit(const std::string &client);
    void release(const std::string &client);
    /// Tells a client over its bound so, without waiting on it, before its connection closes.
    void refuseCrowdedClient(socket_t sock) const;

    ConnectionLimits limits_;
    ConnectionPool *pool_ = nullptr; // owned by the library while it listens
    Gate gate_;
    ErrorWriter errorWriter_;
    std::mutex clientsMutex_;
    std::unordered_map<std::string, std::size_t> openByClient_;
};

} // namespace sandbox
