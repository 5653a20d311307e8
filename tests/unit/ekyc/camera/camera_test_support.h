/*
 * Opens a simulated camera, steps it frame by frame and turns a frame into the upright picture the
 * checks work on. A test builds a SimulatedRig, gets an initialized controller from open, pulls a
 * frame with nextFrame and hands it to uprightPicture. Failures on the way are reported as
 * non-fatal test failures, and the helpers still return something.
 */
#pragma once

#include "desktop/camera/simulated_camera_controller.h"
#include "desktop/camera/simulated_camera_service.h"
#include "desktop/desktop_platform.h"
#include "ekyc_sdk/src/utils/image_utils.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <memory>

namespace ekyc::test {

/// A simulated camera that only delivers frames when the test asks, posing as one platform.
struct SimulatedRig
{
    explicit SimulatedRig(DesktopPlatform::Os os = DesktopPlatform::Os::Android,
                          const QString &scene = QStringLiteral("face"))
        : platform(os, {})
        , service(platform, scene, false)
    {}

    std::unique_ptr<SimulatedCameraController>
    open(int cameraIndex, ResolutionPreset preset = ResolutionPreset::High)
    {
        auto made =
            service.createController(SimulatedCameraService::cameras().at(cameraIndex), preset);
        // release() gives up ownership and the new pointer takes it over at once, so the
        // controller keeps a single owner under its concrete type, which advanceFrames needs.
        std::unique_ptr<SimulatedCameraController> controller(
            static_cast<SimulatedCameraController *>(made.release()));
        const CameraResult opened = QCoro::waitFor(controller->initialize());
        // A failed opening is reported but the controller is still returned.
        EXPECT_TRUE(opened.ok()) << opened.error.value_or(QString()).toStdString();
        return controller;
    }

    // Declared before service, which is constructed from it; members are initialized in
    // declaration order.
    DesktopPlatform platform;
    SimulatedCameraService service;
};

/// Takes the next frame the controller delivers.
inline ekyc_sdk::CameraImage nextFrame(SimulatedCameraController &controller)
{
    ekyc_sdk::CameraImage frame;
    // A stream that already runs keeps its own callback and is left running; only a stream started
    // here is stopped again.
    const bool wasStreaming = controller.isStreamingImages();
    if (!wasStreaming) {
        EXPECT_TRUE(
            controller.startImageStream([&](const ekyc_sdk::CameraImage &f) { frame = f; }).ok());
    }
    controller.advanceFrames(1);
    if (!wasStreaming)
        controller.stopImageStream();
    return frame;
}

/// The frame as the checks see it: converted, and on Android turned upright by the sensor angle.
inline ekyc_sdk::RgbaImage uprightPicture(const ekyc_sdk::CameraImage &frame, int sensorOrientation)
{
    auto converted = ekyc_sdk::ImageUtils::convertCameraImage(frame);
    EXPECT_TRUE(converted.ok());
    if (!converted.ok())
        return {};
    // Only yuv420 frames are turned; other formats are returned as converted, whatever the sensor
    // angle.
    if (frame.format != ekyc_sdk::ImageFormatGroup::yuv420)
        return converted.value();
    auto turned = ekyc_sdk::ImageUtils::rotateClockwise(converted.value(), sensorOrientation);
    EXPECT_TRUE(turned.ok());
    return turned.ok() ? turned.value() : ekyc_sdk::RgbaImage{};
}

} // namespace ekyc::test
