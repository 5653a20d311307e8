#pragma once

#include "ekyc/apis/models/response/step_one_response_model.h"
#include "ekyc/platform/camera/camera_types.h"
#include "ekyc/platform/request_tracker.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

namespace ekyc {

struct Services;
class StateRegistry;

/// Registration state: phone and identity-card numbers with their errors, the backend call that
/// registers them, and the customer's identity kept for the later steps.
class EKycStepOneNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString phoneNumberError READ phoneNumberError NOTIFY changed)
    Q_PROPERTY(QString phoneNumber READ phoneNumber NOTIFY changed)
    Q_PROPERTY(QString partnerCode READ partnerCode NOTIFY changed)
    Q_PROPERTY(QString idNumberError READ idNumberError NOTIFY changed)
    Q_PROPERTY(QString idNumber READ idNumber NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
public:
    static constexpr auto phoneFormatError =
        "Định dạng số điện thoại không đúng, vui lòng thử lại.";
    static constexpr auto idFormatError = "Số CMND không đúng định dạng";
    static constexpr auto lead02DialogKey = "alert_dialog_lead_02";

    EKycStepOneNotifier(const Services &services, StateRegistry &registry,
                        QObject *parent = nullptr);

    const QString &phoneNumberError() const { return m_phoneNumberError; }
    const QString &phoneNumber() const { return m_phoneNumber; }
    const QString &partnerCode() const { return m_partnerCode; }
    const QString &idNumberError() const { return m_idNumberError; }
    const QString &idNumber() const { return m_idNumber; }
    /// The registration call is running (derived from the running requests).
    bool isLoading() const;

    Q_INVOKABLE void setPhoneNumber(const QString &text);
    Q_INVOKABLE void validatePhoneNumber();
    Q_INVOKABLE void setIdNumber(const QString &text);
    Q_INVOKABLE void setPartnerCode(const QString &text);
    /// Takes the camera list as QML carries it (see camerasToVariant).
    Q_INVOKABLE void setCameras(const QVariantList &cameras);
    void setCameras(QList<CameraDescription> cameras);
    void setStepOneResponseModel(StepOneResponseModel model);
    Q_INVOKABLE void setSessionToConfirmed(const QString &text);

    /// The flow sets these before any screen reads them; reading earlier is a programming error.
    const QList<CameraDescription> &cameras() const;
    const StepOneResponseModel &stepOneResponseModel() const;
    const QString &sessionToConfirmed() const;

    /// The phone rule: a leading 0, a digit 1 to 9, then eight digits.
    static bool isValidPhoneNumber(const QString &text);
    /// The identity-card rule: 9 (CMND) or 12 (CCCD) characters.
    static bool isValidIdNumber(const QString &text);

    /// The main button: starts `onSubmitTask` without waiting for it.
    Q_INVOKABLE void onSubmit();
    /// Validates phone first, then ID, and registers when both pass.
    QCoro::Task<> onSubmitTask();
    /// Registers (or re-registers with the phone now typed) and leads on by the result code.
    QCoro::Task<> callStepOne(bool isChangePhone);
    Q_INVOKABLE void resendOtp(QObject *otpState); // otpState: the OTP holder (counts resends)
    /// The final OTP's resend (defined with the final-OTP confirmation).
    Q_INVOKABLE void resendOtpStepFour(QObject *otpState);

signals:
    void changed();

private:
    QCoro::Task<> askToChangePhone(QString phoneDB);

    enum Request
    {
        Register,
        ResendCode
    };

    const Services &m_services;
    RequestTracker m_requests;

    QString m_phoneNumberError;
    QString m_phoneNumber;
    QString m_partnerCode;
    QString m_idNumberError;
    QString m_idNumber;
    std::optional<QList<CameraDescription>> m_cameras;
    std::optional<StepOneResponseModel> m_stepOneResponseModel;
    std::optional<QString> m_sessionToConfirmed;
};

} // namespace ekyc
