#pragma once

#include "ekyc_sdk/src/utils/isolate_worker.h"
#include "ekyc_sdk/src/utils/messages.h"

#include <vector>

namespace ekyc_sdk {

/// The liveness worker: classifies a guide-frame crop off the owner's thread. One request at a
/// time.
class FaceLivenessIsolate
{
public:
    FaceLivenessIsolate();

    /// Starts the worker; its port arrives as a task on `executor`.
    void start(Executor executor) { m_worker.start(std::move(executor)); }
    bool isReady() const { return m_worker.isReady(); }
    /// Queues a request; false while the worker is still starting or after `stop`.
    bool send(FaceLivenessIsolateData request) { return m_worker.send(std::move(request)); }
    void stop() { m_worker.stop(); }

    /// One request's work: one kind-2 answer per detection (scores of the whole crop), or a
    /// single answer without scores when the request has no detections. The answers take the
    /// request's crop along.
    static std::vector<LivenessAnswer> handle(FaceLivenessIsolateData request);

private:
    IsolateWorker<FaceLivenessIsolateData> m_worker;
};

} // namespace ekyc_sdk
