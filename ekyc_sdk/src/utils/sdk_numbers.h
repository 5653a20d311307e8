#pragma once

#include <string>
#include <vector>

namespace ekyc_sdk {

/// A real as the checks' debug lines show it: shortest round-trip digits, always with a
/// fraction ("0.25", "1.0", "0.012").
std::string formatReal(double value);

/// A tensor shape as the debug lines show it: "[1, 224, 224, 3]".
std::string formatShape(const std::vector<int> &shape);

} // namespace ekyc_sdk
