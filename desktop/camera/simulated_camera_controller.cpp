#include "desktop/camera/simulated_camera_controller.h"

#include "desktop/camera/camera_open_gate.h"
#include "desktop/camera/scene_library.h"
#include "desktop/camera/simulated_scenes.h"
#include "desktop/camera/video_recorder.h"
#include "ekyc/platform/camera/frame_packing.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroThread>
#include <QThread>

namespace ekyc {

SimulatedCameraController::SimulatedCameraController(CameraDescription description,
                                                     ResolutionPreset preset, FrameLayout layout,
                                                     SimulatedScenes &scenes, bool autoTick,
                                                     CameraOpenGate *openGate, QObject *parent)
    : CameraController(std::move(description), preset, parent)
    , m_layout(layout)
    , m_scenes(&scenes)
    , m_openGate(openGate)
    , m_autoTick(autoTick)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1000 / kFramesPerSecond);
    connect(&m_timer, &QTimer::timeout, this, &SimulatedCameraController::onTimer);
    connect(&m_foreground, &AppForeground::wentToBackground, this, [this] {
        if (!isInitialized())
            return;
        m_takenAway = true;
        m_timer.stop();
    });
}

// The encoder's destructor finishes the file, so a controller dropped while recording still
// leaves a playable video behind.
SimulatedCameraController::~SimulatedCameraController() = default;

QSize SimulatedCameraController::frameSize() const
{
    const QSize upright = previewSize();
    if (m_layout == FrameLayout::Android && description().sensorOrientation % 180 != 0)
        return upright.transposed();
    return upright;
}

QCoro::Task<CameraResult> SimulatedCameraController::openCamera()
{
    // Phone sensors deliver landscape 4:3 (medium) or 16:9 (high) pictures; shown upright on a
    // portrait screen that is 480 x 640 or 720 x 1280.
    setPreviewSize(preset() == ResolutionPreset::Medium ? QSize(480, 640) : QSize(720, 1280));
    if (m_openGate && m_openGate->isHolding()) {
        const QPointer<SimulatedCameraController> self(this);
        co_await qCoro(m_openGate.data(), &CameraOpenGate::lettingGo);
        if (!self)
            co_return CameraResult::failure(
                QStringLiteral("CameraDisposed: the controller is gone"));
    }
    if (m_takenAway || !AppForeground::isForeground())
        co_return CameraResult::failure(
            QStringLiteral("CameraAccessDenied: the app is in the background"));
    if (currentScene().picture.isNull())
        co_return CameraResult::failure(
            QStringLiteral("CameraAccessDenied: the simulated scene could not be drawn"));
    setPreviewImage(currentScene().picture);
    m_clock.start();
    m_lastPeriod = 0;
    if (m_autoTick)
        m_timer.start();
    co_return CameraResult::success();
}

const SimulatedCameraController::Scene &SimulatedCameraController::currentScene()
{
    const QString name = m_scenes ? m_scenes->scene() : QStringLiteral("empty");
    const QSize screen = m_scenes ? m_scenes->screenSize() : SceneLibrary::kDefaultScreen;
    // Only the scene on show is kept: a frame-sized picture and its packed frame are about
    // 5.6 MB at the high preset, and a run through every scene would otherwise keep them all.
    // Coming back to a scene draws it again, the same pixels.
    if (name != m_rendered.name || screen != m_rendered.screen) {
        m_rendered = {}; // gone before the next one is drawn, not after
        Scene scene;
        scene.name = name;
        scene.screen = screen;
        scene.picture = SceneLibrary::render(name, previewSize(), screen);
        if (!scene.picture.isNull()) {
            // An iPhone's front camera hands its frames over mirrored, an Android phone's as the
            // sensor sees them; the face checks' head-turn sign counts on that difference.
            const bool mirrored =
                m_layout == FrameLayout::IOS && description().lensDirection == LensDirection::Front;
            scene.frame =
                FramePacking::pack(mirrored ? scene.picture.mirrored(true, false) : scene.picture,
                                   m_layout, description().sensorOrientation);
        }
        m_rendered = std::move(scene);
    }
    return m_rendered;
}

void SimulatedCameraController::onTimer()
{
    // Frames are stamped by the clock: a tick that came late stands for the periods it missed,
    // so a recording lasts as long as the wall clock says.
    const qint64 period = m_clock.elapsed() * kFramesPerSecond / 1000;
    const int periods = int(std::max<qint64>(1, period - m_lastPeriod));
    m_lastPeriod = std::max(period, m_lastPeriod + 1);
    deliverFrame(periods);
}

void SimulatedCameraController::advanceFrames(int count)
{
    for (int i = 0; i < count && isInitialized(); ++i)
        deliverFrame(1);
}

void SimulatedCameraController::deliverFrame(int periods)
{
    const Scene &scene = currentScene();
    if (m_takenAway || scene.picture.isNull())
        return;
    ++m_delivered;
    if (previewImage().cacheKey() != scene.picture.cacheKey())
        setPreviewImage(scene.picture);
    if (m_encoder)
        m_encoder->addFrame(scene.picture, periods);
    deliverImage(CameraFrame(scene.frame));
}

QCoro::Task<CameraResult> SimulatedCameraController::beginRecording()
{
    const QString path = newVideoFile();
    if (path.isEmpty())
        co_return CameraResult::failure(QStringLiteral("RecordingFailed: no file for the video"));
    QString error;
    m_encoder = VideoRecorder::open(path, previewSize(), kFramesPerSecond, &error);
    if (!m_encoder)
        co_return CameraResult::failure(QStringLiteral("RecordingFailed: ") + error);
    m_recordingPath = path;
    co_return CameraResult::success();
}

QCoro::Task<VideoFileResult> SimulatedCameraController::endRecording()
{
    VideoFileResult result;
    result.path = m_recordingPath;
    std::unique_ptr<VideoRecorder> encoder = std::move(m_encoder);
    if (!encoder) {
        result.error = QStringLiteral("NotRecording: no video is being recorded");
        co_return result;
    }
    // The encoder drains its queue and writes the trailer off the UI thread.
    auto error = std::make_shared<std::optional<QString>>();
    std::unique_ptr<QThread> finisher(
        QThread::create([error, encoder = std::shared_ptr<VideoRecorder>(std::move(encoder))] {
            *error = encoder->finish();
        }));
    finisher->start();
    if (!co_await qCoro(finisher.get()).waitForFinished())
        finisher->wait();
    if (*error)
        result.error = QStringLiteral("RecordingFailed: ") + **error;
    co_return result;
}

QCoro::Task<> SimulatedCameraController::closeCamera()
{
    m_timer.stop();
    m_rendered = {};
    co_return;
}

} // namespace ekyc
