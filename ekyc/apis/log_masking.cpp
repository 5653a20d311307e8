#include "ekyc/apis/log_masking.h"

#include "ekyc/apis/json_reader.h"

namespace ekyc {
namespace {

constexpr QStringView masked = u"\"***\"";

/// Index just past the string literal starting at `start` (a quote), or the text's end when the
/// literal is not closed.
qsizetype skipString(QStringView text, qsizetype start)
{
    qsizetype i = start + 1;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\\')
            i += 2;
        else if (c == u'"')
            return i + 1;
        else
            ++i;
    }
    return text.size();
}

qsizetype skipSpace(QStringView text, qsizetype i)
{
    while (i < text.size() &&
           (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    return i;
}

/// Index just past the JSON value starting at `start`: a string, a balanced object or list, or a
/// bare word (number, true, false, null). Stops at the text's end when the value is cut off.
qsizetype skipValue(QStringView text, qsizetype start)
{
    if (start >= text.size())
        return start;
    const QChar first = text[start];
    if (first == u'"')
        return skipString(text, start);
    if (first == u'{' || first == u'[') {
        qsizetype depth = 0;
        qsizetype i = start;
        while (i < text.size()) {
            const QChar c = text[i];
            if (c == u'"') {
                i = skipString(text, i);
                continue;
            }
            if (c == u'{' || c == u'[')
                ++depth;
            else if ((c == u'}' || c == u']') && --depth == 0)
                return i + 1;
            ++i;
        }
        return text.size();
    }
    qsizetype i = start;
    while (i < text.size() && text[i] != u',' && text[i] != u'}' && text[i] != u']' &&
           text[i] != u' ' && text[i] != u'\t' && text[i] != u'\n' && text[i] != u'\r')
        ++i;
    return i;
}

/// The key text of a string literal; escapes are decoded so "j\u0077t" is recognised too.
QString keyText(QStringView literal)
{
    if (!literal.contains(u'\\'))
        return literal.mid(1, literal.size() - 2).toString();
    try {
        return QString::fromStdString(
            Json::parse(literal.toUtf8().toStdString()).get<std::string>());
    } catch (const Json::exception &) {
        return {};
    }
}

bool isMaskedKey(QStringView literal)
{
    // Cheap length check first: a key literal is its name in quotes unless escaped.
    const bool escaped = literal.contains(u'\\');
    for (const QStringView key : maskedLogKeys) {
        if (!escaped && literal.size() != key.size() + 2)
            continue;
        if (keyText(literal) == key)
            return true;
    }
    return false;
}

} // namespace

QString maskSecrets(QStringView body)
{
    QString out;
    out.reserve(body.size());
    qsizetype i = 0;
    while (i < body.size()) {
        if (body[i] != u'"') {
            out.append(body[i]);
            ++i;
            continue;
        }
        const qsizetype end = skipString(body, i);
        const QStringView literal = body.mid(i, end - i);
        out.append(literal);
        i = end;
        if (end > body.size() || !literal.endsWith(u'"') || literal.size() < 2 ||
            !isMaskedKey(literal))
            continue;
        const qsizetype colon = skipSpace(body, i);
        if (colon >= body.size() || body[colon] != u':')
            continue;
        const qsizetype valueStart = skipSpace(body, colon + 1);
        out.append(body.mid(i, valueStart - i));
        out.append(masked);
        i = skipValue(body, valueStart);
    }
    return out;
}

QString maskNumbersInText(QStringView text)
{
    // Phone numbers have ten digits, identity numbers nine or twelve; shorter runs (amounts,
    // dates, codes such as LEAD-05) stay readable.
    constexpr qsizetype shortestMasked = 9;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isDigit()) {
            out.append(text[i]);
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text[end].isDigit())
            ++end;
        if (end - i >= shortestMasked)
            out.append(u"***");
        else
            out.append(text.mid(i, end - i));
        i = end;
    }
    return out;
}

} // namespace ekyc
