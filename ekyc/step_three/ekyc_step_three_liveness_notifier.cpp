#include "ekyc/step_three/ekyc_step_three_liveness_notifier.h"

#include "ekyc/main/state_registry.h"
#include "ekyc/platform/services.h"
#include "ekyc/step_three/ekyc_step_three_liveness_camera.h"
#include "ekyc/step_three/ekyc_step_three_notifier.h"

#include <QJSEngine>

namespace ekyc {

EKycStepThreeLivenessNotifier::EKycStepThreeLivenessNotifier(const Services &services,
                                                             StateRegistry &registry,
                                                             QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_registry(registry)
{}

void EKycStepThreeLivenessNotifier::setSaptureButtonState(int state)
{
    m_saptureButtonState = state;
    emit changed();
}

void EKycStepThreeLivenessNotifier::setLivenessMessage(const QString &message)
{
    m_livenessMessage = message;
    emit changed();
}

void EKycStepThreeLivenessNotifier::clearData()
{
    m_saptureButtonState = notReady;
    m_livenessMessage.clear();
    emit changed();
}

EKycStepThreeLivenessCamera *EKycStepThreeLivenessNotifier::createLiveness(QObject *screen)
{
    // Owned by the screen: the camera and the face-check workers end with it, never later.
    auto *liveness = new EKycStepThreeLivenessCamera(
        m_services, m_clock ? *m_clock : m_services.clock, *this,
        m_registry.get<EKycStepOneNotifier>().cameras(),
        m_registry.get<EKycStepThreeNotifier>().captureFolder(), screen);
    QJSEngine::setObjectOwnership(liveness, QJSEngine::CppOwnership);
    return liveness;
}

} // namespace ekyc
