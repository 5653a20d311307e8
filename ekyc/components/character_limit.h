#pragma once

#include <QString>

namespace ekyc {

/// How many characters a customer sees in `text`: user-perceived characters, so an emoji made of
/// a surrogate pair and a letter with its combining accents each count once.
qsizetype characterCount(const QString &text);

/// The text a field holds after an edit turned `before` into `after` with at most `limit`
/// characters allowed: an edit that fits is kept; otherwise only as many whole characters of what
/// was typed or pasted are kept as fit, and a text longer than the limit from the start is cut
/// at its end. A character is never split, so what the field shows is what is sent.
QString limitedEdit(const QString &before, const QString &after, qsizetype limit);

} // namespace ekyc
