#pragma once

#include "sandbox_context.h"

namespace sandbox {

// Each registers one group of the backend's endpoints on the server.
void addStepOneRoutes(httplib::Server &server, SandboxContext &ctx);
void addStepTwoRoutes(httplib::Server &server, SandboxContext &ctx);
void addStepThreeRoutes(httplib::Server &server, SandboxContext &ctx);
void addStepFourRoutes(httplib::Server &server, SandboxContext &ctx);
void addPublicRoutes(httplib::Server &server, SandboxContext &ctx);

/// The liveness-video upload, the largest body the sandbox takes.
inline constexpr std::string_view kLivenessPath = "user-api/lead-auth/private/api/pid/liveness";

/// The largest body the route at `path` takes: an upload's file with its multipart framing, or a
/// JSON body.
std::size_t bodyLimit(std::string_view path);

/// The lead's account-number type as the flow reports it ("SPECIAL" for a booked number).
std::string accountTypeOf(const Lead &lead);

/// Throws the FAIL answer for a refused OTP.
[[noreturn]] void refuseOtp(OtpVerdict verdict);
/// Refuses a code that is not six digits.
void checkOtpFormat(const std::string &code);

/// Envelope without a data block, for answers that carry none.
Json bareEnvelope(std::string_view status, std::string_view code, std::string_view message,
                  std::string_view path);

} // namespace sandbox
