#include "module_fixture.h"

#include "ekyc/helpers/app_data.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"

#include <QAccessible>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace ekyc::test {

SandboxBackend::SandboxBackend(const QString &dir, std::optional<std::filesystem::path> data)
{
    // Port 0 asks the system for a free port. The number is known only from the running server, so
    // baseUrl() asks it instead of reading this config.
    sandbox::SandboxConfig config;
    config.port = 0;
    config.dbPath = QDir(dir).filePath(QStringLiteral("sandbox.db")).toStdString();
    if (data)
        config.dataDir = *data;
    config.log = [](const std::string &) {};
    server = std::make_unique<sandbox::SandboxServer>(config);
    server->start();
}

QString SandboxBackend::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(server->port());
}

QString SandboxBackend::leadAt(const std::string &lastStep, const std::string &pid,
                               const std::string &phone,
                               const std::function<void(sandbox::Lead &)> &change)
{
    // The lead is created, edited, stored and given its token under one lock, so a request handler
    // cannot meet it half prepared. `change` runs after the defaults, so it can override the
    // status, step or account.
    return locked([&](sandbox::SandboxContext &ctx) {
        sandbox::Lead lead = ctx.createLead(pid, phone);
        lead.status = sandbox::lead_status::kConfirmed;
        lead.lastStep = lastStep;
        lead.accountType = "PHONE";
        lead.accountNumber = phone;
        if (change)
            change(lead);
        ctx.save(lead);
        return QString::fromStdString(ctx.issueToken(lead));
    });
}

ModuleFixture::ModuleFixture(DesktopPlatform::Os os)
    : h(devConfig, os)
{}

ModuleFixture::~ModuleFixture()
{
    // Members declared after `h`, such as `pageUrls`, would be destroyed before it, so the module
    // goes while they all still exist.
    h.module.reset();
}

QUrl ModuleFixture::addPage(const QString &name, const QByteArray &qml, bool atStart)
{
    const QString path = h.pages.filePath(name + QStringLiteral(".qml"));
    QFile file(path);
    // An ASSERT needs a function that returns nothing, so a failed open is recorded here and the
    // URL is still returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(qml);
    const QUrl url = QUrl::fromLocalFile(path);
    // Pages with `atStart` false are kept here too, so a test can register one later or pass it to
    // a screen as an argument.
    pageUrls.insert(name, url);
    if (atStart)
        m_pagesAtStart.append(name);
    return url;
}

void ModuleFixture::start(const QString &backend, QSize size)
{
    h.settings.baseUrlDev = backend;
    h.module = std::make_unique<EKycModule>(
        ModuleEnvironment{h.host, h.platform, cameras(), h.urls}, h.settings);
    startModule(size);
}

void ModuleFixture::startModule(QSize size)
{
    h.module->navigator().setAnimated(false);
    for (const QString &name : m_pagesAtStart)
        h.module->navigator().registerScreen(name, pageUrls.value(name));
    h.window.resize(size);
    ASSERT_TRUE(h.start());
    // The harness starts at its own size.
    h.window.resize(size);
    // started() comes after the module is running, because it reaches into its registry. Clearing
    // the events last lets a test compare the whole list with what its own steps caused.
    h.module->services().data.setValue(token);
    started();
    h.events.clear();
}

bool ModuleFixture::shown(const QString &name) const
{
    QQuickItem *found = item(name);
    return found && found->isVisible();
}

QString ModuleFixture::textOf(const QString &name, const char *property) const
{
    QQuickItem *found = item(name);
    return found ? found->property(property).toString() : QStringLiteral("<none>");
}

bool ModuleFixture::selected(const QString &button) const
{
    QQuickItem *found = item(button);
    return found && found->property("selected").toBool();
}

void ModuleFixture::tap(const QString &name)
{
    QQuickItem *found = item(name);
    ASSERT_TRUE(found) << name.toStdString();
    ASSERT_TRUE(h.ui.scrollIntoView(found)) << name.toStdString();
    h.click(found);
    h.settle();
}

bool ModuleFixture::open(const QString &screen)
{
    return h.waitUntil([&] {
        const QObject *top = h.topPage();
        return top && top->objectName() == screen;
    });
}

void ModuleFixture::pick(const QString &box, const QString &code, const QString &query)
{
    // Remembered before the list covers it: the pick is complete when this page is on top again.
    const QString below = h.topPage()->objectName();
    tap(box + QStringLiteral("Box"));
    ASSERT_TRUE(open(QStringLiteral("EKycSearchableList"))) << box.toStdString();
    if (!query.isEmpty()) {
        tap(QStringLiteral("searchableListSearch"));
        h.typeText(query);
        h.settle();
    }
    QQuickItem *row = item(QStringLiteral("searchableListRow_") + code);
    ASSERT_TRUE(row) << code.toStdString();
    h.click(row);
    ASSERT_TRUE(open(below));
    h.settle();
}

void ModuleFixture::scrollToEnd(const QString &flickName)
{
    QQuickItem *flick = item(flickName);
    ASSERT_TRUE(flick) << flickName.toStdString();
    // The content height can change once the page is laid out, so the end is worked out anew in
    // each pass. Content shorter than the view, say 500 in 844, would give -344 and stays at 0.
    for (int pass = 0; pass < 3; ++pass) {
        flick->setProperty(
            "contentY", std::max(0.0, flick->property("contentHeight").toReal() - flick->height()));
        // Positioners lay out when the window renders, not in the event loop.
        h.window.grabWindow();
        h.settle();
    }
}

bool ModuleFixture::toastShown(const QString &message)
{
    if (!h.waitUntil([&] { return h.findText(message) != nullptr; }))
        return false;
    // The API and the transport may both have raised one.
    return h.waitUntil([&] {
        // Each pass closes what a tap in the corner can close and asks again, until no popup is
        // left to cover the next tap.
        if (h.ui.openPopups().isEmpty())
            return true;
        h.clickAt(QPointF(4, 4));
        return false;
    });
}

void ModuleFixture::checkShownTappables(const char *where)
{
    const QList<QQuickItem *> items = h.ui.findAllShown([](QQuickItem *i) {
        if (i->inherits("QQuickMouseArea"))
            return i->isEnabled() && !i->objectName().endsWith(u"Background");
        return i->inherits("QQuickAbstractButton") || i->inherits("QQuickComboBox");
    });
    ASSERT_FALSE(items.isEmpty()) << where;
    for (QQuickItem *tappable : items) {
        QQuickItem *named = tappable;
        // Climbs at most three parents in search of a role. Running out of parents or of steps
        // both fail the assertion below.
        for (int up = 0; named && up < 3 && UiDriver::accessibleRole(named) == QAccessible::NoRole;
             ++up)
            named = named->parentItem();
        const std::string what = std::string(where) + ": " +
                                 tappable->parentItem()->objectName().toStdString() + " " +
                                 tappable->metaObject()->className() + " " +
                                 (named ? UiDriver::accessibleName(named).toStdString() : "");
        ASSERT_TRUE(named && UiDriver::accessibleRole(named) != QAccessible::NoRole) << what;
        EXPECT_FALSE(UiDriver::accessibleName(named).trimmed().isEmpty()) << what;
        ASSERT_TRUE(h.ui.scrollIntoView(tappable)) << what;
        const QRect area =
            tappable->mapRectToScene(QRectF(0, 0, tappable->width(), tappable->height()))
                .toAlignedRect()
                .intersected(QRect(0, 0, h.window.width(), h.window.height()));
        const QImage before = h.ui.grab().copy(area);
        h.ui.press(tappable);
        const QImage pressed = h.ui.grab().copy(area);
        // Taking the grab away before the release keeps the press from counting as a click, so the
        // control does not act and the screen stays for the next one.
        if (QQuickItem *grabber = h.window.mouseGrabberItem())
            grabber->ungrabMouse();
        h.ui.release(tappable);
        EXPECT_NE(before, pressed) << what << " looks the same while pressed";
    }
}

SimulatedCameraFixture::SimulatedCameraFixture(DesktopPlatform::Os os)
    : ModuleFixture(os)
{
    // The variable belongs to the whole process, so its old value is kept for the destructor to
    // put back.
    m_previousTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    h.platform.setCacheDirectory(temp.path());
}

QStringList SimulatedCameraFixture::filesLeft(const QString &pattern) const
{
    QStringList left;
    QDirIterator files(temp.path(), {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        left.append(files.next());
    return left;
}

SimulatedCameraFixture::~SimulatedCameraFixture()
{
    // The module holds on to the simulated cameras and may still write to the folder.
    h.module.reset();
    qputenv("TMPDIR", m_previousTmp);
}

void SimulatedCameraFixture::startWithoutWorkingCamera(QList<CameraDescription> list)
{
    // This skips start(), so the module is the one the harness built on its own fake cameras and
    // raw test server; `simulated` is not used.
    h.cameras.result.cameras = std::move(list);
    startModule(largePhone);
}

} // namespace ekyc::test
