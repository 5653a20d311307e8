#pragma once

#include "ekyc/platform/navigator.h"
#include "ekyc/platform/screen_guard.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <initializer_list>
#include <vector>

namespace ekyc {

class RequestTracker;

/// What the customer leaving the screen means for a request started there.
enum class OnLeaving
{
    /// Its answer commits nothing: once he left, the answer changes nothing.
    DropAnswer,
    /// Its success commits something on the server (a submission, an upload, a booked number, the
    /// final code): the screen cannot be left while it runs, so the success always reaches it.
    HoldScreen,
    /// A load a screen starts while it is being built, into the holder it reads (the page is not
    /// on top yet): its answer is taken while the holder lives, unless a newer one superseded it.
    KeepAnswer
};

/// One backend call a state holder started from a screen, from its start to its one end. While it
/// lives the holder shows it as busy; only its own end (destruction or `finish`) clears that, so
/// no screen, back arrow or newer call can end another call's busy state.
class RunningRequest
{
public:
    RunningRequest(RunningRequest &&other) noexcept;
    RunningRequest &operator=(RunningRequest &&) = delete;
    RunningRequest(const RunningRequest &) = delete;
    ~RunningRequest() { finish(); }

    /// The holder that started it is gone (the module ended): nothing of it may be touched.
    bool orphaned() const { return !m_tracker; }
    /// Whether its answer may still act: the holder lives, no newer request of its kind started
    /// since, and (unless it keeps its answer) the customer is on the page that started it, popups
    /// above that page aside. A false answer must change nothing.
    bool current() const;
    /// Ends it now: its busy state clears and its screen may be left again.
    void finish();

private:
    friend class RequestTracker;
    RunningRequest(RequestTracker &tracker, quint64 id, int kind, bool followsPage,
                   const Navigator &navigator, PageHold hold);

    QPointer<RequestTracker> m_tracker;
    quint64 m_id;
    int m_kind;
    bool m_followsPage;
    ScreenGuard m_screen;
    PageHold m_hold;
};

/// A state holder's running requests, by kind (the holder's own enum), from which it derives
/// every busy flag it shows.
class RequestTracker : public QObject
{
    Q_OBJECT
public:
    /// `shownKinds`: the kinds the holder shows as busy; only their starts and ends notify.
    RequestTracker(Navigator &navigator, std::initializer_list<int> shownKinds,
                   QObject *parent = nullptr);

    /// Starts a request of `kind` on the page now on top.
    RunningRequest start(int kind, OnLeaving onLeaving = OnLeaving::DropAnswer);
    bool isRunning(int kind) const;
    bool isAnyRunning() const { return !m_running.empty(); }

signals:
    /// A request of a shown kind started or ended.
    void changed();

private:
    friend class RunningRequest;
    void end(quint64 id);
    bool isNewest(int kind, quint64 id) const { return m_newest.value(kind) == id; }
    bool isShown(int kind) const;

    struct Entry
    {
        quint64 id;
        int kind;
    };

    Navigator &m_navigator;
    const std::vector<int> m_shownKinds;
    std::vector<Entry> m_running;
    /// The last request started of each kind, running or not.
    QHash<int, quint64> m_newest;
    quint64 m_nextId = 1;
};

} // namespace ekyc
