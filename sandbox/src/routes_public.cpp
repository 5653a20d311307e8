// Token-less endpoints: province lists, card pictures, the pages, and the sandbox's outbox.
#include "routes.h"

#include "pages.h"
#include "text_utils.h"

#include <fstream>
#include <sstream>

namespace sandbox {

namespace {

// Answers the GET requests that do not call authenticate: the province list, the test message box,
// card pictures and two HTML pages. The two JSON answers are built in lambdas handed to
// serveFixtures or serve, and a bad parameter leaves them as an ApiError. The picture and page
// handlers write the response themselves, including their error statuses. The contract page alone
// looks up a lead, by a token in the query string. Handlers keep a reference to the context, so it
// must outlive the server.
Json provinces(SandboxContext &ctx, const httplib::Request &req)
{
    const std::string flag = req.get_param_value("hasBranch");
    // A missing parameter reads as an empty string, so it is refused here just like "TRUE" or "1".
    if (flag != "true" && flag != "false")
        throw ApiError(400, "SYS-400", "Tham số hasBranch phải là true hoặc false.");
    Json out = Json::object();
    out["status"] = kSuccess;
    out["code"] = "PRV-00";
    out["message"] = "Thành công";
    out["path"] = req.path;
    out["requestId"] = newRequestId();
    out["data"] = Json{{"provinceInfos", ctx.reference.provinces(flag == "true")}};
    return out;
}

Json outbox(SandboxContext &ctx, const httplib::Request &req)
{
    const std::string phone = req.get_param_value("phone");
    if (phone.empty())
        throw ApiError(400, "SYS-400", "Thiếu tham số phone.");
    // Starting from an array makes a phone without messages answer [] instead of null.
    Json messages = Json::array();
    for (const OutboxMessage &m : ctx.otp.outbox(phone)) {
        Json item = Json::object();
        item["purpose"] = m.purpose;
        item["otp"] = m.otp;
        item["text"] = m.text;
        item["sentAt"] = isoTime(m.sentAt);
        item["expiresAt"] = isoTime(m.expiresAt);
        messages.push_back(std::move(item));
    }
    Json data = Json::object();
    data["phone"] = phone;
    data["messages"] = std::move(messages);
    return envelope(kSuccess, "SBX-00", "Hộp thư tin nhắn của môi trường thử nghiệm", req.path,
                    std::move(data));
}

void html(httplib::Response &res, int status, const std::string &body)
{
    res.status = status;
    res.set_content(body, "text/html; charset=utf-8");
}

} // namespace

void addPublicRoutes(httplib::Server &server, SandboxContext &ctx)
{
    server.Get(route("user-api/static/province/find-all"), [&ctx](const httplib::Request &req,
                                                                  httplib::Response &res) {
        serveFixtures(ctx, Shape::Province, req, res, [&] { return provinces(ctx, req); });
    });
    server.Get(route("sandbox/outbox"),
               [&ctx](const httplib::Request &req, httplib::Response &res) {
                   serve(ctx, Shape::Envelope, req, res, [&] { return outbox(ctx, req); });
               });
    server.Get(
        route("user-api/lead-auth/public/api/card/images"),
        [&ctx](const httplib::Request &req, httplib::Response &res) {
            const auto file = ctx.reference.cardImage(req.get_param_value("fileName"));
            // Declared outside the if so that an unlisted name and a listed file that cannot be
            // opened share the 404 below.
            std::ifstream in;
            if (file)
                in.open(*file, std::ios::binary);
            if (!file || !in.is_open()) {
                reply(res, 404,
                      failure(Shape::Envelope, "SYS-404", "Không tìm thấy ảnh thẻ.", req.path));
                return;
            }
            std::stringstream bytes;
            bytes << in.rdbuf();
            // 86400 seconds is one day. The header is set after the 404 return, so a missing
            // picture does not get this cache time.
            res.set_header("Cache-Control", "public, max-age=86400");
            res.set_content(bytes.str(), "image/png");
        });
    server.Get(route("contract"), [&ctx](const httplib::Request &req, httplib::Response &res) {
        // This handler does not go through serve, so it takes the mutex itself before it touches
        // leads and personas, and turns exceptions into an HTML page below.
        std::lock_guard lock(ctx.mutex);
        try {
            const auto lead = ctx.leadForToken(req.get_param_value("token"));
            if (!lead) {
                html(res, 401,
                     errorPage("Không thể hiển thị hợp đồng",
                               "Phiên làm việc không hợp lệ hoặc đã hết hạn, vui lòng thực "
                               "hiện lại."));
                return;
            }
            html(res, 200, contractPage(*lead, ctx.personas.forPid(lead->pid), ctx.now()));
        } catch (const std::exception &e) {
            // The exception text goes to the log, while the visitor gets a general message.
            ctx.log(std::string("internal error on contract: ") + e.what());
            html(res, 500,
                 errorPage("Không thể hiển thị hợp đồng",
                           "Hệ thống đang bận, vui lòng thử lại sau."));
        }
    });
    server.Get(route("tutorial"), [](const httplib::Request &, httplib::Response &res) {
        html(res, 200, tutorialPage());
    });
}

} // namespace sandbox
