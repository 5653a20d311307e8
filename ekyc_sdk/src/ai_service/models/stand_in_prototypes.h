#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ekyc_sdk::stand_in {

/// An RGB colour, each channel 0..255.
struct Rgb
{
    uint8_t r, g, b;
};

// The stand-in classifiers pick the class whose prototype colour lies nearest (Euclidean, in
// RGB) to the mean colour of the image they are given. Anything that needs a particular
// verdict -- the simulated camera's scenes, tests -- paints an image of that mean colour.
// assets/models/README.md lists the same tables.

/// Card classes, by output index. The prototypes are the points of the grid {40, 128, 216}^3,
/// mid grey first (an empty grey desk reads as no document), without the white corner; any
/// colour less than 44 from a prototype in every channel is classified as that prototype's class.
/// (The simulated camera's scenes are calibrated against this table; move a class only together
/// with them.)
inline constexpr std::array<Rgb, 26> kCardPrototypes{{
    {128, 128, 128}, // 0 invalid_background
    {40, 40, 40},    // 1 valid_front_CCCD
    {40, 40, 128},   // 2 valid_back_CCCD
    {40, 40, 216},   // 3 valid_front_CMND
    {40, 128, 40},   // 4 valid_back_CMND
    {40, 128, 128},  // 5 invalid_hand_cover_CCCD_front
    {40, 128, 216},  // 6 invalid_hand_cover_CCCD_back
    {40, 216, 40},   // 7 invalid_cut_edge_CCCD_front
    {40, 216, 128},  // 8 invalid_cut_edge_CCCD_back
    {40, 216, 216},  // 9 invalid_spotlight_CCCD_front
    {128, 40, 40},   // 10 invalid_spotlight_CCCD_back
    {128, 40, 128},  // 11 invalid_hand_cover_CMND_front
    {128, 40, 216},  // 12 invalid_hand_cover_CMND_back
    {128, 128, 40},  // 13 invalid_cut_edge_CMND_front
    {128, 128, 216}, // 14 invalid_cut_edge_CMND_back
    {128, 216, 40},  // 15 invalid_spotlight_CMND_front
    {128, 216, 128}, // 16 invalid_spotlight_CMND_back
    {128, 216, 216}, // 17 valid_front_chip
    {216, 40, 40},   // 18 valid_back_chip
    {216, 40, 128},  // 19 invalid_spotlight_CHIP_front
    {216, 40, 216},  // 20 invalid_spotlight_CHIP_back
    {216, 128, 40},  // 21 invalid_hand_cover_CHIP_front
    {216, 128, 128}, // 22 invalid_hand_cover_CHIP_back
    {216, 128, 216}, // 23 invalid_cut_edge_CHIP_front
    {216, 216, 40},  // 24 invalid_cut_edge_CHIP_back
    {216, 216, 128}, // 25 valid_PASSPORT
}};

/// Face liveness classes, by output index: VALID, HAND, MASK, SUNGLASSES, COVER. VALID sits
/// where ordinary portrait photos fall (muted, warm mid tones) so a plain face photo passes.
inline constexpr std::array<Rgb, 5> kLivenessPrototypes{{
    {128, 112, 100}, // 0 VALID: an ordinary, uncovered portrait
    {236, 188, 160}, // 1 HAND: a palm filling the frame
    {90, 170, 230},  // 2 MASK: a light-blue surgical mask
    {16, 16, 16},    // 3 SUNGLASSES: dark lenses
    {60, 200, 60},   // 4 COVER: a green cloth
}};

/// Input size (height = width) of the stand-in classifiers.
inline constexpr int kClassifierInputSize = 224;
/// Logits are scale * (|m|^2 - |m - p|^2); this keeps the scores graded near cell borders.
inline constexpr float kLogitScale = 1.0f / 128.0f;

} // namespace ekyc_sdk::stand_in
