#include "ekyc/platform/camera/camera_controller.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QUuid>

namespace ekyc {

CameraController::CameraController(CameraDescription description, ResolutionPreset preset,
                                   QObject *parent)
    : QObject(parent)
    , m_description(std::move(description))
    , m_preset(preset)
{}

CameraController::~CameraController() = default;

// An empty result means the camera may be used. Disposal is tested first because dispose also
// clears m_initialized; in the other order a disposed camera would be reported as merely
// uninitialized.
std::optional<QString> CameraController::notUsable() const
{
    if (m_disposed)
        return QStringLiteral("CameraDisposed: the camera controller was disposed");
    if (!m_initialized)
        return QStringLiteral("Uninitialized: the camera is not initialized");
    return std::nullopt;
}

QCoro::Task<CameraResult> CameraController::initialize()
{
    if (m_disposed)
        co_return CameraResult::failure(*notUsable());
    if (m_initialized)
        co_return CameraResult::success();
    if (m_initializing)
        co_return CameraResult::failure(
            QStringLiteral("CameraBusy: the camera is already being initialized"));
    // Covers the time spent in the hook, so an overlapping call gets CameraBusy instead of opening
    // the device twice. It is cleared after failure as well, which lets a screen try again.
    m_initializing = true;
    // A screen may drop its controller while the camera opens; the coroutine then only returns.
    const QPointer<CameraController> self(this);
    const CameraResult opened = co_await openCamera();
    if (!self)
        co_return CameraResult::failure(QStringLiteral("CameraDisposed: the controller is gone"));
    m_initializing = false;
    // A dispose that ran while the camera was opening wins.
    if (m_disposed) {
        // That dispose found m_initialized still false and skipped closing, so the release falls
        // to this coroutine. It happens even if opening failed, so closeCamera must cope with a
        // camera that never opened.
        co_await closeCamera();
        co_return CameraResult::failure(*notUsable());
    }
    if (opened.ok()) {
        m_initialized = true;
        emit changed();
    }
    co_return opened;
}

CameraResult CameraController::startImageStream(ImageListener listener)
{
    if (auto error = notUsable())
        return CameraResult::failure(*error);
    if (m_listener)
        return CameraResult::failure(
            QStringLiteral("StreamRunning: an image stream is already running"));
    if (!listener)
        return CameraResult::failure(QStringLiteral("NoListener: the stream needs a listener"));
    // The listener is stored only after the hook succeeds. A frame delivered from inside
    // beginImageStream is therefore dropped by deliverImage, and a failed start leaves no stream
    // marked as running.
    const CameraResult started = beginImageStream();
    if (started.ok()) {
        m_listener = std::move(listener);
        emit changed();
    }
    return started;
}

void CameraController::stopImageStream()
{
    if (!m_listener)
        return;
    // Cleared before the hook runs, so frames that arrive while the stream is ending are dropped.
    m_listener = nullptr;
    endImageStream();
    emit changed();
}

QCoro::Task<CameraResult> CameraController::prepareForVideoRecording()
{
    if (auto error = notUsable())
        co_return CameraResult::failure(*error);
    co_return co_await prepareRecording();
}

QCoro::Task<CameraResult> CameraController::startVideoRecording()
{
    if (auto error = notUsable())
        co_return CameraResult::failure(*error);
    if (m_recording)
        co_return CameraResult::failure(
            QStringLiteral("RecordingRunning: a video is already being recorded"));
    const QPointer<CameraController> self(this);
    const CameraResult started = co_await beginRecording();
    if (!self)
        co_return started;
    if (started.ok() && !m_disposed) {
        m_recording = true;
        emit changed();
    }
    co_return started;
}

QCoro::Task<VideoFileResult> CameraController::stopVideoRecording()
{
    if (!m_recording) {
        VideoFileResult none;
        none.error =
            notUsable().value_or(QStringLiteral("NotRecording: no video is being recorded"));
        co_return none;
    }
    // Cleared before the wait, so a second stop during finishing gets an error and a dispose does
    // not end the same recording again.
    m_recording = false;
    emit changed();
    const QPointer<CameraController> self(this);
    VideoFileResult result = co_await endRecording();
    // A failed recording leaves the path of the previous finished one in place.
    if (self && result.ok())
        m_lastVideoFile = result.path;
    co_return result;
}

QCoro::Task<> CameraController::dispose()
{
    if (m_disposed)
        co_return;
    // Set before the first wait, so new work is refused from here on. A second dispose returns at
    // once, without waiting for the camera to be released.
    m_disposed = true;
    m_listener = nullptr;
    // Runs even when no stream was started, unlike in stopImageStream, so overrides must accept a
    // call with nothing to end.
    endImageStream();
    const QPointer<CameraController> self(this);
    // The recording is finished while the camera is still open; closing first could cut the file
    // short.
    if (m_recording) {
        m_recording = false;
        const VideoFileResult finished = co_await endRecording();
        if (!self)
            co_return;
        if (finished.ok())
            m_lastVideoFile = finished.path;
    }
    const bool wasOpen = m_initialized;
    m_initialized = false;
    if (wasOpen)
        co_await closeCamera();
    emit changed();
}

QCoro::Task<CameraResult> CameraController::openCamera()
{
    co_return CameraResult::failure(
        QStringLiteral("CameraAccessDenied: this camera cannot be opened"));
}

// Succeeds by default, so a camera with nothing to prepare need not override this hook.
QCoro::Task<CameraResult> CameraController::prepareRecording()
{
    co_return CameraResult::success();
}

QCoro::Task<CameraResult> CameraController::beginRecording()
{
    co_return CameraResult::failure(QStringLiteral("RecordingFailed: this camera cannot record"));
}

QCoro::Task<VideoFileResult> CameraController::endRecording()
{
    VideoFileResult none;
    none.error = QStringLiteral("NotRecording: no video is being recorded");
    co_return none;
}

QCoro::Task<> CameraController::closeCamera()
{
    co_return;
}

QString CameraController::newVideoFile() const
{
    const QDir folder(m_videoDirectory.isEmpty() ? QDir::tempPath() : m_videoDirectory);
    const QString path = folder.filePath(
        QStringLiteral("REC_%1.mp4").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return {};
    return path;
}

void CameraController::setPreviewSize(QSize size)
{
    // An unchanged size emits nothing, so a camera can report its size repeatedly without causing
    // redraws.
    if (size == m_previewSize)
        return;
    m_previewSize = size;
    emit changed();
}

void CameraController::setPreviewImage(QImage image)
{
    m_previewImage = std::move(image);
    emit previewImageChanged();
}

void CameraController::deliverImage(const CameraFrame &frame)
{
    if (!m_listener)
        return;
    // The listener may stop the stream or dispose the controller from inside the call.
    const ImageListener listener = m_listener;
    listener(frame);
}

} // namespace ekyc
