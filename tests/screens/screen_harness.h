#pragma once

#include "desktop/desktop_platform.h"
#include "desktop/ui_driver.h"
#include "ekyc/main/ekyc_module.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/host_bridge/host_messenger.h"
#include "http/raw_http_server.h"
#include "support/test_services.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <optional>

namespace ekyc::test {

/// The real module in a phone-sized offscreen window, talking to an in-process host and a local
/// backend; screens that are not built yet are stand-in pages that keep their arguments.
class ScreenHarness
{
public:
    /// `configReply` is what the host answers on "config" (nothing: the host has no handler).
    explicit ScreenHarness(std::optional<QString> configReply,
                           DesktopPlatform::Os os = DesktopPlatform::Os::Android);
    ~ScreenHarness();

    /// Starts the module and waits until the configuration reply has been handled.
    bool start();

    // The shared UI driver's lookups and input, as the screen tests call them.
    QQuickItem *find(const QString &objectName, QQuickItem *from = nullptr) const
    {
        return ui.find(objectName, from);
    }
    QQuickItem *findText(const QString &text) const { return ui.findText(text); }
    void click(QQuickItem *item) { ui.click(item); }
    void clickAt(QPointF scenePoint) { ui.clickAt(scenePoint); }
    void typeText(const QString &text) { ui.typeText(text); }
    void settle() { ui.settle(); }
    /// Runs the event loop until `done` holds (false after 10 s).
    bool waitUntil(const std::function<bool()> &done) { return ui.waitUntil(done); }
    /// Saves the window as <build>/screens/<name>.png.
    void screenshot(const QString &name);
    QObject *topPage() const { return ui.topPage(); }

    LogCapture log;
    RawHttpServer server;
    BuildSettings settings;
    InProcessHostMessenger host;
    DesktopPlatform platform;
    FakeCameraService cameras;
    RecordingUrlLauncher urls;
    QTemporaryDir pages;
    QQmlEngine engine;
    QQuickWindow window;
    UiDriver ui{window};
    std::unique_ptr<EKycModule> module;
    QQuickItem *root = nullptr;

    /// Arguments of every call on the "close" channel; the host replies `closeReply`.
    QList<QVariant> closeCalls;
    QString closeReply = QStringLiteral("true");
    QStringList events;
    bool expectsConfig = false;
    bool configHandled = false;
};

} // namespace ekyc::test
