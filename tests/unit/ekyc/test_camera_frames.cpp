// Frames of the simulated camera in both phone layouts, scene switching and the controller's
// lifecycle rules.
#include "camera/camera_test_support.h"

#include "desktop/camera/frame_dump.h"
#include "desktop/camera/scene_library.h"
#include "ekyc/platform/camera/frame_packing.h"
#include "ekyc/platform/camera/qt_camera_service.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace ekyc {
namespace {

using test::SimulatedRig;

/// Mean absolute difference per channel between a decoded frame and the scene's picture.
double meanDifference(const ekyc_sdk::RgbaImage &decoded, const QImage &scene)
{
    // A size mismatch returns a value far above any real difference, which cannot exceed 255 per
    // channel. It also keeps the loops from reading pixels outside the decoded picture.
    if (decoded.width != scene.width() || decoded.height != scene.height())
        return 1e9;
    double sum = 0;
    for (int y = 0; y < scene.height(); ++y) {
        // Reads the scene as four bytes per pixel in the order red, green, blue, alpha; alpha is
        // left out of the sum. A scene in another pixel format would compare the wrong channels.
        const uchar *row = scene.constScanLine(y);
        for (int x = 0; x < scene.width(); ++x) {
            const uint32_t p = decoded.pixel(x, y);
            sum += std::abs(int(ekyc_sdk::redOf(p)) - row[4 * x]) +
                   std::abs(int(ekyc_sdk::greenOf(p)) - row[4 * x + 1]) +
                   std::abs(int(ekyc_sdk::blueOf(p)) - row[4 * x + 2]);
        }
    }
    // Three channels per pixel: a picture that is off by one in red alone gives 1/3.
    return sum / (3.0 * scene.width() * scene.height());
}

struct LayoutCase
{
    DesktopPlatform::Os os;
    // Index into the simulated camera list: 0 is the back camera, 1 the front one.
    int camera;
    ResolutionPreset preset;
    const char *scene;
};

class CameraLayout : public ::testing::TestWithParam<LayoutCase>
{};

// GoogleTest accepts only letters, digits and underscores here, hence the replaced dashes:
// Android, camera 1 and "card-chip-front" give AndroidFront_card_chip_front. Names must be unique
// and the preset is not part of them, so two cases that differ only in preset would clash.
std::string caseName(const ::testing::TestParamInfo<LayoutCase> &info)
{
    std::string scene = info.param.scene;
    std::replace(scene.begin(), scene.end(), '-', '_');
    return std::string(info.param.os == DesktopPlatform::Os::IOS ? "iOS" : "Android") +
           (info.param.camera ? "Front" : "Back") + "_" + scene;
}

// Takes one frame, checks its memory layout for the platform, then decodes it and compares it with
// the scene rendered directly at the same size. The layout checks alone would not notice swapped
// channels or a wrong turn.
TEST_P(CameraLayout, FramesDecodeBackIntoTheScenePicture)
{
    const LayoutCase c = GetParam();
    SimulatedRig rig(c.os, QString::fromLatin1(c.scene));
    auto controller = rig.open(c.camera, c.preset);
    const ekyc_sdk::CameraImage frame = test::nextFrame(*controller);
    const int orientation = controller->description().sensorOrientation;
    // The size as the user sees it, after the sensor's rotation; Android frames have its sides
    // swapped.
    const QSize upright = controller->previewSize();

    if (c.os == DesktopPlatform::Os::Android) {
        ASSERT_EQ(frame.format, ekyc_sdk::ImageFormatGroup::yuv420);
        ASSERT_EQ(frame.planes.size(), 3u);
        // The sensor is mounted sideways: frames arrive landscape.
        EXPECT_EQ(QSize(frame.width, frame.height), upright.transposed());
        // Strictly greater: the rows carry padding, so a decoder that takes the width for the row
        // length would produce a slanted picture and fail below.
        EXPECT_GT(frame.planes[0].bytesPerRow, frame.width);
        // Chroma samples of one plane lie two bytes apart, so a reader must step by bytesPerPixel
        // and not by one.
        EXPECT_EQ(frame.planes[1].bytesPerPixel, 2);
        EXPECT_EQ(frame.planes[2].bytesPerPixel, 2);
        EXPECT_GT(frame.planes[1].bytesPerRow, frame.width);
    } else {
        ASSERT_EQ(frame.format, ekyc_sdk::ImageFormatGroup::bgra8888);
        ASSERT_EQ(frame.planes.size(), 1u);
        EXPECT_EQ(QSize(frame.width, frame.height), upright);
        // Four bytes per pixel plus padding, so here too rows must be walked by bytesPerRow.
        EXPECT_GT(frame.planes[0].bytesPerRow, frame.width * 4);
        EXPECT_EQ(frame.planes[0].width, frame.width);
    }

    // Turns the frame by the sensor orientation, so that it can be compared with the upright scene
    // pixel by pixel.
    const ekyc_sdk::RgbaImage decoded = test::uprightPicture(frame, orientation);
    QImage scene = SceneLibrary::render(QString::fromLatin1(c.scene), upright);
    // An iPhone's front camera delivers the picture mirrored.
    if (c.os == DesktopPlatform::Os::IOS && c.camera == 1)
        scene = scene.mirrored(true, false);
    // BGRA is lossless; YUV 4:2:0 loses chroma detail at edges and a unit to rounding.
    EXPECT_LT(meanDifference(decoded, scene), c.os == DesktopPlatform::Os::IOS ? 0.01 : 3.0);
}

// Covers both platforms with both cameras, each platform once in High and once in Medium.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CameraLayout,
    ::testing::Values(
        LayoutCase{DesktopPlatform::Os::Android, 0, ResolutionPreset::High, "face"},
        LayoutCase{DesktopPlatform::Os::Android, 1, ResolutionPreset::Medium, "card-chip-front"},
        LayoutCase{DesktopPlatform::Os::IOS, 1, ResolutionPreset::High, "face"},
        LayoutCase{DesktopPlatform::Os::IOS, 0, ResolutionPreset::Medium, "card-cccd-back"}),
    caseName);

TEST(CameraScenes, SwitchingWhileStreamingChangesTheNextFrame)
{
    SimulatedRig rig(DesktopPlatform::Os::IOS, QStringLiteral("empty"));
    auto controller = rig.open(0);
    QList<ekyc_sdk::CameraImage> frames;
    // The listener stores the frames by value, so their bytes can be compared after the stream has
    // moved on.
    ASSERT_TRUE(
        controller
            ->startImageStream([&](const ekyc_sdk::CameraImage &frame) { frames.append(frame); })
            .ok());
    // Two frames before the switch and one after it: the first two prove that an unchanged scene
    // repeats byte for byte, so the difference in the third is due to the switch.
    controller->advanceFrames(2);
    EXPECT_TRUE(rig.service.scenes().setScene(QStringLiteral("card-passport")));
    controller->advanceFrames(1);
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].planes[0].bytes, frames[1].planes[0].bytes);
    EXPECT_NE(frames[1].planes[0].bytes, frames[2].planes[0].bytes);
    // The preview follows the same switch and shows the scene upright, without the layout of the
    // stream frames.
    EXPECT_EQ(controller->previewImage(),
              SceneLibrary::render(QStringLiteral("card-passport"), controller->previewSize()));

    // An unknown name is refused and leaves the current scene in place.
    EXPECT_FALSE(rig.service.scenes().setScene(QStringLiteral("no-such-scene")));
    EXPECT_EQ(rig.service.scenes().scene(), u"card-passport");
    const QStringList names = SceneLibrary::names();
    // Stepping wraps at both ends: next from the last name gives the first, and previous from
    // there gives the last again.
    rig.service.scenes().setScene(names.last());
    rig.service.scenes().next();
    EXPECT_EQ(rig.service.scenes().scene(), names.first());
    rig.service.scenes().previous();
    EXPECT_EQ(rig.service.scenes().scene(), names.last());
}

// Other tests pick cameras by index, so the order, back first and front second, matters as much as
// the entries.
TEST(CameraService, ListsABackAndAFrontCameraAsAPhoneDoes)
{
    SimulatedRig rig;
    const CameraListResult listed = QCoro::waitFor(rig.service.availableCameras());
    ASSERT_FALSE(listed.error);
    ASSERT_EQ(listed.cameras.size(), 2);
    EXPECT_EQ(listed.cameras[0].lensDirection, LensDirection::Back);
    EXPECT_EQ(listed.cameras[0].sensorOrientation, 90);
    EXPECT_EQ(listed.cameras[1].lensDirection, LensDirection::Front);
    EXPECT_EQ(listed.cameras[1].sensorOrientation, 270);
}

// Uses the real system service, so it must hold on machines without a camera: listing reports no
// error there, and only opening the unknown device fails, with its name in the message.
TEST(CameraService, AMissingSystemCameraFailsToOpenInsteadOfHanging)
{
    QtCameraService system;
    const CameraListResult listed = QCoro::waitFor(system.availableCameras());
    EXPECT_FALSE(listed.error);
    auto controller = system.createController(
        {QStringLiteral("no-such-camera"), LensDirection::Front, 0}, ResolutionPreset::High);
    const CameraResult opened = QCoro::waitFor(controller->initialize());
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error->contains(u"no-such-camera"));
    EXPECT_FALSE(controller->isInitialized());
    // Disposing must also complete for a controller that never opened.
    QCoro::waitFor(controller->dispose());
}

// Walks one controller through its states: created, initialized, disposed. Refusals come back as
// failed results, not as exceptions.
TEST(CameraController, RefusesWhatItsStateDoesNotAllow)
{
    SimulatedRig rig;
    // Made directly through the service because rig.open hands out a controller that is already
    // running, and the first checks need one that is not yet initialized.
    auto made =
        rig.service.createController(SimulatedCameraService::cameras()[0], ResolutionPreset::High);
    auto noop = [](const ekyc_sdk::CameraImage &) {};
    EXPECT_FALSE(made->startImageStream(noop).ok());
    EXPECT_FALSE(QCoro::waitFor(made->startVideoRecording()).ok());
    EXPECT_FALSE(QCoro::waitFor(made->stopVideoRecording()).ok());
    // Before initialization there is no size to report, so layout code must cope with an empty
    // one.
    EXPECT_TRUE(made->previewSize().isEmpty());

    ASSERT_TRUE(QCoro::waitFor(made->initialize()).ok());
    EXPECT_TRUE(made->isInitialized());
    // Upright, so the height is the longer side.
    EXPECT_EQ(made->previewSize(), QSize(720, 1280));
    EXPECT_TRUE(made->startImageStream(noop).ok());
    EXPECT_FALSE(made->startImageStream(noop).ok()) << "one stream at a time";

    // The stream is still running here; disposing has to stop it without a separate call.
    QCoro::waitFor(made->dispose());
    EXPECT_FALSE(made->isInitialized());
    EXPECT_FALSE(made->isStreamingImages());
    EXPECT_FALSE(QCoro::waitFor(made->initialize()).ok()) << "a disposed camera stays closed";
    QCoro::waitFor(made->dispose()); // twice is harmless

    // The plain controller stands for a camera that cannot be opened.
    CameraController unavailable(SimulatedCameraService::cameras()[1], ResolutionPreset::Medium);
    EXPECT_FALSE(QCoro::waitFor(unavailable.initialize()).ok());
}

// A listener may dispose the controller from within its own callback, while the frame loop is
// still on the stack. The controller object itself stays alive through the test's pointer.
TEST(CameraController, DisposeFromInsideTheStreamStopsIt)
{
    SimulatedRig rig;
    auto controller = rig.open(1);
    int calls = 0;
    ASSERT_TRUE(controller
                    ->startImageStream([&](const ekyc_sdk::CameraImage &) {
                        ++calls;
                        QCoro::waitFor(controller->dispose());
                    })
                    .ok());
    // Three frames are asked for, but the first callback disposes the camera, so the other two
    // must not be delivered.
    controller->advanceFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST(FrameDump, WritesADescriptorWithPlanesAndTheCamera)
{
    SimulatedRig rig(DesktopPlatform::Os::Android, QStringLiteral("card-cmnd-front"));
    auto controller = rig.open(0, ResolutionPreset::Medium);
    const ekyc_sdk::CameraImage frame = test::nextFrame(*controller);
    QTemporaryDir dir;
    // False means success: the result converts to true when there is an error to report.
    ASSERT_FALSE(FrameDump::write(frame, controller->description(), dir.path()));

    QFile file(dir.filePath(QStringLiteral("FRAME.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject descriptor = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(descriptor[u"format"].toString(), u"yuv420");
    // The stored size is that of the raw sensor frame, landscape 640 by 480, not the upright
    // preview; the orientation is stored with it so that a reader can turn the picture.
    EXPECT_EQ(descriptor[u"width"].toInt(), 640);
    EXPECT_EQ(descriptor[u"height"].toInt(), 480);
    EXPECT_EQ(descriptor[u"lensDirection"].toString(), u"back");
    EXPECT_EQ(descriptor[u"sensorOrientation"].toInt(), 90);
    const QJsonArray planes = descriptor[u"planes"].toArray();
    ASSERT_EQ(planes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject plane = planes[i].toObject();
        EXPECT_EQ(plane[u"bytesPerRow"].toInt(), frame.planes[i].bytesPerRow);
        // Dereferences an optional, which is filled for all three planes of an Android frame.
        EXPECT_EQ(plane[u"bytesPerPixel"].toInt(), *frame.planes[i].bytesPerPixel);
        // Android planes leave their width unset, and the descriptor says so with null instead of
        // a made-up number.
        EXPECT_TRUE(plane[u"width"].isNull());
        // The plane files are named relative to the dump's folder and hold the bytes as they are,
        // row padding included.
        EXPECT_EQ(QFileInfo(dir.filePath(plane[u"file"].toString())).size(),
                  qint64(frame.planes[i].bytes.size()));
    }
}

} // namespace
} // namespace ekyc

namespace ekyc {
namespace {

// A frame made on demand is made once, when first asked for, and never when nobody asks; the
// stream hands such frames to listeners that take a CameraFrame as well as to ones that take
// the image itself.
TEST(CameraFrames, AFrameIsMadeOnlyWhenItsImageIsAskedFor)
{
    int made = 0;
    // Counts its own runs, so the test sees when the frame is really built.
    const auto make = [&] {
        ++made;
        return FramePacking::packBgra(QImage(4, 2, QImage::Format_RGBA8888));
    };
    {
        // Goes out of scope without its image being asked for; the count must still be zero
        // afterwards.
        const CameraFrame dropped(make);
        EXPECT_FALSE(dropped.hasImage());
    }
    EXPECT_EQ(made, 0);
    const CameraFrame taken(make);
    EXPECT_EQ(taken.image().width, 4);
    // Converts implicitly to the image. The equal address below shows that the conversion returns
    // the stored image and not a copy, and the count stays at one.
    const ekyc_sdk::CameraImage &again = taken;
    EXPECT_EQ(&again, &taken.image());
    EXPECT_EQ(made, 1);

    test::SimulatedRig rig(DesktopPlatform::Os::Android, QStringLiteral("face"));
    auto controller = rig.open(1);
    int offered = 0;
    // This listener takes a CameraFrame, while the other tests pass listeners that take the image;
    // the stream accepts both.
    ASSERT_TRUE(controller
                    ->startImageStream([&](const CameraFrame &frame) {
                        ++offered;
                        // Asking for the image inside the callback builds it there; its width
                        // matches the size of the delivered frame, not that of the upright
                        // preview.
                        EXPECT_EQ(frame.image().width, controller->frameSize().width());
                    })
                    .ok());
    controller->advanceFrames(3);
    EXPECT_EQ(offered, 3);
}

} // namespace
} // namespace ekyc
