#pragma once

#include "envelope.h"

#include <filesystem>
#include <optional>
#include <string>

namespace sandbox {

/// Reads a JSON object from a file; throws std::runtime_error when it cannot.
Json readJsonFile(const std::filesystem::path &file);

/// Names of a province, district and ward found by their codes.
struct AddressNames
{
    std::string province;
    std::string district;
    std::string ward;
};

/// The bank's static lists, read from the JSON fixtures: divisions, branches, cards, staff.
class ReferenceData
{
public:
    /// Reads and checks the fixtures; throws std::runtime_error naming the faulty file.
    static ReferenceData load(const std::filesystem::path &dir);

    /// The province list: with wards and no branches, or only the places that have branches.
    Json provinces(bool withBranches) const;
    /// The names of a consistent province/district/ward code triple.
    std::optional<AddressNames> address(const std::string &province, const std::string &district,
                                        const std::string &ward) const;
    /// A branch with the names and codes of its province and district.
    std::optional<Json> branch(const std::string &code) const;
    /// Every ward with its province and district codes, in fixture order.
    std::vector<Json> allWards() const;

    const Json &cards() const { return cards_; }
    std::optional<Json> card(const std::string &cardType) const;
    std::optional<Json> staff(const std::string &code) const;
    /// The file of a card picture, only for names that the card list itself offers.
    std::optional<std::filesystem::path> cardImage(const std::string &fileName) const;

private:
    Json provinces_;
    Json cards_;
    Json staff_;
    std::filesystem::path imageDir_;
};

} // namespace sandbox
