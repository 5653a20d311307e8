#pragma once

#include "autopilot_customer.h"
#include "fast_forward_clock.h"

#include "desktop/network_relay.h"
#include "desktop/ui_driver.h"
#include "ekyc/helpers/log.h"

#include <QString>
#include <QUrl>

#include <memory>

class QQuickWindow;

namespace ekyc {
class EKycModule;
class SimulatedScenes;
} // namespace ekyc

/// `ekyc-host --autopilot PERSONA`: one scripted customer through the module's real screens,
/// ending with a summary line on stdout. Made before the module and kept until after it, since
/// the module's OTP countdowns run on its clock.
class Autopilot
{
public:
    struct Options
    {
        QString persona;
        QString screenshotsDir;
        QUrl backend;
    };

    static constexpr int exitSuccess = 0;
    static constexpr int exitFailed = 1;
    static constexpr int exitStopped = 3;

    Autopilot(QQuickWindow &window, Options options);
    ~Autopilot();
    Autopilot(const Autopilot &) = delete;
    Autopilot &operator=(const Autopilot &) = delete;

    /// The base URL the module is to use: the backend through the host's stand-in for the phone's
    /// network, which the personas can cut (the backend itself when it is not plain HTTP, whose
    /// host name a relay would not keep, or when no port was free).
    QString moduleBackend() const;
    /// Screens change without transitions (every screenshot shows a settled screen) and the
    /// OTP countdowns run on the autopilot's clock. `scenes` are the simulated cameras' scenes
    /// the host switches with PageDown and PageUp (null with the system camera).
    void attach(ekyc::EKycModule &module, ekyc::SimulatedScenes *scenes);
    /// Runs the persona to its end, prints the summary line and returns the exit code.
    int run();
    /// The host has received an event or the onboarding's result.
    void noteHostMessage(const QString &channel, const QString &method)
    {
        m_customer.noteHostMessage(channel, method);
    }

private:
    Options m_options;
    ekyc::UiDriver m_ui;
    FastForwardClock m_clock;
    AutopilotCustomer m_customer;
    std::unique_ptr<ekyc::NetworkRelay> m_network;
    ekyc::LogSink m_previousSink;
};
