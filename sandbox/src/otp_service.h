#pragma once

#include "lead_store.h"
#include "token_signer.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sandbox {

/// A message the sandbox "sent by SMS", kept so tests and developers can read it.
struct OutboxMessage
{
    std::string phone;
    std::string purpose;
    std::string otp;
    std::string text;
    std::int64_t sentAt = 0;
    std::int64_t expiresAt = 0;
};

/// The outcome of checking an entered code.
enum class OtpVerdict
{
    Accepted,
    UnknownSession,
    Wrong,
    Expired,
    Blocked,
    Used,
};

/// Sends six-digit OTPs (to the in-memory outbox and the console) and checks them.
class OtpService
{
public:
    OtpService(LeadStore &store, const TokenSigner &signer, std::int64_t ttlSeconds,
               std::function<void(const std::string &)> console);

    /// Sends a new code for the lead and returns its session id.
    std::string send(const Lead &lead, const std::string &purpose, const std::string &phone,
                     std::int64_t now);

    /// Checks `code` quoted with `sessionId`. A session stays a valid handle after a resend:
    /// the code expected is always the newest one sent to the lead for that purpose.
    OtpVerdict check(const std::string &sessionId, std::int64_t leadId, const std::string &purpose,
                     const std::string &code, std::int64_t now);

    std::vector<OutboxMessage> outbox(const std::string &phone) const;

    static constexpr int kMaxAttempts = 5;

private:
    std::string hash(const std::string &sessionId, const std::string &code) const;

    LeadStore &store_;
    const TokenSigner &signer_;
    std::int64_t ttlSeconds_;
    std::function<void(const std::string &)> console_;
    std::map<std::string, std::deque<OutboxMessage>> outbox_;
};

} // namespace sandbox
