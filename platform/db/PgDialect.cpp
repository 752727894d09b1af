#include "platform/db/PgDialect.h"

#include <QRegularExpression>

namespace {

// A name that an unquoted identifier stores (lower case, no keyword that a
// name must not be) reads as Oracle's upper case; any other is shown quoted,
// so that it matches no listed name and, written bare into a statement,
// still names only itself. The catalogue is named in full, so that nothing
// of the same name elsewhere answers for it.
const QString kPresentedName = QStringLiteral(
    "case when pg_catalog.quote_ident(c.relname) = c.relname then pg_catalog.upper(c.relname)"
    " else pg_catalog.quote_ident(c.relname) end");

const QString kOfTheUser = QStringLiteral(
    " from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace"
    " where n.nspname = session_user and c.relkind ");

const QString kTables = QStringLiteral("select \"TNAME\" from (select %1 as \"TNAME\"%2"
                                       "in ('r', 'p')) t order by \"TNAME\" collate \"C\"")
                            .arg(kPresentedName, kOfTheUser);

const QString kSequences =
    QStringLiteral("select %1 as \"SEQUENCE_NAME\"%2= 'S'").arg(kPresentedName, kOfTheUser);

bool Reads(const QString &simplified, const char *statement) {
    return simplified.compare(QLatin1String(statement), Qt::CaseInsensitive) == 0;
}

// The order of day, month and year in the locale's short date format.
QString DateOrder(const QLocale &locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = format.indexOf(QLatin1Char('d'));
    const qsizetype m = format.indexOf(QLatin1Char('M'));
    const qsizetype y = format.indexOf(QLatin1Char('y'));
    if (y >= 0 && y < d && y < m)
        return QStringLiteral("YMD");
    if (d >= 0 && d < m)
        return QStringLiteral("DMY");
    return QStringLiteral("MDY");
}

// set_config's is_local: a setting for the transaction alone, or for the session.
QString Scope(PgDialect::PinScope scope) {
    return scope == PgDialect::PinScope::Transaction ? QStringLiteral("true")
                                                     : QStringLiteral("false");
}

} // namespace

namespace PgDialect {

QString Translate(const QString &sql) {
    const QString simplified = sql.simplified();
    if (Reads(simplified, "select TNAME from TAB order by TNAME"))
        return kTables;
    if (Reads(simplified, "select SEQUENCE_NAME from USER_SEQUENCES"))
        return kSequences;

    static const QRegularExpression createSequence(
        QStringLiteral("^(\\s*create\\s+sequence\\s.*\\s)nocache\\s+order\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = createSequence.match(sql);
    if (m.hasMatch())
        return m.captured(1) + QStringLiteral("cache 1");
    return sql;
}

// pg_catalog, not named, is searched first and created in never. The
// session's temporary schema, not named, would be searched before it: named
// last, it is searched after the user's schema, which holds every name that
// the tool sends, and created in never. Names are quoted only where they
// must be, as the lists take it, whatever a neighbour in the server session
// or the site set.
QString Pin(const QLocale &locale, PinScope scope) {
    return QStringLiteral("select pg_catalog.set_config('role', 'none', %2),"
                          " pg_catalog.set_config('quote_all_identifiers', 'off', %2),"
                          " pg_catalog.set_config('search_path',"
                          " pg_catalog.quote_ident(session_user) || ', pg_temp', %2),"
                          " pg_catalog.set_config('DateStyle', 'ISO, %1', %2),"
                          " pg_catalog.set_config('lock_timeout', '%3s', %2),"
                          " pg_catalog.set_config('statement_timeout', '0', %2)")
        .arg(DateOrder(locale), Scope(scope))
        .arg(kWaitSeconds);
}

QString ClientCheck(PinScope scope) {
    return QStringLiteral("pg_catalog.set_config('client_connection_check_interval', '1s', %1)")
        .arg(Scope(scope));
}

const QString kSchemaOfTheUser =
    QStringLiteral("select 1 from pg_catalog.pg_namespace where nspname = session_user");

QString DateText(const QDate &date, const QLocale &locale) {
    static const QRegularExpression numeric(
        QStringLiteral("^[0-9]{1,4}([./-])[0-9]{1,2}\\1[0-9]{1,4}$"));
    const QString text = locale.toString(date, QLocale::ShortFormat);
    return numeric.match(text).hasMatch() ? text : date.toString(Qt::ISODate);
}

} // namespace PgDialect
