// ekyc-host: a phone-sized desktop window that embeds the onboarding module and plays the host
// application's part on its channels.
#include "autopilot.h"
#include "desktop_host_channels.h"
#include "host_options.h"
#include "interactive_window.h"
#include "system_camera.h"

#include "desktop/camera/camera_probe.h"
#include "desktop/camera/scene_library.h"
#include "desktop/camera/simulated_camera_service.h"
#include "desktop/desktop_platform.h"
#include "desktop/desktop_url_launcher.h"
#include "desktop/web_engine_as_root.h"
#include "ekyc/main/ekyc_module.h"
#include "ekyc/platform/build_settings.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

/// The autopilot's hands on the simulated cameras: PageDown and PageUp switch the scene; other
/// keys go on to the module.
class SceneKeys : public QObject
{
public:
    explicit SceneKeys(ekyc::SimulatedScenes &scenes)
        : m_scenes(scenes)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
                key == Qt::Key_PageDown ? m_scenes.next() : m_scenes.previous();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ekyc::SimulatedScenes &m_scenes;
};

} // namespace

/// Qt takes "--platform" as its own platform-plugin option, so the host's "--platform ios|android"
/// is read before the application exists and kept away from Qt.
std::vector<char *> argumentsForQt(int argc, char *argv[])
{
    std::vector<char *> kept;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--platform") {
            ++i; // and its value
            continue;
        }
        if (argument.starts_with("--platform="))
            continue;
        kept.push_back(argv[i]);
    }
    kept.push_back(nullptr);
    return kept;
}

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QString error;
    const auto options = HostOptions::parse(arguments, &error);
    if (!options) {
        const bool help = arguments.contains(u"--help") || arguments.contains(u"-h");
        std::fprintf(help ? stdout : stderr, "%s\n", qPrintable(error));
        return help ? 0 : 2;
    }

#if defined(__GLIBC__)
    // Camera frames and the pictures made from them are megabytes each, allocated and freed
    // several times a second on several threads. After the first such buffer is freed glibc
    // raises its mmap threshold above that size and serves the next ones from per-thread arenas
    // that it seldom gives back; over a liveness recording that doubled the host's peak memory.
    // A fixed threshold keeps large buffers mapped on their own and returned as soon as freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    ekyc::allowWebEngineAsRoot();
    ekyc::EKycModule::prepareApplication();
    std::vector<char *> qtArguments = argumentsForQt(argc, argv);
    int qtArgc = int(qtArguments.size()) - 1;
    QGuiApplication app(qtArgc, qtArguments.data());
    QGuiApplication::setApplicationName(QStringLiteral("ekyc-host"));

    ekyc::InProcessHostMessenger messenger;
    DesktopHostChannels channels(messenger, *options);
    if (!channels.isReady())
        return 1;

    ekyc::DesktopPlatform platform(
        options->ios ? ekyc::DesktopPlatform::Os::IOS : ekyc::DesktopPlatform::Os::Android, [&app] {
            DesktopHostChannels::printLine(R"({"type":"view_closed"})");
            app.quit();
        });
    platform.setBottomInset(options->bottomInset);
    // No camera on a build machine: the simulated phone cameras are the default.
    std::unique_ptr<ekyc::CameraService> cameraService;
    ekyc::SimulatedScenes *scenes = nullptr;
    if (options->camera == u"system") {
        QString failure;
        cameraService = openSystemCameras(
            options->ios ? ekyc::FrameLayout::IOS : ekyc::FrameLayout::Android, &failure);
        if (!cameraService) {
            std::fprintf(stderr, "ekyc-host: %s\n", qPrintable(failure));
            return 1;
        }
    } else {
        auto simulated = std::make_unique<ekyc::SimulatedCameraService>(platform, options->scene);
        scenes = &simulated->scenes();
        QObject::connect(scenes, &ekyc::SimulatedScenes::sceneChanged, [](const QString &name) {
            DesktopHostChannels::printLine(R"({"type":"scene","name":")" + name.toUtf8() + R"("})");
        });
        cameraService = std::move(simulated);
    }
    ekyc::CameraService &cameras = *cameraService;
    ekyc::DesktopUrlLauncher urls;

    QQmlEngine engine;
    QQuickWindow window;
    window.setTitle(QStringLiteral("Kelvora eKYC"));
    window.resize(options->windowSize);
    window.setColor(Qt::white);
    window.show();
    std::unique_ptr<SceneKeys> sceneKeys;
    std::unique_ptr<InteractiveWindow> interactive;
    if (options->autopilot.isEmpty())
        interactive = std::make_unique<InteractiveWindow>(window, engine, scenes);
    if (scenes) {
        if (!interactive) {
            sceneKeys = std::make_unique<SceneKeys>(*scenes);
            window.installEventFilter(sceneKeys.get());
        }
        // The customer holds face and card in the guide frames of the window they look at.
        const auto frameScenes = [scenes, &window] { scenes->setScreenSize(window.size()); };
        QObject::connect(&window, &QWindow::widthChanged, scenes, frameScenes);
        QObject::connect(&window, &QWindow::heightChanged, scenes, frameScenes);
        frameScenes();
    }

    std::unique_ptr<ekyc::CameraProbe> probe;
    if (!options->dumpFramesDir.isEmpty() || options->recordMs > 0) {
        const auto listed = QCoro::waitFor(cameras.availableCameras());
        int index = options->probeCamera;
        if (index < 0) {
            const auto scene = ekyc::SceneLibrary::find(options->scene);
            index = scene && scene->kind == ekyc::SceneInfo::Kind::Face ? 1 : 0;
        }
        if (index >= listed.cameras.size()) {
            std::fprintf(stderr, "ekyc-host: no camera with index %d\n", index);
            return 1;
        }
        probe = std::make_unique<ekyc::CameraProbe>(
            cameras, listed.cameras.at(index),
            ekyc::CameraProbe::Options{options->dumpFramesDir, options->dumpCount,
                                       options->recordMs},
            [](const QByteArray &json) { DesktopHostChannels::printLine(json); });
        QCoro::connect(probe->run(), &app, [] {});
    }

    ekyc::BuildSettings settings = ekyc::BuildSettings::fromBuild();
    if (!options->backendUrl.isEmpty())
        settings.baseUrlDev = options->backendUrl;
    std::unique_ptr<Autopilot> autopilot;
    if (!options->autopilot.isEmpty()) {
        autopilot = std::make_unique<Autopilot>(
            window, Autopilot::Options{options->autopilot, options->screenshotsDir,
                                       QUrl(settings.baseUrlDev)});
        settings.baseUrlDev = autopilot->moduleBackend();
    }
    ekyc::EKycModule module({messenger, platform, cameras, urls}, std::move(settings));
    if (autopilot) {
        autopilot->attach(module, scenes);
        channels.setListener([&autopilot](const QString &channel, const QString &method) {
            autopilot->noteHostMessage(channel, method);
        });
    }
    QCoro::connect(module.start(engine, *window.contentItem()), &app, [&](QQuickItem *root) {
        if (!root) {
            std::fprintf(stderr, "ekyc-host: the module could not build its root page\n");
            app.exit(1);
            return;
        }
        if (autopilot) {
            QTimer::singleShot(0, &app, [&] { app.exit(autopilot->run()); });
            return;
        }
        if (interactive)
            interactive->followPages(*root);
        // The first frame swapped after the root page exists shows the first screen.
        if (options->quitOnFirstFrame)
            QObject::connect(
                &window, &QQuickWindow::frameSwapped, &app,
                [&app] {
                    DesktopHostChannels::printLine(R"({"type":"first_frame"})");
                    app.quit();
                },
                Qt::SingleShotConnection);
    });

    if (options->quitAfterMs > 0 && !autopilot) {
        QTimer::singleShot(options->quitAfterMs, &app, [&] {
            if (!options->screenshotFile.isEmpty()) {
                const QImage shot = window.grabWindow();
                if (shot.isNull() || !shot.save(options->screenshotFile)) {
                    std::fprintf(stderr, "ekyc-host: cannot save %s\n",
                                 qPrintable(options->screenshotFile));
                    app.exit(1);
                    return;
                }
            }
            app.quit();
        });
    }
    return app.exec();
}
