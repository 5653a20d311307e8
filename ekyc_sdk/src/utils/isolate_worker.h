#pragma once

#include "ekyc_sdk/src/utils/mailbox.h"
#include "ekyc_sdk/src/utils/messages.h"
#include "ekyc_sdk/src/utils/sdk_log.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#if defined(__linux__) || defined(__ANDROID__)
#include <pthread.h>
#endif

namespace ekyc_sdk {

/// A background worker: one thread with its own mailbox that handles requests one at a time,
/// in arrival order. The worker creates its mailbox and hands it to the owner (the handshake)
/// through the owner's executor; until then the owner cannot send. Owner-side calls (start,
/// isReady, send, stop) belong to one thread.
template <typename Request> class IsolateWorker
{
public:
    using Handler = std::function<void(Request &)>;

    IsolateWorker(std::string name, Handler handler)
        : m_name(std::move(name))
        , m_handler(std::move(handler))
    {}
    ~IsolateWorker() { stop(); }
    IsolateWorker(const IsolateWorker &) = delete;
    IsolateWorker &operator=(const IsolateWorker &) = delete;

    /// Starts the thread; the handshake reaches the owner later, as a task on `executor`.
    void start(Executor executor)
    {
        if (m_thread.joinable() || !executor)
            return;
        std::weak_ptr<OwnerSide> owner = m_owner;
        const unsigned run = m_owner->run;
        auto handshake = [owner, executor, run](std::shared_ptr<Mailbox<Request>> port) {
            executor([owner, run, port = std::move(port)] {
                // A handshake that arrives after `stop` belongs to a finished run.
                if (const auto side = owner.lock(); side && side->run == run)
                    side->sendPort = port;
            });
        };
        m_thread = std::thread(&IsolateWorker::entryPoint, m_name, m_control, m_handler,
                               std::move(handshake));
    }

    /// Whether the handshake has arrived, so requests can be sent.
    bool isReady() const { return m_owner->sendPort != nullptr; }

    /// Queues a request; false before the handshake or after `stop`.
    bool send(Request request)
    {
        return m_owner->sendPort && m_owner->sendPort->send(std::move(request));
    }

    /// Closes the mailbox and waits for the request in hand to finish. Queued requests are
    /// dropped. Needed before anything the handler uses (the models) goes away.
    void stop()
    {
        {
            std::lock_guard lock(m_control->mutex);
            m_control->stopping = true;
            if (m_control->inbox)
                m_control->inbox->close();
        }
        if (m_thread.joinable())
            m_thread.join();
        m_owner->sendPort.reset();
        ++m_owner->run;
        std::lock_guard lock(m_control->mutex);
        m_control->stopping = false;
        m_control->inbox.reset();
    }

private:
    // Shared with the worker thread, under its mutex: lets `stop` reach a mailbox whose
    // handshake the owner has not received yet.
    struct Control
    {
        std::mutex mutex;
        std::shared_ptr<Mailbox<Request>> inbox;
        bool stopping = false;
    };
    // Touched only on the owner's thread.
    struct OwnerSide
    {
        std::shared_ptr<Mailbox<Request>> sendPort;
        unsigned run = 0; // which start() the current handshake must come from
    };

    static void entryPoint(const std::string &name, std::shared_ptr<Control> control,
                           Handler handler,
                           std::function<void(std::shared_ptr<Mailbox<Request>>)> handshake)
    {
#if defined(__linux__) || defined(__ANDROID__)
        // The kernel keeps 15 characters of a thread name.
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
#endif
        auto inbox = std::make_shared<Mailbox<Request>>();
        {
            std::lock_guard lock(control->mutex);
            if (control->stopping)
                return;
            control->inbox = inbox;
        }
        handshake(inbox);
        while (auto request = inbox->receive()) {
            try {
                handler(*request);
            } catch (const std::exception &e) {
                sdkLog(SdkLogLevel::Error, name + ": request failed: " + e.what());
            } catch (...) {
                sdkLog(SdkLogLevel::Error, name + ": request failed");
            }
        }
    }

    std::string m_name;
    Handler m_handler;
    std::shared_ptr<Control> m_control = std::make_shared<Control>();
    std::shared_ptr<OwnerSide> m_owner = std::make_shared<OwnerSide>();
    std::thread m_thread;
};

/// The name both workers run under.
inline constexpr const char *kInferenceIsolateName = "InferenceIsolate";

} // namespace ekyc_sdk
