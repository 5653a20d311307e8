// ekyc-host: a phone-sized desktop window that embeds the onboarding module and plays the host
// application's part on its channels.
#include "desktop_host_channels.h"
#include "host_options.h"

#include "ekyc/main/ekyc_module.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/camera/qt_camera_service.h"
#include "ekyc/platform/desktop_platform.h"
#include "ekyc/platform/url_launcher.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    ekyc::EKycModule::prepareApplication();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ekyc-host"));

    QString error;
    const auto options = HostOptions::parse(app.arguments(), &error);
    if (!options) {
        const bool help = app.arguments().contains(u"--help") || app.arguments().contains(u"-h");
        std::fprintf(help ? stdout : stderr, "%s\n", qPrintable(error));
        return help ? 0 : 2;
    }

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
    ekyc::QtCameraService cameras;
    ekyc::DesktopUrlLauncher urls;

    QQmlEngine engine;
    QQuickWindow window;
    window.setTitle(QStringLiteral("Kelvora eKYC"));
    window.resize(390, 844);
    window.setColor(Qt::white);
    window.show();

    ekyc::EKycModule module({messenger, platform, cameras, urls}, ekyc::BuildSettings::fromBuild());
    QCoro::connect(module.start(engine, *window.contentItem()), &app, [&app](QQuickItem *root) {
        if (!root) {
            std::fprintf(stderr, "ekyc-host: the module could not build its root page\n");
            app.exit(1);
        }
    });

    if (options->quitAfterMs > 0) {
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
