#include "ekyc/components/character_limit.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace ekyc {
namespace {

/// The positions (in UTF-16 units) where the characters of `text` end.
std::vector<qsizetype> characterEnds(const QString &text)
{
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ends.push_back(finder.position());
    return ends;
}

/// `text` cut after its first `limit` characters.
QString leftCharacters(const QString &text, qsizetype limit)
{
    if (limit <= 0)
        return {};
    const std::vector<qsizetype> ends = characterEnds(text);
    if (qsizetype(ends.size()) <= limit)
        return text;
    return text.left(ends[size_t(limit - 1)]);
}

} // namespace

qsizetype characterCount(const QString &text)
{
    return qsizetype(characterEnds(text).size());
}

QString limitedEdit(const QString &before, const QString &after, qsizetype limit)
{
    if (characterCount(after) <= limit)
        return after;
    // The edit replaced what lies between the common start and the common end of both texts.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Moved out to whole characters of the text as it was: a common start may end inside a
    // surrogate pair, a common end may begin inside one or with a combining mark.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, after);
    finder.setPosition(prefix);
    if (!finder.isAtBoundary())
        prefix = finder.toPreviousBoundary();
    qsizetype tailStart = after.size() - suffix;
    finder.setPosition(tailStart);
    if (!finder.isAtBoundary())
        tailStart = std::max(prefix, finder.toPreviousBoundary());
    const QString head = after.left(prefix);
    const QString typed = after.mid(prefix, tailStart - prefix);
    const QString tail = after.mid(tailStart);

    // Keeps the most whole characters of what was typed with which the text still fits; the
    // count grows with every character kept, so the most that fit are found by halving.
    const std::vector<qsizetype> ends = characterEnds(typed);
    qsizetype low = 0;
    qsizetype high = qsizetype(ends.size());
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (characterCount(head + typed.left(ends[size_t(middle - 1)]) + tail) <= limit)
            low = middle;
        else
            high = middle - 1;
    }
    const QString kept = head + (low > 0 ? typed.left(ends[size_t(low - 1)]) : QString()) + tail;
    // A text already over the limit before the edit is cut at its end.
    return characterCount(kept) <= limit ? kept : leftCharacters(kept, limit);
}

} // namespace ekyc
