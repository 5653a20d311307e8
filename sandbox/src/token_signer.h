#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sandbox {

/// Issues and checks access tokens: base64url(payload) "." base64url(HMAC-SHA256(payload)).
class TokenSigner
{
public:
    explicit TokenSigner(std::string secret)
        : secret_(std::move(secret))
    {}

    std::string issue(std::int64_t leadId, std::int64_t now, std::int64_t ttlSeconds) const;
    /// The lead id of a well-signed, unexpired token.
    std::optional<std::int64_t> verify(const std::string &token, std::int64_t now) const;

    /// HMAC-SHA256 of `message` under the secret, hex-encoded.
    std::string mac(const std::string &message) const;

private:
    std::string sign(const std::string &message) const;
    std::string secret_;
};

} // namespace sandbox
