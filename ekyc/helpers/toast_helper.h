#pragma once

#include <QObject>
#include <QString>

namespace ekyc {

class AppConfig;
class Clock;

/// Short-lived messages in a sheet at the bottom of the screen, closed after 1200 ms.
class ToastHelper : public QObject
{
    Q_OBJECT
public:
    static constexpr int displayMs = 1200;
    static constexpr auto toastComponent = "qrc:/EKyc/Main/EKycToast.qml";

    ToastHelper(AppConfig &config, Clock &clock, QObject *parent = nullptr);

    Q_INVOKABLE virtual void show(const QString &message, bool error = false);
    Q_INVOKABLE void showError(const QString &message) { show(message, true); }

    /// Shared by all toasts: a second toast's sheet can outlive the flag (see show()).
    bool isShowing = false;

private:
    AppConfig &m_config;
    Clock &m_clock;
};

} // namespace ekyc
