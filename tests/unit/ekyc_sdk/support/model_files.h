/*
 * Locates the generated models under the build's bundle root and reads or writes whole files as
 * raw bytes.
 */
#pragma once

#include "ekyc_sdk/src/ai_service/models/model_contracts.h"
#include "tests/unit/ekyc_sdk/support/test_frames.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ekyc_test {

/// Where the build put the generated models ("<root>/assets/models/...").
inline std::filesystem::path bundleRoot()
{
    // The macro has to be defined by the build as a path.
    return EKYC_TEST_BUNDLE_ROOT;
}
inline std::filesystem::path modelPath(const std::string &asset)
{
    return bundleRoot() / "assets" / asset;
}

inline std::vector<uint8_t> readFile(const std::filesystem::path &file)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty vector,
    // not an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path &file, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace ekyc_test
