// Recording of the simulated camera: an H.264 MP4 whose length matches the frames delivered,
// and nothing lost or crashed when the camera is disposed or dropped mid-way.
#include "camera/camera_test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace ekyc {
namespace {

/// What ffprobe reads from the file: codec, container duration and counted frames.
struct Probe
{
    // Stays false unless ffprobe ran to a clean end and named an MP4 container, so callers check
    // it before trusting the other fields.
    bool ok = false;
    QString codec;
    double seconds = 0;
    // Counted by reading through the stream, not taken from a header field.
    int frames = 0;
};

// Runs ffprobe as a separate process, so the file is judged by a reader independent of the
// recorder under test.
Probe probe(const QString &file)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral(EKYC_FFPROBE),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                   QStringLiteral("-show_entries"),
                   QStringLiteral("format=duration,format_name:stream=codec_name,nb_read_frames"),
                   QStringLiteral("-of"), QStringLiteral("json"), file});
    Probe result;
    // A program that does not start, takes longer than a minute or exits with an error yields the
    // default result with ok false.
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return result;
    const QJsonObject root = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    // With no streams this gives an empty object, which leaves an empty codec name and zero frames
    // instead of a crash.
    const QJsonObject stream = root[u"streams"].toArray().at(0).toObject();
    // Searched and not compared, because ffprobe names this container with a list of related
    // formats.
    result.ok = root[u"format"][u"format_name"].toString().contains(u"mp4");
    result.codec = stream[u"codec_name"].toString();
    // ffprobe writes this number as a JSON string, so it has to be converted from text; reading it
    // directly as a number would give 0.
    result.seconds = root[u"format"][u"duration"].toString().toDouble();
    result.frames = stream[u"nb_read_frames"].toString().toInt();
    return result;
}

// Length of one frame in seconds. The 1.0 keeps the division from being done in integers, which
// would give 0.
constexpr double kFrame = 1.0 / SimulatedCameraController::kFramesPerSecond;

/// Whether the video encoder's codec library is mapped into this process.
bool codecsLoaded()
{
    // Linux lists the libraries mapped into the process here; where the file cannot be opened the
    // answer is false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libavcodec");
}

// Streams and records at once from the same controller, and follows the codec library through
// loading, unloading and loading again.
TEST(CameraRecording, RecordsTheDeliveredFramesIntoAnMp4OfTheirLength)
{
    test::SimulatedRig rig(DesktopPlatform::Os::Android, QStringLiteral("face"));
    auto controller = rig.open(1);
    int streamed = 0;
    ASSERT_TRUE(
        controller->startImageStream([&](const ekyc_sdk::CameraImage &) { ++streamed; }).ok());
    // Preparing must succeed without loading the codecs, which the next check confirms.
    ASSERT_TRUE(QCoro::waitFor(controller->prepareForVideoRecording()).ok());
    EXPECT_FALSE(codecsLoaded()) << "the codecs are loaded only when a recording starts";
    ASSERT_TRUE(QCoro::waitFor(controller->startVideoRecording()).ok());
    EXPECT_TRUE(codecsLoaded());
    EXPECT_TRUE(controller->isRecordingVideo());
    EXPECT_FALSE(QCoro::waitFor(controller->startVideoRecording()).ok()) << "one recording";

    // Three seconds, with a scene switch half-way, as a customer turning the head would be.
    controller->advanceFrames(45);
    rig.service.scenes().setScene(QStringLiteral("face-left"));
    // 45 and 45 frames make 90, which at 30 frames a second is three seconds; the switch between
    // them must not break the recording.
    controller->advanceFrames(45);
    const VideoFileResult video = QCoro::waitFor(controller->stopVideoRecording());
    ASSERT_TRUE(video.ok()) << video.error->toStdString();
    EXPECT_FALSE(controller->isRecordingVideo());
    EXPECT_EQ(streamed, 90) << "recording does not take frames from the stream";

    const Probe read = probe(video.path);
    ASSERT_TRUE(read.ok) << video.path.toStdString();
    EXPECT_EQ(read.codec, u"h264");
    EXPECT_EQ(read.frames, 90);
    // Half a frame of tolerance is tight enough to catch a missing last frame: 89 frames last
    // 2.967 s, which is off by 0.033 s where only 0.017 s is allowed.
    EXPECT_NEAR(read.seconds, 3.0, kFrame / 2) << "the last frame counts in the duration";
    QFile::remove(video.path);

    // The codecs go with the last recorder, and come back for the next recording.
    EXPECT_FALSE(codecsLoaded()) << "the codecs are unloaded once the recording is finished";
    // Records again on the same controller; the count of 5 below shows that nothing of the first
    // 90 frames is carried over.
    ASSERT_TRUE(QCoro::waitFor(controller->startVideoRecording()).ok());
    EXPECT_TRUE(codecsLoaded());
    controller->advanceFrames(5);
    const VideoFileResult again = QCoro::waitFor(controller->stopVideoRecording());
    ASSERT_TRUE(again.ok()) << again.error->toStdString();
    EXPECT_EQ(probe(again.path).frames, 5);
    QFile::remove(again.path);
}

// Disposing ends stream and recording together and has to finish the file, because no stop call
// returns its path.
TEST(CameraRecording, DisposeWhileRecordingLeavesACompleteFile)
{
    test::SimulatedRig rig(DesktopPlatform::Os::IOS, QStringLiteral("card-cccd-front"));
    auto controller = rig.open(0, ResolutionPreset::Medium);
    ASSERT_TRUE(controller->startImageStream([](const ekyc_sdk::CameraImage &) {}).ok());
    ASSERT_TRUE(QCoro::waitFor(controller->startVideoRecording()).ok());
    controller->advanceFrames(30);
    QCoro::waitFor(controller->dispose());

    EXPECT_FALSE(controller->isRecordingVideo());
    EXPECT_FALSE(controller->isStreamingImages());
    ASSERT_FALSE(controller->lastVideoFile().isEmpty());
    // All 30 frames delivered before the disposal must be in the file, which at 30 a second lasts
    // one second.
    const Probe read = probe(controller->lastVideoFile());
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.frames, 30);
    EXPECT_NEAR(read.seconds, 1.0, kFrame / 2);
    // The disposal has already ended the recording, so there is nothing left to stop and the call
    // is refused.
    EXPECT_FALSE(QCoro::waitFor(controller->stopVideoRecording()).ok());
    QFile::remove(controller->lastVideoFile());
}

TEST(CameraRecording, ADroppedControllerStillFinishesItsFile)
{
    test::SimulatedRig rig;
    auto controller = rig.open(1);
    ASSERT_TRUE(QCoro::waitFor(controller->startVideoRecording()).ok());
    controller->advanceFrames(10);
    // Has to be read before the reset, since the path is reachable only through the controller.
    const QString file = controller->recordingFile();
    EXPECT_TRUE(file.startsWith(QDir::tempPath()));
    // Destroys the controller with neither stop nor dispose; its destruction alone must leave a
    // readable file with the ten frames.
    controller.reset();
    const Probe read = probe(file);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.frames, 10);
    QFile::remove(file);
}

} // namespace
} // namespace ekyc
