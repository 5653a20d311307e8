#include "sandbox_server.h"

#include "routes.h"
#include "sandbox_context.h"
#include "upload_check.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace sandbox {

namespace {

std::string failureMessage(int status)
{
    switch (status) {
    case 400:
        return "Yêu cầu không hợp lệ.";
    case 401:
        return "Phiên làm việc không hợp lệ hoặc đã hết hạn, vui lòng đăng ký lại.";
    case 404:
        return "Không tìm thấy đường dẫn yêu cầu.";
    case 405:
        return "Phương thức không được hỗ trợ.";
    case 411:
        return "Yêu cầu phải cho biết độ dài dữ liệu gửi lên.";
    case 413:
        return "Dữ liệu gửi lên vượt quá dung lượng cho phép.";
    case 429:
        return "Có quá nhiều kết nối cùng lúc từ địa chỉ của Quý khách, vui lòng thử lại sau.";
    default:
        return "Hệ thống đang bận, vui lòng thử lại sau.";
    }
}

ConnectionLimits limitsOf(const SandboxConfig &config)
{
    ConnectionLimits limits;
    limits.requestDeadline = std::chrono::milliseconds(config.requestDeadlineMs);
    limits.idleTimeout = std::chrono::milliseconds(config.idleTimeoutMs);
    limits.maxConnections = static_cast<std::size_t>(std::max(1, config.maxConnections));
    limits.perClientConnections =
        static_cast<std::size_t>(std::max(1, config.maxConnectionsPerClient));
    return limits;
}

bool isPrivate(std::string_view path)
{
    while (path.starts_with('/'))
        path.remove_prefix(1);
    return path.starts_with("user-api/lead-auth/private/");
}

} // namespace

bool SandboxServer::validToken(const httplib::Request &req)
{
    const std::lock_guard lock(ctx_->mutex);
    return ctx_->bearerLead(req).has_value();
}

// Judges a request from its head alone: a body larger than its route takes (by its announced
// length, and by what arrives of a chunked one), and a private route without a valid token, are
// refused before any body byte is read.
httplib::Server::HandlerResponse SandboxServer::gate(const httplib::Request &req,
                                                     httplib::Response &res)
{
    const std::size_t limit = bodyLimit(req.path);
    HttpServer::limitBody(limit);
    const bool chunked = req.has_header("Transfer-Encoding");
    if (chunked && limit < kMaxVideoBytes)
        res.status = 411; // no length to judge by; the module always sends one
    else if (req.has_header("Content-Length") &&
             std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > limit)
        res.status = 413;
    else if (isPrivate(req.path) && !validToken(req))
        res.status = 401;
    return res.status > 0 ? httplib::Server::HandlerResponse::Handled
                          : httplib::Server::HandlerResponse::Unhandled;
}

SandboxServer::SandboxServer(SandboxConfig config)
    : ctx_(std::make_unique<SandboxContext>(std::move(config)))
    , server_(limitsOf(ctx_->config()))
{
    installRoutes();
}

SandboxServer::~SandboxServer()
{
    stop();
}

void SandboxServer::installRoutes()
{
    // Room for the largest upload plus its multipart framing; each route's own limit is applied
    // from the announced length before anything is read.
    server_.set_payload_max_length(bodyLimit("/" + std::string(kLivenessPath)));
    server_.setGate(
        [this](const httplib::Request &req, httplib::Response &res) { return gate(req, res); });

    addStepOneRoutes(server_, *ctx_);
    addStepTwoRoutes(server_, *ctx_);
    addStepThreeRoutes(server_, *ctx_);
    addStepFourRoutes(server_, *ctx_);
    addPublicRoutes(server_, *ctx_);

    // Every refusal the server makes on its own (unknown path, body too large, malformed
    // request) still carries an envelope with a message.
    server_.setErrorWriter([](const httplib::Request &req, httplib::Response &res) {
        reply(res, res.status,
              failure(Shape::Envelope, "SYS-" + std::to_string(res.status),
                      failureMessage(res.status), req.path));
    });
    server_.set_exception_handler(
        [this](const httplib::Request &req, httplib::Response &res, std::exception_ptr) {
            ctx_->log("unexpected failure on " + req.path);
            reply(res, 500, failure(Shape::Envelope, "SYS-500", failureMessage(500), req.path));
        });
    // One line per request: method, path (never the query: it can hold a token) and status.
    server_.set_logger([this](const httplib::Request &req, const httplib::Response &res) {
        ctx_->log(req.method + " " + req.path + " " + std::to_string(res.status));
    });
}

int SandboxServer::bind()
{
    const SandboxConfig &config = ctx_->config();
    if (config.port == 0) {
        port_ = server_.bind_to_any_port(config.host);
    } else if (server_.bind_to_port(config.host, config.port)) {
        port_ = config.port;
    }
    if (port_ <= 0)
        throw std::runtime_error("cannot bind " + config.host + ":" + std::to_string(config.port));
    server_.applyBacklog();
    return port_;
}

void SandboxServer::run()
{
    server_.listen_after_bind();
}

void SandboxServer::start()
{
    if (port_ <= 0)
        bind();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([this, finished] {
        server_.listen_after_bind();
        *finished = true;
    });
    // stop() only works on a running server; wait until the accept loop has begun (or the
    // server has given up).
    while (!server_.is_running() && !*finished)
        std::this_thread::yield();
}

void SandboxServer::stop()
{
    server_.stop();
    if (thread_.joinable())
        thread_.join();
}

} // namespace sandbox
