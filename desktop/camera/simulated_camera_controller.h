#pragma once

#include "ekyc/platform/app_foreground.h"
#include "ekyc/platform/camera/camera_controller.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace ekyc {

class CameraOpenGate;
class SimulatedScenes;
class VideoRecorder;

/// A phone camera without hardware: shows the current scene at a steady frame rate, in the
/// frame layout of the platform and turned as a sensor of its orientation delivers it, and
/// records what it delivers into an MP4 file.
class SimulatedCameraController : public CameraController
{
    Q_OBJECT
public:
    static constexpr int kFramesPerSecond = 30;

    SimulatedCameraController(CameraDescription description, ResolutionPreset preset,
                              FrameLayout layout, SimulatedScenes &scenes, bool autoTick,
                              CameraOpenGate *openGate = nullptr, QObject *parent = nullptr);
    ~SimulatedCameraController() override;

    FrameLayout layout() const { return m_layout; }
    /// Delivers `count` frames now (tests drive the camera this way instead of its timer);
    /// each one counts as one frame period of a recording.
    void advanceFrames(int count);
    int framesDelivered() const { return m_delivered; }
    /// The file the running (or last) recording goes to.
    QString recordingFile() const { return m_recordingPath; }
    /// The size frames are delivered in: landscape for a sensor turned by 90 or 270 degrees on
    /// Android, the upright preview size on iOS.
    QSize frameSize() const;

protected:
    QCoro::Task<CameraResult> openCamera() override;
    QCoro::Task<CameraResult> beginRecording() override;
    QCoro::Task<VideoFileResult> endRecording() override;
    QCoro::Task<> closeCamera() override;

private:
    struct Scene
    {
        QString name;
        QSize screen; // the phone screen it is framed for
        QImage picture;
        ekyc_sdk::CameraImage frame;
    };
    const Scene &currentScene();
    void deliverFrame(int periods);
    void onTimer();

    FrameLayout m_layout;
    QPointer<SimulatedScenes> m_scenes;
    QPointer<CameraOpenGate> m_openGate;
    bool m_autoTick;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastPeriod = 0;
    Scene m_rendered;
    std::unique_ptr<VideoRecorder> m_encoder;
    QString m_recordingPath;
    int m_delivered = 0;
    AppForeground m_foreground;
    /// Taken away while the app was in the background: a phone's camera delivers nothing more
    /// to that controller, so a screen has to open a new one.
    bool m_takenAway = false;
};

} // namespace ekyc
