#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace ekyc_sdk {

/// A thread-safe message queue: any thread sends, one thread receives in arrival order until
/// the mailbox is closed. Closing wakes the receiver; messages still queued are discarded.
template <typename T> class Mailbox
{
public:
    /// Queues a message; false once the mailbox is closed.
    bool send(T message)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_closed)
                return false;
            m_queue.push_back(std::move(message));
        }
        m_wake.notify_one();
        return true;
    }

    /// Blocks until a message arrives; none once the mailbox is closed.
    std::optional<T> receive()
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_closed || !m_queue.empty(); });
        if (m_closed)
            return std::nullopt;
        T message = std::move(m_queue.front());
        m_queue.pop_front();
        return message;
    }

    void close()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
            m_queue.clear();
        }
        m_wake.notify_all();
    }

    bool isClosed() const
    {
        std::lock_guard lock(m_mutex);
        return m_closed;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<T> m_queue;
    bool m_closed = false;
};

} // namespace ekyc_sdk
