#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>

namespace ekyc::test {

/// Runs the event loop until the task has finished; an exception of the task is rethrown here.
/// Fails the test (and returns a default value) when the task has not finished in time.
template <typename T>
T waitFor(QCoro::Task<T> task, int timeoutMs)
{
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    // Shared with the watcher, which may outlive this call when the task never finishes.
    struct Outcome
    {
        bool done = false;
        std::optional<Stored> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    auto watcher = [](QCoro::Task<T> inner, std::shared_ptr<Outcome> out) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await inner;
                out->value = true;
            } else {
                out->value = co_await inner;
            }
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
    }(std::move(task), outcome);
    QDeadlineTimer deadline(timeoutMs);
    while (!outcome->done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    EXPECT_TRUE(outcome->done) << "task did not finish within " << timeoutMs << " ms";
    // Work the task started without awaiting it (events to the host, toasts) is posted to later
    // turns of the loop; let it land so tests see a settled state however loaded the machine is.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return outcome->done ? std::move(*outcome->value) : T{};
}

} // namespace ekyc::test
