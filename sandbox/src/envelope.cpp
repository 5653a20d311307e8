#include "envelope.h"

#include "text_utils.h"

namespace sandbox {

std::string newRequestId()
{
    const std::string hex = randomHex(16);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

Json envelope(std::string_view status, std::string_view code, std::string_view message,
              std::string_view path, Json data)
{
    Json out = Json::object();
    out["status"] = status;
    out["code"] = code;
    out["message"] = message;
    out["path"] = path;
    out["requestId"] = newRequestId();
    out["data"] = std::move(data);
    return out;
}

Json stepOneAnswer(std::string_view status, std::string_view code, std::string_view message,
                   Json data)
{
    Json out = Json::object();
    out["status"] = status;
    out["code"] = code;
    out["message"] = message;
    out["data"] = std::move(data);
    return out;
}

Json stepOneData()
{
    Json d = Json::object();
    d["jwt"] = "";
    d["sessionToConfirmed"] = "";
    d["phoneInput"] = "";
    d["phoneDB"] = "";
    d["phoneT24"] = "";
    d["lastStep"] = "";
    d["type"] = "";
    d["showData"] = false;
    return d;
}

Json failure(Shape shape, std::string_view code, std::string_view message, std::string_view path)
{
    switch (shape) {
    case Shape::StepOne:
        // The client refuses a registration result without a data object, and would then
        // not show this message; keep the block with its defaults.
        return stepOneAnswer(kFail, code, message, stepOneData());
    case Shape::Province: {
        Json out = Json::object();
        out["status"] = kFail;
        out["code"] = code;
        out["message"] = message;
        out["data"] = Json{{"provinceInfos", Json::array()}};
        return out;
    }
    case Shape::Envelope:
        break;
    }
    // An empty block reads like a missing one, and keeps "data" an object in every answer.
    return envelope(kFail, code, message, path, Json::object());
}

} // namespace sandbox
