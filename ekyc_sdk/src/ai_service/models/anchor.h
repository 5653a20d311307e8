#pragma once

namespace ekyc_sdk {

/// One anchor of the detector's grid: a normalised centre and size.
struct Anchor
{
    double xCenter = 0;
    double yCenter = 0;
    double h = 0;
    double w = 0;
};

} // namespace ekyc_sdk
