#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <optional>

namespace ekyc::test {

template <typename T> T waitFor(QCoro::Task<T> task, int timeoutMs)
{
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    auto watcher = [](QCoro::Task<T> inner, bool &finished, auto &out) -> QCoro::Task<> {
        if constexpr (std::is_void_v<T>) {
            co_await inner;
            out = true;
        } else {
            out = co_await inner;
        }
        finished = true;
    }(std::move(task), done, value);
    QDeadlineTimer deadline(timeoutMs);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    EXPECT_TRUE(done) << "task did not finish within " << timeoutMs << " ms";
    if constexpr (!std::is_void_v<T>)
        return done ? std::move(*value) : T{};
}

} // namespace ekyc::test
