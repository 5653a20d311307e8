// Converts one iOS-layout camera frame with the checks' frame conversion and prints its pixels;
// the checks' log lines go to this program's own sink.
//   sdk-only
#include "ekyc_sdk/src/utils/image_utils.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"
#include "ekyc_sdk/src/utils/sdk_log.h"

#include <cstdio>

int main()
{
    ekyc_sdk::setSdkLogSink([](ekyc_sdk::SdkLogLevel, const std::string &line) {
        std::fprintf(stderr, "sdk-only: %s\n", line.c_str());
    });
    ekyc_sdk::setSdkEnvironment({ekyc_sdk::TargetPlatform::ios, "."});

    // Two BGRA pixels: pure blue and pure red. The plane carries its own width and height.
    ekyc_sdk::CameraImage frame;
    frame.format = ekyc_sdk::ImageFormatGroup::bgra8888;
    frame.width = 2;
    frame.height = 1;
    frame.planes.push_back({{255, 0, 0, 255, 0, 0, 255, 255}, 8, 4, 2, 1});

    const auto image = ekyc_sdk::ImageUtils::convertCameraImage(frame);
    if (!image) {
        std::fprintf(stderr, "sdk-only: %s\n", image.error().c_str());
        return 1;
    }
    std::printf("{\"width\":%d,\"height\":%d,\"pixels\":[\"%08x\",\"%08x\"]}\n", image->width,
                image->height, static_cast<unsigned>(image->pixels[0]),
                static_cast<unsigned>(image->pixels[1]));
    return 0;
}
