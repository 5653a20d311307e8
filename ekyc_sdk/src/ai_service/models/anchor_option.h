#pragma once

#include <vector>

namespace ekyc_sdk {

/// How the detector's anchor grid is laid out.
struct AnchorOption
{
    int inputSizeWidth = 256;
    int inputSizeHeight = 256;
    double minScale = 0.1484375;
    double maxScale = 0.75;
    double anchorOffsetX = 0.5;
    double anchorOffsetY = 0.5;
    int numLayers = 4;
    std::vector<int> featureMapWidth;
    std::vector<int> featureMapHeight;
    std::vector<int> strides{16, 32, 32, 32};
    std::vector<double> aspectRatios{1.0};
    bool reduceBoxesInLowestLayer = false;
    double interpolatedScaleAspectRatio = 1.0;
    bool fixedAnchorSize = true;

    /// Number of explicitly listed feature map heights (none: sizes follow from the strides).
    int featureMapHeightSize() const { return static_cast<int>(featureMapHeight.size()); }
};

/// The grid of the face detector: 256 x 256 input, 896 anchors.
inline const AnchorOption kFaceAnchorOption{};

} // namespace ekyc_sdk
