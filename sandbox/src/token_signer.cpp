/*
 * Issues and checks signed tokens that carry a lead id and an expiry time. Issuing encodes the
 * JSON claims and signs the encoded text; verifying recomputes that signature first and decodes
 * the claims only once it matches. Both depend on the same secret, so a token checked under
 * another secret is refused. No issued token is stored here.
 */
#include "token_signer.h"

#include "envelope.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>

namespace sandbox {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Leftover bits are filled up with zeros and no equals signs are added: the single byte 0xFF
// becomes _w.
std::string base64Url(const std::string &bytes)
{
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        value = (value << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(value >> bits) & 0x3F]);
        }
    }
    if (bits > 0)
        out.push_back(kAlphabet[(value << (6 - bits)) & 0x3F]);
    return out;
}

std::optional<std::string> fromBase64Url(const std::string &text)
{
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        // The count of 64 leaves out the alphabet's terminating zero, so a zero byte in the text
        // is refused.
        const char *pos = std::char_traits<char>::find(kAlphabet, 64, c);
        if (!pos)
            return std::nullopt;
        value = (value << 6) | static_cast<unsigned>(pos - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
        }
    }
    return out;
}

} // namespace

// Returns 32 raw bytes that may include zeros, hence the explicit length.
std::string TokenSigner::sign(const std::string &message) const
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int len = 0;
    HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
         reinterpret_cast<const unsigned char *>(message.data()), message.size(), digest.data(),
         &len);
    return std::string(reinterpret_cast<const char *>(digest.data()), len);
}

std::string TokenSigner::mac(const std::string &message) const
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : sign(message)) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
    return out;
}

std::string TokenSigner::issue(std::int64_t leadId, std::int64_t now, std::int64_t ttlSeconds) const
{
    Json claims = Json::object();
    claims["lid"] = leadId;
    claims["iat"] = now;
    claims["exp"] = now + ttlSeconds;
    const std::string payload = base64Url(claims.dump());
    return payload + "." + base64Url(sign(payload));
}

std::optional<std::int64_t> TokenSigner::verify(const std::string &token, std::int64_t now) const
{
    const auto dot = token.find('.');
    if (dot == std::string::npos || token.size() > 1024)
        return std::nullopt;
    const std::string payload = token.substr(0, dot);
    // Compared as text: base64 has several spellings of the same last bits, and a token
    // must have exactly one.
    const std::string signature = token.substr(dot + 1);
    const std::string expected = base64Url(sign(payload));
    // Sizes must match first, because the comparison reads expected.size() bytes from both; its
    // time does not depend on where they differ.
    if (signature.size() != expected.size() ||
        CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    const auto raw = fromBase64Url(payload);
    if (!raw)
        return std::nullopt;
    // With exceptions turned off, malformed JSON yields a discarded value, which fails the object
    // test below.
    const Json claims = Json::parse(*raw, nullptr, false);
    if (!claims.is_object() || !claims.contains("lid") || !claims["lid"].is_number_integer() ||
        !claims.contains("exp") || !claims["exp"].is_number_integer())
        return std::nullopt;
    // The expiry second itself is already too late: issued at 1000 for 600 seconds, a token passes
    // at 1599 and fails at 1600.
    if (claims["exp"].get<std::int64_t>() <= now)
        return std::nullopt;
    return claims["lid"].get<std::int64_t>();
}

} // namespace sandbox
