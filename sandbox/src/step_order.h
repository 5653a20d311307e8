#pragma once

#include <string>
#include <string_view>

namespace sandbox {

/// Position of a last-step code in the flow; "" is 0, unknown codes are -1.
int stepRank(std::string_view lastStep);

/// The lead's last step after completing `done`: steps only ever move forward, so a
/// returning customer who repeats an earlier step keeps his place.
std::string advanceStep(const std::string &current, const std::string &done);

} // namespace sandbox
