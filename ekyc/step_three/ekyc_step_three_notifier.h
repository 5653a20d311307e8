#pragma once

#include "ekyc/apis/models/response/capture_front_response_model.h"
#include "ekyc/platform/request_tracker.h"
#include "ekyc/step_three/capture_folder.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ekyc_sdk {
struct CameraImage;
}

namespace ekyc {

class EKycStepThreeCardCamera;
struct Services;
class StateRegistry;

/// What an upload does with the capture screen's camera: release it before the review screen
/// opens, and start it again once the customer closes that screen to retake the photograph.
struct CaptureCameraActions
{
    std::function<QCoro::Task<>()> release;
    std::function<void()> restart;
};

/// Identity-card state of step three: the crop being uploaded, each capture screen's error, the
/// upload's busy flag and the front answer; uploads the accepted crops and opens the reviews.
class EKycStepThreeNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isCapturedFrontImage READ isCapturedFrontImage NOTIFY changed)
    Q_PROPERTY(QString capturedFrontImage READ capturedFrontImageUrl NOTIFY changed)
    Q_PROPERTY(bool isCapturedBackImage READ isCapturedBackImage NOTIFY changed)
    Q_PROPERTY(QString capturedBackImage READ capturedBackImageUrl NOTIFY changed)
    Q_PROPERTY(
        QString captureFrontCameraErrorMessage READ captureFrontCameraErrorMessage NOTIFY changed)
    Q_PROPERTY(bool isCaptureFrontCameraError READ isCaptureFrontCameraError NOTIFY changed)
    Q_PROPERTY(
        QString captureBackCameraErrorMessage READ captureBackCameraErrorMessage NOTIFY changed)
    Q_PROPERTY(bool isCaptureBackCameraError READ isCaptureBackCameraError NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
public:
    static constexpr auto frontPath = "user-api/lead-auth/private/api/pid/front";
    static constexpr auto backPath = "user-api/lead-auth/private/api/pid/back";
    static constexpr int jpegQuality = 100;

    EKycStepThreeNotifier(const Services &services, StateRegistry &registry,
                          QObject *parent = nullptr);

    bool isCapturedFrontImage() const { return m_isCapturedFrontImage; }
    const QImage &capturedFrontImage() const { return m_capturedFrontImage; }
    /// The crop as an image address QML can show ("" when there is none).
    const QString &capturedFrontImageUrl() const { return m_capturedFrontImageUrl; }
    bool isCapturedBackImage() const { return m_isCapturedBackImage; }
    const QImage &capturedBackImage() const { return m_capturedBackImage; }
    const QString &capturedBackImageUrl() const { return m_capturedBackImageUrl; }
    const QString &captureFrontCameraErrorMessage() const { return m_frontErrorMessage; }
    bool isCaptureFrontCameraError() const { return m_isFrontError; }
    const QString &captureBackCameraErrorMessage() const { return m_backErrorMessage; }
    bool isCaptureBackCameraError() const { return m_isBackError; }
    /// A card upload is running (derived from the running requests).
    bool isLoading() const { return m_requests.isRunning(Upload); }
    /// Where the photographs and the face video wait for their upload.
    const CaptureFolder &captureFolder() const { return m_captureFolder; }
    /// The last front answer; its "doe" goes to the back review screen.
    const std::optional<CaptureFrontResponseModel> &captureFrontResponseModel() const
    {
        return _captureFrontResponseModel;
    }

    void setCapturedFrontImage(QImage image);
    Q_INVOKABLE void clearCapturedFrontImage();
    /// Only the flag: the screen stops showing the crop it still holds.
    Q_INVOKABLE void setIsCapturedFrontImage(bool captured);
    void setCapturedBackImage(QImage image);
    Q_INVOKABLE void clearCapturedBackImage();
    Q_INVOKABLE void setIsCapturedBackImage(bool captured);
    Q_INVOKABLE void setCaptureFrontCameraErrorMessage(const QString &message);
    Q_INVOKABLE void setIsCaptureFrontCameraError(bool shown);
    Q_INVOKABLE void setCaptureBackCameraErrorMessage(const QString &message);
    Q_INVOKABLE void setIsCaptureBackCameraError(bool shown);
    /// The frame the card check used; only notifies.
    void setVarnelCameraImage(const ekyc_sdk::CameraImage &frame);

    /// Sends the accepted front crop and opens the front review with what the backend read; a
    /// refusal stays on the capture screen with the backend's message. Completes once the answer
    /// has been handled (not when the review closes).
    QCoro::Task<> uploadImageFront(QImage crop, CaptureCameraActions camera);
    /// The same for the back, whose review also shows the expiry date of the front answer.
    QCoro::Task<> uploadImageBack(QImage crop, CaptureCameraActions camera);

    /// Opens the general conditions of the payment account outside the module.
    Q_INVOKABLE void openUrl();

    /// The camera and card check of one capture screen, owned by (and living no longer than)
    /// `screen`; `backSide` picks the side the check expects.
    Q_INVOKABLE ekyc::EKycStepThreeCardCamera *createCardCamera(QObject *screen, bool backSide);

    /// The image as a JPEG data address at the upload's quality, for QML's Image.
    static QString imageUrl(const QImage &image);

signals:
    void changed();

private:
    enum class Side
    {
        Front,
        Back
    };
    /// What the capture flow needs of either side's answer.
    struct CardAnswer
    {
        QString status;
        QString message;
        QVariantMap review; // the review screen's values, without the picture
    };

    QCoro::Task<> uploadCard(Side side, QImage crop, CaptureCameraActions camera);
    /// Reads the body as the side's model (keeping the front one); fails with ApiError.
    CardAnswer readAnswer(Side side, const QByteArray &body);
    void clearCaptured(Side side);
    void showError(Side side, const QString &message, bool shown);

    enum Request
    {
        Upload
    };

    const Services &m_services;
    StateRegistry &m_registry;
    RequestTracker m_requests;
    CaptureFolder m_captureFolder;

    bool m_isCapturedFrontImage = false;
    QImage m_capturedFrontImage;
    QString m_capturedFrontImageUrl;
    bool m_isCapturedBackImage = false;
    QImage m_capturedBackImage;
    QString m_capturedBackImageUrl;
    QString m_frontErrorMessage;
    bool m_isFrontError = false;
    QString m_backErrorMessage;
    bool m_isBackError = false;
    std::optional<CaptureFrontResponseModel> _captureFrontResponseModel;
};

} // namespace ekyc
