#pragma once

#include "envelope.h"

#include <functional>
#include <optional>
#include <string>

namespace sandbox {

/// Price of one special number, decimal VND strings as the wire carries them.
struct NumberPrice
{
    std::string online;  // charged when booked through this channel; "0" means free
    std::string offline; // the branch price, shown struck through
    double vat = 0.0;    // VAT contained in the online price
    std::string vipCode;
};

/// Offers special ("nice") account numbers ending in given digits, priced by how nice they are.
class SpecialNumberCatalog
{
public:
    /// Parses "3-6", "7-9", "10-12" or "13-15".
    static std::optional<std::pair<int, int>> parseRange(const std::string &range);

    /// The search answer's data: the thirteen groups vip3..vip15, each an array of items.
    /// Numbers for which `taken` answers true are left out.
    static Json search(const std::string &suffix, int minLength, int maxLength,
                       const std::function<bool(const std::string &)> &taken);

    static NumberPrice price(const std::string &number);

    /// An ordinary 12-digit account number.
    static std::string ordinaryNumber();
};

} // namespace sandbox
