#pragma once

#include <QString>

namespace ekyc {

/// Longest server text shown to the customer (toasts, dialogs); a longer one is cut with "…".
inline constexpr qsizetype maxShownTextLength = 300;

/// A server text fit to be shown: at most maxShownTextLength characters, cut between letters
/// (never inside a letter with its accents) and marked with "…" where it was cut.
QString shownText(const QString &text);

} // namespace ekyc
