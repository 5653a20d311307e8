#pragma once

#include "ekyc/platform/camera/camera_frame.h"
#include "ekyc/platform/camera/camera_types.h"
#include "ekyc_sdk/src/utils/camera_image.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QSize>

#include <functional>

namespace ekyc {

/// One opened camera with a resolution preset; created by a screen, released when it closes.
/// The base class keeps the state and the rules every camera shares (nothing works before
/// `initialize`, one stream, one recording, nothing after `dispose`) and stands for a camera
/// that cannot be opened; real and simulated cameras override the protected hooks.
class CameraController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY changed)
    Q_PROPERTY(bool isStreamingImages READ isStreamingImages NOTIFY changed)
    Q_PROPERTY(bool isRecordingVideo READ isRecordingVideo NOTIFY changed)
    Q_PROPERTY(QSize previewSize READ previewSize NOTIFY changed)
    Q_PROPERTY(bool usesVideoOutput READ usesVideoOutput CONSTANT)
public:
    /// Takes a `CameraFrame`; a listener written for `const ekyc_sdk::CameraImage &` also fits
    /// and gets every frame's image made for it.
    using ImageListener = std::function<void(const CameraFrame &)>;

    CameraController(CameraDescription description, ResolutionPreset preset,
                     QObject *parent = nullptr);
    ~CameraController() override;

    const CameraDescription &description() const { return m_description; }
    ResolutionPreset preset() const { return m_preset; }
    bool isInitialized() const { return m_initialized; }
    bool isStreamingImages() const { return static_cast<bool>(m_listener); }
    bool isRecordingVideo() const { return m_recording; }
    bool isDisposed() const { return m_disposed; }
    /// Size of the preview picture as shown upright (portrait on a phone); empty before
    /// `initialize` has succeeded.
    QSize previewSize() const { return m_previewSize; }

    QCoro::Task<CameraResult> initialize();
    /// Every frame goes to `listener` on the UI thread, until `stopImageStream`; its image is
    /// made when the listener asks for it.
    CameraResult startImageStream(ImageListener listener);
    void stopImageStream();
    QCoro::Task<CameraResult> prepareForVideoRecording();
    QCoro::Task<CameraResult> startVideoRecording();
    /// Ends the recording and gives the finished file.
    QCoro::Task<VideoFileResult> stopVideoRecording();
    /// Stops the stream, finishes a running recording (its file stays complete) and releases
    /// the camera. Safe to call more than once.
    QCoro::Task<> dispose();

    /// The latest preview picture, upright; null when the preview goes through `VideoOutput`
    /// or nothing has arrived yet.
    QImage previewImage() const { return m_previewImage; }
    /// Real cameras render through Qt's VideoOutput where the scene graph can; the preview item
    /// then hands its sink over with `setVideoOutputSink`.
    virtual bool usesVideoOutput() const { return false; }
    Q_INVOKABLE virtual void setVideoOutputSink(QObject *sink) { Q_UNUSED(sink); }
    /// The path of the last finished recording ("" before the first).
    QString lastVideoFile() const { return m_lastVideoFile; }
    /// The folder the next recordings go to; the system's temporary folder unless set.
    void setVideoDirectory(const QString &directory) { m_videoDirectory = directory; }

signals:
    void changed();
    void previewImageChanged();

protected:
    virtual QCoro::Task<CameraResult> openCamera();
    virtual CameraResult beginImageStream() { return CameraResult::success(); }
    virtual void endImageStream() {}
    virtual QCoro::Task<CameraResult> prepareRecording();
    virtual QCoro::Task<CameraResult> beginRecording();
    virtual QCoro::Task<VideoFileResult> endRecording();
    virtual QCoro::Task<> closeCamera();

    void setPreviewSize(QSize size);
    void setPreviewImage(QImage image);
    /// Hands one frame to the stream's listener, if a stream runs.
    void deliverImage(const CameraFrame &frame);
    /// Creates the file of a new recording ("REC_<uuid>.mp4" in the video folder), empty and
    /// readable by this user only, so the video is never open to others while it is written;
    /// "" when it cannot be created.
    QString newVideoFile() const;

private:
    std::optional<QString> notUsable() const;

    CameraDescription m_description;
    ResolutionPreset m_preset;
    bool m_initialized = false;
    bool m_initializing = false;
    bool m_recording = false;
    bool m_disposed = false;
    QSize m_previewSize;
    QImage m_previewImage;
    ImageListener m_listener;
    QString m_lastVideoFile;
    QString m_videoDirectory;
};

} // namespace ekyc
