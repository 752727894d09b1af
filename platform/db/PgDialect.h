#pragma once
// What PostgreSQL needs in place of the Oracle forms that the tool sends: the
// catalogue views TAB and USER_SEQUENCES, the sequence clause "nocache order"
// and the date order of dates sent as text. Every other statement passes as is.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace PgDialect {

QString Translate(const QString &sql);

// Pins the session to the schema named after the user, whatever search path
// the role, the database, the service file or the environment set, so that
// the lists and every statement see that schema alone. No row when the
// schema does not exist.
extern const QString kPinSchema;

// The rest of the session as the tool needs it: dates in the locale's short
// format read as the day that they name, a bounded wait for another
// session's lock, no limit on a statement that is working, and a statement
// ended by the server once its client has gone.
QStringList SessionSettings(const QLocale &locale);

// A day as text that the session reads as that day: the locale's short
// format where it is all digits, else ISO 8601, which every date order reads.
QString DateText(const QDate &date, const QLocale &locale);

} // namespace PgDialect
