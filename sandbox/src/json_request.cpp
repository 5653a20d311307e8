/*
 * Reads typed fields out of a request body, turning each fault into an ApiError with status 400.
 * parse() admits only a JSON object, and text() and flag() both go through field(), so presence is
 * settled before type.
 */
#include "json_request.h"

namespace sandbox {

namespace {

[[noreturn]] void badRequest(const std::string &message)
{
    throw ApiError(400, "SYS-400", message);
}

} // namespace

JsonRequest JsonRequest::parse(const std::string &body)
{
    // The false argument turns parser exceptions off; malformed input comes back as a discarded
    // value instead.
    Json parsed = Json::parse(body, nullptr, false);
    if (parsed.is_discarded())
        badRequest("Dữ liệu gửi lên không đúng định dạng JSON.");
    if (!parsed.is_object())
        badRequest("Dữ liệu gửi lên phải là một đối tượng JSON.");
    return JsonRequest(std::move(parsed));
}

const Json &JsonRequest::field(const char *key) const
{
    const auto it = object_.find(key);
    // An explicit null counts as missing, while an empty string is present and passes.
    if (it == object_.end() || it->is_null())
        badRequest(std::string("Dữ liệu không hợp lệ: thiếu trường \"") + key + "\".");
    return *it;
}

std::string JsonRequest::text(const char *key) const
{
    const Json &value = field(key);
    if (!value.is_string())
        badRequest(std::string("Dữ liệu không hợp lệ: trường \"") + key +
                   "\" phải là chuỗi ký tự.");
    return value.get<std::string>();
}

bool JsonRequest::flag(const char *key) const
{
    const Json &value = field(key);
    if (!value.is_boolean())
        badRequest(std::string("Dữ liệu không hợp lệ: trường \"") + key +
                   "\" phải là true hoặc false.");
    return value.get<bool>();
}

} // namespace sandbox
