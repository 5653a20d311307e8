#pragma once

#include "ekyc/helpers/clock.h"

#include <QObject>

namespace ekyc {

/// The OTP screen's expiry countdown: one tick a second from 180 down to 0, then expired on the
/// tick after. Runs on the module's clock so tests can move time instead of waiting for it.
class EKycOtpCountdown : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)
    Q_PROPERTY(bool isExpired READ isExpired NOTIFY changed)
public:
    static constexpr int startSeconds = 180;
    static constexpr int tickMs = 1000;

    explicit EKycOtpCountdown(Clock &clock, QObject *parent = nullptr);
    ~EKycOtpCountdown() override;

    int secondsLeft() const { return m_secondsLeft; }
    bool isExpired() const { return m_isExpired; }

    /// Back to 180 seconds, not expired, counting afresh (a running countdown is dropped).
    Q_INVOKABLE void restart();
    Q_INVOKABLE void stop();

signals:
    void changed();

private:
    void tick();

    Clock &m_clock;
    TimerHandle m_timer;
    int m_secondsLeft = startSeconds;
    bool m_isExpired = false;
};

} // namespace ekyc
