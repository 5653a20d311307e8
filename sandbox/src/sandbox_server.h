#pragma once

#include "http_server.h"
#include "sandbox_config.h"

#include <memory>
#include <thread>

namespace sandbox {

class SandboxContext;

/// The sandbox backend: its state and the HTTP server that serves every endpoint.
class SandboxServer
{
public:
    /// Opens the database and reads the fixtures; throws std::runtime_error when it cannot.
    explicit SandboxServer(SandboxConfig config);
    ~SandboxServer();
    SandboxServer(const SandboxServer &) = delete;
    SandboxServer &operator=(const SandboxServer &) = delete;

    /// Binds the configured address (port 0: any free port); returns the port.
    int bind();
    /// Serves until stop(); call after bind().
    void run();
    /// bind() if needed, then serves on a background thread until stop() or destruction.
    void start();
    void stop();

    int port() const { return port_; }
    SandboxContext &context() { return *ctx_; }

private:
    void installRoutes();
    httplib::Server::HandlerResponse gate(const httplib::Request &req, httplib::Response &res);
    bool validToken(const httplib::Request &req);

    std::unique_ptr<SandboxContext> ctx_;
    HttpServer server_;
    std::thread thread_;
    int port_ = -1;
};

} // namespace sandbox
