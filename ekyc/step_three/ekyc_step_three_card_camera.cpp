#include "ekyc/step_three/ekyc_step_three_card_camera.h"

#include "ekyc/helpers/app_config.h"
#include "ekyc/helpers/event_helper.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/outcome_reporter.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"
#include "ekyc/step_three/checks_unavailable.h"
#include "ekyc/step_three/ekyc_step_three_notifier.h"

#include <QImage>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace ekyc {
namespace {

QCoro::Task<> nothing()
{
    co_return;
}

QImage toQImage(const ekyc_sdk::RgbaImage &image)
{
    // Same bytes as RGBA8888 (R in the lowest byte); copied, since the check reuses its buffer.
    return QImage(reinterpret_cast<const uchar *>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_RGBA8888)
        .copy();
}

} // namespace

EKycStepThreeCardCamera::EKycStepThreeCardCamera(const Services &services,
                                                 EKycStepThreeNotifier &notifier,
                                                 QList<CameraDescription> cameras,
                                                 ekyc_sdk::ValidationStep side, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_notifier(notifier)
    , m_cameras(std::move(cameras))
    , m_side(side)
    , m_camera(services.config)
{
    connect(&m_camera, &EKycStepThreeScreenCamera::changed, this,
            &EKycStepThreeCardCamera::changed);
    connect(&m_foreground, &AppForeground::wentToBackground, this,
            &EKycStepThreeCardCamera::onWentToBackground);
    connect(&m_foreground, &AppForeground::cameToForeground, this,
            &EKycStepThreeCardCamera::onCameToForeground);
    onPushNavigatorBack();
}

// The screen camera lets the camera go without waiting for it.
EKycStepThreeCardCamera::~EKycStepThreeCardCamera() = default;

ekyc_sdk::CameraDescription EKycStepThreeCardCamera::sdkCamera(const CameraDescription &camera)
{
    ekyc_sdk::CameraDescription described;
    described.name = camera.name.toStdString();
    switch (camera.lensDirection) {
    case LensDirection::Front:
        described.lensDirection = ekyc_sdk::CameraLensDirection::front;
        break;
    case LensDirection::Back:
        described.lensDirection = ekyc_sdk::CameraLensDirection::back;
        break;
    case LensDirection::External:
        described.lensDirection = ekyc_sdk::CameraLensDirection::external;
        break;
    }
    described.sensorOrientation = camera.sensorOrientation;
    return described;
}

void EKycStepThreeCardCamera::showError(const QString &message)
{
    if (isFront()) {
        m_notifier.setCaptureFrontCameraErrorMessage(message);
        m_notifier.setIsCaptureFrontCameraError(!message.isEmpty());
    } else {
        m_notifier.setCaptureBackCameraErrorMessage(message);
        m_notifier.setIsCaptureBackCameraError(!message.isEmpty());
    }
}

void EKycStepThreeCardCamera::clearCameraError()
{
    // Only what this screen said about its camera; a verdict or a backend message stays.
    const QString shown = isFront() ? m_notifier.captureFrontCameraErrorMessage()
                                    : m_notifier.captureBackCameraErrorMessage();
    if (shown == QString::fromUtf8(noCameraMessage) ||
        shown == QString::fromUtf8(cameraFailedMessage))
        showError(QString());
}

void EKycStepThreeCardCamera::onPushNavigatorBack()
{
    if (!AppForeground::isForeground()) {
        // A hidden app gets no camera: it opens when the app is back in front.
        m_reopenInFront = true;
        return;
    }
    if (m_cameraIndex < 0 || m_cameraIndex >= m_cameras.size()) {
        // A device without this camera: the preview stays dark and says why.
        Log(QStringLiteral("Camera Error no camera at index %1").arg(m_cameraIndex));
        reportCameraUnavailable(QString::fromUtf8(noCameraMessage));
        return;
    }
    onNewCameraSelected(m_cameras.at(m_cameraIndex));
}

QCoro::Task<> EKycStepThreeCardCamera::onNewCameraSelected(CameraDescription camera)
{
    // A frame from the camera being replaced must not be checked once the new one runs.
    if (!m_camera.isStarting())
        m_varnelCameraImage.reset();
    QPointer<EKycStepThreeCardCamera> self(this);
    const EKycStepThreeScreenCamera::Start started = co_await m_camera.start(std::move(camera));
    if (!self || started == EKycStepThreeScreenCamera::Start::Dropped)
        co_return;
    if (started == EKycStepThreeScreenCamera::Start::Failed) {
        reportCameraUnavailable(QString::fromUtf8(cameraFailedMessage));
        emit changed();
        co_return;
    }
    clearCameraError();
    emit changed();
    // Only the latest frame is kept; the check runs on it when the button is pressed.
    const CameraResult streaming = m_camera.controller()->startImageStream(
        [this](const ekyc_sdk::CameraImage &frame) { m_varnelCameraImage = frame; });
    if (!streaming.ok())
        Log(QStringLiteral("Camera Error ") + streaming.error.value_or(QString()));
}

QCoro::Task<> EKycStepThreeCardCamera::disposeCamera()
{
    // A frame from before the release must not be checked after the camera comes back.
    m_varnelCameraImage.reset();
    return m_camera.release();
}

void EKycStepThreeCardCamera::onWentToBackground()
{
    // The phone takes the camera from a hidden app; letting it go first keeps the screen's state
    // true to that. A camera already released (an upload, a review on top) stays so.
    if (!m_camera.controller())
        return;
    Log(QStringLiteral("step three: the app went to the background; the camera is released"));
    m_reopenInFront = true;
    disposeCamera();
}

void EKycStepThreeCardCamera::onCameToForeground()
{
    // Only the screen the customer sees takes its camera back; one under a review screen gets
    // it when the review closes.
    if (!std::exchange(m_reopenInFront, false) || !m_services.navigator.isTopPage(parent()))
        return;
    onPushNavigatorBack();
}

QRectF EKycStepThreeCardCamera::guideWindow(double screenWidth, double screenHeight)
{
    // The panel above gives way first on a short phone, so that a two-line message and the
    // capture button still fit below the window without anything scrolling.
    const double top =
        std::clamp(screenHeight - windowHeight - spaceBelowWindow, windowTopLeast, windowTopTall);
    return {windowLeft, top, std::max(0.0, screenWidth - 2 * windowLeft), windowHeight};
}

void EKycStepThreeCardCamera::initVARNELSDK(double screenWidth, double screenHeight, QRectF window)
{
    if (window.isEmpty())
        window = guideWindow(screenWidth, screenHeight);
    m_screenSize = {screenWidth, screenHeight};
    m_window = {window.x(), window.y(), window.width(), window.height()};
    if (!m_cardValidation)
        setUpCheck();
}

void EKycStepThreeCardCamera::setUpCheck()
{
    // What is checked and uploaded is exactly the picture inside the drawn window.
    ekyc_sdk::SdkConfig config;
    config.screenSize = m_screenSize;
    config.maskView = m_window;
    config.validationStep = m_side;
    if (m_cameraIndex >= 0 && m_cameraIndex < m_cameras.size())
        config.camera = sdkCamera(m_cameras.at(m_cameraIndex));
    m_cardValidation = std::make_unique<ekyc_sdk::CardValidation>(config, m_callback);
    if (!m_cardValidation->cardLiveness().isLoaded())
        reportChecksUnavailable();
}

void EKycStepThreeCardCamera::reportChecksUnavailable()
{
    showError(checksUnavailableMessage(m_services.settings.hotline));
    reportOutcome(m_services.host, {3, screenName(), OutcomeReason::ChecksUnavailable});
}

void EKycStepThreeCardCamera::reportCameraUnavailable(const QString &message)
{
    showError(message);
    reportOutcome(m_services.host, {3, screenName(), OutcomeReason::CameraUnavailable});
}

QString EKycStepThreeCardCamera::screenName() const
{
    return isFront() ? QStringLiteral("EKycStepThreeFrontCamera")
                     : QStringLiteral("EKycStepThreeBackCamera");
}

void EKycStepThreeCardCamera::takePicture()
{
    if (!m_varnelCameraImage || !m_cardValidation)
        return;
    if (m_notifier.isLoading()) {
        Log(QStringLiteral("step three: capture pressed while an upload runs; ignored"));
        return;
    }
    const ekyc_sdk::SdkConfig &checked = m_cardValidation->sdkConfig();
    if (checked.maskView.left != m_window.left || checked.maskView.top != m_window.top ||
        checked.maskView.width != m_window.width || checked.maskView.height != m_window.height ||
        checked.screenSize.width != m_screenSize.width ||
        checked.screenSize.height != m_screenSize.height)
        setUpCheck();
    m_notifier.setVarnelCameraImage(*m_varnelCameraImage);
    // Without its model the button still answers: the screen says why nothing is checked.
    if (!m_cardValidation->cardLiveness().isLoaded()) {
        showError(checksUnavailableMessage(m_services.settings.hotline));
        return;
    }
    const ekyc_sdk::Result<bool> verdict = m_cardValidation->detect(*m_varnelCameraImage);
    if (!verdict)
        Log(QStringLiteral("card check: ") + QString::fromStdString(verdict.error()));
}

void EKycStepThreeCardCamera::OnCardValidationCallback::takePicture(
    const ekyc_sdk::RgbaImage &image, ekyc_sdk::CardValidationClass cardClass, bool accepted)
{
    m_screen.onVerdict(image, cardClass, accepted);
}

void EKycStepThreeCardCamera::onVerdict(const ekyc_sdk::RgbaImage &image,
                                        ekyc_sdk::CardValidationClass cardClass, bool accepted)
{
    if (image.isEmpty()) {
        m_services.toasts.showError(QStringLiteral("Lỗi khi chụp ảnh"));
        return;
    }
    if (!accepted) {
        showError(QString::fromStdString(ekyc_sdk::getMessageFromCardValidationResult(cardClass)));
        return;
    }
    showError(QString());
    if (isFront())
        m_services.events.registerEventOnly(QStringLiteral("reg_ekyc_gttt_start"));

    const QPointer<EKycStepThreeCardCamera> self(this);
    CaptureCameraActions camera;
    camera.release = [self]() -> QCoro::Task<> { return self ? self->disposeCamera() : nothing(); };
    camera.restart = [self] {
        if (self)
            self->onPushNavigatorBack();
    };
    if (isFront())
        m_notifier.uploadImageFront(toQImage(image), std::move(camera));
    else
        m_notifier.uploadImageBack(toQImage(image), std::move(camera));
}

void EKycStepThreeCardCamera::switchCamera()
{
    if (!canSwitchCamera()) {
        // One camera only: it stays on.
        Log(QStringLiteral("step three: no other camera to switch to"));
        return;
    }
    if (m_camera.isStarting())
        return;
    m_camera.markNotReady();
    m_cameraIndex = m_cameraIndex == 0 ? 1 : 0;
    const CameraDescription camera = m_cameras.at(m_cameraIndex);
    onNewCameraSelected(camera);
    if (m_cardValidation)
        m_cardValidation->changeCamera(sdkCamera(camera));
}

void EKycStepThreeCardCamera::onBackPressed()
{
    // The upload's answer must reach this screen; its back arrow shows disabled meanwhile.
    if (m_services.navigator.leavingHeld()) {
        Log(QStringLiteral("step three: back pressed while an upload runs; ignored"));
        return;
    }
    disposeCamera();
    if (isFront())
        m_notifier.setIsCapturedFrontImage(false);
    else
        m_notifier.setIsCapturedBackImage(false);
    m_services.navigator.popPage();
}

} // namespace ekyc
