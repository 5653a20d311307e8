#pragma once

#include "ekyc/platform/camera/camera_controller.h"
#include "ekyc/platform/camera/camera_types.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace ekyc {

class AppConfig;

/// The camera of one step-three screen (a card capture screen or the liveness screen): the
/// controller it shows, whether that camera is ready, and the start and release both screens go
/// through. What a screen shows for a camera that failed, and what it streams, stays its own.
class EKycStepThreeScreenCamera : public QObject
{
    Q_OBJECT
public:
    /// How a start ended.
    enum class Start
    {
        Opened, // the camera is ready; its screen starts the image stream
        Failed, // the camera did not open (logged)
        Dropped // another start was under way, or the camera was released or replaced while it
                // opened, or this object is gone: nothing for the screen to do
    };

    explicit EKycStepThreeScreenCamera(AppConfig &config, QObject *parent = nullptr);
    /// Lets the camera go without waiting for it to close.
    ~EKycStepThreeScreenCamera() override;

    CameraController *controller() const { return m_controller.get(); }
    bool isReady() const { return m_isReady; }
    bool isStarting() const { return m_isStarting; }
    /// The preview shows nothing until the next start has opened its camera.
    void markNotReady();
    /// The folder the cameras opened from now on record their videos to.
    void setVideoDirectory(const QString &directory) { m_videoDirectory = directory; }

    /// Releases the camera in use, then opens `camera`; a start already under way makes this
    /// do nothing, unless that start's camera was released while it opened.
    QCoro::Task<Start> start(CameraDescription camera);
    /// Closes the camera and lets it go. Nothing of this object is touched after the wait, so
    /// the screen may be gone by the time it ends.
    QCoro::Task<> release();

signals:
    void changed();

private:
    AppConfig &m_config;
    std::unique_ptr<CameraController> m_controller;
    QString m_videoDirectory;
    bool m_isReady = false;
    bool m_isStarting = false;
    /// The controller the start under way is opening, if it is still the one in use.
    CameraController *m_opening = nullptr;
    /// Counts starts, so that one whose camera was released while it opened knows it is stale.
    quint64 m_startGeneration = 0;
};

} // namespace ekyc
