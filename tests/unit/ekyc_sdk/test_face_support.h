#pragma once

#include "ekyc_sdk/src/ai_service/models/detection.h"
#include "ekyc_sdk/src/utils/camera_image.h"
#include "ekyc_sdk/src/utils/messages.h"
#include "ekyc_sdk/src/utils/rgba_image.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

namespace face_test {

/// The build tree's generated models, as the asset bundle.
inline std::filesystem::path bundleRoot()
{
    return EKYC_TEST_BUNDLE_ROOT;
}
/// The public-domain face photos that setup extracts.
inline std::filesystem::path photo(const std::string &name)
{
    return std::filesystem::path(EKYC_TEST_FACE_PHOTOS) / name;
}

/// Sets the platform and the bundle for one test, restoring the default afterwards.
struct Environment
{
    explicit Environment(ekyc_sdk::TargetPlatform platform)
    {
        ekyc_sdk::setSdkEnvironment({platform, bundleRoot()});
    }
    ~Environment() { ekyc_sdk::setSdkEnvironment({}); }
};

/// The owner's thread of the tests: workers post tasks, the test thread runs them.
class TaskQueue
{
public:
    ekyc_sdk::Executor executor();
    /// Runs one task, waiting for it if none is queued; false if none arrived in time (a hang
    /// guard, not a timing assertion).
    bool runOne(std::chrono::seconds patience = std::chrono::seconds(60));
    /// Runs the tasks already queued, without waiting.
    int runPending();

private:
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> tasks;
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

/// A picture file decoded to RGBA; empty if it cannot be read.
ekyc_sdk::RgbaImage readPicture(const std::filesystem::path &file);
/// Two astronauts side by side on a 512 x 512 picture: the middle 256 columns of
/// astronaut.png twice, so each face keeps its size and the picture stays square.
ekyc_sdk::RgbaImage twoAstronauts(const ekyc_sdk::RgbaImage &astronaut);
/// An iOS-style BGRA frame of the picture.
ekyc_sdk::CameraImage bgraFrame(const ekyc_sdk::RgbaImage &image);
/// An Android-style YUV 4:2:0 frame of about the picture: luma rows padded by 24 bytes, chroma
/// samples `pixelStride` bytes apart (2: the interleaved planes Android cameras give).
ekyc_sdk::CameraImage yuvFrame(const ekyc_sdk::RgbaImage &image, int pixelStride);
ekyc_sdk::RgbaImage solid(int width, int height, uint8_t r, uint8_t g, uint8_t b);

/// A detection with the given box and six key points.
ekyc_sdk::Detection detection(double xMin, double yMin, double width, double height,
                              double score = 0.9);

} // namespace face_test
