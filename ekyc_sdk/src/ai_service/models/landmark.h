#pragma once

namespace ekyc_sdk {

/// One key point of a detected face, normalised to the image the detector was given.
struct Landmark
{
    double x = 0;
    double y = 0;
    friend bool operator==(const Landmark &, const Landmark &) = default;
};

} // namespace ekyc_sdk
