/*
 * Implements the connection by picking a back end from DriverID at each connect. Oracle goes
 * through a named Qt database connection, and PostgreSQL through a PgSession held in pg_. Each
 * public operation checks pg_ first and falls back to the Qt connection, so a set pg_ is what
 * marks the PostgreSQL path. Execute and StartTransaction connect on demand. PostgreSQL statements
 * run with a fresh deadline and with their parameter markers in numbered form.
 */
#include "platform/db/Connection.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/PgDialect.h"
#include "platform/db/PgSession.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

namespace {

QString UniqueConnectionName() {
    static std::atomic<int> counter{0};
    // Each instance gets its own name in Qt's global connection registry, so two instances never
    // share a QSqlDatabase; the atomic counter keeps names distinct across threads.
    return QStringLiteral("morvadel-%1").arg(++counter);
}

constexpr char kConnectTimeoutSeconds[] = "10";

// Behind a pooler a statement waits for a server session as long as it
// would wait for a lock.
ServerSessionWait StatementWait() {
    // A new deadline on each call, so every statement or transaction start gets the full
    // kWaitSeconds from when it begins.
    return {QDeadlineTimer(PgDialect::kWaitSeconds * 1000, Qt::PreciseTimer),
            QStringLiteral("Gave up after %1 s waiting for the pooler to hand over a server "
                           "session")
                .arg(PgDialect::kWaitSeconds)};
}

PgPin PinFor(PgDialect::PinScope scope) {
    // Both texts are built for the workstation's locale and the given scope and handed to the
    // session as UTF-8 bytes.
    return {PgDialect::Pin(QLocale(), scope).toUtf8(), PgDialect::ClientCheck(scope).toUtf8()};
}

// A statement through Qt's own driver, its parameters bound by name.
Rows RunThroughQt(const QSqlDatabase &db, const Statement &statement) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ran;
    // Without named markers the text runs as is. With them it is prepared, and the i-th value is
    // bound under the i-th name, which takes a leading colon.
    if (statement.markers.names.isEmpty()) {
        ran = q.exec(statement.text);
    } else {
        ran = q.prepare(statement.text);
        // A failed prepare skips the binding and the exec, and the error is raised below.
        for (qsizetype i = 0; ran && i < statement.values.size(); ++i)
            q.bindValue(QLatin1Char(':') + statement.markers.names[i], statement.values[i]);
        ran = ran && q.exec();
    }
    if (!ran)
        throw DatabaseError(q.lastError());
    Rows rows;
    const QSqlRecord record = q.record();
    // Column names come from the record once, so they are known even when no rows come back.
    for (int i = 0; i < record.count(); ++i)
        rows.columns.append(record.fieldName(i));
    while (q.next()) {
        std::vector<QVariant> &row = rows.values.emplace_back();
        for (int i = 0; i < record.count(); ++i)
            row.push_back(q.value(i));
    }
    // An error while fetching rows shows only here, after next() has returned false.
    if (q.lastError().isValid())
        throw DatabaseError(q.lastError());
    return rows;
}

} // namespace

TFDConnection::TFDConnection() : name_(UniqueConnectionName()) {}

TFDConnection::~TFDConnection() {
    Close();
    // Close comes first, so the registry entry is removed with no open handle behind it.
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

bool TFDConnection::Connected() const {
    if (pg_)
        return pg_->Usable();
    // Passing false to database() keeps this check from opening the connection.
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void TFDConnection::SetConnected(bool connected) {
    connected ? Open() : Close();
}

void TFDConnection::Open() {
    if (Connected())
        return;
    Close(); // a session that a failure left unusable
    if (BeforeConnect)
        BeforeConnect();
    // DriverID is read anew on every connect, so changing it in Params takes effect at the next
    // Open.
    driver_ = Params.Value(QStringLiteral("DriverID"));
    try {
        if (driver_ == QLatin1String("Ora"))
            OpenOracle();
        else if (driver_ == QLatin1String("PG"))
            OpenPostgres();
        else
            throw EDatabaseError(
                QStringLiteral("Unknown DriverID \"%1\": use Ora or PG").arg(driver_));
    } catch (...) {
        // A connect that failed for any reason leaves nothing open, so that
        // the next one makes every check again.
        Close();
        throw;
    }
}

void TFDConnection::Close() {
    // With pg_ gone, Connected() and the other operations fall back to the Qt connection.
    pg_.reset();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::database(name_, false).close();
}

void TFDConnection::StartTransaction() {
    Open();
    // Opens first, so a transaction can start on a closed connection.
    if (pg_)
        pg_->StartTransaction(StatementWait());
    else if (!QSqlDatabase::database(name_, false).transaction())
        throw DatabaseError(QSqlDatabase::database(name_, false).lastError());
}

void TFDConnection::Commit() {
    if (pg_)
        pg_->Commit();
    else if (!QSqlDatabase::database(name_, false).commit())
        throw DatabaseError(QSqlDatabase::database(name_, false).lastError());
}

void TFDConnection::Rollback() noexcept {
    if (pg_) {
        pg_->Rollback();
        return;
    }
    try {
        // Only an open connection is rolled back. A false result or any exception closes it
        // instead, since this method is noexcept and passes nothing on.
        if (Connected() && !QSqlDatabase::database(name_, false).rollback())
            Close();
    } catch (...) {
        Close(); // the server rolls back the transaction of a session that has gone
    }
}

QString TFDConnection::DateText(const QDate &date) const {
    // Before any connect driver_ is empty, so the workstation's short format is used.
    return driver_ == QLatin1String("PG") ? PgDialect::DateText(date, QLocale())
                                          : QLocale().toString(date, QLocale::ShortFormat);
}

Rows TFDConnection::Execute(const Statement &statement) {
    Open();
    // Qt binds the named markers; PostgreSQL takes the numbered $1, $2 form after the dialect's
    // translation.
    if (!pg_)
        return RunThroughQt(QSqlDatabase::database(name_, false), statement);
    return pg_->Run(PgDialect::Translate(statement.markers.numbered), statement.values,
                    StatementWait());
}

int TFDConnection::StatementsRun() const {
    return pg_ ? pg_->Statements() : 0;
}

void TFDConnection::OpenOracle() {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")))
        throw EDatabaseError(QStringLiteral(
            "The Oracle driver (Qt's QOCI plugin and the Oracle client) is not installed; "
            "set DriverID=PG to use PostgreSQL"));
    // An earlier entry under this name is removed, so addDatabase starts fresh with the current
    // parameters.
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QOCI"), name_);
    db.setDatabaseName(Params.Value(QStringLiteral("Database")));
    db.setUserName(Params.Value(QStringLiteral("User_Name")));
    db.setPassword(Params.Value(QStringLiteral("Password")));
    // On a failed open the entry stays registered; the catch in Open closes it.
    if (!db.open())
        throw DatabaseError(db.lastError());
}

void TFDConnection::OpenPostgres() {
    // A server that accepts and never answers must not hold the start-up;
    // libpq takes the service file's own connect_timeout before this one.
    if (!qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT"))
        qputenv("PGCONNECT_TIMEOUT", kConnectTimeoutSeconds);
    // The user name is kept to name the missing schema in the error below.
    const QString user = Params.Value(QStringLiteral("User_Name"));
    // The service file says where the server is and which database it holds.
    pg_ = std::make_unique<PgSession>(PgLogin{Params.Value(QStringLiteral("Database")), user,
                                              Params.Value(QStringLiteral("Password"))},
                                      PinFor(PgDialect::PinScope::Session),
                                      PinFor(PgDialect::PinScope::Transaction));
    // The schema check runs with the session's Connecting() wait. No row means there is no schema
    // named after the user, and the catch in Open then closes the session.
    if (pg_->Run(PgDialect::kSchemaOfTheUser, {}, pg_->Connecting()).values.empty())
        throw EDatabaseError(QStringLiteral("The database has no schema \"%1\": the tool works "
                                            "only on the schema named after its user")
                                 .arg(user));
}
