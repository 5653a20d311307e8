#include "ekyc/apis/shown_text.h"

#include <QTextBoundaryFinder>

namespace ekyc {

QString shownText(const QString &text)
{
    if (text.size() <= maxShownTextLength)
        return text;
    // One character of the budget goes to the ellipsis; the cut falls on a letter boundary so a
    // decomposed Vietnamese letter keeps its marks and a surrogate pair stays whole.
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    letters.setPosition(maxShownTextLength - 1);
    qsizetype cut = letters.isAtBoundary() ? letters.position() : letters.toPreviousBoundary();
    if (cut <= 0)
        cut = maxShownTextLength - 1;
    return text.left(cut) + QChar(0x2026);
}

} // namespace ekyc
