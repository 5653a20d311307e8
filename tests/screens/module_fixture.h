#pragma once

#include "screen_harness.h"

#include "desktop/camera/simulated_camera_service.h"
#include "ekyc/helpers/clock.h"

#include "sandbox_context.h"
#include "sandbox_server.h"

#include <QHash>
#include <QSize>
#include <QTemporaryDir>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace ekyc::test {

/// What the host answers on "config" in the screen tests that run against a backend.
inline const QString devConfig = QStringLiteral(R"({"env":"dev"})");

/// The sandbox backend in-process on a free port, its database in `dir`; `data`, when given,
/// is the reference data it serves instead of its own.
class SandboxBackend
{
public:
    explicit SandboxBackend(const QString &dir, std::optional<std::filesystem::path> data = {});

    QString baseUrl() const;
    /// A confirmed lead that took its phone number as account number and stands at `lastStep`;
    /// `change` edits it before it is stored. Returns the lead's token.
    QString leadAt(const std::string &lastStep, const std::string &pid, const std::string &phone,
                   const std::function<void(sandbox::Lead &)> &change = {});
    /// Runs `use` on the backend's state, under the lock its request handlers take.
    template <typename Use> auto locked(Use &&use)
    {
        sandbox::SandboxContext &ctx = server->context();
        const std::lock_guard lock(ctx.mutex);
        return use(ctx);
    }

    std::unique_ptr<sandbox::SandboxServer> server;
};

/// The real module started afresh on a backend of the test's choice, in a window of a phone's
/// size, with the lookups and gestures the screen tests share. Pages written by `addPage` stand
/// in for the screens a test does not open for real.
class ModuleFixture
{
protected:
    static constexpr QSize largePhone{390, 844};

    explicit ModuleFixture(DesktopPlatform::Os os = DesktopPlatform::Os::Android);
    virtual ~ModuleFixture();

    /// Writes a stand-in page; when `atStart`, every start registers it under `name`.
    QUrl addPage(const QString &name, const QByteArray &qml, bool atStart = true);
    /// A new module on `cameras()` talking to `backend`, started at `size`, holding `token`.
    void start(const QString &backend, QSize size = largePhone);
    /// Starts the module the harness holds now.
    void startModule(QSize size);
    virtual CameraService &cameras() { return h.cameras; }
    /// Whatever a screen needs set on the started module before its events are cleared.
    virtual void started() {}

    QQuickItem *item(const QString &name) const { return h.find(name); }
    bool shown(const QString &name) const;
    /// A property of the item; "<none>" when there is no such item.
    QString textOf(const QString &name, const char *property) const;
    QString text(const QString &name) const { return textOf(name, "text"); }
    QString label(const QString &box) const { return textOf(box, "label"); }
    bool selected(const QString &button) const;
    void tap(const QString &name);
    bool open(const QString &screen);
    /// Opens a picker's list, types `query` into its search field when given and taps the entry
    /// `code`.
    void pick(const QString &box, const QString &code, const QString &query = {});
    /// Scrolls to the end once the page has been laid out.
    void scrollToEnd(const QString &flickName);
    /// Waits for the toast and closes it as a tap beside it does.
    bool toastShown(const QString &message);
    /// Each shown mouse area or control (the pages' focus sinks aside) has an accessible role
    /// and name, on itself or a close parent, and looks different while pressed.
    void checkShownTappables(const char *where);

    QTemporaryDir temp;
    ManualClock clock; // outlives the screens that count on it
    ScreenHarness h;
    QString token = QStringLiteral("JWT");
    QHash<QString, QUrl> pageUrls;

private:
    QStringList m_pagesAtStart;
};

/// The module on the simulated phone cameras, whose frames the test delivers one by one; the
/// photographs and videos the module writes go to the test's own temporary folder.
class SimulatedCameraFixture : public ModuleFixture
{
protected:
    explicit SimulatedCameraFixture(DesktopPlatform::Os os);
    ~SimulatedCameraFixture() override;

    CameraService &cameras() override { return simulated; }
    /// Starts the harness's own module, whose camera service lists `list` and opens none.
    void startWithoutWorkingCamera(QList<CameraDescription> list);
    /// The files named like `pattern` anywhere in the test's temporary folder, which is also the
    /// module's cache folder.
    QStringList filesLeft(const QString &pattern) const;

    SimulatedCameraService simulated{h.platform, QStringLiteral("empty"), false};

private:
    QByteArray m_previousTmp;
};

} // namespace ekyc::test
