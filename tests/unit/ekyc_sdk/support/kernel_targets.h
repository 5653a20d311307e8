#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ekyc_test {

/// A suite whose every test runs once per instruction set the pixel kernels were built for and
/// this machine runs (on x86-64: SSE4, AVX2, AVX-512 and the one-pixel form; NEON on arm64),
/// with the kernels' dispatch held to that one while the test runs.
class OnEveryKernelTarget : public testing::TestWithParam<int64_t>
{
protected:
    void SetUp() override;
    void TearDown() override;
};

std::vector<int64_t> kernelTargetsOfThisMachine();

/// The instruction set's name, for the test's name.
std::string kernelTargetName(const testing::TestParamInfo<int64_t> &info);

} // namespace ekyc_test

/// Instantiates `Suite` (derived from OnEveryKernelTarget) for every kernel target.
#define EKYC_ON_EVERY_KERNEL_TARGET(Suite)                                                         \
    INSTANTIATE_TEST_SUITE_P(Kernels, Suite,                                                       \
                             testing::ValuesIn(ekyc_test::kernelTargetsOfThisMachine()),           \
                             ekyc_test::kernelTargetName)
