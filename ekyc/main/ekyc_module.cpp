#include "ekyc/main/ekyc_module.h"

#include "ekyc/components/ekyc_fonts.h"
#include "ekyc/helpers/app_config.h"
#include "ekyc/helpers/app_data.h"
#include "ekyc/helpers/clock.h"
#include "ekyc/helpers/event_helper.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/log_from_checks.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/main/host_actions.h"
#include "ekyc/main/screen_table.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/camera/camera_preview_item.h"
#include "ekyc/platform/camera/camera_service.h"
#include "ekyc/platform/dialog_service.h"
#include "ekyc/platform/loading_overlay.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/platform.h"
#include "ekyc/platform/services.h"
#include "ekyc/platform/url_launcher.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtWebView/QtWebView>

#include <mutex>

Q_IMPORT_QML_PLUGIN(EKyc_MainPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepOnePlugin)
Q_IMPORT_QML_PLUGIN(EKyc_OtpPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepTwoPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepTwo_AccountListPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepTwo_SelectButtonsPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepTwo_FeeModalPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepThreePlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepFourPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepFour_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepFour_Components_CheckedButtonsPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepFour_Components_ChooseAddressPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_SuccessPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepFour_Components_SingleCardPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepFour_Components_MultipleCardsPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepFour_Components_OpenVirtualCardPlugin)

namespace ekyc {

struct EKycModule::Parts
{
    Parts(const ModuleEnvironment &environment, BuildSettings buildSettings)
        : settings(std::move(buildSettings))
        , config(settings.defaultLogoUrl, environment.platform, environment.cameras)
        , dialogs(navigator)
        , toasts(config, clock)
        , events(environment.host)
        , services{config,
                   data,
                   clock,
                   navigator,
                   dialogs,
                   toasts,
                   overlay,
                   environment.platform,
                   environment.urls,
                   environment.cameras,
                   environment.host,
                   events,
                   network,
                   settings}
        , registry(services)
        , hostActions(services, registry)
    {}

    LogFromChecks checksLog;
    BuildSettings settings;
    QtClock clock;
    AppConfig config;
    AppData data;
    Navigator navigator;
    DialogService dialogs;
    ToastHelper toasts;
    LoadingOverlay overlay;
    EventHelper events;
    QNetworkAccessManager network;
    Services services;
    StateRegistry registry;
    HostActions hostActions;
};

EKycModule::EKycModule(ModuleEnvironment environment, BuildSettings settings, QObject *parent)
    : QObject(parent)
    , m_parts(std::make_unique<Parts>(environment, std::move(settings)))
{
    // A redirect keeps the request's headers, the bearer token among them, so only redirects
    // within the same origin are followed. TLS verification is never relaxed.
    m_parts->network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    registerScreens(m_parts->navigator);
    // Made at the start, not at the first photograph: it removes the photographs and videos a
    // run killed during an upload left behind.
    m_parts->registry.get<EKycStepThreeNotifier>();
}

EKycModule::~EKycModule()
{
    if (m_root)
        delete m_root.data();
}

void EKycModule::prepareApplication()
{
    // The screens are drawn for the plain Basic style; the desktop default would be Fusion.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // The contract viewer's web engine must be set up before the application object exists
    // (shared contexts between windows, its start-up routine); set up later, when the first
    // contract loads it, it warns and may fail. The set-up itself is cheap: the engine's
    // processes still start only with the first contract shown.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
}

const Services &EKycModule::services() const
{
    return m_parts->services;
}

StateRegistry &EKycModule::registry()
{
    return m_parts->registry;
}

Navigator &EKycModule::navigator()
{
    return m_parts->navigator;
}

namespace {

constexpr const char *moduleProperty = "_ekycModule";

EKycModule &moduleOf(QQmlEngine *engine)
{
    auto *module = qobject_cast<EKycModule *>(engine->property(moduleProperty).value<QObject *>());
    Q_ASSERT_X(module, "EKyc", "a module singleton was requested from an engine without a module");
    return *module;
}

template <typename Service> void registerService(const char *name, Service &(*find)(EKycModule &))
{
    qmlRegisterSingletonType<Service>(
        "EKyc", 1, 0, name, [find](QQmlEngine *engine, QJSEngine *) -> QObject * {
            Service *service = &find(moduleOf(engine));
            QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
            return service;
        });
}

} // namespace

void EKycModule::registerQmlTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        StateRegistry::registerWithQml(
            "EKyc", [](QQmlEngine *engine) -> StateRegistry::BasicStateRegistry & {
                return moduleOf(engine).registry();
            });
        registerService<AppConfig>("AppConfig",
                                   [](EKycModule &m) -> AppConfig & { return m.m_parts->config; });
        registerService<Navigator>(
            "Navigator", [](EKycModule &m) -> Navigator & { return m.m_parts->navigator; });
        registerService<ToastHelper>(
            "ToastHelper", [](EKycModule &m) -> ToastHelper & { return m.m_parts->toasts; });
        registerService<LoadingOverlay>(
            "LoadingOverlay", [](EKycModule &m) -> LoadingOverlay & { return m.m_parts->overlay; });
        registerService<EventHelper>(
            "EventHelper", [](EKycModule &m) -> EventHelper & { return m.m_parts->events; });
        registerService<Platform>(
            "Platform", [](EKycModule &m) -> Platform & { return m.m_parts->services.platform; });
        registerService<HostActions>(
            "HostActions", [](EKycModule &m) -> HostActions & { return m.m_parts->hostActions; });
        registerService<UrlLauncher>(
            "UrlLauncher", [](EKycModule &m) -> UrlLauncher & { return m.m_parts->services.urls; });
        // The camera preview paints its frames itself, so screens show it in offscreen shots too.
        qmlRegisterType<CameraPreviewItem>("EKyc", 1, 0, "EKycCameraPreview");
    });
}

QCoro::Task<QQuickItem *> EKycModule::start(QQmlEngine &engine, QQuickItem &container)
{
    // The on-device checks read their models from the bundle and turn frames as the platform's
    // cameras deliver them; set before any check exists.
    ekyc_sdk::setSdkEnvironment(
        {m_parts->services.platform.isIOS() ? ekyc_sdk::TargetPlatform::ios
                                            : ekyc_sdk::TargetPlatform::android,
         std::filesystem::path(m_parts->settings.assetBundleRoot.toStdString())});
    const CameraListResult listed = co_await m_parts->services.cameras.availableCameras();
    if (listed.error)
        Log(QStringLiteral("Error in fetching the cameras: ") + *listed.error);
    else
        m_cameras = listed.cameras;

    Parts &parts = *m_parts;
    registerQmlTypes();
    engine.setProperty(moduleProperty, QVariant::fromValue<QObject *>(this));
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Step one's types and imports load on the QML engine's loader thread while this thread
    // readies the fonts; the first screen needs both and neither waits for the other.
    const QQmlComponent firstScreen(&engine,
                                    parts.navigator.screenUrl(QStringLiteral("EKycStepOne")),
                                    QQmlComponent::Asynchronous);
    loadModuleFonts();
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/EKyc/Main/EKycRoot.qml")));
    QObject *created = component.beginCreate(engine.rootContext());
    auto *root = qobject_cast<QQuickItem *>(created);
    if (!root) {
        Log(QStringLiteral("EKycRoot could not be built: ") + component.errorString());
        delete created;
        co_return nullptr;
    }
    root->setParentItem(&container);
    root->setParent(&container);
    component.completeCreate();
    m_root = root;

    // The root builder: the navigation context is stored before the first screen exists, so a
    // toast raised while step one is on screen has somewhere to go.
    parts.config.setBuildContext(parts.navigator);
    parts.navigator.pushScreen(QStringLiteral("EKycStepOne"),
                               {{QStringLiteral("cameras"), camerasToVariant(m_cameras)}});
    // The first frame after this push shows step one. Queued: a threaded render loop swaps
    // frames on its own thread, and the banner reacts on this one.
    if (QQuickWindow *window = container.window())
        connect(
            window, &QQuickWindow::frameSwapped, &parts.config,
            [&config = parts.config] { config.setFirstScreenShown(); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    else
        parts.config.setFirstScreenShown();
    co_return root;
}

} // namespace ekyc
