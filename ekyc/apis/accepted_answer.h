#pragma once

#include "ekyc/apis/json_reader.h"

namespace ekyc {

struct ApiResponse;
struct Services;

/// The rule every step API applies to an answer before reading its model: a status code other
/// than 200 shows the plain generic toast and fails with the generic text (the transport has
/// already shown its error toast); otherwise the body is decoded as a JSON object.
Json acceptedAnswer(const Services &services, const ApiResponse &response);

} // namespace ekyc
