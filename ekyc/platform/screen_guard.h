#pragma once

#include "ekyc/platform/navigator.h"

#include <QPointer>

namespace ekyc {

/// Taken by a state holder when an operation starts on the screen the customer sees. An answer
/// that arrives after he left that screen (went back, or it was replaced) must change nothing: no
/// navigation, no event, no results shown — only the busy flag ends, so the screen is not left
/// spinning should he come back to it.
class ScreenGuard
{
public:
    explicit ScreenGuard(const Navigator &navigator)
        : m_navigator(&navigator)
        , m_page(navigator.topPageId())
    {}

    /// Whether the page that was on top when the guard was taken is no longer the top page. A
    /// popup above it (a toast, a dialog, a sheet) is not leaving it.
    bool left() const { return !m_navigator || m_navigator->topPageId() != m_page; }

private:
    QPointer<const Navigator> m_navigator;
    quint64 m_page;
};

} // namespace ekyc
