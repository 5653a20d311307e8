/*
 * Drives one camera through a Qt capture session: it opens the device named in the description,
 * routes each frame from the session's own sink, and records to an MP4 file. The sink is connected
 * once at construction, while the camera and the recorder are created on demand and attached to
 * the session. Each frame can go to the preview's video sink, to a converted preview picture and
 * to the stream listener, and conversion is put off unless one of them needs it. Opening and
 * stopping suspend for a limited time, then judge the outcome by the object's state.
 */
#include "ekyc/platform/camera/qt_camera_controller.h"

#include "ekyc/platform/camera/frame_packing.h"

#include <QCameraDevice>
#include <QCoro/QCoroSignal>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QUrl>
#include <QVideoFrame>

#include <chrono>

namespace ekyc {
namespace {

using namespace std::chrono_literals;

// Picks the format whose height is nearest the wanted one; width and frame rate play no part. For
// Medium, heights 360 and 540 lie 120 and 60 away from 480, so 540 wins. On a tie the format
// listed first stays, and a device that lists none gives a null format.
QCameraFormat formatFor(const QCameraDevice &device, ResolutionPreset preset)
{
    const int wantedHeight = preset == ResolutionPreset::Medium ? 480 : 720;
    QCameraFormat best;
    int bestDistance = INT_MAX;
    for (const QCameraFormat &format : device.videoFormats()) {
        const int distance = std::abs(format.resolution().height() - wantedHeight);
        if (distance < bestDistance) {
            best = format;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QtCameraController::QtCameraController(CameraDescription description, ResolutionPreset preset,
                                       FrameLayout layout, QObject *parent)
    : CameraController(std::move(description), preset, parent)
    , m_layout(layout)
{
    m_session.setVideoSink(&m_sink);
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &QtCameraController::onFrame);
}

QtCameraController::~QtCameraController()
{
    // The recorder stops first, while the camera still feeds the session.
    if (m_recorder)
        m_recorder->stop();
    if (m_camera)
        m_camera->stop();
}

void QtCameraController::setVideoOutputSink(QObject *sink)
{
    // A null or an object of another type leaves this null, and onFrame then falls back to preview
    // pictures. The QPointer does the same when the sink is destroyed.
    m_outputSink = qobject_cast<QVideoSink *>(sink);
}

QCoro::Task<CameraResult> QtCameraController::openCamera()
{
    QCameraDevice device;
    for (const QCameraDevice &candidate : QMediaDevices::videoInputs())
        if (QString::fromUtf8(candidate.id()) == description().name)
            device = candidate;
    if (device.isNull())
        co_return CameraResult::failure(QStringLiteral("CameraAccessDenied: no camera named ") +
                                        description().name);
    m_camera = std::make_unique<QCamera>(device);
    const QCameraFormat format = formatFor(device, preset());
    // With a null format the camera keeps its own default.
    if (!format.isNull())
        m_camera->setCameraFormat(format);
    m_session.setCamera(m_camera.get());
    m_camera->start();
    if (!m_camera->isActive()) {
        // Wait for the camera to come up or fail, but not for ever.
        co_await qCoro(m_camera.get(), &QCamera::activeChanged, 5s);
    }
    // The wait also ends on timeout, so the state is checked again.
    if (!m_camera->isActive()) {
        // The text is copied before the reset destroys the camera that holds it.
        const QString reason = m_camera->errorString();
        m_session.setCamera(nullptr);
        m_camera.reset();
        co_return CameraResult::failure(
            QStringLiteral("CameraAccessDenied: ") +
            (reason.isEmpty() ? QStringLiteral("camera did not start") : reason));
    }
    const QSize resolution = m_camera->cameraFormat().resolution();
    setPreviewSize(resolution.isValid() ? resolution : QSize(1280, 720));
    co_return CameraResult::success();
}

void QtCameraController::onFrame(const QVideoFrame &frame)
{
    // The preview shows the camera's own frames.
    if (m_outputSink)
        m_outputSink->setVideoFrame(frame);
    // With a video sink and no stream nobody needs pixels, so the costly toImage is skipped.
    if (!frame.isValid() || (!isStreamingImages() && m_outputSink))
        return;
    // Without a VideoOutput (a software scene graph) the preview needs the picture anyway.
    QImage picture;
    if (!m_outputSink) {
        picture = frame.toImage();
        if (picture.isNull())
            return;
        setPreviewImage(picture);
    }
    if (!isStreamingImages())
        return;
    // The stream's listener gets the frame laid out for the platform only if it asks: the
    // checks take one frame every 300 ms of the camera's 30 a second. Desktop cameras deliver
    // upright pictures, laid out as the platform's stream would deliver them from an upright
    // sensor.
    deliverImage(CameraFrame([frame, picture, layout = m_layout]() mutable {
        // The picture is already there when the preview had to convert it; otherwise it is made
        // here, on the listener's first request.
        if (picture.isNull())
            picture = frame.toImage();
        return FramePacking::pack(picture, layout, 0);
    }));
}

QCoro::Task<CameraResult> QtCameraController::beginRecording()
{
    const QString path = newVideoFile();
    if (path.isEmpty())
        co_return CameraResult::failure(QStringLiteral("RecordingFailed: no file for the video"));
    m_recorder = std::make_unique<QMediaRecorder>();
    m_session.setRecorder(m_recorder.get());
    QMediaFormat format(QMediaFormat::MPEG4);
    format.setVideoCodec(QMediaFormat::VideoCodec::H264);
    m_recorder->setMediaFormat(format);
    m_recorder->setOutputLocation(QUrl::fromLocalFile(path));
    m_recorder->record();
    // Only a failure already known when record() returns is caught here; a later one surfaces in
    // endRecording.
    if (m_recorder->error() != QMediaRecorder::NoError) {
        const QString reason = m_recorder->errorString();
        m_session.setRecorder(nullptr);
        m_recorder.reset();
        co_return CameraResult::failure(QStringLiteral("RecordingFailed: ") + reason);
    }
    co_return CameraResult::success();
}

QCoro::Task<VideoFileResult> QtCameraController::endRecording()
{
    VideoFileResult result;
    if (!m_recorder) {
        result.error = QStringLiteral("NotRecording: no video is being recorded");
        co_return result;
    }
    QMediaRecorder *recorder = m_recorder.get();
    recorder->stop();
    if (recorder->recorderState() != QMediaRecorder::StoppedState)
        co_await qCoro(recorder, &QMediaRecorder::recorderStateChanged, 10s);
    // Path and error are read before the recorder is destroyed below.
    result.path = recorder->actualLocation().toLocalFile();
    if (recorder->error() != QMediaRecorder::NoError)
        result.error = QStringLiteral("RecordingFailed: ") + recorder->errorString();
    m_session.setRecorder(nullptr);
    m_recorder.reset();
    co_return result;
}

QCoro::Task<> QtCameraController::closeCamera()
{
    if (m_camera)
        m_camera->stop();
    // The session lets go of the camera before it is destroyed.
    m_session.setCamera(nullptr);
    m_camera.reset();
    co_return;
}

} // namespace ekyc
