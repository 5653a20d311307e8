#pragma once

#include "ekyc/platform/camera/camera_controller.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaRecorder>
#include <QPointer>
#include <QVideoSink>

#include <memory>

namespace ekyc {

/// A real camera through Qt Multimedia: frames from the session's sink are converted into the
/// platform's frame layout for the stream, shown through a VideoOutput where the scene graph
/// can, and recorded with QMediaRecorder.
class QtCameraController : public CameraController
{
    Q_OBJECT
public:
    QtCameraController(CameraDescription description, ResolutionPreset preset, FrameLayout layout,
                       QObject *parent = nullptr);
    ~QtCameraController() override;

    bool usesVideoOutput() const override { return true; }
    void setVideoOutputSink(QObject *sink) override;

protected:
    QCoro::Task<CameraResult> openCamera() override;
    QCoro::Task<CameraResult> beginRecording() override;
    QCoro::Task<VideoFileResult> endRecording() override;
    QCoro::Task<> closeCamera() override;

private:
    void onFrame(const QVideoFrame &frame);

    FrameLayout m_layout;
    std::unique_ptr<QCamera> m_camera;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    std::unique_ptr<QMediaRecorder> m_recorder;
    QPointer<QVideoSink> m_outputSink;
};

} // namespace ekyc
