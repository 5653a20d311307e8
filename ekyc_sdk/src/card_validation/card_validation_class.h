#pragma once

#include <optional>
#include <string>

namespace ekyc_sdk {

/// Verdict classes of the card check. Values 0..25 are the card model's output indexes in
/// order; invalid_SIDE is assigned by the check itself (a good document of the other side).
enum class CardValidationClass
{
    invalid_background,
    valid_front_CCCD,
    valid_back_CCCD,
    valid_front_CMND,
    valid_back_CMND,
    invalid_hand_cover_CCCD_front,
    invalid_hand_cover_CCCD_back,
    invalid_cut_edge_CCCD_front,
    invalid_cut_edge_CCCD_back,
    invalid_spotlight_CCCD_front,
    invalid_spotlight_CCCD_back,
    invalid_hand_cover_CMND_front,
    invalid_hand_cover_CMND_back,
    invalid_cut_edge_CMND_front,
    invalid_cut_edge_CMND_back,
    invalid_spotlight_CMND_front,
    invalid_spotlight_CMND_back,
    valid_front_chip,
    valid_back_chip,
    invalid_spotlight_CHIP_front,
    invalid_spotlight_CHIP_back,
    invalid_hand_cover_CHIP_front,
    invalid_hand_cover_CHIP_back,
    invalid_cut_edge_CHIP_front,
    invalid_cut_edge_CHIP_back,
    valid_PASSPORT,
    invalid_SIDE,
};

inline constexpr int kCardValidationClassCount = 27;
/// Number of classes the card model scores (all but invalid_SIDE).
inline constexpr int kCardModelClassCount = 26;

/// The value for a model output index 0..25 (or 26); none outside.
std::optional<CardValidationClass> cardValidationClassFromIndex(int index);
/// The bare name, e.g. "valid_front_CCCD".
std::string name(CardValidationClass value);
/// Printed form, e.g. "CardValidationClass.valid_front_CCCD".
std::string toString(CardValidationClass value);
/// The check's own wording of the class.
std::string message(CardValidationClass value);
/// The wording the capture screens show for the class.
std::string getMessageFromCardValidationResult(CardValidationClass value);

} // namespace ekyc_sdk
