// Account number: special-number search, booking (a special number or the phone), declining.
#include "routes.h"

#include "special_numbers.h"
#include "step_order.h"
#include "text_utils.h"

namespace sandbox {

namespace {

// Bounds the offers stored in the lead's document, which would otherwise grow with each search.
constexpr std::size_t kMaxOffersKept = 200;

Json search(SandboxContext &ctx, const httplib::Request &req)
{
    Lead lead = ctx.authenticateToChange(req);
    const JsonRequest body = jsonBody(req);
    const std::string range = body.text("range");
    const std::string suffix = body.text("suffix");
    body.flag("isPhone");

    const auto lengths = SpecialNumberCatalog::parseRange(range);
    if (!lengths)
        throw ApiError(200, "ACC-01", "Khoảng độ dài số tài khoản không hợp lệ.");
    if (suffix.empty())
        throw ApiError(200, "ACC-02", "Vui lòng nhập dãy số mong muốn.");
    if (!isDigits(suffix) || suffix.size() > 15)
        throw ApiError(200, "ACC-02", "Dãy số mong muốn chỉ gồm tối đa 15 chữ số.");

    Json data = SpecialNumberCatalog::search(
        suffix, lengths->first, lengths->second,
        [&](const std::string &number) { return ctx.store.numberTaken(number, lead.id); });

    // Remember what was offered: only those numbers can be booked at these prices.
    Json offers = lead.doc.value("offers", Json::object());
    for (const auto &[group, items] : data.items())
        for (const Json &item : items)
            offers[item["account"].get<std::string>()] =
                Json{{"online", item["onlineFeeAmount"]}, {"offline", item["offlineFeeAmount"]}};
    while (offers.size() > kMaxOffersKept)
        offers.erase(offers.begin());
    lead.doc["offers"] = std::move(offers);
    ctx.save(lead);
    return envelope(kSuccess, "ACC-00", "Thành công", req.path, std::move(data));
}

Json booking(SandboxContext &ctx, const Lead &lead)
{
    // Must come before the lookup below: lead is const, and reading an absent key of a const JSON
    // object with [] is undefined. The exception ends up as SYS-500 in answer().
    if (!lead.doc.contains("bookingId"))
        throw std::logic_error("booking without id");
    Json data = Json::object();
    data["id"] = lead.doc["bookingId"];
    data["accountNumber"] = lead.accountNumber;
    data["status"] = "BOOKED";
    data["createdDate"] = isoTime(lead.doc.value("bookedAt", ctx.now()));
    data["updatedDate"] = isoTime(ctx.now());
    data["alCode"] = lead.doc.value("alCode", std::string());
    return data;
}

Json select(SandboxContext &ctx, const httplib::Request &req)
{
    Lead lead = ctx.authenticateToChange(req);
    const JsonRequest body = jsonBody(req);
    const std::string number = body.text("accountNumber");
    const bool isPhone = body.flag("isPhone");

    if (isPhone) {
        if (number != lead.phone)
            throw ApiError(200, "ACC-03", "Số tài khoản phải trùng với số điện thoại đã đăng ký.");
    } else if (!lead.doc.value("offers", Json::object()).contains(number)) {
        throw ApiError(200, "ACC-04",
                       "Số tài khoản không có trong danh sách gợi ý, vui lòng tìm kiếm lại.");
    }
    if (ctx.store.numberTaken(number, lead.id))
        throw ApiError(200, "ACC-05", "Số tài khoản đã có người đăng ký, vui lòng chọn số khác.");

    lead.accountNumber = number;
    if (isPhone) {
        lead.accountType = "PHONE";
        lead.doc["onlineFee"] = "0";
        lead.doc["offlineFee"] = "0";
    } else {
        const Json offer = lead.doc["offers"][number]; // a copy: inserting below moves entries
        lead.accountType = "SPECIAL";
        lead.doc["onlineFee"] = offer["online"];
        lead.doc["offlineFee"] = offer["offline"];
    }
    lead.doc["bookingId"] = std::stoll("1" + randomDigits(8));
    lead.doc["bookedAt"] = ctx.now();
    lead.doc["alCode"] = "AL" + randomDigits(10);
    lead.lastStep = advanceStep(lead.lastStep, isPhone ? "2-1" : "2-2");
    ctx.save(lead);
    return envelope(kSuccess, "ACC-00", "Đặt số tài khoản thành công.", req.path,
                    booking(ctx, lead));
}

Json unselect(SandboxContext &ctx, const httplib::Request &req)
{
    Lead lead = ctx.authenticateToChange(req);
    std::string number;
    do
        number = SpecialNumberCatalog::ordinaryNumber();
    while (ctx.store.numberTaken(number, lead.id));
    lead.accountType = "NORMAL";
    lead.accountNumber = number;
    lead.doc["onlineFee"] = "0";
    lead.doc["offlineFee"] = "0";
    lead.doc.erase("bookingId");
    lead.lastStep = advanceStep(lead.lastStep, "2-3");
    ctx.save(lead);
    return bareEnvelope(kSuccess, "ACC-00", "Ngân hàng sẽ cấp số tài khoản thông thường.",
                        req.path);
}

} // namespace

void addStepTwoRoutes(httplib::Server &server, SandboxContext &ctx)
{
    server.Post(route("user-api/lead-auth/private/api/search/special-account"),
                [&ctx](const httplib::Request &req, httplib::Response &res) {
                    serve(ctx, Shape::Envelope, req, res, [&] { return search(ctx, req); });
                });
    server.Post(route("user-api/lead-auth/private/api/select/special-account"),
                [&ctx](const httplib::Request &req, httplib::Response &res) {
                    serve(ctx, Shape::Envelope, req, res, [&] { return select(ctx, req); });
                });
    server.Post(route("user-api/lead-auth/private/api/un-selected/special-account"),
                [&ctx](const httplib::Request &req, httplib::Response &res) {
                    serve(ctx, Shape::Envelope, req, res, [&] { return unselect(ctx, req); });
                });
}

} // namespace sandbox
