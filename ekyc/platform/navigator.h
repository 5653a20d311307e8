#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

#include <coroutine>
#include <memory>
#include <vector>

class QQmlEngine;
class QQuickItem;

namespace ekyc {

/// The end of one route as its awaiter sees it: the result and the coroutine waiting for it. The
/// navigator owns it until that coroutine has resumed; the waiting coroutine only points to it, so
/// a route that never closes cannot keep its own waiter (and the pages it holds) alive.
struct RouteCompletion
{
    QVariant result;
    std::coroutine_handle<> awaiting;
};

class Navigator;

/// Keeps the customer on one page while it is held: a request whose success commits something on
/// the server runs there. Released when destroyed; moving hands the hold on.
class PageHold
{
public:
    PageHold() = default;
    PageHold(Navigator &navigator, quint64 page);
    PageHold(PageHold &&other) noexcept;
    PageHold &operator=(PageHold &&other) noexcept;
    ~PageHold() { release(); }

    void release();

private:
    QPointer<Navigator> m_navigator;
    quint64 m_page = 0;
};

/// The module's one navigator over the root StackView. Pages and the popups above them (dialogs,
/// sheets, toasts) form one route stack, so "pop" always closes whatever is on top.
class Navigator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    /// The top page is held (see `holdTopPage`): its back controls show disabled and do nothing.
    Q_PROPERTY(bool leavingHeld READ leavingHeld NOTIFY leavingHeldChanged)
public:
    using QObject::QObject;
    /// Resumes every coroutine still waiting for a route, with no result, so their frames end.
    ~Navigator() override;

    /// Pushes the named screen; completes with its result when it is popped (or replaced).
    virtual QCoro::Task<QVariant> push(QString screen, QVariantMap arguments = {});
    /// Swaps the top page for the named screen.
    virtual void replace(QString screen, QVariantMap arguments = {});
    /// Closes the top route, handing it the result.
    Q_INVOKABLE virtual void pop(const QVariant &result = {});
    /// Closes the top page ("the current screen"); popups above it (a toast just raised) stay
    /// open above the page below.
    Q_INVOKABLE virtual void popPage(const QVariant &result = {});
    /// Closes every popup and every page above the first.
    Q_INVOKABLE virtual void popToFirst();
    /// Opens a QML popup above the current page; completes with its `result` when it closes.
    virtual QCoro::Task<QVariant> showPopup(QUrl component, QVariantMap properties = {});
    /// Closes the top route only when it is a popup made from `component`: a toast's timer must
    /// not close a dialog or a page that opened above it meanwhile.
    void closeTopPopupOf(const QUrl &component);

    /// Fire-and-forget push for QML: screens navigate without awaiting the result.
    Q_INVOKABLE void pushScreen(const QString &screen, const QVariantMap &arguments = {});
    Q_INVOKABLE void replaceScreen(const QString &screen, const QVariantMap &arguments = {});

    /// Makes a screen name known: its QML file.
    void registerScreen(const QString &name, const QUrl &url);
    /// The QML file of a registered screen; empty for an unknown name.
    QUrl screenUrl(const QString &name) const { return m_screens.value(name); }
    /// Wiring done by the root page: the StackView and the item popups are parented to.
    Q_INVOKABLE void attach(QQuickItem *stackView, QQuickItem *popupParent);
    /// Transitions off makes every operation immediate (offscreen tests, screenshots).
    void setAnimated(bool animated) { m_animated = animated; }

    int depth() const { return int(m_routes.size()); }
    /// The route id of the top page (popups above it aside); 0 without a page. Replacing a page
    /// gives it a new id, so an id names one showing of one screen.
    quint64 topPageId() const;
    /// Whether `page` is the top page (popups above it aside).
    bool isTopPage(const QObject *page) const;

    /// Keeps the top page open until the hold is released: closing it (pop, popPage, popToFirst)
    /// does nothing meanwhile. Pushing above it and replacing it stay possible, so the request
    /// that holds it can still lead on.
    PageHold holdTopPage();
    bool leavingHeld() const;

signals:
    void depthChanged();
    void leavingHeldChanged();
    void routeClosed(quint64 routeId, const QVariant &result);

protected:
    quint64 openRoute(QObject *item, bool popup, QUrl component = {});
    void closeRoute(quint64 routeId, const QVariant &result);
    QCoro::Task<QVariant> awaitRoute(quint64 routeId);
    /// Closes the top route's bookkeeping without touching any view (for navigators without one).
    void closeTop(const QVariant &result);
    /// Whether the top route is a page that is held (popups are never held).
    bool topRouteIsHeldPage() const;

private:
    struct Route
    {
        quint64 id;
        QPointer<QObject> item;
        bool popup;
        std::shared_ptr<RouteCompletion> completion;
        /// A popup's QML file.
        QUrl component;
    };

    /// Runs StackView's push or replace with the screen's file; returns the created page.
    QObject *createPage(const char *operation, const QString &screen, const QVariantMap &arguments);
    QObject *callStackView(const char *function, const QVariantList &arguments);
    friend class PageHold;
    void releaseHold(quint64 page);
    /// Whether closing the page `page` must wait for its holds to end (logged when so).
    bool refusesToClose(quint64 page, const char *operation) const;
    void routesChanged();
    /// Hands a closed route its result and resumes its awaiter from the event loop.
    void finish(const std::shared_ptr<RouteCompletion> &completion, const QVariant &result);
    void resume(const std::shared_ptr<RouteCompletion> &completion);
    int transition() const;
    QQmlEngine *engine() const;

    QHash<QString, QUrl> m_screens;
    QPointer<QQuickItem> m_stackView;
    QPointer<QQuickItem> m_popupParent;
    std::vector<Route> m_routes;
    /// Closed routes whose awaiters are still to be resumed.
    std::vector<std::shared_ptr<RouteCompletion>> m_closing;
    quint64 m_nextRouteId = 1;
    bool m_animated = true;
    /// One entry per hold; a page held twice stays held until both end.
    std::vector<quint64> m_heldPages;
    bool m_leavingHeld = false;
};

} // namespace ekyc
