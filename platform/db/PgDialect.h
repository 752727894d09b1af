#pragma once
// What PostgreSQL needs in place of the Oracle forms that the tool sends: the
// catalogue views TAB and USER_SEQUENCES, the sequence clause "nocache order"
// and the date order of dates sent as text. Every other statement passes as is.

#include <QDate>
#include <QLocale>
#include <QString>

namespace PgDialect {

QString Translate(const QString &sql);

// What every statement runs under: the user it logged in as (a role that
// the environment, the service file or the database set does not hold), the
// schema named after that user alone, whatever search path they set and
// whatever temporary tables or sequences the server session holds, names
// quoted only where they must be, dates in the locale's short format read
// as the day that they name, a wait for another session's lock bounded by
// kWaitSeconds and no limit on a statement that is working: a select of
// set_config calls. Apart from it, ClientCheck: one call more, which has the
// server end the statement of a client that has gone, and which a server on
// Windows (or one before 14) refuses. Set for the session, or for the
// transaction of one statement.
enum class PinScope { Session, Transaction };
constexpr int kWaitSeconds = 30;
QString Pin(const QLocale &locale, PinScope scope);
QString ClientCheck(PinScope scope);

// A row when the database holds the schema named after the user.
extern const QString kSchemaOfTheUser;

// A day as text that the session reads as that day: the locale's short
// format where it is all digits, else ISO 8601, which every date order reads.
QString DateText(const QDate &date, const QLocale &locale);

} // namespace PgDialect
