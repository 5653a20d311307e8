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

/// How many codes may go to one phone, and to one identity number, within a sliding window.
/// Without it, registering again after five wrong guesses gave a fresh code and five more
/// guesses, without end. The sends are kept in the database: a restart gives no fresh codes.
struct OtpSendLimit
{
    int count = 5;
    std::int64_t windowSeconds = 10 * 60;
};

/// Sends six-digit OTPs (to the in-memory outbox and the console) and checks them.
class OtpService
{
public:
    OtpService(LeadStore &store, const TokenSigner &signer, std::int64_t ttlSeconds,
               OtpSendLimit limit, std::function<void(const std::string &)> console);

    /// Refuses (ApiError, FAIL) when the phone or the identity number has had its codes for the
    /// window; lets a route refuse before it changes anything.
    void requireSendAllowed(const std::string &phone, const std::string &pid, std::int64_t now);

    /// Sends a new code for the lead and returns its session id; refuses (ApiError, FAIL) when
    /// the phone or the lead's identity number has had its codes for the window.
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
    /// Seconds until that phone or identity number may have another code, or 0 when it may now.
    std::int64_t waitBeforeSend(LeadStore::SentTo key, const std::string &value,
                                std::int64_t now) const;

    LeadStore &store_;
    const TokenSigner &signer_;
    std::int64_t ttlSeconds_;
    OtpSendLimit limit_;
    std::function<void(const std::string &)> console_;
    std::map<std::string, std::deque<OutboxMessage>> outbox_;
};

} // namespace sandbox
