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
    return limits;
}

/// Refuses a body larger than its route takes from the announced length, before reading it.
httplib::Server::HandlerResponse refuseOversizedBody(const httplib::Request &req,
                                                     httplib::Response &res)
{
    const std::size_t limit = bodyLimit(req.path);
    const bool chunked =
        req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
    int status = 0;
    if (chunked && limit < kMaxVideoBytes)
        status = 411; // no length to judge by; the module always sends one
    else if (req.has_header("Content-Length") &&
             std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > limit)
        status = 413;
    if (status == 0)
        return httplib::Server::HandlerResponse::Unhandled;
    HttpServer::closeAfterReply();
    reply(res, status,
          failure(Shape::Envelope, "SYS-" + std::to_string(status), failureMessage(status),
                  req.path));
    return httplib::Server::HandlerResponse::Handled;
}

} // namespace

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
    server_.set_pre_routing_handler(refuseOversizedBody);

    addStepOneRoutes(server_, *ctx_);
    addStepTwoRoutes(server_, *ctx_);
    addStepThreeRoutes(server_, *ctx_);
    addStepFourRoutes(server_, *ctx_);
    addPublicRoutes(server_, *ctx_);

    // Every refusal the server makes on its own (unknown path, body too large) still
    // carries an envelope with a message.
    const httplib::Server::HandlerWithResponse onError = [](const httplib::Request &req,
                                                            httplib::Response &res) {
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        const std::string code = "SYS-" + std::to_string(res.status);
        reply(res, res.status,
              failure(Shape::Envelope, code, failureMessage(res.status), req.path));
        return httplib::Server::HandlerResponse::Handled;
    };
    server_.set_error_handler(onError);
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
