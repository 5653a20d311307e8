#include "sandbox_fixture.h"

#include "media_samples.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

namespace sandbox_test {

namespace {

// Num takes whole numbers as well as fractions, while Int refuses a value written as 5.0.
bool kindMatches(const Json &value, K kind)
{
    switch (kind) {
    case K::Str:
        return value.is_string();
    case K::Int:
        return value.is_number_integer();
    case K::Bool:
        return value.is_boolean();
    case K::Num:
        return value.is_number();
    case K::Obj:
        return value.is_object();
    case K::Arr:
        return value.is_array();
    case K::BoolOrNull:
        return value.is_boolean() || value.is_null();
    }
    return false;
}

} // namespace

void expectKeys(const Json &object, const std::vector<std::pair<std::string, K>> &keys)
{
    // A fatal assertion leaves only this function; the calling test goes on with its next line.
    ASSERT_TRUE(object.is_object()) << object.dump();
    std::vector<std::string> actual;
    for (const auto &item : object.items())
        actual.push_back(item.key());
    std::vector<std::string> expected;
    for (const auto &[key, kind] : keys) {
        expected.push_back(key);
        // A missing key skips the kind check and shows up in the list comparison below. That
        // comparison also catches extra or reordered keys: ordered_json keeps the order of the
        // answer, so {b, a} fails against {a, b}.
        if (object.contains(key)) {
            EXPECT_TRUE(kindMatches(object[key], kind)) << key << " = " << object[key].dump();
        }
    }
    EXPECT_EQ(actual, expected);
}

void SandboxTest::SetUp()
{
    std::random_device rd;
    tempDir = std::filesystem::temp_directory_path() /
              ("ekyc_sandbox_test_" + std::to_string(rd()) + std::to_string(rd()));
    // The database file goes in here, so the directory has to exist before the server starts.
    std::filesystem::create_directories(tempDir);
    startServer();
}

void SandboxTest::TearDown()
{
    // The server goes first, since its callbacks use this fixture and its database lies in the
    // directory removed next. The error_code overload keeps a failed removal from throwing.
    stopServer();
    std::error_code ec;
    std::filesystem::remove_all(tempDir, ec);
}

void SandboxTest::startServer(const std::string &tokenSecret)
{
    sandbox::SandboxConfig config;
    config.port = 0;
    config.dbPath = (tempDir / "sandbox.db").string();
    config.tokenSecret = tokenSecret;
    config.clock = [this] { return now.load(); };
    config.log = [this](const std::string &line) {
        // The same mutex guards the copy made in logLines, so a test can read the log while the
        // server is still writing to it.
        std::lock_guard lock(logMutex_);
        log_.push_back(line);
        if (std::getenv("SANDBOX_TEST_VERBOSE"))
            std::cerr << "[sandbox] " << line << "\n";
    };
    // Runs after the fixture's own settings, so an override can replace any of them.
    tune(config);
    // The new server is built before the assignment destroys an old one, so a restart calls
    // stopServer first.
    server = std::make_unique<sandbox::SandboxServer>(config);
    server->start();
}

void SandboxTest::stopServer()
{
    server.reset();
}

std::vector<std::string> SandboxTest::logLines()
{
    std::lock_guard lock(logMutex_);
    return log_;
}

bool SandboxTest::waitForLog(const std::function<bool(const std::string &)> &match)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        for (const std::string &line : logLines())
            if (match(line))
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

httplib::Headers SandboxTest::headers(const std::string &token) const
{
    // The module's header set, in its order.
    httplib::Headers h{{"clientId", "MOBILE_QUENTA/android"},
                       {"partnerCode", ""},
                       {"campaignCode", ""},
                       {"lang", "vi"},
                       {"channel", "SDK"},
                       {"deviceType", "MOBILE"}};
    if (!token.empty())
        h.emplace("Authorization", "Bearer " + token);
    return h;
}

Answer SandboxTest::read(const httplib::Result &result)
{
    Answer answer;
    if (!result)
        ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
    // ADD_FAILURE does not end the test, so a failed request comes back as an Answer with status 0
    // and a null body.
    if (!result)
        return answer;
    answer.status = result->status;
    answer.raw = result->body;
    answer.contentType = result->get_header_value("Content-Type");
    // With exceptions turned off, parse marks bad input as discarded. That is changed to null,
    // while raw keeps the text for answers such as an HTML page.
    answer.body = Json::parse(result->body, nullptr, false);
    if (answer.body.is_discarded())
        answer.body = nullptr;
    return answer;
}

Answer SandboxTest::post(const std::string &path, const Json &body, const std::string &token)
{
    return postRaw(path, body.dump(), token);
}

Answer SandboxTest::postRaw(const std::string &path, const std::string &body,
                            const std::string &token)
{
    httplib::Client client("127.0.0.1", server->port());
    // The module's base URL ends with "/", so every path arrives after it.
    return read(client.Post(("/" + path).c_str(), headers(token), body, "application/json"));
}

Answer SandboxTest::get(const std::string &path, const std::string &token)
{
    httplib::Client client("127.0.0.1", server->port());
    return read(client.Get(("/" + path).c_str(), headers(token)));
}

Answer SandboxTest::upload(const std::string &path, const std::string &bytes,
                           const std::string &token, const std::string &fileName,
                           const std::string &contentType)
{
    httplib::Client client("127.0.0.1", server->port());
    httplib::MultipartFormDataItems items{{"file", bytes, fileName, contentType}};
    return read(client.Post(("/" + path).c_str(), headers(token), items));
}

Answer SandboxTest::registerLead(const std::string &phone, const std::string &pid,
                                 const std::string &path)
{
    return post(path, Json{{"phone", phone},
                           {"pid", pid},
                           {"channel", "MOBILE_QUENTA/android"},
                           {"partnerCode", ""}});
}

std::string SandboxTest::latestOtp(const std::string &phone)
{
    const Answer box = get("sandbox/outbox?phone=" + phone);
    const Json &messages = box.body["data"]["messages"];
    if (!messages.is_array() || messages.empty()) {
        ADD_FAILURE() << "no OTP sent to " << phone;
        return "";
    }
    return messages.back()["otp"].get<std::string>();
}

Answer SandboxTest::registerAndConfirm(const std::string &phone, const std::string &pid)
{
    const Answer reg = registerLead(phone, pid);
    EXPECT_EQ(reg.body["status"], "SUCCESS") << reg.raw;
    // The outbox is searched under the phone named in the answer, not the one passed in.
    const std::string otpPhone = reg.body["data"]["phoneT24"].get<std::string>();
    return post("/user-api/lead-auth/public/api/confirmOTP",
                Json{{"phone", phone},
                     {"pid", pid},
                     {"channel", "MOBILE_QUENTA/android"},
                     {"sessionToConfirmed", reg.body["data"]["sessionToConfirmed"]},
                     {"otp", latestOtp(otpPhone)},
                     {"partnerCode", ""}});
}

std::string SandboxTest::leadAtStepTwo(const std::string &phone, const std::string &pid)
{
    const Answer confirmed = registerAndConfirm(phone, pid);
    const std::string token = confirmed.body["data"]["jwt"].get<std::string>();
    const Answer chosen = post("user-api/lead-auth/private/api/select/special-account",
                               Json{{"accountNumber", phone}, {"isPhone", true}}, token);
    EXPECT_EQ(chosen.body["status"], "SUCCESS") << chosen.raw;
    return token;
}

void SandboxTest::uploadDocuments(const std::string &token)
{
    const std::string jpeg = sampleJpeg();
    EXPECT_EQ(upload("user-api/lead-auth/private/api/pid/front", jpeg, token).body["status"],
              "SUCCESS");
    EXPECT_EQ(
        upload("user-api/lead-auth/private/api/pid/back", jpeg, token, "back.jpeg").body["status"],
        "SUCCESS");
    EXPECT_EQ(upload("user-api/lead-auth/private/api/pid/liveness", sampleMp4(), token,
                     "liveness.mp4", "file/mp4")
                  .body["status"],
              "SUCCESS");
}

/// The 4.1 form with the check box ticked: the module sends the permanent address as the
/// current one.
Json formOneTicked(const Json &lead)
{
    Json f = Json::object();
    f["gender"] = lead["gender"];
    f["isUSCitizen"] = false;
    for (const char *part :
         {"Province", "ProvinceCode", "District", "DistrictCode", "Ward", "WardCode", "Address"})
        f[std::string("residential") + part] = lead[std::string("residential") + part];
    f["isUseCurAddress"] = true;
    for (const char *part :
         {"Province", "District", "Ward", "ProvinceCode", "DistrictCode", "WardCode", "Address"})
        f[std::string("current") + part] = lead[std::string("residential") + part];
    f["uses"] = "OTHER";
    return f;
}

/// The 4.2 form of a customer who declines the card, as the module clears it.
Json formTwoWithoutCard(const Json &lead)
{
    Json f = Json::object();
    f["answerQuestion"] = "";
    f["cardRegister"] = "";
    f["daoCode"] = "1234567";
    f["email"] = "";
    f["emailRegisterOrin"] = "khach.hang@kelvora.vn";
    f["isReceiveAtHome"] = false;
    f["isRegisterCard"] = false;
    f["isRegisterCardVirtual"] = false;
    for (const char *key :
         {"receiveAtHomeDetail", "receiveAtHomeDistrict", "receiveAtHomeDistrictCode",
          "receiveAtHomeProvince", "receiveAtHomeProvinceCode", "receiveAtHomeWards",
          "receiveAtHomeWardsCode"})
        f[key] = "";
    f["receiveCardBranchCode"] = "KLV001";
    f["secretQuestion"] = lead["secretQuestion"];
    f["userNameRegisterOrin"] = lead["phone"];
    for (const char *key :
         {"receiveCardBranchAddress", "receiveCardBranchProvince", "receiveCardBranchProvinceCode",
          "receiveCardBranchDistrict", "receiveCardBranchDistrictCode", "receiveCardBranchName"})
        f[key] = "";
    return f;
}

Answer SandboxTest::finishRegistration(const std::string &token, const std::string &phone)
{
    const std::string api = "user-api/lead-auth/private/api/";
    EXPECT_EQ(post(api + "additional/information",
                   formOneTicked(get(api + "get-lead", token).body["data"]), token)
                  .body["status"],
              "SUCCESS");
    EXPECT_EQ(post(api + "stepFourSubmit",
                   formTwoWithoutCard(get(api + "leadInfo", token).body["data"]), token)
                  .body["status"],
              "SUCCESS");
    const Answer finalOtp = post(api + "registerOTP", Json(), token);
    EXPECT_EQ(finalOtp.body["status"], "SUCCESS") << finalOtp.raw;
    return post("/" + api + "confirmOTP",
                Json{{"sessionToConfirmed", finalOtp.body["data"]["sessionToConfirmed"]},
                     {"otp", latestOtp(phone)}},
                token);
}

} // namespace sandbox_test
