#pragma once

#include "sandbox_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sandbox_test {

using Json = nlohmann::ordered_json;

/// An HTTP answer: status and the parsed JSON body (null when it is not JSON).
struct Answer
{
    int status = 0;
    Json body;
    std::string raw;
    std::string contentType;
};

/// Expected JSON kind of one answer key.
enum class K
{
    Str,
    Int,
    Bool,
    Num,
    Obj,
    Arr,
    BoolOrNull,
};

/// Asserts that `object` has exactly these keys, in this order, with these kinds.
void expectKeys(const Json &object, const std::vector<std::pair<std::string, K>> &keys);

/// The 4.1 form with the check box ticked: the module sends the permanent address as the
/// current one. `lead` is the get-lead data.
Json formOneTicked(const Json &lead);
/// The 4.2 form of a customer who declines the card, as the module clears it. `lead` is the
/// leadInfo data.
Json formTwoWithoutCard(const Json &lead);

/// The sandbox started in-process on a free port, with a controllable clock and captured log.
class SandboxTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the server (again) on the fixture's own temp database; `tokenSecret` as the
    /// signing-secret setting ("" keeps the one stored in the database).
    void startServer(const std::string &tokenSecret = "");
    void stopServer();
    /// Changes the configuration the server starts with (limits, time-outs).
    virtual void tune(sandbox::SandboxConfig &) {}

    Answer post(const std::string &path, const Json &body, const std::string &token = "");
    Answer postRaw(const std::string &path, const std::string &body, const std::string &token = "");
    Answer get(const std::string &path, const std::string &token = "");
    Answer upload(const std::string &path, const std::string &bytes, const std::string &token,
                  const std::string &fileName = "front.jpeg",
                  const std::string &contentType = "file/jpeg");

    /// Registers (expects LEAD-01 or LEAD-09) and returns the answer.
    Answer registerLead(const std::string &phone, const std::string &pid,
                        const std::string &path = "user-api/lead-auth/public/api/register");
    /// The newest code in the outbox for `phone`.
    std::string latestOtp(const std::string &phone);
    /// Registers, confirms with the outbox code and returns the confirmation answer.
    Answer registerAndConfirm(const std::string &phone, const std::string &pid);
    /// A fresh lead walked through OTP and the phone-number choice; returns its token.
    std::string leadAtStepTwo(const std::string &phone, const std::string &pid);
    /// Continues through front, back and liveness uploads.
    void uploadDocuments(const std::string &token);
    /// Continues from the liveness video through 4.1, 4.2 and the final OTP; returns the
    /// final confirmation's answer (LEAD-00).
    Answer finishRegistration(const std::string &token, const std::string &phone);

    std::vector<std::string> logLines();
    /// Waits (at most 10 s) until a logged line matches; the server logs a request only after
    /// its answer has gone out, so a client can see the answer first.
    bool waitForLog(const std::function<bool(const std::string &)> &match);

    std::atomic<std::int64_t> now{1'800'000'000};
    std::filesystem::path tempDir;
    std::unique_ptr<sandbox::SandboxServer> server;

private:
    Answer read(const httplib::Result &result);
    httplib::Headers headers(const std::string &token) const;

    std::mutex logMutex_;
    std::vector<std::string> log_;
};

} // namespace sandbox_test
