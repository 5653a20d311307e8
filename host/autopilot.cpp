/*
 * Runs one persona against the module's window and turns its end into a JSON summary line and an
 * exit code. The constructor hooks the log, to learn of screens the navigator does not know, and
 * for a plain HTTP backend starts a relay that the customer can cut; moduleBackend() then gives
 * the address leading through it. attach() belongs before run(), as it hands over the scenes and
 * the countdown clock. Stops and failures thrown by the persona are caught in run(), which still
 * prints the summary.
 */
#include "autopilot.h"

#include "autopilot_personas.h"
#include "desktop_host_channels.h"

#include "ekyc/ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc/main/ekyc_module.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/navigator.h"

#include <nlohmann/json.hpp>

namespace {

// What the navigator logs when it is asked for a screen it does not know.
const QString missingScreenLine = QStringLiteral("Navigator: no screen named ");

} // namespace

Autopilot::Autopilot(QQuickWindow &window, Options options)
    : m_options(std::move(options))
    , m_ui(window)
    , m_customer({m_ui, m_clock, m_options.backend, m_options.screenshotsDir})
{
    // setLogSink returns the sink it replaces; lines are passed on to that one first, so the
    // host's log stays complete.
    m_previousSink = ekyc::setLogSink([this](const QString &line) {
        if (m_previousSink)
            m_previousSink(line);
        if (line.startsWith(missingScreenLine))
            m_customer.noteMissingScreen(line.mid(missingScreenLine.size()).trimmed());
    });
    const QUrl &backend = m_options.backend;
    if (backend.scheme() == u"http" && !backend.host().isEmpty()) {
        m_network = std::make_unique<ekyc::NetworkRelay>(backend.host(), backend.port(80), m_clock);
        if (m_network->listen())
            m_customer.useNetwork(m_network.get());
        else
            m_network.reset();
    }
}

QString Autopilot::moduleBackend() const
{
    if (!m_network)
        return m_options.backend.toString();
    QUrl relayed = m_options.backend;
    // Only host and port change; scheme and path stay those of the real backend.
    relayed.setHost(QStringLiteral("127.0.0.1"));
    relayed.setPort(m_network->port());
    return relayed.toString();
}

Autopilot::~Autopilot()
{
    // The installed sink captures this, so it must be replaced before the members go.
    ekyc::setLogSink(std::move(m_previousSink));
}

void Autopilot::attach(ekyc::EKycModule &module, ekyc::SimulatedScenes *scenes)
{
    m_customer.useScenes(scenes);
    module.navigator().setAnimated(false);
    module.registry().get<ekyc::EKycOTPNotifier>().setCountdownClock(&m_clock);
}

int Autopilot::run()
{
    using Json = nlohmann::ordered_json;
    const AutopilotPersona persona = AutopilotPersona::find(m_options.persona);
    Json summary = {{"autopilot", m_options.persona.toStdString()}};
    int exitCode = exitSuccess;
    Json details;
    try {
        // Key presses go to the focused window, as on a phone with the app in front.
        m_ui.window().requestActivate();
        // requestActivate() only asks the window system; typing before the window is active would
        // lose the keys.
        if (!m_ui.waitUntil([this] { return m_ui.window().isActive(); }))
            throw AutopilotFailure{QStringLiteral("the host window in front"),
                                   QStringLiteral("it never became active")};
        persona.run(m_customer);
        summary["result"] = "success";
        summary["screen"] = m_customer.currentScreen().toStdString();
    } catch (const AutopilotStop &stop) {
        summary["result"] = "stopped";
        summary["screen"] = stop.screen.toStdString();
        exitCode = exitStopped;
    } catch (const AutopilotFailure &failure) {
        summary["result"] = "failed";
        // The page and not the top popup is named here, because the popups may already be listed
        // under "seen".
        summary["screen"] = m_customer.currentPage().toStdString();
        details = {{"expected", failure.expected.toStdString()},
                   {"seen", failure.seen.toStdString()}};
        exitCode = exitFailed;
    }
    // Events go to the host without being awaited, a few loop turns after what sent them; they
    // are printed before the summary line however loaded the machine is.
    for (int turn = 0; turn < 10; ++turn)
        m_ui.settle();
    Json screens = Json::array();
    for (const QString &screen : m_customer.screens())
        screens.push_back(screen.toStdString());
    summary["screens"] = std::move(screens);
    // details stays null unless a failure filled it, so "expected" and "seen" appear only in
    // failed runs.
    if (!details.is_null())
        summary.update(details);
    DesktopHostChannels::printLine(QByteArray::fromStdString(summary.dump()));
    return exitCode;
}
