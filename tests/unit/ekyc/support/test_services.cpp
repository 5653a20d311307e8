/*
 * Builds the doubles that service tests run on and wires them into one `Services`. The navigator
 * notes each request in `calls` first, then acts on the inherited route stack or leaves it alone,
 * so a test can read a request whose route is still open. The log capture holds the global sink
 * for its own lifetime.
 */
#include "test_services.h"

namespace ekyc::test {

LogCapture::LogCapture()
    : m_previous(setLogSink([this](const QString &line) { lines.append(line); }))
{}

LogCapture::~LogCapture()
{
    // The sink captured `this`, so it must be gone before `lines` is; nested captures have to end
    // in reverse order.
    setLogSink(std::move(m_previous));
}

QCoro::Task<QVariant> RecordingNavigator::push(QString screen, QVariantMap arguments)
{
    calls.append({QStringLiteral("push"), screen, arguments});
    co_return co_await awaitRoute(openRoute(nullptr, false));
}

void RecordingNavigator::replace(QString screen, QVariantMap arguments)
{
    calls.append({QStringLiteral("replace"), screen, arguments});
}

void RecordingNavigator::pop(const QVariant &result)
{
    // Recorded even when an empty stack or a held page means nothing closes.
    calls.append({QStringLiteral("pop"), {}, {}});
    // As the real navigator: a held page stays.
    if (depth() > 0 && !topRouteIsHeldPage())
        closeTop(result);
}

void RecordingNavigator::popPage(const QVariant &result)
{
    calls.append({QStringLiteral("popPage"), {}, {}});
    Navigator::popPage(result);
}

void RecordingNavigator::popToFirst()
{
    calls.append({QStringLiteral("popToFirst"), {}, {}});
}

QCoro::Task<QVariant> RecordingNavigator::showPopup(QUrl component, QVariantMap properties)
{
    calls.append({QStringLiteral("popup"), component.toString(), properties});
    co_return co_await awaitRoute(openRoute(nullptr, true, component));
}

QStringList RecordingNavigator::operations() const
{
    QStringList list;
    // A push of "otp" reads "push otp", while a pop has no target and reads just "pop".
    for (const Call &call : calls)
        list.append(call.target.isEmpty() ? call.operation : call.operation + u' ' + call.target);
    return list;
}

TestServices::TestServices()
    : settings(BuildSettings::fromBuild())
    , config(settings.defaultLogoUrl, platform, cameras)
    , toasts(config, clock)
    , events(host)
    , services{config,   data, clock,   navigator, dialogs, toasts,  overlay,
               platform, urls, cameras, host,      events,  network, settings}
{
    platform.setCacheDirectory(cacheFolder.path());
    config.setBuildContext(navigator);
}

} // namespace ekyc::test
