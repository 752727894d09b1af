/*
 * Rewrites SQL text with named colon markers into numbered $n markers and lists the distinct names
 * in order of first appearance. Quoted text is copied unchanged. A colon after a colon starts no
 * marker. A repeated name reuses its number, so the i-th name matches $i.
 */
#include "platform/db/ParamMarkers.h"

namespace {

bool StartsName(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool InName(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Names are told apart without regard to case, as the parameters are.
qsizetype IndexOf(const QStringList &names, const QString &name) {
    for (qsizetype k = 0; k < names.size(); ++k)
        if (names[k].compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

} // namespace

ParamMarkers FindParamMarkers(const QString &text) {
    ParamMarkers markers;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A marker needs an unquoted colon before a letter or underscore, with no colon before it,
        // so "x::int" and ":1" stay as written.
        const bool marker = quote.isNull() && c == QLatin1Char(':') && i + 1 < text.size() &&
                            StartsName(text[i + 1]) && (i == 0 || text[i - 1] != QLatin1Char(':'));
        if (!marker) {
            if (!quote.isNull() && c == quote)
                quote = QChar();
            else if (quote.isNull() && (c == QLatin1Char('\'') || c == QLatin1Char('"')))
                quote = c;
            markers.numbered += c;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && InName(text[end]))
            ++end;
        const QString name = text.mid(i + 1, end - i - 1);
        // "a = :x or b = :X and c = :y" gives "a = $1 or b = $1 and c = $2" with the names x and
        // y.
        qsizetype index = IndexOf(markers.names, name);
        if (index < 0) {
            index = markers.names.size();
            markers.names.append(name);
        }
        markers.numbered += QLatin1Char('$') + QString::number(index + 1);
        // Jumps past the name; the loop's ++i then lands on the first character after it.
        i = end - 1;
    }
    return markers;
}
