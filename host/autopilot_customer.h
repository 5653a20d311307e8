#pragma once

#include <QNetworkAccessManager>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

class FastForwardClock;
class QQuickItem;

namespace ekyc {
class NetworkRelay;
class SimulatedScenes;
class UiDriver;
} // namespace ekyc

/// The persona cannot go on: the screen it needs next is not part of this build.
struct AutopilotStop
{
    QString screen;
};

/// The onboarding did not do what the persona expected.
struct AutopilotFailure
{
    QString expected;
    QString seen;
};

/// The autopilot's customer: eyes and hands on the real screens. Every action goes through the
/// UI driver as taps and key presses; what he reads comes from the screens, from the screen
/// reader's names and from the sandbox's SMS outbox (his phone). Actions throw AutopilotStop or
/// AutopilotFailure; the persona runner catches them.
class AutopilotCustomer
{
public:
    struct Setup
    {
        ekyc::UiDriver &ui;
        FastForwardClock &clock;
        /// The backend's base URL; the sandbox serves its outbox there.
        QUrl backend;
        /// Where the numbered screenshots go ("" saves none).
        QString screenshotsDir;
    };

    explicit AutopilotCustomer(Setup setup);

    /// Waits for the named page to be on top. Stops when the module asked for a screen this build
    /// does not have (this one or another).
    void expectScreen(const QString &name);
    /// Waits for one of the named pages to be on top and returns its name.
    QString expectOneOf(const QStringList &names);
    /// The named dialog may open too, before or beneath the one the persona waits for; waits do
    /// not fail on it until the next screen.
    void alsoExpectPopup(const QString &name) { m_alsoExpected.insert(name); }
    /// Waits for the named dialog or sheet to open; the following actions take place on it.
    void expectPopup(const QString &name);
    /// Waits until no dialog, sheet or toast is shown.
    void expectNoPopup();
    /// Waits for a toast and returns its message; `error` says which kind is expected.
    QString expectToast(bool error);
    /// Taps beside the toast, which closes it.
    void dismissToast();

    /// Saves the next numbered screenshot ("01-step-one-empty.png") and prints a screen line.
    void shot(const QString &state);

    /// Finds a shown item by object name or accessible name within the wait and taps it.
    void tap(const QString &name);
    /// Taps the field and types the text with key clicks.
    void typeInto(const QString &name, const QString &text);
    /// Taps the field, deletes what it holds and types the text.
    void replaceText(const QString &name, const QString &text);
    /// Swipes until the named item is in view (the customer looks at it).
    void scrollTo(const QString &name);
    /// Waits until the named item is shown with exactly this text.
    void expectText(const QString &name, const QString &text);
    /// Waits until the named item is shown.
    void expectShown(const QString &name);
    /// Waits until the named item is shown with its `property` equal to `value` (a page that
    /// has loaded, say).
    void expectProperty(const QString &name, const char *property, const QVariant &value);
    /// Waits until text is painted inside the named item (a web page shown, not only loaded).
    void expectInk(const QString &name);
    /// Waits until the named picture has loaded (pictures given as data load off the UI thread).
    void expectPicture(const QString &name);
    /// The shown items whose object name starts with `prefix`, in tree order.
    QList<QQuickItem *> shownWithPrefix(const QString &prefix);

    /// What a one-time code was sent for: the registration at step one, or signing the terms
    /// at the end of step four.
    enum class CodeFor
    {
        Registration,
        Signature
    };

    /// The newest code sent to `phone` for `purpose`, once more than `known` such messages are
    /// in the outbox (so a resend is waited for).
    QString newestOtp(const QString &phone, int known = 0, CodeFor purpose = CodeFor::Registration);
    /// How many codes for `purpose` the outbox holds for `phone`.
    int otpCount(const QString &phone, CodeFor purpose = CodeFor::Registration);

    /// Lets the module's countdowns run fast until the OTP countdown shows 0 seconds.
    void waitForCountdownEnd();

    /// The simulated cameras the host's PageDown and PageUp keys switch (none: the host runs
    /// the system camera, and camera screens fail).
    void useScenes(ekyc::SimulatedScenes *scenes) { m_scenes = scenes; }
    /// Waits for the camera of the screen on top to show its preview, presses PageDown or
    /// PageUp (whichever is shorter) until the host shows `scene`, and waits for a frame of it.
    void showScene(const QString &scene);

    /// He switches to another app: the phone takes the camera away. Waits until the page on top
    /// has let its camera go (a page without a camera has nothing to let go).
    void sendAppToBackground();
    /// He comes back to the app; waits until the camera of the page on top shows again.
    void bringAppBack();

    /// The host's stand-in for the phone's network (none: the module talks to the backend
    /// directly, and the network cannot be lost).
    void useNetwork(ekyc::NetworkRelay *network) { m_relay = network; }
    /// The phone loses its signal for `milliseconds` as the backend's next answer comes back.
    void loseNetworkAtNextAnswer(int milliseconds);
    /// Waits until the phone has its signal again.
    void waitForNetwork();

    /// Called by the host for each screen the module asked for and this build does not have.
    void noteMissingScreen(const QString &name) { m_missing.insert(name); }
    /// Called by the host for each event ("event", its name) and each result ("success", …)
    /// the module hands it.
    void noteHostMessage(const QString &channel, const QString &method);
    /// How many results the host has received so far.
    int hostResults() const { return m_hostResults; }
    /// Waits until the host has received more than `known` results.
    void expectHostResult(int known);
    /// Waits until the host has received the named event (some follow a backend answer the
    /// customer does not see).
    void expectHostEvent(const QString &name);

    /// The page or popup the customer sees now.
    QString currentScreen() const;
    /// The page on top, whatever popup covers it.
    QString currentPage() const;
    /// The pages passed, in order.
    const QStringList &screens() const { return m_screens; }

private:
    QQuickItem *waitForItem(const QString &name);
    /// Taps the named field and waits for it (or the text input inside it) to take the keyboard
    /// focus; returns the item that has it.
    QQuickItem *focusField(const QString &name);
    /// Waits for `done`, failing at once on an error toast or a dialog the persona did not
    /// expect, and stopping when a screen is missing from this build.
    void waitFor(const QString &expected, const std::function<bool()> &done,
                 const QString &allowedPopup = {});
    /// Whether something stands in the way: a missing screen, an error toast or a dialog other
    /// than `allowedPopup` (then described in `problem`).
    bool blocked(const QString &allowedPopup, QString *problem) const;
    /// Throws the stop (the missing screen is the one expected) or the failure a blocked or
    /// timed-out wait ends in.
    [[noreturn]] void failOrStop(const QString &expected, const QString &problem) const;
    QStringList outboxCodes(const QString &phone, CodeFor purpose);
    /// The camera object of the page on top (its "camera" or, on the liveness screen, its
    /// "liveness" property), null while it has none.
    QObject *pageCamera() const;
    void waitForCameraFrame();
    QString describePopups() const;

    ekyc::UiDriver &m_ui;
    FastForwardClock &m_clock;
    QUrl m_backend;
    QString m_screenshotsDir;
    ekyc::SimulatedScenes *m_scenes = nullptr;
    ekyc::NetworkRelay *m_relay = nullptr;
    QNetworkAccessManager m_network;
    QSet<QString> m_missing;
    QStringList m_screens;
    /// The dialog or sheet the persona expected and now acts on; waits do not fail on it.
    QString m_acknowledgedPopup;
    QSet<QString> m_alsoExpected;
    int m_shots = 0;
    int m_hostResults = 0;
    QStringList m_hostEvents;
};
