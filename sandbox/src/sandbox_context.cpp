#include "sandbox_context.h"

#include "json_request.h"
#include "log_text.h"
#include "step_order.h"
#include "text_utils.h"

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace sandbox {

namespace {

constexpr std::size_t kMinSecretLength = 16;

std::int64_t systemNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// A configured secret wins and is not written to the store; next comes the stored one, and last a
// fresh one that is stored at once. A restart on the same database thus signs with the same
// secret.
std::string SandboxContext::resolveSecret(const SandboxConfig &config, LeadStore &store)
{
    if (!config.tokenSecret.empty()) {
        // Applies to the configured secret only: 15 characters stop the start with an exception,
        // 16 pass.
        if (config.tokenSecret.size() < kMinSecretLength)
            throw std::runtime_error("the token secret must have at least 16 characters");
        return config.tokenSecret;
    }
    if (auto kept = store.setting("token_secret"))
        return *kept;
    const std::string fresh = randomHex(32);
    store.setSetting("token_secret", fresh);
    return fresh;
}

// Members are initialised in the order the class declares them. The first three read the
// parameter, which is then moved into config_, so signer and otp must read config_ instead. Moving
// config_ earlier in the class would leave the others a moved-from config.
SandboxContext::SandboxContext(SandboxConfig config)
    : store(config.dbPath)
    , reference(ReferenceData::load(config.dataDir))
    , personas(PersonaBook::load(config.dataDir / "personas.json", reference))
    , config_(std::move(config))
    , signer(resolveSecret(config_, store))
    , otp(store, signer, config_.otpTtlSeconds,
          OtpSendLimit{config_.otpSendLimit, config_.otpSendWindowSeconds},
          [this](const std::string &line) { log(line); })
{
    // Runs last because createLead and save need both the store and the clock in config_.
    seedPersonaLeads();
}

std::int64_t SandboxContext::now() const
{
    return config_.clock ? config_.clock() : systemNow();
}

void SandboxContext::log(const std::string &line) const
{
    const std::string escaped = escapeForLog(line);
    if (config_.log)
        config_.log(escaped);
    else
        std::cout << "[ekyc-sandbox] " << escaped << std::endl;
}

void SandboxContext::seedPersonaLeads()
{
    for (const Persona &p : personas.listed()) {
        // A lead already in the store is left alone, so restarting on a kept database does not
        // reset its progress.
        if (!p.seedLead || store.byPid(p.pid))
            continue;
        const Json &seed = *p.seedLead;
        // createLead inserts the lead with pid and phone; the save at the end of the loop writes
        // the seeded fields.
        Lead lead = createLead(p.pid, seed.value("phone", std::string()));
        lead.status = seed.value("status", std::string(lead_status::kNew));
        lead.lastStep = seed.value("lastStep", std::string());
        lead.accountType = seed.value("accountType", std::string());
        lead.accountNumber = seed.value("accountNumber", std::string());
        lead.doc["onlineFee"] = seed.value("onlineFee", std::string("0"));
        lead.doc["offlineFee"] = seed.value("offlineFee", std::string("0"));
        save(lead);
    }
}

Lead SandboxContext::createLead(const std::string &pid, const std::string &phone)
{
    Lead lead;
    lead.pid = pid;
    lead.phone = phone;
    lead.createdAt = lead.updatedAt = now();
    store.insert(lead);
    return lead;
}

void SandboxContext::save(Lead &lead)
{
    lead.updatedAt = now();
    store.update(lead);
}

std::string SandboxContext::issueToken(const Lead &lead) const
{
    return signer.issue(lead.id, now(), config_.tokenTtlSeconds);
}

// The status is read from the store on each call, not from the token. When update-phone sets a
// lead back to New, tokens issued earlier stop working until the new phone is confirmed.
std::optional<Lead> SandboxContext::leadForToken(const std::string &token)
{
    const auto leadId = signer.verify(token, now());
    if (!leadId)
        return std::nullopt;
    auto lead = store.byId(*leadId);
    if (!lead || lead->status == lead_status::kNew)
        return std::nullopt;
    return lead;
}

std::optional<Lead> SandboxContext::bearerLead(const httplib::Request &req)
{
    static const std::string kBearer = "Bearer ";
    const std::string header = req.get_header_value("Authorization");
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0)
        return std::nullopt;
    return leadForToken(header.substr(kBearer.size()));
}

Lead SandboxContext::authenticate(const httplib::Request &req)
{
    if (auto lead = bearerLead(req))
        return *lead;
    throw ApiError(401, "SYS-401",
                   "Phiên làm việc không hợp lệ hoặc đã hết hạn, vui lòng đăng ký lại.");
}

Lead SandboxContext::authenticateToChange(const httplib::Request &req)
{
    Lead lead = authenticate(req);
    requireUnfinished(lead);
    return lead;
}

void SandboxContext::requireUnfinished(const Lead &lead)
{
    if (lead.status == lead_status::kCompleted)
        throw ApiError(200, "LEAD-13", "Quý khách đã hoàn tất đăng ký mở tài khoản.");
}

void SandboxContext::requireStep(const Lead &lead, int rank, const std::string &message)
{
    if (stepRank(lead.lastStep) < rank)
        throw ApiError(200, "LEAD-12", message);
}

void reply(httplib::Response &res, int httpStatus, const Json &body)
{
    res.status = httpStatus;
    // Invalid UTF-8 is replaced instead of making dump throw. That matters because answer() calls
    // this outside its try block, where an exception would escape to the server.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

namespace {

/// Runs `body` (under `lock` when given) and writes its answer or its failure; the answer is
/// serialised outside the lock.
void answer(SandboxContext &ctx, std::mutex *lock, Shape shape, const httplib::Request &req,
            httplib::Response &res, const std::function<Json()> &body)
{
    int status = 200;
    Json out;
    try {
        // Without a mutex an empty lock is made, which holds nothing. The lock belongs to the try
        // block, so it is released before a catch handler runs.
        std::unique_lock held = lock ? std::unique_lock(*lock) : std::unique_lock<std::mutex>();
        out = body();
    } catch (const ApiError &e) {
        status = e.httpStatus();
        out = failure(shape, e.code(), e.what(), req.path);
    } catch (const std::exception &e) {
        // The exception's own text goes to the log only; the client gets a general message.
        ctx.log(std::string("internal error on ") + req.path + ": " + e.what());
        status = 500;
        out = failure(shape, "SYS-500", "Hệ thống đang bận, vui lòng thử lại sau.", req.path);
    }
    reply(res, status, out);
}

} // namespace

void serve(SandboxContext &ctx, Shape shape, const httplib::Request &req, httplib::Response &res,
           const std::function<Json()> &body)
{
    answer(ctx, &ctx.mutex, shape, req, res, body);
}

void serveFixtures(SandboxContext &ctx, Shape shape, const httplib::Request &req,
                   httplib::Response &res, const std::function<Json()> &body)
{
    answer(ctx, nullptr, shape, req, res, body);
}

JsonRequest jsonBody(const httplib::Request &req)
{
    // A body of exactly 65536 bytes still passes; one more byte gives 413.
    if (req.body.size() > kMaxJsonBody)
        throw ApiError(413, "SYS-413", "Dữ liệu gửi lên vượt quá dung lượng cho phép.");
    return JsonRequest::parse(req.body);
}

std::string route(const std::string &path)
{
    std::string escaped;
    for (char c : path) {
        if (c == '.' || c == '?' || c == '+' || c == '*' || c == '(' || c == ')')
            escaped.push_back('\\');
        escaped.push_back(c);
    }
    return "/{1,2}" + escaped;
}

} // namespace sandbox
