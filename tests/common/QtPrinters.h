/*
 * GoogleTest calls these PrintTo overloads to show a Qt string, and each entry of a list, in
 * double quotes in failure messages.
 */
#pragma once
// Readable failure output for Qt texts.

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *os) {
    *os << '{';
    for (const QString &t : texts)
        *os << " \"" << t.toStdString() << '"';
    *os << " }";
}
