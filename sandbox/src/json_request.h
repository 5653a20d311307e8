#pragma once

#include "envelope.h"

#include <string>

namespace sandbox {

/// A JSON request body whose fields are read with their expected types; any fault is an ApiError.
class JsonRequest
{
public:
    static JsonRequest parse(const std::string &body);

    std::string text(const char *key) const;
    bool flag(const char *key) const;

private:
    explicit JsonRequest(Json object)
        : object_(std::move(object))
    {}
    const Json &field(const char *key) const;

    Json object_;
};

} // namespace sandbox
