#pragma once

#include "desktop/desktop_platform.h"
#include "ekyc/helpers/app_config.h"
#include "ekyc/helpers/app_data.h"
#include "ekyc/helpers/clock.h"
#include "ekyc/helpers/event_helper.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/camera/camera_service.h"
#include "ekyc/platform/dialog_service.h"
#include "ekyc/platform/host_bridge/host_messenger.h"
#include "ekyc/platform/loading_overlay.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"
#include "ekyc/platform/url_launcher.h"

#include <QNetworkAccessManager>
#include <QStringList>
#include <QTemporaryDir>

namespace ekyc::test {

/// Collects every logged line while alive.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines;

private:
    LogSink m_previous;
};

/// A navigator that only records what it is asked to open; routes stay open until popped.
class RecordingNavigator : public Navigator
{
    Q_OBJECT
public:
    struct Call
    {
        QString operation; // "push", "replace", "pop", "popPage", "popToFirst", "popup"
        QString target;    // screen name or popup file
        QVariantMap arguments;
    };

    QCoro::Task<QVariant> push(QString screen, QVariantMap arguments = {}) override;
    void replace(QString screen, QVariantMap arguments = {}) override;
    void pop(const QVariant &result = {}) override;
    void popPage(const QVariant &result = {}) override;
    void popToFirst() override;
    QCoro::Task<QVariant> showPopup(QUrl component, QVariantMap properties = {}) override;

    /// The customer closes the top route (tap outside, drag down): not a navigator call.
    void dismissTop(const QVariant &result = {}) { closeTop(result); }

    QList<Call> calls;
    QStringList operations() const;
};

class RecordingToasts : public ToastHelper
{
    Q_OBJECT
public:
    using ToastHelper::ToastHelper;
    void show(const QString &message, bool error = false) override
    {
        shown.append({message, error});
    }

    struct Toast
    {
        QString message;
        bool error;
    };
    QList<Toast> shown;
};

class FakeCameraService : public CameraService
{
public:
    QCoro::Task<CameraListResult> availableCameras() override { co_return result; }
    std::unique_ptr<CameraController> createController(const CameraDescription &camera,
                                                       ResolutionPreset preset) override
    {
        return std::make_unique<CameraController>(camera, preset);
    }

    CameraListResult result;
};

class RecordingUrlLauncher : public UrlLauncher
{
    Q_OBJECT
public:
    bool canLaunch(const QUrl &url) const override { return launchable && url.isValid(); }
    bool launch(const QUrl &url) override
    {
        launched.append(url);
        return launchable;
    }

    bool launchable = true;
    QList<QUrl> launched;
};

/// A whole set of module services with test doubles, on a manual clock.
class TestServices
{
public:
    TestServices();

    BuildSettings settings;
    ManualClock clock;
    /// The app's cache folder the platform names: the test's own, never the user's.
    QTemporaryDir cacheFolder;
    DesktopPlatform platform{DesktopPlatform::Os::Android, {}};
    FakeCameraService cameras;
    AppConfig config;
    AppData data;
    RecordingNavigator navigator;
    DialogService dialogs{navigator};
    RecordingToasts toasts;
    LoadingOverlay overlay;
    RecordingUrlLauncher urls;
    InProcessHostMessenger host;
    EventHelper events;
    QNetworkAccessManager network;
    Services services;
};

/// Runs the event loop until the task has finished (fails the test after `timeoutMs`).
template <typename T> T waitFor(QCoro::Task<T> task, int timeoutMs = 10000);

} // namespace ekyc::test

#include "test_services_wait.h"
