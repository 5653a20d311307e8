#pragma once

#include "ekyc_sdk/src/ai_service/models/anchor.h"
#include "ekyc_sdk/src/ai_service/models/anchor_option.h"
#include "ekyc_sdk/src/ai_service/models/detection.h"
#include "ekyc_sdk/src/ai_service/models/options_face.h"

#include <span>
#include <vector>

namespace ekyc_sdk {

/// The anchor grid of an SSD-style detector; empty when strides and layers disagree.
std::vector<Anchor> getAnchors(const AnchorOption &options);

/// Scores every anchor (clamped, logistic in double) and decodes those at or above the
/// minimum score, in anchor order. Raw lists shorter than the options require give nothing.
std::vector<Detection> process(const OptionsFace &options, std::span<const float> rawScores,
                               std::span<const float> rawBoxes, std::span<const Anchor> anchors);

/// The 16 decoded values of anchor `i`: yMin, xMin, yMax, xMax, then x, y per key point.
std::vector<double> decodeBox(const OptionsFace &options, std::span<const float> rawBoxes, int i,
                              std::span<const Anchor> anchors);

/// Detections of the anchors whose score reaches the options' minimum, in anchor order.
std::vector<Detection> convertToDetections(const OptionsFace &options,
                                           std::span<const float> rawBoxes,
                                           std::span<const Anchor> anchors,
                                           std::span<const double> detectionScores,
                                           std::span<const int> detectionClasses);

/// Ascending sort with the first element as pivot (smaller, equal and greater parts).
std::vector<double> _quickSort(const std::vector<double> &values);

/// Greedy suppression of boxes overlapping a better one by more than 0.3 (intersection over
/// union in pixels of a width x height image). Detections sharing one score all stand for the
/// first of them, so only that one can be kept. Highest score first.
std::vector<Detection> origNms(const std::vector<Detection> &detections, int width, int height);

/// Drops the last detection whose box reads 0.89, 0.02, 0.09, 0.09 at two decimals: a
/// spurious box the detector reports in the top right corner.
void removeCornerArtifact(std::vector<Detection> &detections);

} // namespace ekyc_sdk
