#pragma once

#include "ekyc/platform/camera/camera_types.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>

class QQmlEngine;
class QQuickItem;

namespace ekyc {

class CameraService;
class HostMessenger;
class Navigator;
class Platform;
class StateRegistry;
class UrlLauncher;
struct BuildSettings;
struct Services;

/// What the embedding application provides: its channels and the platform's services.
struct ModuleEnvironment
{
    HostMessenger &host;
    Platform &platform;
    CameraService &cameras;
    UrlLauncher &urls;
};

/// The onboarding module: owns the services and state holders and builds the root screen.
class EKycModule : public QObject
{
    Q_OBJECT
public:
    EKycModule(ModuleEnvironment environment, BuildSettings settings, QObject *parent = nullptr);
    ~EKycModule() override;

    /// Call before the application object is created: selects the controls style the screens
    /// are drawn for and sets up the web engine of the contract viewer.
    static void prepareApplication();

    /// Lists the cameras, registers the state holders and builds the root page inside `container`.
    QCoro::Task<QQuickItem *> start(QQmlEngine &engine, QQuickItem &container);

    const Services &services() const;
    StateRegistry &registry();
    Navigator &navigator();
    const QList<CameraDescription> &cameras() const { return m_cameras; }

private:
    /// Registers the QML singletons once per process; each engine resolves them to its module.
    static void registerQmlTypes();

    struct Parts;
    std::unique_ptr<Parts> m_parts;
    QList<CameraDescription> m_cameras;
    QPointer<QQuickItem> m_root;
};

} // namespace ekyc
