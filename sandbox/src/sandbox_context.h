#pragma once

#include "envelope.h"
#include "json_request.h"
#include "lead_store.h"
#include "otp_service.h"
#include "persona_book.h"
#include "reference_data.h"
#include "sandbox_config.h"
#include "token_signer.h"

#include <httplib.h>

#include <functional>
#include <mutex>

namespace sandbox {

/// The state that every route works on, with the helpers they share.
class SandboxContext
{
public:
    explicit SandboxContext(SandboxConfig config);

    std::int64_t now() const;
    void log(const std::string &line) const;

    /// The lead named by the request's bearer token, when it is valid.
    std::optional<Lead> bearerLead(const httplib::Request &req);
    /// The lead named by the request's bearer token; ApiError 401 otherwise.
    Lead authenticate(const httplib::Request &req);
    /// authenticate() for a route that changes the lead: once its registration is complete
    /// (LEAD-00) nothing of it changes any more, so it is refused (FAIL `LEAD-13`, HTTP 200).
    Lead authenticateToChange(const httplib::Request &req);
    /// The refusal authenticateToChange() throws for a finished lead.
    static void requireUnfinished(const Lead &lead);
    /// The lead of a token that is well signed, unexpired and whose phone has been proven.
    std::optional<Lead> leadForToken(const std::string &token);
    std::string issueToken(const Lead &lead) const;

    Lead createLead(const std::string &pid, const std::string &phone);
    void save(Lead &lead);

    /// Refuses (FAIL, HTTP 200) unless the lead has completed the step ranked `rank`.
    static void requireStep(const Lead &lead, int rank, const std::string &message);

    const SandboxConfig &config() const { return config_; }

    LeadStore store;
    ReferenceData reference;
    PersonaBook personas;

private:
    static std::string resolveSecret(const SandboxConfig &config, LeadStore &store);
    void seedPersonaLeads();

    SandboxConfig config_;

public:
    TokenSigner signer;
    OtpService otp;
    // The routes run on the server's workers; one request at a time touches the leads, the OTPs
    // and the database (the fixtures are read-only and need no lock).
    std::mutex mutex;
};

/// Writes a JSON answer.
void reply(httplib::Response &res, int httpStatus, const Json &body);

/// Runs a route's body under the state lock, turning every failure into a FAIL answer of
/// `shape`; nothing escapes to the server.
void serve(SandboxContext &ctx, Shape shape, const httplib::Request &req, httplib::Response &res,
           const std::function<Json()> &body);

/// Like serve(), without the state lock, for routes that read only the fixtures loaded at start
/// (reference lists), which no request changes.
void serveFixtures(SandboxContext &ctx, Shape shape, const httplib::Request &req,
                   httplib::Response &res, const std::function<Json()> &body);

/// JSON bodies larger than this are refused before parsing.
inline constexpr std::size_t kMaxJsonBody = 64 * 1024;

/// The request body as JSON, with the size limit applied.
JsonRequest jsonBody(const httplib::Request &req);

/// A route pattern that accepts the path with one or two leading slashes.
std::string route(const std::string &path);

} // namespace sandbox
