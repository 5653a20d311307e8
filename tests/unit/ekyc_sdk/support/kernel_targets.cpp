#include "tests/unit/ekyc_sdk/support/kernel_targets.h"

#include "ekyc_sdk/src/utils/pixel_kernels.h"

#include <hwy/targets.h>

namespace ekyc_test {

std::vector<int64_t> kernelTargetsOfThisMachine()
{
    return ekyc_sdk::kernels::kernelTargets();
}

void OnEveryKernelTarget::SetUp()
{
    hwy::SetSupportedTargetsForTest(GetParam());
    // A machine that lacks the target would run another one and the test would prove nothing.
    ASSERT_EQ(hwy::SupportedTargets(), GetParam()) << kernelTargetName({GetParam(), 0});
}

void OnEveryKernelTarget::TearDown()
{
    hwy::SetSupportedTargetsForTest(0);
}

std::string kernelTargetName(const testing::TestParamInfo<int64_t> &info)
{
    return hwy::TargetName(info.param);
}

} // namespace ekyc_test
