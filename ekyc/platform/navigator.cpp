#include "ekyc/platform/navigator.h"

#include "ekyc/helpers/log.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace ekyc {
namespace {

// QQuickStackView::Operation; the type is private, its values are stable since Qt 5.
constexpr int stackImmediate = 0;
constexpr int stackTransition = -1;

/// Relays a popup's closed() signal (the popup type is private to Qt, so no typed connect).
class PopupCloseRelay : public QObject
{
    Q_OBJECT
public:
    PopupCloseRelay(QObject *popup, std::function<void()> onClosed)
        : QObject(popup)
        , m_onClosed(std::move(onClosed))
    {
        connect(popup, SIGNAL(closed()), this, SLOT(relay()));
    }

private slots:
    void relay()
    {
        // The callback is taken out before it runs, so a second closed() does nothing.
        if (m_onClosed)
            std::exchange(m_onClosed, {})();
    }

private:
    std::function<void()> m_onClosed;
};

/// Suspends until the route's completion is resumed and yields its result.
struct RouteAwaiter
{
    RouteCompletion *completion;

    // Always suspends: awaitRoute builds this only for a route still on the stack, whose result
    // cannot be there yet.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) const noexcept
    {
        completion->awaiting = awaiting;
    }
    QVariant await_resume() const { return completion->result; }
};

} // namespace

PageHold::PageHold(Navigator &navigator, quint64 page)
    : m_navigator(&navigator)
    , m_page(page)
{}

PageHold::PageHold(PageHold &&other) noexcept
    : m_navigator(std::exchange(other.m_navigator, nullptr))
    , m_page(std::exchange(other.m_page, 0))
{}

PageHold &PageHold::operator=(PageHold &&other) noexcept
{
    if (this != &other) {
        release();
        m_navigator = std::exchange(other.m_navigator, nullptr);
        m_page = std::exchange(other.m_page, 0);
    }
    return *this;
}

void PageHold::release()
{
    if (Navigator *navigator = std::exchange(m_navigator, nullptr))
        navigator->releaseHold(std::exchange(m_page, 0));
}

Navigator::~Navigator()
{
    // Every waiter learns that its route ended without a result, as when it is popped; the
    // callers already treat a missing result (and an owner that went away) as "nothing to do".
    // A resumed caller may open a route again, so this runs until none is left.
    while (!m_routes.empty() || !m_closing.empty()) {
        // Completions in m_closing already hold their result, but the queued call that would
        // resume them is dropped with this object, so they are resumed here. The open routes
        // follow from the top down, and both lists are empty before the first caller runs.
        std::vector<std::shared_ptr<RouteCompletion>> waiting = std::exchange(m_closing, {});
        for (auto route = m_routes.rbegin(); route != m_routes.rend(); ++route)
            waiting.push_back(route->completion);
        m_routes.clear();
        for (const std::shared_ptr<RouteCompletion> &completion : waiting) {
            if (completion->awaiting)
                std::exchange(completion->awaiting, {}).resume();
        }
    }
}

void Navigator::registerScreen(const QString &name, const QUrl &url)
{
    m_screens.insert(name, url);
}

void Navigator::attach(QQuickItem *stackView, QQuickItem *popupParent)
{
    m_stackView = stackView;
    m_popupParent = popupParent;
}

int Navigator::transition() const
{
    return m_animated ? stackTransition : stackImmediate;
}

// Null before attach() and after the StackView is destroyed; callStackView and showPopup both give
// up early on that.
QQmlEngine *Navigator::engine() const
{
    return m_stackView ? qmlEngine(m_stackView) : nullptr;
}

QObject *Navigator::callStackView(const char *function, const QVariantList &arguments)
{
    QQmlEngine *qml = engine();
    if (!qml)
        return nullptr;
    QJSValue view = qml->newQObject(m_stackView);
    QJSValueList jsArguments;
    for (const QVariant &argument : arguments)
        jsArguments.append(qml->toScriptValue(argument));
    // StackView's operations are JavaScript functions with optional arguments; invokeMethod
    // cannot reach them.
    const QJSValue result =
        view.property(QString::fromLatin1(function)).callWithInstance(view, jsArguments);
    if (result.isError()) {
        Log(QStringLiteral("Navigator: StackView.%1 failed: %2")
                .arg(QString::fromLatin1(function), result.toString()));
        return nullptr;
    }
    return result.toQObject();
}

QObject *Navigator::createPage(const char *operation, const QString &screen,
                               const QVariantMap &arguments)
{
    const auto url = m_screens.constFind(screen);
    if (url == m_screens.cend()) {
        Log(QStringLiteral("Navigator: no screen named %1").arg(screen));
        return nullptr;
    }
    return callStackView(operation, {url->toString(), arguments, transition()});
}

// The arguments are taken by value because the coroutine may outlive the caller's statement. A
// failed creation and a page closed without a result both give an invalid QVariant, so the caller
// cannot tell them apart.
QCoro::Task<QVariant> Navigator::push(QString screen, QVariantMap arguments)
{
    QObject *page = createPage("push", screen, arguments);
    if (!page)
        co_return QVariant();
    const quint64 id = openRoute(page, false);
    co_return co_await awaitRoute(id);
}

void Navigator::replace(QString screen, QVariantMap arguments)
{
    // Only the top page is replaced; a popup above it stays where it is.
    auto top =
        std::find_if(m_routes.rbegin(), m_routes.rend(), [](const Route &r) { return !r.popup; });
    QObject *page = createPage(top != m_routes.rend() ? "replace" : "push", screen, arguments);
    if (!page)
        return;
    if (top != m_routes.rend()) {
        const quint64 replacedId = top->id;
        const std::shared_ptr<RouteCompletion> replaced =
            std::exchange(top->completion, std::make_shared<RouteCompletion>());
        top->item = page;
        top->id = m_nextRouteId++;
        finish(replaced, QVariant());
        emit routeClosed(replacedId, QVariant());
        routesChanged();
    } else {
        openRoute(page, false);
    }
}

void Navigator::pop(const QVariant &result)
{
    if (m_routes.empty())
        return;
    const Route top = m_routes.back();
    if (top.popup) {
        if (top.item) {
            if (result.isValid())
                top.item->setProperty("result", result);
            QMetaObject::invokeMethod(top.item, "close");
        } else {
            closeRoute(top.id, result);
        }
        return;
    }
    if (m_routes.size() == 1) {
        Log(QStringLiteral("Navigator: the first page cannot be popped"));
        return;
    }
    if (refusesToClose(top.id, "pop"))
        return;
    callStackView("pop", {QVariant(), transition()});
    closeRoute(top.id, result);
}

void Navigator::popPage(const QVariant &result)
{
    const auto top =
        std::find_if(m_routes.rbegin(), m_routes.rend(), [](const Route &r) { return !r.popup; });
    if (top == m_routes.rend())
        return;
    if (std::count_if(m_routes.begin(), m_routes.end(), [](const Route &r) { return !r.popup; }) ==
        1) {
        Log(QStringLiteral("Navigator: the first page cannot be popped"));
        return;
    }
    if (refusesToClose(top->id, "popPage"))
        return;
    // StackView holds only pages, so its pop takes the top page whatever popups are open.
    callStackView("pop", {QVariant(), transition()});
    closeRoute(top->id, result);
}

void Navigator::popToFirst()
{
    if (refusesToClose(topPageId(), "popToFirst"))
        return;
    while (!m_routes.empty() && m_routes.back().popup)
        pop();
    while (m_routes.size() > 1)
        pop();
}

QCoro::Task<QVariant> Navigator::showPopup(QUrl component, QVariantMap properties)
{
    QQmlEngine *qml = engine();
    if (!qml || !m_popupParent) {
        Log(QStringLiteral("Navigator: no root page to show %1 on").arg(component.toString()));
        co_return QVariant();
    }
    QQmlComponent factory(qml, component);
    properties.insert(QStringLiteral("parent"), QVariant::fromValue(m_popupParent.data()));
    std::unique_ptr<QObject> popup(
        factory.createWithInitialProperties(properties, qmlContext(m_popupParent)));
    if (!popup) {
        Log(QStringLiteral("Navigator: cannot create %1: %2")
                .arg(component.toString(), factory.errorString()));
        co_return QVariant();
    }
    QObject *item = popup.release();
    item->setParent(m_popupParent); // the popup parent owns it from here on
    const quint64 id = openRoute(item, true, component);
    QPointer<QObject> guard(item);
    new PopupCloseRelay(item, [this, id, guard] {
        closeRoute(id, guard ? guard->property("result") : QVariant());
        if (guard)
            guard->deleteLater();
    });
    QMetaObject::invokeMethod(item, "open");
    co_return co_await awaitRoute(id);
}

void Navigator::closeTopPopupOf(const QUrl &component)
{
    if (!m_routes.empty() && m_routes.back().popup && m_routes.back().component == component)
        pop();
}

void Navigator::pushScreen(const QString &screen, const QVariantMap &arguments)
{
    // Name and arguments are passed as parameters and not captured: the lambda object is gone
    // after this statement, while parameters live in the coroutine's frame.
    [](Navigator *self, QString name, QVariantMap args) -> QCoro::Task<> {
        co_await self->push(std::move(name), std::move(args));
    }(this, screen, arguments);
}

void Navigator::replaceScreen(const QString &screen, const QVariantMap &arguments)
{
    replace(screen, arguments);
}

quint64 Navigator::openRoute(QObject *item, bool popup, QUrl component)
{
    const quint64 id = m_nextRouteId++;
    m_routes.push_back(
        {id, item, popup, std::make_shared<RouteCompletion>(), std::move(component)});
    emit depthChanged();
    routesChanged();
    return id;
}

void Navigator::closeRoute(quint64 routeId, const QVariant &result)
{
    const auto it = std::find_if(m_routes.begin(), m_routes.end(),
                                 [routeId](const Route &r) { return r.id == routeId; });
    if (it == m_routes.end())
        return;
    const std::shared_ptr<RouteCompletion> completion = it->completion;
    m_routes.erase(it);
    emit depthChanged();
    routesChanged();
    finish(completion, result);
    emit routeClosed(routeId, result);
}

quint64 Navigator::topPageId() const
{
    const auto top =
        std::find_if(m_routes.rbegin(), m_routes.rend(), [](const Route &r) { return !r.popup; });
    return top != m_routes.rend() ? top->id : 0;
}

bool Navigator::isTopPage(const QObject *page) const
{
    const auto top =
        std::find_if(m_routes.rbegin(), m_routes.rend(), [](const Route &r) { return !r.popup; });
    // The null test matters: a destroyed page leaves a null item in its route, which would equal a
    // null argument.
    return page && top != m_routes.rend() && top->item == page;
}

PageHold Navigator::holdTopPage()
{
    const quint64 page = topPageId();
    if (page == 0)
        return {};
    m_heldPages.push_back(page);
    routesChanged();
    return PageHold(*this, page);
}

bool Navigator::leavingHeld() const
{
    const quint64 top = topPageId();
    return top != 0 && std::find(m_heldPages.begin(), m_heldPages.end(), top) != m_heldPages.end();
}

void Navigator::releaseHold(quint64 page)
{
    const auto it = std::find(m_heldPages.begin(), m_heldPages.end(), page);
    if (it == m_heldPages.end())
        return;
    m_heldPages.erase(it);
    routesChanged();
}

bool Navigator::refusesToClose(quint64 page, const char *operation) const
{
    if (page == 0 || std::find(m_heldPages.begin(), m_heldPages.end(), page) == m_heldPages.end())
        return false;
    Log(QStringLiteral("Navigator: %1 ignored: the page is held while a request that commits "
                       "runs")
            .arg(QLatin1String(operation)));
    return true;
}

void Navigator::routesChanged()
{
    const bool held = leavingHeld();
    if (held == m_leavingHeld)
        return;
    m_leavingHeld = held;
    emit leavingHeldChanged();
}

void Navigator::finish(const std::shared_ptr<RouteCompletion> &completion, const QVariant &result)
{
    completion->result = result;
    if (!completion->awaiting)
        return;
    // Resumed from the event loop, so the code that closed the route runs to its end first.
    m_closing.push_back(completion);
    QMetaObject::invokeMethod(
        this, [this, completion] { resume(completion); }, Qt::QueuedConnection);
}

void Navigator::resume(const std::shared_ptr<RouteCompletion> &completion)
{
    // Only a completion still listed in m_closing may be resumed; the destructor empties the list
    // when it takes over.
    const auto it = std::find(m_closing.begin(), m_closing.end(), completion);
    if (it == m_closing.end())
        return;
    // Removed before resuming, since the resumed coroutine may open or close routes and change
    // m_closing.
    m_closing.erase(it);
    if (completion->awaiting)
        std::exchange(completion->awaiting, {}).resume();
}

bool Navigator::topRouteIsHeldPage() const
{
    return !m_routes.empty() && !m_routes.back().popup &&
           std::find(m_heldPages.begin(), m_heldPages.end(), m_routes.back().id) !=
               m_heldPages.end();
}

void Navigator::closeTop(const QVariant &result)
{
    if (!m_routes.empty())
        closeRoute(m_routes.back().id, result);
}

QCoro::Task<QVariant> Navigator::awaitRoute(quint64 routeId)
{
    const auto it = std::find_if(m_routes.begin(), m_routes.end(),
                                 [routeId](const Route &r) { return r.id == routeId; });
    if (it == m_routes.end())
        co_return QVariant();
    // Only pointed to: the navigator keeps the completion until this coroutine has resumed.
    co_return co_await RouteAwaiter{it->completion.get()};
}

} // namespace ekyc

#include "navigator.moc"
