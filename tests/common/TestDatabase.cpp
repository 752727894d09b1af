/*
 * Each TestDatabase copies the test template into a database named after the process and a
 * counter. It writes a pg_service.conf and a settings file into its own temporary folder, and
 * points PGSERVICEFILE and XDG_CONFIG_HOME at them. Statements then run through one owner session,
 * opened on first use under a connection name of the fixture's own, while admin work opens a short
 * postgres session for each call and removes it again. TableLock keeps a separate owner session
 * inside an open transaction until its destructor closes it. The destructor drops the copy with
 * force, so sessions left on it do not keep it alive.
 */
#include "tests/common/TestDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace {

// Throws when the variable is unset or empty, so a run outside the script fails with a hint
// instead of connecting with blank values.
QString Env(const char *name) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        throw std::runtime_error(std::string(name) +
                                 " is not set: run the tests through scripts/test, which starts "
                                 "the database server");
    return value;
}

// Process id plus a counter shared by the whole process: pid 4242 gives t_4242_1, then t_4242_2,
// so fixtures in one process and test processes running side by side do not share a name.
QString UniqueName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("t_%1_%2").arg(getpid()).arg(++counter);
}

// Throws with the statement and the driver's error text; any rows are discarded, so this suits
// statements whose results are not needed.
void Run(QSqlDatabase &db, const QString &sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

// A session of the schema's owner on that database, under that connection name.
QSqlDatabase OwnerSession(const QString &connection, const QString &database) {
    // addDatabase registers the connection name for the whole process; the name must later go
    // through removeDatabase, as TableLock and the TestDatabase destructor do.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(Env("MORVADEL_TEST_PGHOST"));
    db.setDatabaseName(database);
    db.setUserName(QStringLiteral("QUORVEL"));
    db.setPassword(Env("MORVADEL_TEST_PASSWORD"));
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    return db;
}

// Each call uses a fresh connection name, and the inner scope destroys the QSqlDatabase handle
// before removeDatabase, so Qt does not find the connection still in use.
void Admin(const QString &sql, const QString &database = QStringLiteral("postgres")) {
    const QString name = QStringLiteral("admin-") + UniqueName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(Env("MORVADEL_TEST_PGHOST"));
        db.setDatabaseName(database);
        db.setUserName(QStringLiteral("postgres"));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        Run(db, sql);
    }
    QSqlDatabase::removeDatabase(name);
}

// A copy fails while another session is on the template, and a session that
// has just ended can stay a while on a busy server: that is tried again.
void CopyTemplate(const QString &name) {
    const QString sql = QStringLiteral("create database %1 template %2 owner \"QUORVEL\"")
                            .arg(name, Env("MORVADEL_TEST_TEMPLATE"));
    // Retries for at most 60 seconds with 200 ms between attempts, about 300 tries, before the
    // last error is rethrown.
    const QDeadlineTimer deadline(60'000);
    for (;;) {
        try {
            Admin(sql);
            return;
        } catch (const std::runtime_error &e) {
            // Only the template-in-use error is retried; any other error, or the same error once
            // the deadline has passed, propagates unchanged.
            if (!strstr(e.what(), "is being accessed by other users") || deadline.hasExpired())
                throw;
        }
        QThread::msleep(200);
    }
}

// A site file left unwritten would have the test use an older one.
[[noreturn]] void CannotWrite(const QFile &file) {
    throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                 .arg(file.fileName(), file.errorString())
                                 .toStdString());
}

} // namespace

void TestDatabase::admin(const QString &sql, const QString &database) {
    Admin(sql, database);
}

TestDatabase::TestDatabase() : name_(UniqueName()), connection_(QStringLiteral("owner-") + name_) {
    // The copy comes first: if it fails, the constructor throws before any file is written or any
    // environment variable is changed.
    CopyTemplate(name_);

    writeService(name_);
    // Environment variables are process-wide, so the most recently constructed fixture decides
    // which service and settings files the tool reads.
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
    writeSettings(QStringLiteral("PG"), password());
}

TestDatabase::~TestDatabase() {
    // Closed and removed only if owner() opened it; database() with open set to false does not
    // reconnect just to close.
    if (QSqlDatabase::contains(connection_)) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
    try {
        // The force option ends sessions still connected to the copy, so the drop does not wait on
        // them.
        Admin(QStringLiteral("drop database if exists %1 with (force)").arg(name_));
    } catch (const std::exception &) {
        // A copy left behind goes with the server's data folder.
    }
}

// The tool always asks for the service XE: here it names this copy.
void TestDatabase::writeService(const QString &database, const QString &host,
                                const QStringList &more) {
    // Truncated on each call, so a call replaces the whole XE entry instead of adding to it.
    const QString serviceFile = dir_.filePath(QStringLiteral("pg_service.conf"));
    QFile service(serviceFile);
    if (!service.open(QIODevice::WriteOnly | QIODevice::Truncate))
        CannotWrite(service);
    QTextStream out(&service);
    // An empty host falls back to the test server's folder: writeService("other") gives [XE],
    // host=<MORVADEL_TEST_PGHOST> and dbname=other, followed by any further lines.
    out << "[XE]\nhost=" << (host.isEmpty() ? Env("MORVADEL_TEST_PGHOST") : host)
        << "\ndbname=" << database << "\n";
    for (const QString &line : more)
        out << line << "\n";
    out.flush();
    // Both the stream status and the file flush are checked, so a failed write throws instead of
    // leaving a partial file behind.
    if (out.status() != QTextStream::Ok || !service.flush())
        CannotWrite(service);
    service.close();
    qputenv("PGSERVICEFILE", serviceFile.toUtf8());
}

QString TestDatabase::password() {
    return Env("MORVADEL_TEST_PASSWORD");
}

QString TestDatabase::settingsFile() const {
    return dir_.filePath(QStringLiteral("config/Morvadel/Morvadel.conf"));
}

void TestDatabase::writeSettings(const QString &driverId, const QString &password,
                                 const QString &key) {
    // mkpath creates the folder on the first call; later calls find it in place.
    QDir().mkpath(dir_.filePath(QStringLiteral("config/Morvadel")));
    QFile file(settingsFile());
    // The mode is narrowed right after opening and before any content is written, so the password
    // is not written into a file open to others; a failure of either step throws.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        CannotWrite(file);
    QTextStream out(&file);
    // With the default key, writeSettings("PG", pw) writes [Connection] with DriverID=PG and
    // Password=pw, then [Codificacao] with Chave=QUORVEL, each value as given.
    out << "[Connection]\nDriverID=" << driverId << "\nPassword=" << password
        << "\n\n[Codificacao]\nChave=" << key << "\n";
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush())
        CannotWrite(file);
}

QSqlDatabase TestDatabase::owner() {
    // Only the first call opens the session; later calls find the name registered and reuse that
    // session.
    if (!QSqlDatabase::contains(connection_))
        OwnerSession(connection_, name_);
    return QSqlDatabase::database(connection_, false);
}

TableLock::TableLock(TestDatabase &db, const QString &table)
    : connection_(QStringLiteral("lock-") + UniqueName()) {
    // A connection name of its own gives the lock a separate server session, so other sessions
    // that touch the table wait behind it.
    QSqlDatabase session = OwnerSession(connection_, db.name());
    // The lock lasts only as long as the transaction, so begin comes first; closing the session in
    // the destructor ends the transaction and releases the lock.
    Run(session, QStringLiteral("begin"));
    Run(session, QStringLiteral("lock table %1 in access exclusive mode").arg(table));
}

TableLock::~TableLock() {
    {
        QSqlDatabase session = QSqlDatabase::database(connection_, false);
        session.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

void TestDatabase::exec(const QString &sql) {
    QSqlDatabase db = owner();
    Run(db, sql);
}

// A SQL NULL becomes the two characters \N, so it stays distinct from an empty text value.
QStringList TestDatabase::column(const QString &sql) {
    QSqlQuery q(owner());
    if (!q.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    QStringList values;
    while (q.next())
        values.append(q.value(0).isNull() ? QStringLiteral("\\N") : q.value(0).toString());
    return values;
}

QString TestDatabase::value(const QString &sql) {
    // QStringList::value(0) yields an empty string when there is no row, so an empty result does
    // not throw.
    return column(sql).value(0);
}

int TestDatabase::count(const QString &table) {
    // The table name is appended as written; toInt yields 0 if the text is not a number.
    return value(QStringLiteral("select count(*) from ") + table).toInt();
}
