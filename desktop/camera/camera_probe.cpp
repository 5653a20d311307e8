/*
 * Takes one camera through opening, streaming and an optional recording in a single coroutine, and
 * reports each outcome as JSON text. Frames arrive by callback while the coroutine waits; the
 * callback counts them and writes the first few to disk. A failure to open, stream or record ends
 * the run with a report, while a failed dump is reported and streaming goes on.
 */
#include "desktop/camera/camera_probe.h"

#include "desktop/camera/frame_dump.h"
#include "ekyc/platform/camera/camera_controller.h"
#include "ekyc/platform/camera/camera_service.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <chrono>

namespace ekyc {
namespace {

// The ordered JSON type keeps keys as inserted, so `type` leads. `dump` without an indent gives a
// single line, with line breaks inside strings escaped.
QByteArray line(const nlohmann::ordered_json &value)
{
    return QByteArray::fromStdString(value.dump());
}

} // namespace

CameraProbe::CameraProbe(CameraService &service, CameraDescription camera, Options options,
                         std::function<void(const QByteArray &)> report, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_camera(std::move(camera))
    , m_options(std::move(options))
    , m_report(std::move(report))
{}

// Defined here because destroying the `unique_ptr` needs the complete `CameraController`, which
// the header only declares.
CameraProbe::~CameraProbe() = default;

QCoro::Task<> CameraProbe::run()
{
    m_controller = m_service.createController(m_camera, ResolutionPreset::High);
    const CameraResult opened = co_await m_controller->initialize();
    if (!opened.ok()) {
        m_report(line({{"type", "camera_error"}, {"error", opened.error->toStdString()}}));
        co_return;
    }
    const CameraDescription camera = m_camera;
    const CameraResult streaming =
        m_controller->startImageStream([this, camera](const ekyc_sdk::CameraImage &frame) {
            // Counted before the dump limit is checked, so `framesDelivered` covers the whole
            // stream, including frames from before the recording began.
            ++m_frames;
            if (m_options.dumpFolder.isEmpty() || m_dumped >= m_options.dumpCount)
                return;
            const QString folder =
                QDir(m_options.dumpFolder)
                    .filePath(QStringLiteral("frame_%1").arg(m_dumped, 4, 10, QLatin1Char('0')));
            // Raised before the write, so a failed dump uses up its number and is not retried with
            // the next frame.
            ++m_dumped;
            if (const auto error = FrameDump::write(frame, camera, folder))
                m_report(line({{"type", "dump_error"}, {"error", error->toStdString()}}));
            else
                m_report(
                    line({{"type", "frame_dumped"},
                          {"descriptor",
                           QDir(folder).filePath(QStringLiteral("FRAME.json")).toStdString()}}));
        });
    if (!streaming.ok()) {
        m_report(line({{"type", "camera_error"}, {"error", streaming.error->toStdString()}}));
        co_return;
    }
    // The controller is a member, so it outlives this return and is not destroyed with the
    // coroutine.
    if (m_options.recordMs <= 0)
        co_return;

    CameraResult started = co_await m_controller->prepareForVideoRecording();
    if (started.ok())
        started = co_await m_controller->startVideoRecording();
    // One check serves both steps: if preparing failed, recording was not started and `started`
    // still holds that error.
    if (!started.ok()) {
        m_report(line({{"type", "recording_error"}, {"error", started.error->toStdString()}}));
        co_return;
    }
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(m_options.recordMs);
    // Waiting this way suspends the coroutine and leaves the event loop running for the length of
    // the recording.
    co_await timer;
    const VideoFileResult video = co_await m_controller->stopVideoRecording();
    if (!video.ok())
        m_report(line({{"type", "recording_error"}, {"error", video.error->toStdString()}}));
    else
        m_report(line({{"type", "recording"},
                       {"file", video.path.toStdString()},
                       {"requestedMs", m_options.recordMs},
                       {"framesDelivered", m_frames}}));
}

} // namespace ekyc
