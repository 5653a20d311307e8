#pragma once

#include "ekyc/ekyc_otp/ekyc_otp_countdown.h"
#include "ekyc/platform/request_tracker.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace ekyc {

class Clock;
class EKycStepOneNotifier;
struct Services;
class StateRegistry;

/// OTP state shared by the registration code and the final code: the digits the boxes show,
/// the wrong-attempt and resend limits, and where a confirmed code leads.
class EKycOTPNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int wrongOtpCount READ wrongOtpCount NOTIFY changed)
    Q_PROPERTY(int resendOtpCount READ resendOtpCount NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString otp READ otp NOTIFY changed)
    Q_PROPERTY(QString firstDigit READ firstDigit NOTIFY changed)
    Q_PROPERTY(bool isOtpComplete READ isOtpComplete NOTIFY changed)
    /// Where the registration code was sent (the bank's number on record).
    Q_PROPERTY(QString phoneT24 READ phoneT24 NOTIFY changed)
public:
    static constexpr int otpLength = 6;
    /// Resends and refused confirmations allowed; the next one ends the OTP screen.
    static constexpr int maxAttempts = 3;

    static constexpr auto lengthError = "Mã OTP phải có độ dài 6 ký tự.";
    static constexpr auto tooManyAttempts =
        "Quý khách thực hiện quá số lần cho phép, vui lòng thực hiện lại.";
    static constexpr auto genericError = "Có lỗi xảy ra, vui lòng thử lại sau";
    static constexpr auto noRegistrationApp = "Lỗi không tìm thấy Kelvora ORIN";
    static constexpr auto lead04DialogKey = "alert_dialog_lead_04";
    static constexpr auto lead05DialogKey = "alert_dialog_lead_05";

    EKycOTPNotifier(const Services &services, StateRegistry &registry, QObject *parent = nullptr);

    int wrongOtpCount() const { return m_wrongOtpCount; }
    int resendOtpCount() const { return m_resendOtpCount; }
    /// A confirmation is running (derived from the running requests).
    bool isLoading() const { return m_requests.isRunning(Confirm); }
    const QString &otp() const { return m_otp; }
    const QString &firstDigit() const { return m_firstDigit; }
    bool isOtpComplete() const { return m_isOtpComplete; }
    QString phoneT24() const;

    Q_INVOKABLE void setOtp(const QString &digit);
    Q_INVOKABLE void subStractOtp();
    /// Makes the code what the boxes show, read in box order: digits no longer shown are removed
    /// as `subStractOtp` removes them and new ones added as `setOtp` adds them, so the code sent
    /// is never one the customer cannot see.
    Q_INVOKABLE void setOtpFromBoxes(const QString &code);
    /// Leaves `isOtpComplete` as it is: the continue button then stays enabled and answers
    /// with the length error.
    Q_INVOKABLE void clearOtp();
    Q_INVOKABLE void clearData();
    /// Counts a resend request; false (after the limit toast) once the limit is passed.
    Q_INVOKABLE bool increaseResendOtpCount();
    /// Counts a refused code; past the limit the counter restarts and the OTP screen closes.
    Q_INVOKABLE void increaseWrongOtpCount();

    /// The continue button of the registration code: starts `stepOneConfirmOTPTask`.
    Q_INVOKABLE void stepOneConfirmOTP();
    QCoro::Task<> stepOneConfirmOTPTask();
    /// The continue button of the final code: starts `stepFourConfirmOTPTask`.
    Q_INVOKABLE void stepFourConfirmOTP();
    /// Confirms the final code with the latest final-OTP session; opens the success screen.
    QCoro::Task<> stepFourConfirmOTPTask();

    /// Replaces the OTP screen with the step an earlier attempt reached; unknown steps keep it.
    Q_INVOKABLE void navigateLastStep(const QString &lastStep, const QString &type);
    /// Opens the sign-up page of the bank's digital-banking product.
    Q_INVOKABLE void openUrl();

    /// A fresh 180-second countdown, owned by `screen` and gone with it.
    Q_INVOKABLE ekyc::EKycOtpCountdown *createCountdown(QObject *screen);
    /// Countdowns created from now on run on `clock` (tests); null restores the module's clock.
    void setCountdownClock(Clock *clock) { m_countdownClock = clock; }

signals:
    void changed();

private:
    QCoro::Task<> showExistingAccount();
    QCoro::Task<> showServerMessage(QString message);

    enum Request
    {
        Confirm
    };

    const Services &m_services;
    RequestTracker m_requests;
    EKycStepOneNotifier &m_stepOne;
    Clock *m_countdownClock = nullptr;

    int m_wrongOtpCount = 0;
    int m_resendOtpCount = 0;
    QString m_otp;
    QString m_firstDigit;
    bool m_isOtpComplete = false;
};

} // namespace ekyc
