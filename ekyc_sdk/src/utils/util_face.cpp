/*
 * Turns the raw output of an anchor-based face detector into detections. getAnchors lays out the
 * anchors; process picks a score for each box and hands over to convertToDetections, which drops
 * low scores and has decodeBox resolve the rest. Box i is decoded against anchor i, so the anchor
 * order must match the model's box order. origNms thins out overlapping detections, and
 * removeCornerArtifact deletes a box at one fixed place. No state is kept between calls.
 */
#include "ekyc_sdk/src/utils/util_face.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ekyc_sdk {

namespace {

// Spaces the scales evenly over the layers: 0.2 to 0.8 over 4 strides gives 0.2 + 0.6 * 1 / 3 =
// 0.4 at index 1. A single stride takes the midpoint, as the divisor would be zero.
double calculateScale(double minScale, double maxScale, int strideIndex, int numStrides)
{
    if (numStrides == 1)
        return (minScale + maxScale) * 0.5;
    return minScale + (maxScale - minScale) * strideIndex / (numStrides - 1.0);
}

// NaN and infinity have no defined lround result, so they map to the lowest long, which equals
// none of the percentages compared in removeCornerArtifact.
long roundHalfAway(double value)
{
    return std::isfinite(value) ? std::lround(value) : std::numeric_limits<long>::min();
}

} // namespace

std::vector<Anchor> getAnchors(const AnchorOption &options)
{
    std::vector<Anchor> anchors;
    const int numStrides = static_cast<int>(options.strides.size());
    // Each layer needs its own stride; a mismatch yields no anchors.
    if (numStrides != options.numLayers)
        return anchors;

    int layerId = 0;
    while (layerId < numStrides) {
        std::vector<double> anchorHeight;
        std::vector<double> anchorWidth;
        std::vector<double> aspectRatios;
        std::vector<double> scales;

        // Neighbouring layers of equal stride share one grid, so their shapes are gathered first
        // and laid out together in each cell. Strides 8, 16, 16, 16 make two groups: layer 0, then
        // layers 1 to 3.
        int lastSameStrideLayer = layerId;
        while (lastSameStrideLayer < numStrides &&
               options.strides[lastSameStrideLayer] == options.strides[layerId]) {
            const double scale =
                calculateScale(options.minScale, options.maxScale, lastSameStrideLayer, numStrides);
            // The first layer can take three fixed shapes instead: a small square, and a wide and
            // a tall box at the layer's scale.
            if (lastSameStrideLayer == 0 && options.reduceBoxesInLowestLayer) {
                aspectRatios.insert(aspectRatios.end(), {1.0, 2.0, 0.5});
                scales.insert(scales.end(), {0.1, scale, scale});
            } else {
                for (const double ratio : options.aspectRatios) {
                    aspectRatios.push_back(ratio);
                    scales.push_back(scale);
                }
                if (options.interpolatedScaleAspectRatio > 0.0) {
                    const double scaleNext =
                        lastSameStrideLayer == numStrides - 1
                            ? 1.0
                            : calculateScale(options.minScale, options.maxScale,
                                             lastSameStrideLayer + 1, numStrides);
                    // The extra shape lies at the geometric mean of this scale and the next: 0.4
                    // and 0.9 give 0.6. The last layer has no successor and uses 1.0.
                    scales.push_back(std::sqrt(scale * scaleNext));
                    aspectRatios.push_back(options.interpolatedScaleAspectRatio);
                }
            }
            ++lastSameStrideLayer;
        }
        for (size_t i = 0; i < aspectRatios.size(); ++i) {
            // Dividing and multiplying by the root keeps the area at scale squared: scale 0.2 with
            // ratio 4 gives width 0.4 and height 0.1.
            const double ratioSqrt = std::sqrt(aspectRatios[i]);
            anchorHeight.push_back(scales[i] / ratioSqrt);
            anchorWidth.push_back(scales[i] * ratioSqrt);
        }

        int featureMapHeight = 0;
        int featureMapWidth = 0;
        // Given map sizes win and are read at the group's first layer. Otherwise the size is
        // rounded up to cover a partial last cell: input 100 at stride 16 gives 7.
        if (options.featureMapHeightSize() > 0) {
            featureMapHeight = options.featureMapHeight[layerId];
            featureMapWidth = options.featureMapWidth[layerId];
        } else {
            const int stride = options.strides[layerId];
            featureMapHeight = static_cast<int>(std::ceil(1.0 * options.inputSizeHeight / stride));
            featureMapWidth = static_cast<int>(std::ceil(1.0 * options.inputSizeWidth / stride));
        }

        // Rows, then columns, then shapes: changing this nesting would pair boxes with the wrong
        // anchors.
        for (int y = 0; y < featureMapHeight; ++y) {
            for (int x = 0; x < featureMapWidth; ++x) {
                for (size_t anchorId = 0; anchorId < anchorHeight.size(); ++anchorId) {
                    Anchor anchor;
                    anchor.xCenter = (x + options.anchorOffsetX) / featureMapWidth;
                    anchor.yCenter = (y + options.anchorOffsetY) / featureMapHeight;
                    if (options.fixedAnchorSize) {
                        anchor.w = 1.0;
                        anchor.h = 1.0;
                    } else {
                        anchor.w = anchorWidth[anchorId];
                        anchor.h = anchorHeight[anchorId];
                    }
                    anchors.push_back(anchor);
                }
            }
        }
        // Skips the whole group. A layer always matches its own stride, so this advances by at
        // least one.
        layerId = lastSameStrideLayer;
    }
    return anchors;
}

std::vector<Detection> process(const OptionsFace &options, std::span<const float> rawScores,
                               std::span<const float> rawBoxes, std::span<const Anchor> anchors)
{
    const auto boxes = static_cast<size_t>(options.numBoxes);
    // decodeBox reads by computed offset without checks, so short inputs are turned away here with
    // an empty result.
    if (rawScores.size() < boxes * options.numClasses ||
        rawBoxes.size() < boxes * options.numCoords || anchors.size() < boxes)
        return {};

    std::vector<double> detectionScores(boxes);
    std::vector<int> detectionClasses(boxes);
    for (size_t i = 0; i < boxes; ++i) {
        int classId = -1;
        // Starting at the smallest positive double means a zero, negative or NaN score never wins,
        // and the class then stays -1.
        double maxScore = std::numeric_limits<double>::denorm_min();
        for (int scoreIdx = 0; scoreIdx < options.numClasses; ++scoreIdx) {
            double score = rawScores[i * options.numClasses + scoreIdx];
            if (options.sigmoidScore) {
                // Clipping limits the exponent before the logistic function, which maps 0 to 0.5
                // and 2 to about 0.88.
                if (options.scoreClippingThresh > 0)
                    score = std::clamp(score, -options.scoreClippingThresh,
                                       options.scoreClippingThresh);
                score = 1.0 / (1.0 + std::exp(-score));
            }
            if (maxScore < score) {
                maxScore = score;
                classId = scoreIdx;
            }
        }
        detectionScores[i] = maxScore;
        detectionClasses[i] = classId;
    }
    return convertToDetections(options, rawBoxes, anchors, detectionScores, detectionClasses);
}

// Returns yMin, xMin, yMax, xMax and then the keypoints. numCoords sizes the result, so it must
// have room for all of them.
std::vector<double> decodeBox(const OptionsFace &options, std::span<const float> rawBoxes, int i,
                              std::span<const Anchor> anchors)
{
    std::vector<double> boxData(static_cast<size_t>(options.numCoords), 0.0);
    const size_t boxOffset = static_cast<size_t>(i) * options.numCoords + options.boxCoordOffset;
    double yCenter = rawBoxes[boxOffset];
    double xCenter = rawBoxes[boxOffset + 1];
    double h = rawBoxes[boxOffset + 2];
    double w = rawBoxes[boxOffset + 3];
    if (options.reverseOutputOrder) {
        xCenter = rawBoxes[boxOffset];
        yCenter = rawBoxes[boxOffset + 1];
        w = rawBoxes[boxOffset + 2];
        h = rawBoxes[boxOffset + 3];
    }

    const Anchor &anchor = anchors[static_cast<size_t>(i)];
    // Raw centres are offsets from the anchor: raw 32 with xScale 128, anchor width 1 and centre
    // 0.5 gives 0.75.
    xCenter = xCenter / options.xScale * anchor.w + anchor.xCenter;
    yCenter = yCenter / options.yScale * anchor.h + anchor.yCenter;
    if (options.applyExponentialOnBoxSize) {
        // The exponential keeps sizes positive, and a raw 0 yields exactly the anchor's size.
        h = std::exp(h / options.hScale) * anchor.h;
        w = std::exp(w / options.wScale) * anchor.w;
    } else {
        h = h / options.hScale * anchor.h;
        w = w / options.wScale * anchor.w;
    }

    const double yMin = yCenter - h / 2.0;
    const double xMin = xCenter - w / 2.0;
    const double yMax = yCenter + h / 2.0;
    const double xMax = xCenter + w / 2.0;
    boxData[0] = yMin;
    boxData[1] = xMin;
    boxData[2] = yMax;
    boxData[3] = xMax;

    for (int k = 0; k < options.numKeypoints; ++k) {
        const size_t offset = static_cast<size_t>(i) * options.numCoords +
                              options.keypointCoordOffset + k * options.numValuesPerKeypoint;
        double keyPointY = rawBoxes[offset];
        double keyPointX = rawBoxes[offset + 1];
        if (options.reverseOutputOrder) {
            keyPointX = rawBoxes[offset];
            keyPointY = rawBoxes[offset + 1];
        }
        // Keypoints are stored x first, unlike the corners above.
        boxData[4 + k * options.numValuesPerKeypoint] =
            keyPointX / options.xScale * anchor.w + anchor.xCenter;
        boxData[4 + k * options.numValuesPerKeypoint + 1] =
            keyPointY / options.yScale * anchor.h + anchor.yCenter;
    }
    return boxData;
}

std::vector<Detection> convertToDetections(const OptionsFace &options,
                                           std::span<const float> rawBoxes,
                                           std::span<const Anchor> anchors,
                                           std::span<const double> detectionScores,
                                           std::span<const int> detectionClasses)
{
    std::vector<Detection> outputDetections;
    // The shortest input sets the count. rawBoxes is not part of this, so it must hold numCoords
    // values for each box counted.
    const size_t boxes = std::min({static_cast<size_t>(options.numBoxes), detectionScores.size(),
                                   detectionClasses.size(), anchors.size()});
    for (size_t i = 0; i < boxes; ++i) {
        if (detectionScores[i] < options.minScoreThresh)
            continue;
        const std::vector<double> box = decodeBox(options, rawBoxes, static_cast<int>(i), anchors);
        Detection detection;
        detection.score = detectionScores[i];
        detection.xMin = box[1];
        detection.yMin = box[0];
        detection.width = box[3] - box[1];
        detection.height = box[2] - box[0];
        // Flipping turns the bottom edge into the top one: a yMax of 0.6 becomes a yMin of 0.4,
        // with the height unchanged.
        if (options.flipVertically)
            detection.yMin = 1.0 - box[2];
        for (int k = 0; k < options.numKeypoints; ++k) {
            // Reads pairs two apart, which fits decodeBox's layout when numValuesPerKeypoint is 2.
            double y = box[4 + k * 2 + 1];
            if (options.flipVertically)
                y = 1.0 - y;
            detection.landmarks.push_back({box[4 + k * 2], y});
        }
        outputDetections.push_back(std::move(detection));
    }
    return outputDetections;
}

// Sorts ascending by splitting around the first value. The pivot lands in the equal group, so both
// recursive calls get shorter lists and the recursion ends. NaN fits no group, and as pivot it
// would empty the whole list.
std::vector<double> _quickSort(const std::vector<double> &values)
{
    if (values.size() <= 1)
        return values;
    const double pivot = values[0];
    std::vector<double> less;
    std::vector<double> equal;
    std::vector<double> greater;
    for (const double v : values) {
        if (v < pivot)
            less.push_back(v);
        else if (v == pivot)
            equal.push_back(v);
        else if (v > pivot)
            greater.push_back(v);
    }
    std::vector<double> sorted = _quickSort(less);
    sorted.insert(sorted.end(), equal.begin(), equal.end());
    const std::vector<double> tail = _quickSort(greater);
    sorted.insert(sorted.end(), tail.begin(), tail.end());
    return sorted;
}

std::vector<Detection> origNms(const std::vector<Detection> &detections, int width, int height)
{
    if (detections.empty())
        return {};

    const size_t n = detections.size();
    std::vector<double> x1(n), x2(n), y1(n), y2(n), area(n), scores(n);
    for (size_t k = 0; k < n; ++k) {
        const Detection &d = detections[k];
        x1[k] = d.xMin * width;
        x2[k] = (d.xMin + d.width) * width;
        y1[k] = d.yMin * height;
        y2[k] = (d.yMin + d.height) * height;
        area[k] = (x2[k] - x1[k]) * (y2[k] - y1[k]);
        scores[k] = d.score;
    }

    // Scores come from the logistic function and are never NaN; one that were could not be
    // ranked (nor found again by value), so it is left out rather than derail the sort.
    std::vector<double> rankable;
    for (const double s : scores)
        if (!std::isnan(s))
            rankable.push_back(s);
    std::vector<size_t> idxs;
    // Ascending scores are looked up by value to get detection indexes, which leaves the best
    // candidate at the back.
    for (const double s : _quickSort(rankable)) {
        const auto found = std::find(scores.begin(), scores.end(), s);
        idxs.push_back(static_cast<size_t>(found - scores.begin()));
    }

    std::vector<Detection> kept;
    // Each round keeps the best remaining box and drops the others that overlap it too much, so
    // the result runs from high score to low.
    while (!idxs.empty()) {
        const size_t last = idxs.size() - 1;
        const size_t i = idxs[last];
        kept.push_back(detections[i]);
        std::vector<size_t> suppress;
        for (size_t pos = 0; pos < last; ++pos) {
            const size_t j = idxs[pos];
            // Without the clamp, boxes apart on both axes would have two negative sides and a
            // positive product.
            const double w = std::max(0.0, std::min(x2[i], x2[j]) - std::max(x1[i], x1[j]));
            const double h = std::max(0.0, std::min(y2[i], y2[j]) - std::max(y1[i], y1[j]));
            const double intersection = w * h;
            // Intersection over union: 10 x 10 boxes shifted sideways by 5 share 50 of 150, about
            // 0.33, and the weaker one goes; shifted by 6 they share 40 of 160, 0.25, and both
            // stay. Two empty boxes give NaN, which suppresses nothing.
            const double ratio = intersection / (area[i] + area[j] - intersection);
            if (ratio > 0.3)
                suppress.push_back(j);
        }
        idxs.erase(idxs.begin() + static_cast<std::ptrdiff_t>(last));
        // suppress holds detection indexes, not positions, so earlier erasures do not shift what
        // is removed.
        for (const size_t j : suppress) {
            const auto found = std::find(idxs.begin(), idxs.end(), j);
            if (found != idxs.end())
                idxs.erase(found);
        }
    }
    return kept;
}

void removeCornerArtifact(std::vector<Detection> &detections)
{
    // Searches from the back and removes at most one box. Whole percentages give some tolerance:
    // an xMin of 0.893 rounds to 89 and matches.
    for (auto it = detections.rbegin(); it != detections.rend(); ++it) {
        if (roundHalfAway(it->xMin * 100) == 89 && roundHalfAway(it->yMin * 100) == 2 &&
            roundHalfAway(it->width * 100) == 9 && roundHalfAway(it->height * 100) == 9) {
            // A reverse iterator's base() lies one past its element, so stepping on first yields
            // the match itself. The erase invalidates the iterator, hence the immediate return.
            detections.erase(std::next(it).base());
            return;
        }
    }
}

} // namespace ekyc_sdk
