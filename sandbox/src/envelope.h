#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace sandbox {

using Json = nlohmann::ordered_json;

/// The form an endpoint's answer takes on the wire, so failures keep the shape the client reads.
enum class Shape
{
    Envelope, // status, code, message, path, requestId, data
    StepOne,  // status, code, message, data (registration results)
    Province, // status, code, message, data.provinceInfos
};

/// A refusal raised while handling a request: rendered as a FAIL answer of the route's shape.
class ApiError : public std::runtime_error
{
public:
    ApiError(int httpStatus, std::string code, const std::string &message)
        : std::runtime_error(message)
        , httpStatus_(httpStatus)
        , code_(std::move(code))
    {}
    int httpStatus() const { return httpStatus_; }
    const std::string &code() const { return code_; }

private:
    int httpStatus_;
    std::string code_;
};

inline constexpr std::string_view kSuccess = "SUCCESS";
inline constexpr std::string_view kFail = "FAIL";

std::string newRequestId();

Json envelope(std::string_view status, std::string_view code, std::string_view message,
              std::string_view path, Json data);

Json stepOneAnswer(std::string_view status, std::string_view code, std::string_view message,
                   Json data);

/// The registration result's data block with every key at its default.
Json stepOneData();

/// A FAIL answer in the given shape.
Json failure(Shape shape, std::string_view code, std::string_view message, std::string_view path);

} // namespace sandbox
