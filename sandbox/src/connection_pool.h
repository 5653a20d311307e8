#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sandbox {

/// The server's workers: one thread per open connection, started as connections arrive, up to
/// `maxThreads`; beyond that connections wait for a free thread. The library's fixed pool of one
/// thread per core let a dozen slow or silent clients hold every thread.
class ConnectionPool : public httplib::TaskQueue
{
public:
    explicit ConnectionPool(std::size_t maxThreads);
    ~ConnectionPool() override;

    void enqueue(std::function<void()> job) override;
    /// Runs what is queued, then joins every thread.
    void shutdown() override;

    /// Whether most threads are taken: idle keep-alive connections then make room.
    bool crowded() const;

private:
    void work();

    const std::size_t maxThreads_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    std::size_t busy_ = 0;
    bool stopping_ = false;
};

} // namespace sandbox
