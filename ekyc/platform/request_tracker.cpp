#include "ekyc/platform/request_tracker.h"

#include <algorithm>
#include <utility>

namespace ekyc {

RunningRequest::RunningRequest(RequestTracker &tracker, quint64 id, int kind, bool followsPage,
                               const Navigator &navigator, PageHold hold)
    : m_tracker(&tracker)
    , m_id(id)
    , m_kind(kind)
    , m_followsPage(followsPage)
    , m_screen(navigator)
    , m_hold(std::move(hold))
{}

RunningRequest::RunningRequest(RunningRequest &&other) noexcept
    : m_tracker(std::exchange(other.m_tracker, nullptr))
    , m_id(std::exchange(other.m_id, 0))
    , m_kind(other.m_kind)
    , m_followsPage(other.m_followsPage)
    , m_screen(other.m_screen)
    , m_hold(std::move(other.m_hold))
{}

bool RunningRequest::current() const
{
    return m_tracker && m_tracker->isNewest(m_kind, m_id) && !(m_followsPage && m_screen.left());
}

void RunningRequest::finish()
{
    // The hold first: whoever listens to the busy state may want to leave at once.
    m_hold.release();
    if (RequestTracker *tracker = std::exchange(m_tracker, nullptr))
        tracker->end(m_id);
}

RequestTracker::RequestTracker(Navigator &navigator, std::initializer_list<int> shownKinds,
                               QObject *parent)
    : QObject(parent)
    , m_navigator(navigator)
    , m_shownKinds(shownKinds)
{}

RunningRequest RequestTracker::start(int kind, OnLeaving onLeaving)
{
    const quint64 id = m_nextId++;
    m_running.push_back({id, kind});
    m_newest.insert(kind, id);
    PageHold hold = onLeaving == OnLeaving::HoldScreen ? m_navigator.holdTopPage() : PageHold();
    RunningRequest request(*this, id, kind, onLeaving != OnLeaving::KeepAnswer, m_navigator,
                           std::move(hold));
    if (isShown(kind))
        emit changed();
    return request;
}

bool RequestTracker::isRunning(int kind) const
{
    return std::any_of(m_running.begin(), m_running.end(),
                       [kind](const Entry &entry) { return entry.kind == kind; });
}

bool RequestTracker::isShown(int kind) const
{
    return std::find(m_shownKinds.begin(), m_shownKinds.end(), kind) != m_shownKinds.end();
}

void RequestTracker::end(quint64 id)
{
    const auto it = std::find_if(m_running.begin(), m_running.end(),
                                 [id](const Entry &entry) { return entry.id == id; });
    if (it == m_running.end())
        return;
    const int kind = it->kind;
    m_running.erase(it);
    if (isShown(kind))
        emit changed();
}

} // namespace ekyc
