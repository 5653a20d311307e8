#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

namespace ekyc {

/// A pending one-shot timer; cancelling it keeps its action from running. Copies share the timer.
class TimerHandle
{
public:
    struct State
    {
        bool active = true;
        std::function<void()> cancelHook;
    };

    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state)
        : m_state(std::move(state))
    {}

    void cancel();
    bool isActive() const { return m_state && m_state->active; }

private:
    std::shared_ptr<State> m_state;
};

/// Time and one-shot timers for the UI thread; replaced by a manual clock in tests.
class Clock
{
public:
    virtual ~Clock() = default;

    /// Monotonic milliseconds.
    virtual qint64 nowMs() const = 0;
    virtual TimerHandle startTimer(int milliseconds, std::function<void()> action) = 0;
};

/// Real time: QElapsedTimer and QTimer on the calling (UI) thread.
class QtClock : public Clock
{
public:
    QtClock();
    ~QtClock() override;

    qint64 nowMs() const override;
    TimerHandle startTimer(int milliseconds, std::function<void()> action) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Time that moves only when a test advances it; due timers fire in order of their deadline.
class ManualClock : public Clock
{
public:
    qint64 nowMs() const override { return m_now; }
    TimerHandle startTimer(int milliseconds, std::function<void()> action) override;

    /// Moves time forward, firing every timer that falls due on the way at its own time.
    void advance(qint64 milliseconds);
    void advanceTo(qint64 nowMs) { advance(nowMs - m_now); }
    int pendingTimers() const;

private:
    struct Pending
    {
        std::shared_ptr<TimerHandle::State> state;
        std::function<void()> action;
    };
    qint64 m_now = 0;
    std::multimap<qint64, Pending> m_pending;
};

} // namespace ekyc
