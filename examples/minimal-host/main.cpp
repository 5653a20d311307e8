// The smallest host of the eKYC module: one window, the four channels, the Qt cameras.
//   minimal-host [--config FILE] [--assets DIR] [--quit-after-ms N]
// --assets names the folder that holds "assets/models/" with the bank's three model files
// (default: the folder of this program).
#include "host_channels.h"
#include "host_platform.h"

#include "ekyc/main/ekyc_module.h"
#include "ekyc/main/ekyc_version.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/camera/qt_camera_service.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

int main(int argc, char *argv[])
{
    // The contract's web engine refuses its sandbox as root (containers, CI): only then is it
    // turned off.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    ekyc::EKycModule::prepareApplication();
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption configOption(QStringLiteral("config"),
                                          QStringLiteral("JSON file answered on \"config\""),
                                          QStringLiteral("FILE"));
    const QCommandLineOption assetsOption(QStringLiteral("assets"),
                                          QStringLiteral("Folder holding assets/models/"),
                                          QStringLiteral("DIR"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after-ms"),
                                        QStringLiteral("Quit after this many milliseconds"),
                                        QStringLiteral("N"));
    parser.addOptions({configOption, assetsOption, quitOption});
    parser.process(app);

    // The library loaded at run time is the one this host was built against.
    std::printf(R"({"type":"version","module":"%s","package":"%s"})"
                "\n",
                ekyc::version(), EKYC_PACKAGE_VERSION);

    QString configJson = QStringLiteral(R"({"partner_code":"DEMO","env":"dev"})");
    if (parser.isSet(configOption)) {
        QFile file(parser.value(configOption));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "minimal-host: cannot read %s\n", qPrintable(file.fileName()));
            return 2;
        }
        configJson = QString::fromUtf8(file.readAll());
    }

    ekyc::InProcessHostMessenger messenger;
    answerChannels(messenger, configJson);
    HostPlatform platform([&app] { app.quit(); });
    HostUrlLauncher urls;
    ekyc::QtCameraService cameras(ekyc::FrameLayout::Android);

    ekyc::BuildSettings settings = ekyc::BuildSettings::fromBuild();
    settings.assetBundleRoot = parser.isSet(assetsOption) ? parser.value(assetsOption)
                                                          : QCoreApplication::applicationDirPath();

    QQmlEngine engine;
    QQuickWindow window;
    window.resize(390, 844);
    window.show();
    ekyc::EKycModule module({messenger, platform, cameras, urls}, std::move(settings));
    QCoro::connect(module.start(engine, *window.contentItem()), &app, [&app](QQuickItem *root) {
        if (!root) {
            std::fprintf(stderr, "minimal-host: the module could not build its first screen\n");
            app.exit(1);
            return;
        }
        std::puts(R"({"type":"started"})");
        std::fflush(stdout);
    });

    if (parser.isSet(quitOption))
        QTimer::singleShot(parser.value(quitOption).toInt(), &app, &QCoreApplication::quit);
    return app.exec();
}
