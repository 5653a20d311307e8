// Identity card photographs (read from the lead's persona) and the liveness video.
#include "routes.h"

#include "step_order.h"
#include "text_utils.h"
#include "upload_check.h"

namespace sandbox {

namespace {

// Written without a leading slash because route() adds its own and bodyLimit strips the request's.
// Registration and limit use the same constants, so renaming a path here changes both.
constexpr std::string_view kFrontPath = "user-api/lead-auth/private/api/pid/front";
constexpr std::string_view kBackPath = "user-api/lead-auth/private/api/pid/back";

// The upload must be multipart with the content in a field named file. The caller supplies the
// message, so the three uploads share the code UPL-01 but each tells the customer what to send
// again.
std::string uploadedFile(const httplib::Request &req, const char *missing)
{
    if (!req.is_multipart_form_data() || !req.has_file("file"))
        throw ApiError(200, "UPL-01", missing);
    return req.get_file_value("file").content;
}

// Builds the reading from the persona, the reference lists and the lead's pid and phone; the
// uploaded picture plays no part in it.
Json frontData(SandboxContext &ctx, const Lead &lead, const Persona &p)
{
    // Codes that match no address give empty names instead of an error, and the answer is still
    // built.
    const auto names =
        ctx.reference.address(p.provinceCode, p.districtCode, p.wardCode).value_or(AddressNames{});
    const std::string address =
        p.street + ", " + names.ward + ", " + names.district + ", " + names.province;
    Json d = Json::object();
    d["pid"] = lead.pid;
    d["name"] = p.fullName;
    d["dob"] = p.dob;
    d["doe"] = p.doe;
    d["address"] = address;
    d["message"] = "";
    d["code"] = 0;
    d["croppedImage"] = "";
    // A persona without a home of its own gets ward, district and province, which is the address
    // above minus the street.
    d["home"] =
        p.home.empty() ? names.ward + ", " + names.district + ", " + names.province : p.home;
    d["nationality"] = "Việt Nam";
    d["phone"] = lead.phone;
    d["requestId"] = newRequestId();
    d["residentialDistrict"] = names.district;
    d["residentialDistrictCode"] = p.districtCode;
    d["residentialProvince"] = names.province;
    d["residentialProvinceCode"] = p.provinceCode;
    d["residentialStreet"] = p.street;
    d["residentialWard"] = names.ward;
    d["residentialWardCode"] = p.wardCode;
    d["sessionId"] = randomHex(12);
    d["sex"] = p.sex;
    d["type"] = p.frontType;
    // Every frontType other than old_front is reported as CCCD.
    d["typeNew"] = p.frontType == "old_front" ? "CMND" : "CCCD";
    return d;
}

Json front(SandboxContext &ctx, const httplib::Request &req)
{
    Lead lead = ctx.authenticateToChange(req);
    SandboxContext::requireStep(lead, stepRank("2-1"),
                                "Quý khách vui lòng chọn số tài khoản trước khi chụp giấy tờ.");
    const std::string bytes =
        uploadedFile(req, "Không nhận được ảnh mặt trước giấy tờ, vui lòng chụp lại.");
    if (auto problem = jpegProblem(bytes))
        throw ApiError(200, "UPL-02", *problem);

    const Persona persona = ctx.personas.forPid(lead.pid);
    Json data = frontData(ctx, lead, persona);
    lead.doc["front"] = data;
    lead.lastStep = advanceStep(lead.lastStep, "3-1");
    ctx.save(lead);
    return envelope(kSuccess, "PID-00", "Đọc thông tin mặt trước thành công.", req.path,
                    std::move(data));
}

Json back(SandboxContext &ctx, const httplib::Request &req)
{
    Lead lead = ctx.authenticateToChange(req);
    SandboxContext::requireStep(lead, stepRank("3-1"),
                                "Quý khách vui lòng chụp mặt trước giấy tờ trước.");
    const std::string bytes =
        uploadedFile(req, "Không nhận được ảnh mặt sau giấy tờ, vui lòng chụp lại.");
    if (auto problem = jpegProblem(bytes))
        throw ApiError(200, "UPL-02", *problem);

    const Persona persona = ctx.personas.forPid(lead.pid);
    Json data = Json::object();
    data["issueDate"] = persona.issueDate;
    data["issueLoc"] = persona.issueLoc;
    data["type"] = persona.backType;
    lead.doc["back"] = data;
    lead.lastStep = advanceStep(lead.lastStep, "3-2");
    ctx.save(lead);
    return envelope(kSuccess, "PID-00", "Đọc thông tin mặt sau thành công.", req.path,
                    std::move(data));
}

Json liveness(SandboxContext &ctx, const httplib::Request &req)
{
    Lead lead = ctx.authenticateToChange(req);
    SandboxContext::requireStep(lead, stepRank("3-2"),
                                "Quý khách vui lòng chụp mặt sau giấy tờ trước.");
    const std::string bytes =
        uploadedFile(req, "Không nhận được video xác thực, vui lòng thực hiện lại.");
    if (auto problem = mp4Problem(bytes))
        throw ApiError(200, "UPL-03", *problem);

    const Persona persona = ctx.personas.forPid(lead.pid);
    if (persona.livenessFails)
        throw ApiError(200, "LIV-01",
                       "Xác thực khuôn mặt không thành công. Quý khách vui lòng giữ khuôn mặt "
                       "trong khung hình và thực hiện lại.");
    Json data = Json::object();
    data["issueDate"] = persona.issueDate;
    data["issueLoc"] = persona.issueLoc;
    lead.doc["livenessAt"] = ctx.now();
    lead.lastStep = advanceStep(lead.lastStep, "3-3");
    ctx.save(lead);
    return envelope(kSuccess, "LIV-00", "Xác thực khuôn mặt thành công.", req.path,
                    std::move(data));
}

} // namespace

// Chooses by path alone. The two photograph paths and the video path get their file limit plus the
// framing; every other path gets kMaxJsonBody, so a new upload route needs a case here or its
// files are held to 64 KiB.
std::size_t bodyLimit(std::string_view path)
{
    // Room for the part's headers and boundaries around the file.
    constexpr std::size_t kFraming = 64 * 1024;
    // Patterns made by route() accept one or two leading slashes, so //user-api/... must find the
    // same limit as /user-api/.... Only the local view is shortened; the caller's text is
    // untouched.
    while (path.starts_with('/'))
        path.remove_prefix(1);
    if (path == kLivenessPath)
        return kMaxVideoBytes + kFraming;
    if (path == kFrontPath || path == kBackPath)
        return kMaxImageBytes + kFraming;
    return kMaxJsonBody;
}

void addStepThreeRoutes(httplib::Server &server, SandboxContext &ctx)
{
    // The conversion is spelled out because route() takes a std::string and a string_view does not
    // turn into one implicitly.
    server.Post(route(std::string(kFrontPath)),
                [&ctx](const httplib::Request &req, httplib::Response &res) {
                    serve(ctx, Shape::Envelope, req, res, [&] { return front(ctx, req); });
                });
    server.Post(route(std::string(kBackPath)),
                [&ctx](const httplib::Request &req, httplib::Response &res) {
                    serve(ctx, Shape::Envelope, req, res, [&] { return back(ctx, req); });
                });
    server.Post(route(std::string(kLivenessPath)),
                [&ctx](const httplib::Request &req, httplib::Response &res) {
                    serve(ctx, Shape::Envelope, req, res, [&] { return liveness(ctx, req); });
                });
}

} // namespace sandbox
