#include "host_options.h"

#include "autopilot_personas.h"
#include "phone_sizes.h"

#include "desktop/camera/scene_library.h"

#include <QCommandLineParser>
#include <QFile>
#include <QUrl>

// The two raw strings are joined at compile time into a single JSON object on one line; the first
// ends with the comma that separates it from the next key.
QString HostOptions::defaultConfigJson()
{
    return QStringLiteral(
        R"({"partner_code":"KELVORA_APP","color":"#E10700","device_type":"MOBILE",)"
        R"("referral_code":"","campaign_id":"","logo_ratio":3,"env":"dev"})");
}

namespace {

/// The host's options. They are read before the application exists, so the parser cannot learn
/// the program's name from it: the usage line is written here.
struct HostParser
{
    QCommandLineParser parser;
    const QCommandLineOption config{QStringLiteral("config"),
                                    QStringLiteral("Answer \"config\" with the JSON text in FILE."),
                                    QStringLiteral("FILE")};
    const QCommandLineOption closeReply{
        QStringLiteral("close-reply"),
        QStringLiteral("Reply to \"close\" with true or false (default true)."),
        QStringLiteral("true|false"), QStringLiteral("true")};
    const QCommandLineOption platform{QStringLiteral("platform"),
                                      QStringLiteral("Pose as ios or android (default android)."),
                                      QStringLiteral("ios|android"), QStringLiteral("android")};
    const QCommandLineOption inset{QStringLiteral("bottom-inset"),
                                   QStringLiteral("Safe-area inset below the content, in pixels."),
                                   QStringLiteral("N")};
    const QCommandLineOption trace{
        QStringLiteral("trace-channels"),
        QStringLiteral("Write every channel message and reply to FILE as JSON lines."),
        QStringLiteral("FILE")};
    const QCommandLineOption screenshot{
        QStringLiteral("screenshot"),
        QStringLiteral("Save a PNG of the window to FILE before quitting."),
        QStringLiteral("FILE")};
    const QCommandLineOption quitAfter{QStringLiteral("quit-after-ms"),
                                       QStringLiteral("Quit after N milliseconds."),
                                       QStringLiteral("N")};
    const QCommandLineOption firstFrame{
        QStringLiteral("quit-on-first-frame"),
        QStringLiteral("Print a first_frame line when the first screen is painted, then quit.")};
    const QCommandLineOption camera{QStringLiteral("camera"),
                                    QStringLiteral("Cameras: sim (simulated phone cameras, the "
                                                   "default) or system (this machine's)."),
                                    QStringLiteral("sim|system"), QStringLiteral("sim")};
    const QCommandLineOption scene{
        QStringLiteral("scene"),
        QStringLiteral("First scene of the simulated cameras (PageDown/PageUp switch): ") +
            ekyc::SceneLibrary::names().join(QStringLiteral(", ")),
        QStringLiteral("NAME"), QStringLiteral("face")};
    const QCommandLineOption dumpFrames{
        QStringLiteral("dump-frames"),
        QStringLiteral("Write the first delivered frames as frame descriptors into DIR."),
        QStringLiteral("DIR")};
    const QCommandLineOption dumpCount{QStringLiteral("dump-count"),
                                       QStringLiteral("How many frames --dump-frames writes."),
                                       QStringLiteral("N"), QStringLiteral("1")};
    const QCommandLineOption probeCamera{
        QStringLiteral("probe-camera"),
        QStringLiteral("Camera index for --dump-frames and --record-ms (default: by scene)."),
        QStringLiteral("N")};
    const QCommandLineOption recordMs{QStringLiteral("record-ms"),
                                      QStringLiteral("Record a video of N milliseconds."),
                                      QStringLiteral("N")};
    const QCommandLineOption backend{
        QStringLiteral("backend"),
        QStringLiteral("Use URL as the development backend (e.g. a sandbox on another port)."),
        QStringLiteral("URL")};
    const QCommandLineOption autopilot{
        QStringLiteral("autopilot"),
        QStringLiteral("Play a scripted customer through the screens: ") +
            AutopilotPersona::names().join(QStringLiteral(", ")),
        QStringLiteral("PERSONA")};
    const QCommandLineOption screenshots{
        QStringLiteral("screenshots"),
        QStringLiteral("With --autopilot: save a numbered PNG of every screen into DIR."),
        QStringLiteral("DIR")};
    const QCommandLineOption size{
        QStringLiteral("size"),
        QStringLiteral("Window of WIDTHxHEIGHT logical pixels (default 390x844, no inset)."),
        QStringLiteral("WxH")};
    const QCommandLineOption device{
        QStringLiteral("device"),
        QStringLiteral("Pose as a phone: its screen and bottom inset. One of: ") +
            PhoneSizes::describe(),
        QStringLiteral("NAME")};

    HostParser()
    {
        parser.setApplicationDescription(
            QStringLiteral("Desktop host of the eKYC onboarding module"));
        parser.addHelpOption();
        parser.addOptions({config, closeReply, platform, size, device, inset, trace, screenshot,
                           quitAfter, camera, scene, dumpFrames, dumpCount, probeCamera, recordMs,
                           backend, autopilot, screenshots, firstFrame});
    }
};

} // namespace

QString HostOptions::helpText()
{
    const HostParser host;
    const QString text = host.parser.helpText();
    return QStringLiteral("Usage: ekyc-host [options]") + text.mid(text.indexOf(u'\n'));
}

std::optional<HostOptions> HostOptions::parse(const QStringList &arguments, QString *error)
{
    HostParser host;
    QCommandLineParser &parser = host.parser;
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        *error = helpText();
        return std::nullopt;
    }

    HostOptions options;
    options.configJson = defaultConfigJson();
    if (parser.isSet(host.config)) {
        QFile file(parser.value(host.config));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
            return std::nullopt;
        }
        options.configJson = QString::fromUtf8(file.readAll());
    }
    const QString reply = parser.value(host.closeReply);
    if (reply != u"true" && reply != u"false") {
        *error = QStringLiteral("--close-reply takes true or false");
        return std::nullopt;
    }
    options.closeReply = reply == u"true";
    const QString os = parser.value(host.platform);
    if (os != u"ios" && os != u"android") {
        *error = QStringLiteral("--platform takes ios or android");
        return std::nullopt;
    }
    options.ios = os == u"ios";
    if (parser.isSet(host.size) && parser.isSet(host.device)) {
        *error = QStringLiteral("--size and --device both give the window's size: use one");
        return std::nullopt;
    }
    options.windowSize = PhoneSizes::defaultSize;
    if (parser.isSet(host.size)) {
        const auto size = PhoneSizes::parse(parser.value(host.size));
        if (!size) {
            *error = QStringLiteral("--size takes WIDTHxHEIGHT in logical pixels, e.g. 320x568");
            return std::nullopt;
        }
        options.windowSize = *size;
    }
    if (parser.isSet(host.device)) {
        const auto phone = PhoneSizes::find(parser.value(host.device));
        if (!phone) {
            *error = QStringLiteral("--device takes one of: ") + PhoneSizes::describe();
            return std::nullopt;
        }
        options.windowSize = phone->size;
        options.bottomInset = phone->bottomInset;
    }
    bool ok = false;
    // An inset given on its own overrides the phone's.
    if (parser.isSet(host.inset)) {
        options.bottomInset = parser.value(host.inset).toDouble(&ok);
        if (!ok || options.bottomInset < 0 ||
            options.bottomInset >= options.windowSize.height() / 2.0) {
            *error =
                QStringLiteral("--bottom-inset takes a number of pixels below half the height");
            return std::nullopt;
        }
    }
    options.traceFile = parser.value(host.trace);
    options.screenshotFile = parser.value(host.screenshot);
    if (parser.isSet(host.quitAfter)) {
        options.quitAfterMs = parser.value(host.quitAfter).toInt(&ok);
        if (!ok || options.quitAfterMs <= 0) {
            *error = QStringLiteral("--quit-after-ms takes a positive number");
            return std::nullopt;
        }
    }
    options.quitOnFirstFrame = parser.isSet(host.firstFrame);
    options.camera = parser.value(host.camera);
    if (options.camera != u"sim" && options.camera != u"system") {
        *error = QStringLiteral("--camera takes sim or system");
        return std::nullopt;
    }
    options.scene = parser.value(host.scene);
    if (!ekyc::SceneLibrary::find(options.scene)) {
        *error = QStringLiteral("--scene takes one of: ") +
                 ekyc::SceneLibrary::names().join(QStringLiteral(", "));
        return std::nullopt;
    }
    options.dumpFramesDir = parser.value(host.dumpFrames);
    options.dumpCount = parser.value(host.dumpCount).toInt(&ok);
    if (!ok || options.dumpCount <= 0) {
        *error = QStringLiteral("--dump-count takes a positive number");
        return std::nullopt;
    }
    if (parser.isSet(host.probeCamera)) {
        options.probeCamera = parser.value(host.probeCamera).toInt(&ok);
        if (!ok || options.probeCamera < 0) {
            *error = QStringLiteral("--probe-camera takes a camera index");
            return std::nullopt;
        }
    }
    if (parser.isSet(host.recordMs)) {
        options.recordMs = parser.value(host.recordMs).toInt(&ok);
        if (!ok || options.recordMs <= 0) {
            *error = QStringLiteral("--record-ms takes a positive number");
            return std::nullopt;
        }
    }
    if (parser.isSet(host.backend)) {
        // Paths are appended to the base, so it names a folder and ends with a slash. The module
        // logs every request's address, so the URL may carry no user name or password.
        QUrl url(parser.value(host.backend), QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty() ||
            (url.scheme() != u"http" && url.scheme() != u"https") || url.hasQuery() ||
            url.hasFragment() || !url.userInfo().isEmpty()) {
            *error = QStringLiteral("--backend takes an http or https URL without user or query");
            return std::nullopt;
        }
        if (!url.path().endsWith(u'/'))
            url.setPath(url.path() + u'/');
        options.backendUrl = url.toString();
    }
    options.autopilot = parser.value(host.autopilot);
    if (parser.isSet(host.autopilot) && !AutopilotPersona::names().contains(options.autopilot)) {
        *error = QStringLiteral("--autopilot takes one of: ") +
                 AutopilotPersona::names().join(QStringLiteral(", "));
        return std::nullopt;
    }
    options.screenshotsDir = parser.value(host.screenshots);
    if (!options.screenshotsDir.isEmpty() && options.autopilot.isEmpty()) {
        *error = QStringLiteral("--screenshots needs --autopilot");
        return std::nullopt;
    }
    if (!options.screenshotFile.isEmpty() && options.quitAfterMs == 0)
        options.quitAfterMs = 3000;
    return options;
}
