/*
 * Turns the command line into a checked HostOptions. parse() declares the options, lets
 * QCommandLineParser split the arguments, and then converts and checks the values one after
 * another. The first bad value ends it with a message in `error` and no result, so a caller never
 * sees half-filled options. Scene and persona names come from their own libraries, which keeps the
 * help text, the check and the error message on the same list.
 */
#include "host_options.h"

#include "autopilot_personas.h"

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

// `error` is written without a null check on failure, so it must point to a string. The first
// argument is taken as the program name, as QCommandLineParser expects.
std::optional<HostOptions> HostOptions::parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Desktop host of the eKYC onboarding module"));
    parser.addHelpOption();
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Answer \"config\" with the JSON text in FILE."),
                                    QStringLiteral("FILE"));
    // The fourth constructor argument is a default that value() returns when the option is absent.
    // Options declared without one yield an empty string then, which the fields below treat as
    // "not asked for".
    const QCommandLineOption closeReply(
        QStringLiteral("close-reply"),
        QStringLiteral("Reply to \"close\" with true or false (default true)."),
        QStringLiteral("true|false"), QStringLiteral("true"));
    const QCommandLineOption platform(QStringLiteral("platform"),
                                      QStringLiteral("Pose as ios or android (default android)."),
                                      QStringLiteral("ios|android"), QStringLiteral("android"));
    const QCommandLineOption inset(QStringLiteral("bottom-inset"),
                                   QStringLiteral("Safe-area inset below the content, in pixels."),
                                   QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption trace(
        QStringLiteral("trace-channels"),
        QStringLiteral("Write every channel message and reply to FILE as JSON lines."),
        QStringLiteral("FILE"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a PNG of the window to FILE before quitting."),
        QStringLiteral("FILE"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after-ms"),
                                       QStringLiteral("Quit after N milliseconds."),
                                       QStringLiteral("N"));
    const QCommandLineOption firstFrame(
        QStringLiteral("quit-on-first-frame"),
        QStringLiteral("Print a first_frame line when the first screen is painted, then quit."));
    const QCommandLineOption camera(QStringLiteral("camera"),
                                    QStringLiteral("Cameras: sim (simulated phone cameras, the "
                                                   "default) or system (this machine's)."),
                                    QStringLiteral("sim|system"), QStringLiteral("sim"));
    const QCommandLineOption scene(
        QStringLiteral("scene"),
        QStringLiteral("First scene of the simulated cameras (PageDown/PageUp switch): ") +
            ekyc::SceneLibrary::names().join(QStringLiteral(", ")),
        QStringLiteral("NAME"), QStringLiteral("face"));
    const QCommandLineOption dumpFrames(
        QStringLiteral("dump-frames"),
        QStringLiteral("Write the first delivered frames as frame descriptors into DIR."),
        QStringLiteral("DIR"));
    const QCommandLineOption dumpCount(QStringLiteral("dump-count"),
                                       QStringLiteral("How many frames --dump-frames writes."),
                                       QStringLiteral("N"), QStringLiteral("1"));
    // Has no parser default, so leaving it out keeps the field's -1, which means the camera is
    // chosen by scene.
    const QCommandLineOption probeCamera(
        QStringLiteral("probe-camera"),
        QStringLiteral("Camera index for --dump-frames and --record-ms (default: by scene)."),
        QStringLiteral("N"));
    const QCommandLineOption recordMs(QStringLiteral("record-ms"),
                                      QStringLiteral("Record a video of N milliseconds."),
                                      QStringLiteral("N"));
    const QCommandLineOption backend(
        QStringLiteral("backend"),
        QStringLiteral("Use URL as the development backend (e.g. a sandbox on another port)."),
        QStringLiteral("URL"));
    const QCommandLineOption autopilot(
        QStringLiteral("autopilot"),
        QStringLiteral("Play a scripted customer through the screens: ") +
            AutopilotPersona::names().join(QStringLiteral(", ")),
        QStringLiteral("PERSONA"));
    const QCommandLineOption screenshots(
        QStringLiteral("screenshots"),
        QStringLiteral("With --autopilot: save a numbered PNG of every screen into DIR."),
        QStringLiteral("DIR"));
    // An option missing from this list would be refused as unknown by parse() below.
    parser.addOptions({config, closeReply, platform, inset, trace, screenshot, quitAfter, camera,
                       scene, dumpFrames, dumpCount, probeCamera, recordMs, backend, autopilot,
                       screenshots, firstFrame});
    // parse() reports an unknown option or a missing value by returning false, where process()
    // would print and exit by itself. It also needs no application object, which matters because
    // main() calls this before creating one.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // Help uses the failure path too, and main() recognises it from the arguments to choose the
    // stream and exit code. It is tested before the values are checked, so --help works next to a
    // bad value.
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return std::nullopt;
    }

    HostOptions options;
    // A file given with --config replaces this text as a whole; the two are not merged.
    options.configJson = defaultConfigJson();
    if (parser.isSet(config)) {
        QFile file(parser.value(config));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
            return std::nullopt;
        }
        // The content is not checked to be JSON here.
        options.configJson = QString::fromUtf8(file.readAll());
    }
    const QString reply = parser.value(closeReply);
    // The comparison is exact and case-sensitive, so "True" is refused. An absent option passes
    // through its default.
    if (reply != u"true" && reply != u"false") {
        *error = QStringLiteral("--close-reply takes true or false");
        return std::nullopt;
    }
    options.closeReply = reply == u"true";
    const QString os = parser.value(platform);
    if (os != u"ios" && os != u"android") {
        *error = QStringLiteral("--platform takes ios or android");
        return std::nullopt;
    }
    options.ios = os == u"ios";
    // Shared by the numeric conversions below. Each one overwrites it, so it has to be tested
    // before the next conversion.
    bool ok = false;
    // Fractions such as 34.5 are accepted; text that is not a number clears `ok`.
    options.bottomInset = parser.value(inset).toDouble(&ok);
    if (!ok || options.bottomInset < 0) {
        *error = QStringLiteral("--bottom-inset takes a number of pixels");
        return std::nullopt;
    }
    // Neither path is tried here; a file that cannot be written shows up when the host opens or
    // saves it.
    options.traceFile = parser.value(trace);
    options.screenshotFile = parser.value(screenshot);
    if (parser.isSet(quitAfter)) {
        options.quitAfterMs = parser.value(quitAfter).toInt(&ok);
        // Zero is refused because the field uses it for "no time limit". Text beyond the range of
        // int, such as 3000000000, fails through `ok`.
        if (!ok || options.quitAfterMs <= 0) {
            *error = QStringLiteral("--quit-after-ms takes a positive number");
            return std::nullopt;
        }
    }
    options.quitOnFirstFrame = parser.isSet(firstFrame);
    options.camera = parser.value(camera);
    if (options.camera != u"sim" && options.camera != u"system") {
        *error = QStringLiteral("--camera takes sim or system");
        return std::nullopt;
    }
    options.scene = parser.value(scene);
    // Checked with --camera system as well, since the scene also decides which camera a dump or
    // recording uses when no index is given.
    if (!ekyc::SceneLibrary::find(options.scene)) {
        *error = QStringLiteral("--scene takes one of: ") +
                 ekyc::SceneLibrary::names().join(QStringLiteral(", "));
        return std::nullopt;
    }
    options.dumpFramesDir = parser.value(dumpFrames);
    // Converted even without --dump-frames; the default "1" then passes the check.
    options.dumpCount = parser.value(dumpCount).toInt(&ok);
    if (!ok || options.dumpCount <= 0) {
        *error = QStringLiteral("--dump-count takes a positive number");
        return std::nullopt;
    }
    if (parser.isSet(probeCamera)) {
        options.probeCamera = parser.value(probeCamera).toInt(&ok);
        // Index 0 is valid. Refusing negative numbers keeps -1 free as the "choose by scene"
        // marker.
        if (!ok || options.probeCamera < 0) {
            *error = QStringLiteral("--probe-camera takes a camera index");
            return std::nullopt;
        }
    }
    if (parser.isSet(recordMs)) {
        options.recordMs = parser.value(recordMs).toInt(&ok);
        // A recording length of 0 stands for "no recording" in the field, so it cannot be given
        // explicitly.
        if (!ok || options.recordMs <= 0) {
            *error = QStringLiteral("--record-ms takes a positive number");
            return std::nullopt;
        }
    }
    if (parser.isSet(backend)) {
        // Paths are appended to the base, so it names a folder and ends with a slash. The module
        // logs every request's address, so the URL may carry no user name or password.
        QUrl url(parser.value(backend), QUrl::StrictMode);
        // Strict mode makes malformed text invalid instead of repairing it. The host is tested
        // separately because a URL can be valid without one. QUrl lowercases the scheme, so "HTTP"
        // passes too.
        if (!url.isValid() || url.host().isEmpty() ||
            (url.scheme() != u"http" && url.scheme() != u"https") || url.hasQuery() ||
            url.hasFragment() || !url.userInfo().isEmpty()) {
            *error = QStringLiteral("--backend takes an http or https URL without user or query");
            return std::nullopt;
        }
        // A path of /api becomes /api/, an empty path becomes /, and one that already ends in a
        // slash stays as it is.
        if (!url.path().endsWith(u'/'))
            url.setPath(url.path() + u'/');
        options.backendUrl = url.toString();
    }
    options.autopilot = parser.value(autopilot);
    // Testing isSet() lets an absent option stay empty, which means no autopilot, while a given
    // name has to be on the list.
    if (parser.isSet(autopilot) && !AutopilotPersona::names().contains(options.autopilot)) {
        *error = QStringLiteral("--autopilot takes one of: ") +
                 AutopilotPersona::names().join(QStringLiteral(", "));
        return std::nullopt;
    }
    options.screenshotsDir = parser.value(screenshots);
    // Depends on the autopilot name stored above, so this check has to come after it.
    if (!options.screenshotsDir.isEmpty() && options.autopilot.isEmpty()) {
        *error = QStringLiteral("--screenshots needs --autopilot");
        return std::nullopt;
    }
    // The window picture is taken by the quit timer, so asking for one without a time needs a
    // timer as well. --screenshot alone gives 3000 ms; together with --quit-after-ms 500 it stays
    // at 500. A 0 here can only mean that no time was given.
    if (!options.screenshotFile.isEmpty() && options.quitAfterMs == 0)
        options.quitAfterMs = 3000;
    return options;
}
