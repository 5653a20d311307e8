#include "ekyc/step_three/ekyc_step_three_screen_camera.h"

#include "ekyc/helpers/app_config.h"
#include "ekyc/helpers/log.h"

#include <QFile>
#include <QPointer>

namespace ekyc {
namespace {

/// Closes the camera, then lets the controller go. A recording the release cut short was never
/// uploaded, so its file goes too: a face video stays on the phone no longer than needed.
QCoro::Task<> letGo(std::unique_ptr<CameraController> controller)
{
    if (!controller)
        co_return;
    const bool recording = controller->isRecordingVideo();
    co_await controller->dispose();
    if (recording && !controller->lastVideoFile().isEmpty())
        QFile::remove(controller->lastVideoFile());
    // Not deleted here: the controller's own coroutine has just resumed this one.
    controller.release()->deleteLater();
}

} // namespace

EKycStepThreeScreenCamera::EKycStepThreeScreenCamera(AppConfig &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
{}

EKycStepThreeScreenCamera::~EKycStepThreeScreenCamera()
{
    letGo(std::move(m_controller));
}

void EKycStepThreeScreenCamera::markNotReady()
{
    m_isReady = false;
    emit changed();
}

QCoro::Task<EKycStepThreeScreenCamera::Start>
EKycStepThreeScreenCamera::start(CameraDescription camera)
{
    if (m_isStarting)
        co_return Start::Dropped;
    m_isStarting = true;
    const quint64 generation = ++m_startGeneration;
    QPointer<EKycStepThreeScreenCamera> self(this);
    if (m_controller) {
        co_await release();
        if (!self || generation != m_startGeneration)
            co_return Start::Dropped;
    }
    m_controller = m_config.getCameraController(camera);
    if (!m_videoDirectory.isEmpty())
        m_controller->setVideoDirectory(m_videoDirectory);
    m_opening = m_controller.get();
    emit changed();
    const CameraResult opened = co_await m_opening->initialize();
    // Released while it opened (the customer left, an upload took the camera, the app was
    // hidden): a newer start may already be under way and owns the state now.
    if (!self || generation != m_startGeneration)
        co_return Start::Dropped;
    m_opening = nullptr;
    m_isStarting = false;
    if (!opened.ok()) {
        Log(QStringLiteral("Camera Error ") + opened.error.value_or(QString()));
        co_return Start::Failed;
    }
    m_isReady = true;
    co_return Start::Opened;
}

QCoro::Task<> EKycStepThreeScreenCamera::release()
{
    m_isReady = false;
    if (m_opening && m_controller.get() == m_opening) {
        // The start under way loses its camera and ends as dropped; the next start need not
        // wait for a camera that is being closed (the app hidden and shown again while the
        // camera opened would otherwise be left without one).
        ++m_startGeneration;
        m_opening = nullptr;
        m_isStarting = false;
    }
    std::unique_ptr<CameraController> controller = std::move(m_controller);
    emit changed();
    co_await letGo(std::move(controller));
}

} // namespace ekyc
