#pragma once

class QNetworkAccessManager;

namespace ekyc {

class AppConfig;
class AppData;
class CameraService;
class Clock;
class DialogService;
class EventHelper;
class HostMessenger;
class LoadingOverlay;
class Navigator;
class Platform;
class ToastHelper;
class UrlLauncher;
struct BuildSettings;

/// The module-wide services, owned by the module and handed by reference to the state holders
/// and API objects (tests assemble their own set with test doubles).
struct Services
{
    AppConfig &config;
    AppData &data;
    Clock &clock;
    Navigator &navigator;
    DialogService &dialogs;
    ToastHelper &toasts;
    LoadingOverlay &overlay;
    Platform &platform;
    UrlLauncher &urls;
    CameraService &cameras;
    HostMessenger &host;
    EventHelper &events;
    QNetworkAccessManager &network;
    const BuildSettings &settings;
};

} // namespace ekyc
