/*
 * Counts down by a chain of timers in which each tick arms the next, so cancelling the one pending
 * handle ends the whole chain.
 */
#include "ekyc/ekyc_otp/ekyc_otp_countdown.h"

namespace ekyc {

EKycOtpCountdown::EKycOtpCountdown(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{}

EKycOtpCountdown::~EKycOtpCountdown()
{
    // The pending tick refers to this object.
    m_timer.cancel();
}

void EKycOtpCountdown::restart()
{
    m_timer.cancel();
    m_secondsLeft = startSeconds;
    m_isExpired = false;
    m_timer = m_clock.startTimer(tickMs, [this] { tick(); });
    emit changed();
}

void EKycOtpCountdown::stop()
{
    m_timer.cancel();
}

void EKycOtpCountdown::tick()
{
    // The tick from 1 to 0 still arms a timer, so expiry comes on tick 181, a second after 0 is
    // shown.
    if (m_secondsLeft != 0) {
        --m_secondsLeft;
        m_timer = m_clock.startTimer(tickMs, [this] { tick(); });
    } else {
        m_isExpired = true;
    }
    emit changed();
}

} // namespace ekyc
