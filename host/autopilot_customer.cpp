/*
 * Plays a customer at the module's screens through the UI driver: it finds items by object name,
 * clicks and types, and waits until the screen shows what the step expects. The screen waits go
 * through waitFor, which ends early when an unexpected error toast, a dialog or a missing screen
 * stands in the way; a wait that fails throws AutopilotFailure or AutopilotStop and so ends the
 * calling step. The expect methods also keep state for the steps after them: an expected popup
 * stays acknowledged until it is gone or a screen is reached, so later taps may work inside it.
 * Counts of codes and host results must be taken before the action that raises them, because the
 * later wait looks for more than that count.
 */
#include "autopilot_customer.h"

#include "desktop_host_channels.h"
#include "fast_forward_clock.h"

#include "desktop/app_state.h"
#include "desktop/camera/scene_library.h"
#include "desktop/camera/simulated_camera_controller.h"
#include "desktop/camera/simulated_scenes.h"
#include "desktop/network_relay.h"
#include "desktop/ui_driver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

// Generous for a loaded machine; a wait ends as soon as its condition holds.
constexpr int waitMs = 20000;
// Countdown seconds per real millisecond while the customer waits for the code to expire.
constexpr int countdownSpeed = 1000;
// How often the customer looks at his phone for a code that has not come yet.
constexpr int outboxLookMs = 100;

// Recognises a toast by the two properties it declares, since property() gives an invalid QVariant
// for a name the object does not have. Renaming either one in the toast would make it an ordinary
// popup here, and its errors would no longer end a wait.
bool isToast(const QObject *popup)
{
    return popup->property("error").isValid() && popup->property("message").isValid();
}

bool isDialog(const QObject *popup)
{
    return popup->property("dialogKey").isValid();
}

// Toasts share one fixed name whatever their object name is, so callers can allow "toast" as they
// allow a dialog by its name.
QString popupName(const QObject *popup)
{
    return isToast(popup) ? QStringLiteral("toast") : popup->objectName();
}

struct ReplyDeleter
{
    // A reply can still have events on their way when its owner goes out of scope, also while an
    // exception unwinds, so the event loop deletes it.
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

} // namespace

// The relay and the scenes are not set here; the methods that use them check for null first.
AutopilotCustomer::AutopilotCustomer(Setup setup)
    : m_ui(setup.ui)
    , m_clock(setup.clock)
    , m_backend(std::move(setup.backend))
    , m_screenshotsDir(std::move(setup.screenshotsDir))
{}

// The last open popup counts as the topmost and hides the page's name. With a toast over a page
// this gives "toast", while currentPage still gives the page.
QString AutopilotCustomer::currentScreen() const
{
    const QList<QObject *> popups = m_ui.openPopups();
    return popups.isEmpty() ? currentPage() : popupName(popups.last());
}

QString AutopilotCustomer::currentPage() const
{
    const QObject *page = m_ui.topPage();
    return page ? page->objectName() : QString();
}

// Builds the "found instead" half of a failure, the page first and then the popups in their order,
// for example: screen login, error toast "No network", dialog confirm.
QString AutopilotCustomer::describePopups() const
{
    QStringList seen;
    for (const QObject *popup : m_ui.openPopups()) {
        if (isToast(popup))
            seen.append(QStringLiteral("%1 toast \"%2\"")
                            .arg(popup->property("error").toBool() ? u"error" : u"plain",
                                 popup->property("message").toString()));
        else
            seen.append((isDialog(popup) ? QStringLiteral("dialog ") : QStringLiteral("popup ")) +
                        popup->objectName());
    }
    seen.prepend(QStringLiteral("screen ") + currentPage());
    return seen.join(QStringLiteral(", "));
}

// Tells whether waiting longer is pointless. Plain toasts and popups that are neither toast nor
// dialog do not block; an error toast or a dialog does, unless its name is the allowed one or in
// m_alsoExpected. The text in problem is filled for a popup but left alone for a missing screen,
// which failOrStop looks up itself.
bool AutopilotCustomer::blocked(const QString &allowedPopup, QString *problem) const
{
    if (!m_missing.isEmpty())
        return true;
    for (const QObject *popup : m_ui.openPopups()) {
        if (popupName(popup) == allowedPopup || m_alsoExpected.contains(popupName(popup)))
            continue;
        if ((isToast(popup) && popup->property("error").toBool()) || isDialog(popup)) {
            *problem = describePopups();
            // The description is taken at this moment because an error toast may be gone by the
            // time the failure is reported.
            return true;
        }
    }
    return false;
}

// Returns when done holds and throws otherwise, so the code after a call may rely on the
// condition. The done function runs repeatedly, and once more after the wait, so it must bear
// repetition; callers use it to store what they found.
void AutopilotCustomer::waitFor(const QString &expected, const std::function<bool()> &done,
                                const QString &allowedPopup)
{
    QString problem;
    m_ui.waitUntil([&] { return done() || blocked(allowedPopup, &problem); }, waitMs);
    // The wait may have ended by success, by a blocking popup or by time running out. Asking again
    // settles it, and a condition that holds wins over a popup that blocks.
    if (done())
        return;
    failOrStop(expected, problem);
}

// Does not return. A missing screen that is exactly the one expected is a stop, any other missing
// screen a failure, and without one the popup's description or the present state is reported.
void AutopilotCustomer::failOrStop(const QString &expected, const QString &problem) const
{
    if (!m_missing.isEmpty()) {
        const QString missing = *m_missing.begin();
        // The comparison is with the wording expectScreen passes, so the two texts must change
        // together. expectOneOf words its expectation differently, so a missing screen there ends
        // as a failure.
        if (expected == QStringLiteral("screen ") + missing)
            throw AutopilotStop{missing};
        throw AutopilotFailure{expected, QStringLiteral("the module asked for the screen ") +
                                             missing + QStringLiteral(", not in this build")};
    }
    throw AutopilotFailure{expected, problem.isEmpty() ? describePopups() : problem};
}

// The page must be on top with no popup left over it, not even a plain toast.
void AutopilotCustomer::expectScreen(const QString &name)
{
    waitFor(QStringLiteral("screen ") + name, [&] {
        const QObject *page = m_ui.topPage();
        return page && page->objectName() == name && m_ui.openPopups().isEmpty();
    });
    // Reaching a screen ends the allowances made for the way to it; kept longer, they would let a
    // later dialog of the same name pass unnoticed.
    m_acknowledgedPopup.clear();
    m_alsoExpected.clear();
    // Expecting the same screen twice in a row records it once, but coming back to it after
    // another one records it again: A, A, B, A becomes A, B, A.
    if (m_screens.isEmpty() || m_screens.last() != name)
        m_screens.append(name);
}

QString AutopilotCustomer::expectOneOf(const QStringList &names)
{
    QString shown;
    waitFor(QStringLiteral("one of the screens ") + names.join(QStringLiteral(", ")), [&] {
        const QObject *page = m_ui.topPage();
        if (!page || !names.contains(page->objectName()) || !m_ui.openPopups().isEmpty())
            return false;
        shown = page->objectName();
        return true;
    });
    // Goes through expectScreen so that the chosen screen is recorded and the allowances are
    // cleared as for a screen expected by name.
    expectScreen(shown);
    return shown;
}

// The popup must be the topmost one; it is also passed as allowed, or a dialog being waited for
// would itself end the wait while another popup lies over it.
void AutopilotCustomer::expectPopup(const QString &name)
{
    waitFor(
        name,
        [&] {
            const QList<QObject *> popups = m_ui.openPopups();
            return !popups.isEmpty() && popupName(popups.last()) == name;
        },
        name);
    // From here on waitForItem tolerates this popup, which lets taps and typing reach the items
    // inside it.
    m_acknowledgedPopup = name;
}

// The acknowledged popup may still be closing, so it is tolerated during the wait. Another dialog
// or an error toast still ends it.
void AutopilotCustomer::expectNoPopup()
{
    waitFor(
        QStringLiteral("no popup"), [&] { return m_ui.openPopups().isEmpty(); },
        m_acknowledgedPopup);
    m_acknowledgedPopup.clear();
}

// Toasts of either kind are tolerated while waiting, so an error toast does not cut short the wait
// for a plain one. The message is copied inside the condition because the toast may close soon
// after.
QString AutopilotCustomer::expectToast(bool error)
{
    QString message;
    waitFor(
        error ? QStringLiteral("an error toast") : QStringLiteral("a toast"),
        [&] {
            for (const QObject *popup : m_ui.openPopups()) {
                if (isToast(popup) && popup->property("error").toBool() == error) {
                    message = popup->property("message").toString();
                    return true;
                }
            }
            return false;
        },
        QStringLiteral("toast"));
    return message;
}

void AutopilotCustomer::dismissToast()
{
    // The top of the window is never under a toast, which sits near the bottom.
    m_ui.clickAt(QPointF(m_ui.window().width() / 2.0, 8));
    waitFor(
        QStringLiteral("the toast gone"),
        [&] {
            const QList<QObject *> popups = m_ui.openPopups();
            return std::none_of(popups.begin(), popups.end(), isToast);
        },
        QStringLiteral("toast"));
}

// The counter rises even when nothing is saved, so numbering is the same with and without a
// folder: the first shot of state "form" is 01-form, the tenth 10-form.
void AutopilotCustomer::shot(const QString &state)
{
    const QString base = QStringLiteral("%1-%2").arg(++m_shots, 2, 10, QLatin1Char('0')).arg(state);
    const QString file = base + QStringLiteral(".png");
    const QString auditFile = base + QStringLiteral(".audit.json");
    const ekyc::LayoutAudit audit = m_ui.auditLayout();
    const QString title = m_ui.shownTitle();
    if (!m_screenshotsDir.isEmpty()) {
        const QString path = QDir(m_screenshotsDir).filePath(file);
        if (!m_ui.saveScreenshot(path))
            throw AutopilotFailure{QStringLiteral("a screenshot saved to ") + path,
                                   QStringLiteral("the file could not be written")};
        QJsonObject report = audit.toJson();
        report.insert(QStringLiteral("screen"), currentScreen());
        report.insert(QStringLiteral("state"), state);
        report.insert(QStringLiteral("title"), title);
        report.insert(QStringLiteral("picture"), file);
        QFile out(QDir(m_screenshotsDir).filePath(auditFile));
        // Flushing forces buffered bytes out, so a full disk shows up here and not unnoticed when
        // the file closes.
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(report).toJson()) < 0 ||
            !out.flush())
            throw AutopilotFailure{QStringLiteral("the layout audit saved to ") + out.fileName(),
                                   out.errorString()};
    }
    using Json = nlohmann::ordered_json;
    const bool saved = !m_screenshotsDir.isEmpty();
    // Printed after both files are written, so a reader of stdout can open them as soon as the
    // line arrives. The file names are empty when there is no folder.
    DesktopHostChannels::printLine(QByteArray::fromStdString(Json{
        {"type", "screen"},
        {"name", currentScreen().toStdString()},
        {"state", state.toStdString()},
        {"title", title.toStdString()},
        {"file", saved ? file.toStdString() : std::string()},
        {"audit", saved ? auditFile.toStdString() : std::string()},
        {"violations", audit.violations.size()},
        {"designExceptions", audit.designExceptions.size()}}.dump()));
}

// Waits until the item is both shown and enabled. The condition stores the pointer, and waitFor
// returns only after it held, so the result is not null.
QQuickItem *AutopilotCustomer::waitForItem(const QString &name)
{
    QQuickItem *item = nullptr;
    waitFor(
        name, [&] { return (item = m_ui.findShown(name)) != nullptr && item->isEnabled(); },
        m_acknowledgedPopup);
    return item;
}

void AutopilotCustomer::tap(const QString &name)
{
    scrollTo(name);
    // The item is looked up again after scrolling, so the click goes to what is shown and enabled
    // now.
    m_ui.click(waitForItem(name));
}

// Clicks the named item and returns the item that really has the focus: the field itself or one
// nested in it, found by walking up from the focus item to the field.
QQuickItem *AutopilotCustomer::focusField(const QString &name)
{
    QQuickItem *field = waitForItem(name);
    m_ui.click(field);
    // The name may be a labelled field's, whose text input inside it takes the focus.
    QQuickItem *focused = nullptr;
    waitFor(name + QStringLiteral(" taking the keyboard focus"), [&] {
        QQuickItem *item = field->window() ? field->window()->activeFocusItem() : nullptr;
        for (QQuickItem *up = item; up; up = up->parentItem()) {
            if (up == field) {
                focused = item;
                return true;
            }
        }
        return false;
    });
    return focused;
}

void AutopilotCustomer::typeInto(const QString &name, const QString &text)
{
    focusField(name);
    m_ui.typeText(text);
}

void AutopilotCustomer::replaceText(const QString &name, const QString &text)
{
    QQuickItem *input = focusField(name);
    // The click may have put the cursor in the middle of the text, and Backspace deletes only what
    // is before it.
    m_ui.pressKey(Qt::Key_End);
    // The length is read once, before the first key, so the number of presses is fixed even if the
    // field reformats its text while it shrinks.
    for (qsizetype left = input->property("text").toString().size(); left > 0; --left)
        m_ui.pressKey(Qt::Key_Backspace);
    m_ui.typeText(text);
}

void AutopilotCustomer::scrollTo(const QString &name)
{
    if (!m_ui.scrollIntoView(waitForItem(name)))
        throw AutopilotFailure{name + QStringLiteral(" inside the window"),
                               QStringLiteral("it cannot be scrolled into view")};
}

// Looks once without waiting, so the list may be empty; expect something on the screen first.
QList<QQuickItem *> AutopilotCustomer::shownWithPrefix(const QString &prefix)
{
    return m_ui.findAllShown(
        [&](QQuickItem *item) { return item->objectName().startsWith(prefix); });
}

void AutopilotCustomer::expectText(const QString &name, const QString &text)
{
    waitFor(QStringLiteral("%1 saying \"%2\"").arg(name, text), [&] {
        const QQuickItem *item = m_ui.findShown(name);
        return item && item->property("text").toString() == text;
    });
}

void AutopilotCustomer::expectProperty(const QString &name, const char *property,
                                       const QVariant &value)
{
    waitFor(QStringLiteral("%1 with %2 = %3")
                .arg(name, QString::fromLatin1(property), value.toString()),
            [&] {
                const QQuickItem *item = m_ui.findShown(name);
                return item && item->property(property) == value;
            });
}

// An item can be shown and still have nothing drawn in it, so the driver is asked about its
// painted content too.
void AutopilotCustomer::expectInk(const QString &name)
{
    waitFor(name + QStringLiteral(" painted"), [&] {
        const QQuickItem *item = m_ui.findShown(name);
        return item && m_ui.showsInk(item);
    });
}

void AutopilotCustomer::expectShown(const QString &name)
{
    waitFor(name + QStringLiteral(" shown"), [&] { return m_ui.findShown(name) != nullptr; });
}

void AutopilotCustomer::expectPicture(const QString &name)
{
    constexpr int imageReady = 1; // Image.Ready
    waitFor(name + QStringLiteral(" loaded"), [&] {
        const QQuickItem *picture = m_ui.findShown(name);
        return picture && picture->property("status").toInt() == imageReady;
    });
}

// Asks the sandbox for the messages sent to this phone and returns the codes of one purpose in the
// order of the answer. An empty list means no code yet; an answer without a message array is a
// failure.
QStringList AutopilotCustomer::outboxCodes(const QString &phone, CodeFor purpose)
{
    // The sandbox's names for the two messages.
    const QString wanted =
        purpose == CodeFor::Signature ? QStringLiteral("final") : QStringLiteral("register");
    // Relative resolution replaces what follows the last slash of the backend's path: "/api/"
    // leads to "/api/sandbox/outbox", but "/api" to "/sandbox/outbox".
    QUrl url = m_backend.resolved(QUrl(QStringLiteral("sandbox/outbox")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("phone"), phone);
    url.setQuery(query);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(m_network.get(QNetworkRequest(url)));
    if (!m_ui.waitUntil([&] { return reply->isFinished(); }, waitMs))
        throw AutopilotFailure{QStringLiteral("an answer from ") + url.toString(),
                               QStringLiteral("none within the wait")};
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    const QJsonValue messages = answer.value(u"data").toObject().value(u"messages");
    if (reply->error() != QNetworkReply::NoError || !messages.isArray())
        throw AutopilotFailure{QStringLiteral("the sandbox's outbox at ") + url.toString(),
                               reply->errorString()};
    QStringList codes;
    for (const QJsonValue &message : messages.toArray()) {
        if (message.toObject().value(u"purpose").toString() == wanted)
            codes.append(message.toObject().value(u"otp").toString());
    }
    return codes;
}

int AutopilotCustomer::otpCount(const QString &phone, CodeFor purpose)
{
    return int(outboxCodes(phone, purpose).size());
}

// The known count must come from otpCount before the code is requested; taken later, it may
// include the new code, and the wait would be for yet another one. The last entry is returned, so
// with known = 1 and three codes listed it is the third.
QString AutopilotCustomer::newestOtp(const QString &phone, int known, CodeFor purpose)
{
    // The code arrives once the sandbox has answered the module's request; the customer looks
    // at his phone again every so often, the event loop running meanwhile.
    const QString expected = QStringLiteral("a new code in the outbox of ") + phone;
    // 20000 ms at 100 ms a pause makes 200 looks; the time the requests take comes on top.
    for (int look = 0; look < waitMs / outboxLookMs; ++look) {
        const QStringList codes = outboxCodes(phone, purpose);
        if (codes.size() > known)
            return codes.last();
        QString problem;
        // This wait is the pause between two looks. Its condition is the trouble itself, so true
        // means the module is blocked and a timeout is the normal case.
        if (m_ui.waitUntil([&] { return blocked(QString(), &problem); }, outboxLookMs))
            failOrStop(expected, problem);
    }
    throw AutopilotFailure{expected, QStringLiteral("none within the wait")};
}

void AutopilotCustomer::noteHostMessage(const QString &channel, const QString &method)
{
    if (channel == u"success")
        ++m_hostResults;
    else if (channel == u"event")
        m_hostEvents.append(method);
}

// Searches all events noted so far, so one that arrived before this call satisfies it at once.
void AutopilotCustomer::expectHostEvent(const QString &name)
{
    waitFor(QStringLiteral("the event ") + name + QStringLiteral(" at the host"),
            [&] { return m_hostEvents.contains(name); });
}

// Pass the number of results seen before the action: with known = 0 the first result ends the
// wait.
void AutopilotCustomer::expectHostResult(int known)
{
    waitFor(QStringLiteral("the result handed to the host"), [&] { return m_hostResults > known; });
}

void AutopilotCustomer::waitForCountdownEnd()
{
    m_clock.setSpeed(countdownSpeed);
    waitFor(QStringLiteral("the resend link enabled"), [&] {
        const QQuickItem *link = m_ui.findShown(QStringLiteral("otpResend"));
        return link && link->isEnabled();
    });
    // Back to normal speed, so that a countdown started later is not rushed.
    m_clock.setSpeed(1);
}

// Pages offer their camera under "camera" or, failing that, under "liveness". The result is null
// when the page has neither, or when there is no page.
QObject *AutopilotCustomer::pageCamera() const
{
    const QObject *page = m_ui.topPage();
    if (!page)
        return nullptr;
    if (auto *camera = page->property("camera").value<QObject *>())
        return camera;
    return page->property("liveness").value<QObject *>();
}

// Switches the simulated cameras by key presses, as a user of the host would, and returns once a
// frame has arrived after the switch.
void AutopilotCustomer::showScene(const QString &scene)
{
    if (!m_scenes)
        throw AutopilotFailure{QStringLiteral("the simulated cameras showing ") + scene,
                               QStringLiteral("the host runs the system camera")};
    const QString screen = currentPage();
    waitFor(QStringLiteral("the camera of ") + screen + QStringLiteral(" ready"), [&] {
        const QObject *camera = pageCamera();
        return camera && camera->property("isCameraReady").toBool();
    });
    // The keys step through the host's scene list, the last one followed by the first.
    const QStringList names = ekyc::SceneLibrary::names();
    const auto count = names.size();
    // Steps forward from the present scene, the added count keeping the value from going negative.
    // With 5 scenes, from index 1 to index 4 it is 3, more than 5 / 2 = 2, so PageUp gets there in
    // two presses instead of three.
    const auto ahead = (names.indexOf(scene) - names.indexOf(m_scenes->scene()) + count) % count;
    const Qt::Key key = ahead <= count / 2 ? Qt::Key_PageDown : Qt::Key_PageUp;
    for (qsizetype press = 0; m_scenes->scene() != scene; ++press) {
        // An unknown scene fails before any key is pressed, a known one after a full round without
        // reaching it.
        if (!names.contains(scene) || press == count)
            throw AutopilotFailure{QStringLiteral("the scene ") + scene,
                                   QStringLiteral("the host only shows ") + names.join(u", ")};
        m_ui.pressKey(key);
    }
    // Needed even when no key was pressed, so that a capture right after this call has a frame to
    // check.
    waitForCameraFrame();
}

void AutopilotCustomer::waitForCameraFrame()
{
    // A capture checks the latest frame: the one delivered after the switch shows the scene.
    const QObject *camera = pageCamera();
    const auto *controller = camera ? qobject_cast<const ekyc::SimulatedCameraController *>(
                                          camera->property("controller").value<QObject *>())
                                    : nullptr;
    if (!controller)
        throw AutopilotFailure{QStringLiteral("a simulated camera on ") + currentPage(),
                               QStringLiteral("no camera")};
    const int before = controller->framesDelivered();
    // The page may destroy its camera during the wait. The guarded pointer then turns null and the
    // wait fails instead of reading a deleted object.
    const QPointer<const ekyc::SimulatedCameraController> watched(controller);
    waitFor(QStringLiteral("a camera frame on ") + currentPage(),
            [&] { return watched && watched->framesDelivered() > before; });
    m_ui.settle();
}

// Returns when the page's camera has let go of its controller, so that bringAppBack afterwards
// sees a real restart.
void AutopilotCustomer::sendAppToBackground()
{
    ekyc::AppState::sendToBackground();
    const QString screen = currentPage();
    waitFor(QStringLiteral("the camera of ") + screen + QStringLiteral(" released"), [&] {
        const QObject *camera = pageCamera();
        return !camera || !camera->property("controller").value<QObject *>();
    });
}

void AutopilotCustomer::bringAppBack()
{
    ekyc::AppState::bringToForeground();
    // A page without a camera has nothing to wait for.
    if (!pageCamera())
        return;
    const QString screen = currentPage();
    waitFor(QStringLiteral("the camera of ") + screen + QStringLiteral(" back"), [&] {
        const QObject *camera = pageCamera();
        return camera && camera->property("isCameraReady").toBool();
    });
    waitForCameraFrame();
}

// Arms the cut and returns at once; it takes effect with the next answer, so call it before the
// step whose answer is to be lost.
void AutopilotCustomer::loseNetworkAtNextAnswer(int milliseconds)
{
    if (!m_relay)
        throw AutopilotFailure{QStringLiteral("a network the host can cut"),
                               QStringLiteral("the module talks to the backend directly")};
    m_relay->cutAtNextAnswerFor(milliseconds);
}

// Waits on the driver directly, because waitFor would take that error toast for a blocking one.
// Without a relay there is nothing to cut, and it returns at once.
void AutopilotCustomer::waitForNetwork()
{
    // The toast that told him of the lost network may still show meanwhile.
    if (!m_ui.waitUntil([&] { return !m_relay || m_relay->isOnline(); }, waitMs))
        throw AutopilotFailure{QStringLiteral("the network back"), QStringLiteral("still cut")};
}
