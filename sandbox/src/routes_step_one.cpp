// Registration, re-registration with another phone, and the step-one OTP confirmation.
#include "routes.h"

#include "step_order.h"
#include "text_utils.h"

#include <regex>

namespace sandbox {

namespace {

// Passed to ctx.otp.send here and to ctx.otp.check in confirmRegistration; both calls must name
// the same purpose, so they share this constant.
constexpr const char *kRegisterPurpose = "register";

void checkIdentity(const std::string &phone, const std::string &pid)
{
    // Ten digits, a 0 and then a non-zero digit first: 0912345678 matches, while 0012345678 and a
    // number written with +84 do not. Being static, the pattern is compiled once.
    static const std::regex kPhone("^0[1-9][0-9]{8}$");
    if (!std::regex_match(phone, kPhone))
        throw ApiError(200, "LEAD-10", "Định dạng số điện thoại không đúng, vui lòng thử lại.");
    if (!isDigits(pid) || (pid.size() != 9 && pid.size() != 12))
        throw ApiError(200, "LEAD-11", "Số CMND/CCCD không đúng định dạng, vui lòng kiểm tra lại.");
}

Json registration(SandboxContext &ctx, const httplib::Request &req, bool changePhone)
{
    const JsonRequest body = jsonBody(req);
    const std::string phone = body.text("phone");
    const std::string pid = body.text("pid");
    const std::string channel = body.text("channel");
    const std::string partnerCode = body.text("partnerCode");
    checkIdentity(phone, pid);

    const Persona persona = ctx.personas.forPid(pid);
    std::optional<Lead> found = ctx.store.byPid(pid);
    Json data = stepOneData();
    data["phoneInput"] = phone;

    // Core banking's phone for a known customer wins over the one typed: the OTP goes there.
    const bool knownElsewhere = !persona.corePhone.empty() && persona.corePhone != phone;
    const std::string otpPhone = knownElsewhere ? persona.corePhone : phone;

    if (found && found->phone != otpPhone && !knownElsewhere) {
        if (!changePhone) {
            data["phoneDB"] = found->phone;
            return stepOneAnswer(kSuccess, "LEAD-02",
                                 "Quý khách đã có bản ghi trước đó với số điện thoại khác.", data);
        }
        // A finished account keeps the phone it was opened with.
        SandboxContext::requireUnfinished(*found);
        found->phone = phone;
        found->status = lead_status::kNew; // the new phone must be proven again
    }
    // Refused before the lead changes; the personas confirmed beforehand are sent no code.
    if (!persona.preconfirmed)
        ctx.otp.requireSendAllowed(otpPhone, pid, ctx.now());
    Lead lead = found ? *found : ctx.createLead(pid, otpPhone);
    // A finished lead is only sent the code whose confirmation tells it so (LEAD-04).
    if (lead.status != lead_status::kCompleted) {
        lead.phone = otpPhone;
        lead.doc["channel"] = channel;
        lead.doc["partnerCode"] = partnerCode;
        ctx.save(lead);
    }

    data["phoneDB"] = lead.phone;
    data["lastStep"] = lead.lastStep;
    data["type"] = accountTypeOf(lead);

    if (persona.preconfirmed && lead.status == lead_status::kConfirmed && !knownElsewhere) {
        data["jwt"] = ctx.issueToken(lead);
        data["phoneT24"] = lead.phone;
        return stepOneAnswer(kSuccess, "LEAD-03",
                             "Số điện thoại đã được xác thực trước đó, mời Quý khách tiếp tục.",
                             data);
    }

    data["sessionToConfirmed"] = ctx.otp.send(lead, kRegisterPurpose, otpPhone, ctx.now());
    data["phoneT24"] = otpPhone;
    if (knownElsewhere)
        return stepOneAnswer(kSuccess, "LEAD-09",
                             "Quý khách đã có thông tin tại Kelvora, mã OTP đã được gửi về số "
                             "điện thoại đã đăng ký với ngân hàng.",
                             data);
    return stepOneAnswer(kSuccess, "LEAD-01",
                         "Mã OTP đã được gửi về số điện thoại " + otpPhone + ".", data);
}

} // namespace

// Does not return, so callers may rely on the opposite of their test afterwards. Accepted has no
// message of its own and ends in OTP-05 together with UnknownSession, so test the verdict before
// calling.
[[noreturn]] void refuseOtp(OtpVerdict verdict)
{
    switch (verdict) {
    case OtpVerdict::Wrong:
        throw ApiError(200, "OTP-01", "Mã OTP không chính xác, vui lòng thử lại.");
    case OtpVerdict::Expired:
        throw ApiError(200, "OTP-02", "Mã OTP đã hết hạn, vui lòng bấm Gửi lại mã OTP.");
    case OtpVerdict::Blocked:
        throw ApiError(200, "OTP-03",
                       "Quý khách đã nhập sai mã OTP quá số lần cho phép, vui lòng bấm Gửi lại "
                       "mã OTP.");
    case OtpVerdict::Used:
        throw ApiError(200, "OTP-04", "Mã OTP đã được sử dụng, vui lòng bấm Gửi lại mã OTP.");
    case OtpVerdict::UnknownSession:
    case OtpVerdict::Accepted:
        break;
    }
    throw ApiError(200, "OTP-05", "Phiên xác thực OTP không hợp lệ, vui lòng thực hiện lại.");
}

void checkOtpFormat(const std::string &code)
{
    // The length test also refuses an empty code. confirmRegistration runs this first, so a
    // malformed code does not get as far as ctx.otp.check.
    if (code.size() != 6 || !isDigits(code))
        throw ApiError(200, "OTP-06", "Mã OTP phải gồm 6 chữ số.");
}

namespace {

// An empty jwt marks an answer that opens no session: lastStep and type are then blank as well,
// even if the lead has them.
Json confirmData(const Lead &lead, const std::string &jwt, const std::string &session,
                 const std::string &phoneInput, const std::string &phoneT24)
{
    Json data = Json::object();
    data["id"] = lead.id;
    data["jwt"] = jwt;
    data["sessionToConfirmed"] = session;
    data["phoneInput"] = phoneInput;
    data["phoneDB"] = lead.phone;
    data["phoneT24"] = phoneT24;
    data["lastStep"] = jwt.empty() ? "" : lead.lastStep;
    data["type"] = jwt.empty() ? "" : accountTypeOf(lead);
    data["showData"] = false;
    return data;
}

Json confirmRegistration(SandboxContext &ctx, const httplib::Request &req)
{
    const JsonRequest body = jsonBody(req);
    const std::string phone = body.text("phone");
    const std::string pid = body.text("pid");
    body.text("channel");
    const std::string session = body.text("sessionToConfirmed");
    const std::string code = body.text("otp");
    body.text("partnerCode");
    checkOtpFormat(code);

    std::optional<Lead> lead = ctx.store.byPid(pid);
    // An unknown pid gets the same OTP-05 answer as an unknown session. After this test the lead
    // holds a value, because refuseOtp does not return.
    if (!lead)
        refuseOtp(OtpVerdict::UnknownSession);
    const OtpVerdict verdict = ctx.otp.check(session, lead->id, kRegisterPurpose, code, ctx.now());
    if (verdict != OtpVerdict::Accepted)
        refuseOtp(verdict);

    const Persona persona = ctx.personas.forPid(pid);
    // Reached only once the OTP is accepted. This case and the LEAD-05 one return without a token
    // and without a save, so the lead keeps its status and last step.
    if (lead->status == lead_status::kCompleted || persona.confirmCode == "LEAD-04")
        return envelope(kSuccess, "LEAD-04",
                        persona.confirmMessage.empty()
                            ? "Quý khách đã sở hữu tài khoản Kelvora Orin."
                            : persona.confirmMessage,
                        req.path, confirmData(*lead, "", session, phone, lead->phone));
    if (persona.confirmCode == "LEAD-05")
        return envelope(kSuccess, "LEAD-05", persona.confirmMessage, req.path,
                        confirmData(*lead, "", session, phone, lead->phone));

    // Confirmed has to be saved for the token to be of use: leadForToken reads the status from the
    // store and refuses a New lead.
    lead->status = lead_status::kConfirmed;
    lead->lastStep = advanceStep(lead->lastStep, "1-1");
    ctx.save(*lead);
    return envelope(kSuccess, "LEAD-06", "Xác thực OTP thành công.", req.path,
                    confirmData(*lead, ctx.issueToken(*lead), session, phone, lead->phone));
}

} // namespace

void addStepOneRoutes(httplib::Server &server, SandboxContext &ctx)
{
    server.Post(route("user-api/lead-auth/public/api/register"), [&ctx](const httplib::Request &req,
                                                                        httplib::Response &res) {
        // The inner lambda captures by reference, which works because serve runs it before
        // returning. ctx is also held by reference, so it must outlive the server's handlers.
        serve(ctx, Shape::StepOne, req, res, [&] { return registration(ctx, req, false); });
    });
    server.Post(route("user-api/lead-auth/public/api/update-phone"),
                [&ctx](const httplib::Request &req, httplib::Response &res) {
                    serve(ctx, Shape::StepOne, req, res,
                          [&] { return registration(ctx, req, true); });
                });
    server.Post(route("user-api/lead-auth/public/api/confirmOTP"),
                [&ctx](const httplib::Request &req, httplib::Response &res) {
                    serve(ctx, Shape::Envelope, req, res,
                          [&] { return confirmRegistration(ctx, req); });
                });
}

std::string accountTypeOf(const Lead &lead)
{
    return lead.accountType;
}

Json bareEnvelope(std::string_view status, std::string_view code, std::string_view message,
                  std::string_view path)
{
    // The key is removed rather than left null, so the answer has no data member at all.
    Json out = envelope(status, code, message, path, nullptr);
    out.erase("data");
    return out;
}

} // namespace sandbox
