/*
 * Runs queued jobs on threads that are added only while waiting jobs outnumber idle workers. One
 * mutex guards the queue, the thread list and the counters, and workers sleep on one condition
 * variable until a job or the stop flag arrives.
 */
#include "connection_pool.h"

namespace sandbox {

ConnectionPool::ConnectionPool(std::size_t maxThreads)
    : maxThreads_(maxThreads > 0 ? maxThreads : 1)
{}

ConnectionPool::~ConnectionPool()
{
    shutdown();
}

void ConnectionPool::enqueue(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (idle_ < jobs_.size() && threads_.size() < maxThreads_)
            threads_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
}

void ConnectionPool::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Taken out of the member so the joins happen without the mutex, which workers need in
        // order to finish.
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread &thread : threads)
        thread.join();
}

bool ConnectionPool::crowded() const
{
    std::lock_guard lock(mutex_);
    // Three quarters in whole numbers: with 256 threads, true from 192 busy.
    return busy_ * 4 >= maxThreads_ * 3;
}

void ConnectionPool::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty())
            return; // stopping, and nothing left to serve
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        // Released while the job runs, so other workers and enqueue() can proceed.
        lock.unlock();
        job();
        lock.lock();
        --busy_;
    }
}

} // namespace sandbox
