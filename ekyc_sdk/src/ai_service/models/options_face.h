#pragma once

namespace ekyc_sdk {

/// How the face detector's raw outputs are decoded into detections.
struct OptionsFace
{
    int numClasses = 1;
    int numBoxes = 896;
    int numCoords = 16;
    int boxCoordOffset = 0;
    int keypointCoordOffset = 4;
    int numKeypoints = 6;
    int numValuesPerKeypoint = 2;
    double scoreClippingThresh = 100.0;
    double minScoreThresh = 0.8;
    double xScale = 256;
    double yScale = 256;
    double wScale = 256;
    double hScale = 256;
    bool applyExponentialOnBoxSize = false;
    bool reverseOutputOrder = true; // x before y: x centre, y centre, width, height
    bool sigmoidScore = true;
    bool flipVertically = false;
};

/// The one decoding set of the face detector.
inline constexpr OptionsFace kOptionsFace{};

} // namespace ekyc_sdk
