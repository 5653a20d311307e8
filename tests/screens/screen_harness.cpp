#include "screen_harness.h"

#include "ekyc/platform/host_bridge/standard_method_codec.h"
#include "ekyc/platform/navigator.h"

#include <QFile>

#include <algorithm>

namespace ekyc::test {
namespace {

QByteArray replyWith(const QVariant &value)
{
    return StandardMethodCodec::encodeSuccessEnvelope(value).value;
}

// Stand-ins for the screens that follow step one: they only keep what they were opened with.
const char *const standIns[][2] = {
    {"EKycOtp", "import QtQuick\nItem { property string otpType; property string leadCode }"},
    {"EKycStepTwo", "import QtQuick\nItem { property string lastStep }"},
};

} // namespace

ScreenHarness::ScreenHarness(std::optional<QString> configReply, DesktopPlatform::Os os)
    : settings(BuildSettings::fromBuild())
    , platform(os, [this] { closeCalls.append(QStringLiteral("view closed")); })
{
    // Dev and pilot both reach the local server, told apart by the path; production reaches
    // nothing.
    settings.baseUrlDev = server.baseUrl();
    settings.baseUrlPilot = server.baseUrl() + QStringLiteral("pilot/");
    settings.baseUrlProd = QStringLiteral("http://127.0.0.1:%1/").arg(RawHttpServer::unusedPort());
    // Nothing answers here, so the banner shows its own mark, as it does offline.
    settings.defaultLogoUrl =
        QStringLiteral("http://127.0.0.1:%1/logo.png").arg(RawHttpServer::unusedPort());
    // The photographs and videos the module keeps stay in the test's own folders.
    platform.setCacheDirectory(pages.filePath(QStringLiteral("cache")));

    expectsConfig = configReply.has_value();
    if (configReply) {
        host.setHandler(
            QStringLiteral("config"),
            InProcessHostMessenger::SyncHandler([this, reply = *configReply](const QByteArray &) {
                configHandled = true;
                return replyWith(reply);
            }));
    }
    host.setHandler(QStringLiteral("close"),
                    InProcessHostMessenger::SyncHandler([this](const QByteArray &bytes) {
                        closeCalls.append(
                            StandardMethodCodec::decodeMethodCall(bytes).value.arguments);
                        return replyWith(closeReply);
                    }));
    host.setHandler(QStringLiteral("event"),
                    InProcessHostMessenger::SyncHandler([this](const QByteArray &bytes) {
                        events.append(StandardMethodCodec::decodeMethodCall(bytes).value.method);
                        return replyWith({});
                    }));

    module =
        std::make_unique<EKycModule>(ModuleEnvironment{host, platform, cameras, urls}, settings);
    module->navigator().setAnimated(false);
    for (const auto &[name, qml] : standIns) {
        const QString path = pages.filePath(QString::fromLatin1(name) + QStringLiteral(".qml"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(qml);
        module->navigator().registerScreen(QString::fromLatin1(name), QUrl::fromLocalFile(path));
    }
}

ScreenHarness::~ScreenHarness()
{
    // The lists the handlers write to are declared after the module and would be destroyed before
    // it, so the module is ended here while they still exist.
    module.reset();
}

bool ScreenHarness::start()
{
    window.resize(390, 844);
    window.setColor(Qt::white);
    window.show();
    root = ekyc::test::waitFor(module->start(engine, *window.contentItem()));
    if (!root)
        return false;
    // The host's answer is delivered through the event loop and applied in the turn after it.
    if (expectsConfig) {
        // The result of the wait is ignored: if the log line does not come, start goes on, and the
        // search for the first screen decides what it returns.
        waitUntil([this] {
            return std::any_of(log.lines.begin(), log.lines.end(), [](const QString &line) {
                return line.startsWith(u"SET-CONFIG result");
            });
        });
    }
    for (int i = 0; i < 5; ++i)
        settle();
    return find(QStringLiteral("EKycStepOne")) != nullptr;
}

void ScreenHarness::screenshot(const QString &name)
{
    ui.saveScreenshot(QStringLiteral(EKYC_SCREENS_DIR "/") + name + QStringLiteral(".png"));
}

} // namespace ekyc::test
