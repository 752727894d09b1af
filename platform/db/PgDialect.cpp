#include "platform/db/PgDialect.h"

#include <QRegularExpression>

namespace {

// A name stored in lower case (an unquoted identifier) reads as Oracle's upper
// case; any other is shown quoted, so that it matches no listed name and, in a
// statement, still names only itself.
const QString kPresentedName =
    QStringLiteral("case when c.relname ~ '^[a-z_][a-z0-9_$]*$' then upper(c.relname)"
                   " else '\"' || replace(c.relname, '\"', '\"\"') || '\"' end");

const QString kTables =
    QStringLiteral("select \"TNAME\" from (select %1 as \"TNAME\""
                   " from pg_class c join pg_namespace n on n.oid = c.relnamespace"
                   " where n.nspname = current_user and c.relkind in ('r', 'p')) t"
                   " order by \"TNAME\" collate \"C\"")
        .arg(kPresentedName);

const QString kSequences = QStringLiteral("select %1 as \"SEQUENCE_NAME\" from pg_class c join "
                                          "pg_namespace n on n.oid = c.relnamespace"
                                          " where n.nspname = current_user and c.relkind = 'S'")
                               .arg(kPresentedName);

bool Reads(const QString &simplified, const char *statement) {
    return simplified.compare(QLatin1String(statement), Qt::CaseInsensitive) == 0;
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

QString DateStyleStatement(const QLocale &locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = format.indexOf(QLatin1Char('d'));
    const qsizetype m = format.indexOf(QLatin1Char('M'));
    const qsizetype y = format.indexOf(QLatin1Char('y'));
    QString order = QStringLiteral("MDY");
    if (y >= 0 && y < d && y < m)
        order = QStringLiteral("YMD");
    else if (d >= 0 && d < m)
        order = QStringLiteral("DMY");
    return QStringLiteral("set DateStyle = 'ISO, %1'").arg(order);
}

} // namespace PgDialect
