/*
 * Maps card classes to their printed names and Vietnamese messages through one constant table
 * indexed by the enum value. The lookups share that table, so the order of its rows is what ties a
 * text to its class.
 */
#include "ekyc_sdk/src/card_validation/card_validation_class.h"

#include <array>

namespace ekyc_sdk {

namespace {

// Texts of one class. The pointers refer to string literals, so they stay valid for the whole
// program.
struct ClassTexts
{
    const char *name;
    const char *message;
    const char *screenMessage; // null: same as message
};

// Glare and covering share one message, as do a cut edge and an empty frame, since the user has to
// do the same thing about them. The Screen variants say the same for identity papers in general
// instead of a card.
constexpr const char *kCoverGlare = "Tránh để thẻ bị chói sáng hoặc che khuất thông tin";
constexpr const char *kCoverGlareScreen = "Tránh để giấy tờ bị chói sáng hoặc che khuất thông tin";
constexpr const char *kPlaceInFrame = "Hãy đặt thẻ bên trong khung chụp";
constexpr const char *kPlaceInFrameScreen = "Vui lòng đưa giấy tờ tùy thân vào khung";

// Rows must stay in the order of the enum. Too many rows fail to compile, but a missing one would
// leave a last row of null pointers, from which no string may be built.
constexpr std::array<ClassTexts, kCardValidationClassCount> kTexts{{
    {"invalid_background", kPlaceInFrame, kPlaceInFrameScreen},
    {"valid_front_CCCD", "Mặt trước CCCD hợp lệ", nullptr},
    {"valid_back_CCCD", "Mặt sau CCCD hợp lệ", nullptr},
    {"valid_front_CMND", "Mặt trước CMND hợp lệ", nullptr},
    {"valid_back_CMND", "Mặt sau CMND hợp lệ", nullptr},
    {"invalid_hand_cover_CCCD_front", kCoverGlare, kCoverGlareScreen},
    {"invalid_hand_cover_CCCD_back", kCoverGlare, kCoverGlareScreen},
    {"invalid_cut_edge_CCCD_front", kPlaceInFrame, kPlaceInFrameScreen},
    {"invalid_cut_edge_CCCD_back", kPlaceInFrame, kPlaceInFrameScreen},
    {"invalid_spotlight_CCCD_front", kCoverGlare, kCoverGlareScreen},
    {"invalid_spotlight_CCCD_back", kCoverGlare, kCoverGlareScreen},
    {"invalid_hand_cover_CMND_front", kCoverGlare, kCoverGlareScreen},
    {"invalid_hand_cover_CMND_back", kCoverGlare, kCoverGlareScreen},
    {"invalid_cut_edge_CMND_front", kPlaceInFrame, kPlaceInFrameScreen},
    {"invalid_cut_edge_CMND_back", kPlaceInFrame, kPlaceInFrameScreen},
    {"invalid_spotlight_CMND_front", kCoverGlare, kCoverGlareScreen},
    {"invalid_spotlight_CMND_back", kCoverGlare, kCoverGlareScreen},
    {"valid_front_chip", "Mặt trước CCCD găn chíp hợp lệ", nullptr},
    {"valid_back_chip", "Mặt sau CCCD găn chíp hợp lệ", nullptr},
    {"invalid_spotlight_CHIP_front", kCoverGlare, kCoverGlareScreen},
    {"invalid_spotlight_CHIP_back", kCoverGlare, kCoverGlareScreen},
    {"invalid_hand_cover_CHIP_front", kCoverGlare, kCoverGlareScreen},
    {"invalid_hand_cover_CHIP_back", kCoverGlare, kCoverGlareScreen},
    {"invalid_cut_edge_CHIP_front", kPlaceInFrame, kPlaceInFrameScreen},
    {"invalid_cut_edge_CHIP_back", kPlaceInFrame, kPlaceInFrameScreen},
    {"valid_PASSPORT", "Hộ chiếu hợp lệ", nullptr},
    {"invalid_SIDE", "Hãy sử dụng đúng mặt thẻ", "Hãy sử dụng đúng mặt giấy tờ tùy thân"},
}};

// There is no range check, so the value must be a declared enumerator; turn raw numbers into one
// with cardValidationClassFromIndex.
const ClassTexts &texts(CardValidationClass value)
{
    return kTexts[static_cast<size_t>(value)];
}

} // namespace

// 0 gives invalid_background, 25 gives valid_PASSPORT, and -1 or 27 gives nothing. 26 gives
// invalid_SIDE, so a caller passing model output must deal with that value itself.
std::optional<CardValidationClass> cardValidationClassFromIndex(int index)
{
    if (index < 0 || index >= kCardValidationClassCount)
        return std::nullopt;
    return static_cast<CardValidationClass>(index);
}

std::string name(CardValidationClass value)
{
    return texts(value).name;
}

std::string toString(CardValidationClass value)
{
    return std::string("CardValidationClass.") + texts(value).name;
}

std::string message(CardValidationClass value)
{
    return texts(value).message;
}

std::string getMessageFromCardValidationResult(CardValidationClass value)
{
    // Rows with one wording for both uses leave screenMessage null, and the check's own message is
    // shown instead.
    const ClassTexts &t = texts(value);
    return t.screenMessage ? t.screenMessage : t.message;
}

} // namespace ekyc_sdk
