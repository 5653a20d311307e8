#pragma once

#include "ekyc_sdk/src/utils/isolate_worker.h"
#include "ekyc_sdk/src/utils/messages.h"

namespace ekyc_sdk {

/// The detection worker: finds faces in a camera frame and in its guide-frame crop, off the
/// owner's thread. One request at a time.
class DetectIsolate
{
public:
    DetectIsolate();

    /// Starts the worker; its port arrives as a task on `executor`.
    void start(Executor executor) { m_worker.start(std::move(executor)); }
    bool isReady() const { return m_worker.isReady(); }
    /// Queues a request; false while the worker is still starting or after `stop`.
    bool send(IsolateData request) { return m_worker.send(std::move(request)); }
    void stop() { m_worker.stop(); }

    /// One request's work, as the worker does it: detect on the frame turned upright
    /// (Android) and on its guide-frame crop. The kind-1 answer, with `error` set on failure;
    /// it takes the request's frame along, for its pictures to be made on demand.
    static DetectionAnswer handle(IsolateData request);

private:
    IsolateWorker<IsolateData> m_worker;
};

} // namespace ekyc_sdk
