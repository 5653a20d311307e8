#pragma once

#include <filesystem>
#include <string>

namespace ekyc_sdk {

/// The platform whose camera conventions the checks follow (rotation, delegates, sign rules).
enum class TargetPlatform
{
    android,
    ios
};

/// Process-wide facts the checks need from their host: the platform and where the
/// application's asset bundle lies (the folder that holds "assets/").
struct SdkEnvironment
{
    TargetPlatform platform = TargetPlatform::android;
    std::filesystem::path bundleRoot = ".";

    bool isAndroid() const { return platform == TargetPlatform::android; }
    /// Path of an asset such as "models/x.tflite": bundleRoot / "assets/" + name.
    std::filesystem::path assetPath(const std::string &name) const;
};

/// Set once at start-up, before any checker object is created.
void setSdkEnvironment(SdkEnvironment environment);
SdkEnvironment sdkEnvironment();

} // namespace ekyc_sdk
