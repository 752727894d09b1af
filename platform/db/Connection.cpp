#include "platform/db/Connection.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/PgDialect.h"
#include "platform/db/Query.h"

#include <QLocale>
#include <QSqlQuery>
#include <atomic>

namespace {

QString UniqueConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("morvadel-%1").arg(++counter);
}

// A libpq keyword value, quoted so that blanks and quotes stay inside it.
QString LibpqValue(QString value) {
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

constexpr char kConnectTimeoutSeconds[] = "10";

} // namespace

TFDConnection::TFDConnection() : name_(UniqueConnectionName()) {}

TFDConnection::~TFDConnection() {
    Close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

bool TFDConnection::Connected() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void TFDConnection::SetConnected(bool connected) {
    connected ? Open() : Close();
}

void TFDConnection::Open() {
    if (Connected())
        return;
    if (BeforeConnect)
        BeforeConnect();
    driver_ = Params.Value(QStringLiteral("DriverID"));
    if (driver_ == QLatin1String("Ora"))
        OpenOracle();
    else if (driver_ == QLatin1String("PG"))
        OpenPostgres();
    else
        throw EDatabaseError(QStringLiteral("Unknown DriverID \"%1\": use Ora or PG").arg(driver_));
}

void TFDConnection::Close() {
    for (TFDQuery *query : queries_)
        query->ReleaseStatement();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::database(name_, false).close();
}

QSqlDatabase TFDConnection::Database() {
    Open();
    return QSqlDatabase::database(name_, false);
}

QString TFDConnection::Translate(const QString &sql) const {
    return driver_ == QLatin1String("PG") ? PgDialect::Translate(sql) : sql;
}

QString TFDConnection::DateText(const QDate &date) const {
    return driver_ == QLatin1String("PG") ? PgDialect::DateText(date, QLocale())
                                          : QLocale().toString(date, QLocale::ShortFormat);
}

void TFDConnection::OpenOracle() {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")))
        throw EDatabaseError(QStringLiteral(
            "The Oracle driver (Qt's QOCI plugin and the Oracle client) is not installed; "
            "set DriverID=PG to use PostgreSQL"));
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QOCI"), name_);
    db.setDatabaseName(Params.Value(QStringLiteral("Database")));
    db.setUserName(Params.Value(QStringLiteral("User_Name")));
    db.setPassword(Params.Value(QStringLiteral("Password")));
    if (!db.open())
        Fail(DatabaseError(db.lastError()));
}

void TFDConnection::OpenPostgres() {
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    // The service file says where the server is and which database it holds.
    db.setConnectOptions(QStringLiteral("service=") +
                         LibpqValue(Params.Value(QStringLiteral("Database"))));
    db.setUserName(Params.Value(QStringLiteral("User_Name")));
    db.setPassword(Params.Value(QStringLiteral("Password")));
    // A server that accepts and never answers must not hold the start-up;
    // libpq takes the service file's own connect_timeout before this one.
    if (!qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT"))
        qputenv("PGCONNECT_TIMEOUT", kConnectTimeoutSeconds);
    if (!db.open())
        Fail(DatabaseError(db.lastError()));

    QSqlQuery setup(db);
    if (!setup.exec(PgDialect::kPinSchema))
        Fail(DatabaseError(setup.lastError()));
    if (!setup.next())
        Fail(EDatabaseError(QStringLiteral("The database has no schema \"%1\": the tool works "
                                           "only on the schema named after its user")
                                .arg(db.userName())));
    for (const QString &setting : PgDialect::SessionSettings(QLocale()))
        if (!setup.exec(setting))
            Fail(DatabaseError(setup.lastError()));
}

void TFDConnection::Fail(const EDatabaseError &error) {
    Close();
    throw error;
}
