#pragma once

#include "ekyc_sdk/src/ai_service/models/landmark.h"

#include <vector>

namespace ekyc_sdk {

/// One detected face: its score, its box and six key points, all normalised to the image.
struct Detection
{
    double score = 0;
    double xMin = 0;
    double yMin = 0;
    double width = 0;
    double height = 0;
    std::vector<Landmark> landmarks; // model order, index 0..5
    friend bool operator==(const Detection &, const Detection &) = default;
};

} // namespace ekyc_sdk
