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
    QPointer<EKycStepThreeScreenCamera> self(this);
    if (m_controller) {
        co_await release();
        if (!self)
            co_return Start::Dropped;
    }
    m_controller = m_config.getCameraController(camera);
    CameraController *opening = m_controller.get();
    emit changed();
    const CameraResult opened = co_await opening->initialize();
    if (!self)
        co_return Start::Dropped;
    m_isStarting = false;
    // Released while it opened (the customer left, or an upload took the camera).
    if (m_controller.get() != opening)
        co_return Start::Dropped;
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
    std::unique_ptr<CameraController> controller = std::move(m_controller);
    emit changed();
    co_await letGo(std::move(controller));
}

} // namespace ekyc
