#pragma once

#include "ekyc/platform/app_foreground.h"
#include "ekyc/platform/camera/camera_controller.h"
#include "ekyc/platform/camera/camera_types.h"
#include "ekyc/step_three/ekyc_step_three_screen_camera.h"
#include "ekyc_sdk/src/callback/card_validation_callback.h"
#include "ekyc_sdk/src/card_validation/card_validation.h"
#include "ekyc_sdk/src/utils/sdk_config.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QRectF>

#include <memory>
#include <optional>

namespace ekyc {

class EKycStepThreeNotifier;
struct Services;

/// The state of one card capture screen: its camera, the latest frame, and the card check that
/// runs on that frame when the customer presses the capture button.
class EKycStepThreeCardCamera : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *controller READ controllerObject NOTIFY changed)
    Q_PROPERTY(bool isCameraReady READ isCameraReady NOTIFY changed)
    Q_PROPERTY(bool canSwitchCamera READ canSwitchCamera CONSTANT)
    Q_PROPERTY(int cameraIndex READ cameraIndex NOTIFY changed)
public:
    // The card-shaped window over the preview, whose picture is what the check crops.
    static constexpr double windowLeft = 16;
    static constexpr double windowHeight = 228;
    /// The window's top on a tall phone (the height of the panel above it).
    static constexpr double windowTopTall = 200;
    /// The least panel above it: the title and the two-line instruction.
    static constexpr double windowTopLeast = 144;
    /// Kept below the window: a two-line message, the capture button and their gaps.
    static constexpr double spaceBelowWindow = 176;

    static constexpr auto noCameraMessage = "Không tìm thấy camera trên thiết bị";
    static constexpr auto cameraFailedMessage =
        "Không mở được camera, vui lòng kiểm tra quyền truy cập camera";

    /// Starts the first camera of `cameras` right away.
    EKycStepThreeCardCamera(const Services &services, EKycStepThreeNotifier &notifier,
                            QList<CameraDescription> cameras, ekyc_sdk::ValidationStep side,
                            QObject *parent = nullptr);
    ~EKycStepThreeCardCamera() override;

    CameraController *controller() const { return m_camera.controller(); }
    bool isCameraReady() const { return m_camera.isReady(); }
    bool canSwitchCamera() const { return m_cameras.size() > 1; }
    int cameraIndex() const { return m_cameraIndex; }
    ekyc_sdk::ValidationStep side() const { return m_side; }
    /// Set up by initVARNELSDK; absent before the first layout.
    const ekyc_sdk::CardValidation *cardValidation() const { return m_cardValidation.get(); }
    bool hasFrame() const { return m_varnelCameraImage.has_value(); }

    /// Where a screen of this size draws the window (page coordinates, nothing scrolled).
    static QRectF guideWindow(double screenWidth, double screenHeight);
    Q_INVOKABLE QRectF guideWindowFor(double screenWidth, double screenHeight) const
    {
        return guideWindow(screenWidth, screenHeight);
    }
    /// Sets up the card check for a screen of this size whose window is drawn at `window` on
    /// the page (`guideWindow` when not given). Later calls follow a new size or a scrolled
    /// window: the next capture checks the window where it is then.
    Q_INVOKABLE void initVARNELSDK(double screenWidth, double screenHeight, QRectF window = {});
    /// The capture button: checks the latest frame (nothing before the first one, nothing
    /// while an upload runs).
    Q_INVOKABLE void takePicture();
    /// The other camera, when the device has one.
    Q_INVOKABLE void switchCamera();
    /// The back arrow: releases the camera, resets the side's capture state and closes the screen.
    Q_INVOKABLE void onBackPressed();

    /// The camera as the on-device checks describe it.
    static ekyc_sdk::CameraDescription sdkCamera(const CameraDescription &camera);

    /// (Re)starts the camera; a start already under way makes this do nothing.
    QCoro::Task<> onNewCameraSelected(CameraDescription camera);
    /// The restart action handed to the upload: the camera in use, again.
    void onPushNavigatorBack();
    /// The release action handed to the upload.
    QCoro::Task<> disposeCamera();

signals:
    void changed();

private:
    /// Receives the card check's verdict for this screen.
    class OnCardValidationCallback : public ekyc_sdk::CardValidationCallBack
    {
    public:
        explicit OnCardValidationCallback(EKycStepThreeCardCamera &screen)
            : m_screen(screen)
        {}
        void takePicture(const ekyc_sdk::RgbaImage &image, ekyc_sdk::CardValidationClass cardClass,
                         bool accepted) override;

    private:
        EKycStepThreeCardCamera &m_screen;
    };

    QObject *controllerObject() const { return m_camera.controller(); }
    bool isFront() const { return m_side == ekyc_sdk::ValidationStep::CARDFRONT; }
    void showError(const QString &message);
    /// Says on screen why the capture cannot work and tells the host the onboarding stops here.
    void reportChecksUnavailable();
    void reportCameraUnavailable(const QString &message);
    /// The name this screen is registered under.
    QString screenName() const;
    void clearCameraError();
    void onVerdict(const ekyc_sdk::RgbaImage &image, ekyc_sdk::CardValidationClass cardClass,
                   bool accepted);
    void onWentToBackground();
    void onCameToForeground();
    /// The check for the window as it is drawn now, made again when that moved.
    void setUpCheck();

    const Services &m_services;
    EKycStepThreeNotifier &m_notifier;
    const QList<CameraDescription> m_cameras;
    const ekyc_sdk::ValidationStep m_side;
    EKycStepThreeScreenCamera m_camera;
    int m_cameraIndex = 0;
    OnCardValidationCallback m_callback{*this};
    std::unique_ptr<ekyc_sdk::CardValidation> m_cardValidation;
    /// The screen and window the check must crop (the latest layout).
    ekyc_sdk::ScreenSize m_screenSize;
    ekyc_sdk::MaskView m_window;
    std::optional<ekyc_sdk::CameraImage> m_varnelCameraImage;
    AppForeground m_foreground;
    /// The camera was in use (or due to start) when the app went to the background.
    bool m_reopenInFront = false;
};

} // namespace ekyc
