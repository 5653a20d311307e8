#include "otp_service.h"

#include "envelope.h"
#include "text_utils.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace sandbox {

namespace {

constexpr std::size_t kOutboxPerPhone = 50;

std::string maskedPhone(const std::string &phone)
{
    if (phone.size() < 4)
        return phone;
    // A ten-digit number ending in 678 shows as seven asterisks and 678.
    return std::string(phone.size() - 3, '*') + phone.substr(phone.size() - 3);
}

} // namespace

OtpService::OtpService(LeadStore &store, const TokenSigner &signer, std::int64_t ttlSeconds,
                       OtpSendLimit limit, std::function<void(const std::string &)> console)
    : store_(store)
    , signer_(signer)
    , ttlSeconds_(ttlSeconds)
    , limit_(limit)
    , console_(std::move(console))
{}

std::int64_t OtpService::waitBeforeSend(LeadStore::SentTo key, const std::string &value,
                                        std::int64_t now) const
{
    const std::vector<std::int64_t> sent = store_.otpSends(key, value, now - limit_.windowSeconds);
    if (static_cast<int>(sent.size()) < limit_.count)
        return 0;
    return sent.front() + limit_.windowSeconds - now;
}

std::string OtpService::hash(const std::string &sessionId, const std::string &code) const
{
    // The session id is part of the input, so a hash fits only the session it was made for.
    return signer_.mac("otp|" + sessionId + "|" + code);
}

void OtpService::requireSendAllowed(const std::string &phone, const std::string &pid,
                                    std::int64_t now)
{
    const std::int64_t wait = std::max(waitBeforeSend(LeadStore::SentTo::Phone, phone, now),
                                       waitBeforeSend(LeadStore::SentTo::Pid, pid, now));
    if (wait > 0) {
        const std::int64_t minutes = (wait + 59) / 60;
        throw ApiError(200, "OTP-07",
                       "Quý khách đã yêu cầu gửi mã OTP quá số lần cho phép, vui lòng thử lại "
                       "sau " +
                           std::to_string(minutes) + " phút.");
    }
}

std::string OtpService::send(const Lead &lead, const std::string &purpose, const std::string &phone,
                             std::int64_t now)
{
    requireSendAllowed(phone, lead.pid, now);
    store_.recordOtpSend(phone, lead.pid, now, now - limit_.windowSeconds);

    const std::string code = randomDigits(6);
    OtpRecord record;
    record.sessionId = randomHex(16);
    record.leadId = lead.id;
    record.purpose = purpose;
    record.codeHash = hash(record.sessionId, code);
    record.expiresAt = now + ttlSeconds_;
    store_.insertOtp(record);

    OutboxMessage message;
    message.phone = phone;
    message.purpose = purpose;
    message.otp = code;
    message.text = "Mã OTP Kelvora của Quý khách là " + code + ", hiệu lực trong " +
                   std::to_string(ttlSeconds_) +
                   " giây. Tuyệt đối không cung cấp mã này cho bất kỳ ai.";
    message.sentAt = now;
    message.expiresAt = record.expiresAt;
    auto &box = outbox_[phone];
    box.push_back(message);
    while (box.size() > kOutboxPerPhone)
        box.pop_front();

    // The console stands in for the SMS gateway: the code is delivered there on purpose.
    if (console_)
        console_("OTP " + code + " sent to " + maskedPhone(phone) + " (" + purpose + ")");
    return record.sessionId;
}

OtpVerdict OtpService::check(const std::string &sessionId, std::int64_t leadId,
                             const std::string &purpose, const std::string &code, std::int64_t now)
{
    const auto quoted = store_.otp(sessionId);
    if (!quoted || quoted->leadId != leadId || quoted->purpose != purpose)
        return OtpVerdict::UnknownSession;
    if (quoted->state == "USED")
        return OtpVerdict::Used;
    auto latest = store_.latestOtp(leadId, purpose);
    if (!latest)
        return OtpVerdict::UnknownSession;
    if (latest->state == "USED")
        return OtpVerdict::Used;
    if (latest->state == "BLOCKED")
        return OtpVerdict::Blocked;
    if (now >= latest->expiresAt)
        return OtpVerdict::Expired;
    const std::string expected = latest->codeHash;
    // Takes the newest record's session id, not the quoted one, since the stored hash was made
    // with it.
    const std::string given = hash(latest->sessionId, code);
    // CRYPTO_memcmp reads one length from both buffers, so the sizes must match first; its time
    // does not depend on where they differ.
    if (expected.size() != given.size() ||
        CRYPTO_memcmp(expected.data(), given.data(), given.size()) != 0) {
        // The fifth wrong code still answers Wrong but blocks the record; from the sixth try the
        // answer is Blocked, even for the right code.
        latest->attempts += 1;
        if (latest->attempts >= kMaxAttempts)
            latest->state = "BLOCKED";
        store_.updateOtp(*latest);
        return OtpVerdict::Wrong;
    }
    store_.closeOtps(leadId, purpose);
    return OtpVerdict::Accepted;
}

std::vector<OutboxMessage> OtpService::outbox(const std::string &phone) const
{
    const auto it = outbox_.find(phone);
    if (it == outbox_.end())
        return {};
    return {it->second.begin(), it->second.end()};
}

} // namespace sandbox
