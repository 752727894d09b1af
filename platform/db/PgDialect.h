#pragma once
// What PostgreSQL needs in place of the Oracle forms that the tool sends: the
// catalogue views TAB and USER_SEQUENCES, the sequence clause "nocache order"
// and the date order of dates sent as text. Every other statement passes as is.

#include <QLocale>
#include <QString>

namespace PgDialect {

QString Translate(const QString &sql);

// The session setting that reads a date in the locale's short format as the
// day that it names.
QString DateStyleStatement(const QLocale &locale);

} // namespace PgDialect
