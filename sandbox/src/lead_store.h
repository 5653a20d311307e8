#pragma once

#include "envelope.h"
#include "sqlite_db.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

/// Where a lead stands: registered, phone proven by OTP, or registration completed.
namespace lead_status {
inline constexpr const char *kNew = "NEW";
inline constexpr const char *kConfirmed = "OTP_CONFIRMED";
inline constexpr const char *kCompleted = "COMPLETED";
} // namespace lead_status

/// One registration, keyed by identity number; the forms of the later steps live in `doc`.
struct Lead
{
    std::int64_t id = 0;
    std::string pid;
    std::string phone;
    std::string status = lead_status::kNew;
    std::string lastStep;
    std::string accountType; // "", "PHONE", "SPECIAL" or "NORMAL"
    std::string accountNumber;
    Json doc = Json::object();
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
};

/// One OTP sent; only a keyed hash of its code is kept.
struct OtpRecord
{
    std::string sessionId;
    std::int64_t leadId = 0;
    std::string purpose;
    std::string codeHash;
    std::int64_t expiresAt = 0;
    std::int64_t attempts = 0;
    std::string state = "OPEN"; // OPEN, USED or BLOCKED
    std::int64_t seq = 0;
};

/// The sandbox's persistent state on SQLite: leads, OTP sessions and sends, and settings.
class LeadStore
{
public:
    explicit LeadStore(const std::string &path);

    std::optional<Lead> byPid(const std::string &pid);
    std::optional<Lead> byId(std::int64_t id);
    void insert(Lead &lead);
    void update(const Lead &lead);
    /// Whether a special number is booked by a lead other than `exceptLeadId`.
    bool numberTaken(const std::string &number, std::int64_t exceptLeadId);

    void insertOtp(const OtpRecord &otp);
    std::optional<OtpRecord> otp(const std::string &sessionId);
    std::optional<OtpRecord> latestOtp(std::int64_t leadId, const std::string &purpose);
    void updateOtp(const OtpRecord &otp);
    void closeOtps(std::int64_t leadId, const std::string &purpose);

    /// Which of a code's two recipients the send limit counts by.
    enum class SentTo
    {
        Phone,
        Pid
    };
    /// Writes down a code sent to `phone` for identity number `pid`, and forgets the sends up to
    /// `forgetUntil`, which no limit counts any more.
    void recordOtpSend(const std::string &phone, const std::string &pid, std::int64_t at,
                       std::int64_t forgetUntil);
    /// When codes went to that phone or identity number after `after`, oldest first.
    std::vector<std::int64_t> otpSends(SentTo key, const std::string &value, std::int64_t after);

    std::optional<std::string> setting(const std::string &key);
    void setSetting(const std::string &key, const std::string &value);

private:
    static Lead readLead(const Statement &row);
    static OtpRecord readOtp(const Statement &row);

    SqliteDb db_;
};

} // namespace sandbox
