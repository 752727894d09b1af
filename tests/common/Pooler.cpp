/*
 * Starts a pgbouncer daemon in a temporary folder from a generated config and user list, waits for
 * its socket and pid file, and stops it on destruction. Tests point a database's service at it
 * with serve, read single values through PooledClient connections, and count the pool's server
 * sessions through a direct TestDatabase connection. The round-robin order described in the
 * constructor holds only once the pool has all its sessions, which awaitServerSessions waits for.
 */
#include "tests/common/Pooler.h"

#include "tests/common/TestDatabase.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <libpq-fe.h>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// pgbouncer will not run as root: there it runs as the server's own user.
bool AsRoot() {
    return geteuid() == 0;
}

// Throws when there is no postgres user or chown fails, so the daemon, run as that user, is never
// left without access to its files.
void GiveToServerUser(const QString &path) {
    const passwd *postgres = getpwnam("postgres");
    if (!postgres || chown(path.toLocal8Bit().constData(), postgres->pw_uid, postgres->pw_gid) != 0)
        throw std::runtime_error("cannot give " + path.toStdString() + " to the user postgres");
}

// The permissions are narrowed only after writing, and the user list written here holds the
// password.
void Write(const QString &path, const QByteArray &content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (AsRoot())
        GiveToServerUser(path);
}

// Empty when the log cannot be opened; used only to fill error messages.
QString Log(const QString &folder) {
    QFile log(folder + QStringLiteral("/pgbouncer.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// 0 while the pid file is missing or unreadable, which the constructor and destructor read as no
// daemon.
qint64 PidOf(const QString &folder) {
    QFile pidFile(folder + QStringLiteral("/pgbouncer.pid"));
    return pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toLongLong() : 0;
}

bool Running(qint64 pid) {
    return kill(pid_t(pid), 0) == 0;
}

// The server sessions of the pool that serves a database, as its owner sees
// them: every session of QUORVEL there but the one that asks.
const QString kServerSessions = QStringLiteral(
    "from pg_catalog.pg_stat_activity where datname = pg_catalog.current_database() and "
    "usename = 'QUORVEL' and pid <> pg_catalog.pg_backend_pid()");

} // namespace

Pooler::Pooler(int poolSize, const QString &mode, const QStringList &more) : poolSize_(poolSize) {
    // The .arg calls fill the lowest remaining markers in order: host and folder fill %1 and %2,
    // the port fills %3, poolSize fills both %4 (default and minimum pool size), then the mode
    // fills %5 and the extra lines %6, each ending in a newline.
    const QString folder = dir_.path();
    // The folder goes to postgres too, so the daemon can create its socket, log and pid file in
    // it.
    if (AsRoot())
        GiveToServerUser(folder);
    // Round robin: a transaction gets the server session that has been free
    // longest, so that once the pool holds all its sessions, the consecutive
    // transactions of a client that is alone go to each in turn.
    Write(folder + QStringLiteral("/pgbouncer.ini"),
          QStringLiteral("[databases]\n* = host=%1\n\n[pgbouncer]\nunix_socket_dir = %2\n"
                         "listen_port = %3\npool_mode = %5\ndefault_pool_size = %4\n"
                         "min_pool_size = %4\nserver_round_robin = 1\nauth_type = scram-sha-256\n"
                         "auth_file = %2/userlist.txt\nlogfile = %2/pgbouncer.log\n"
                         "pidfile = %2/pgbouncer.pid\n%6")
              .arg(qEnvironmentVariable("MORVADEL_TEST_PGHOST"), folder)
              .arg(port())
              .arg(poolSize)
              .arg(mode, more.join(QLatin1Char('\n')) + QLatin1Char('\n'))
              .toUtf8());
    Write(folder + QStringLiteral("/userlist.txt"),
          QStringLiteral("\"QUORVEL\" \"%1\"\n").arg(TestDatabase::password()).toUtf8());

    // As root, runuser is the program and this list gains the user and the separator in front;
    // otherwise takeFirst moves pgbouncer out to be the program.
    QStringList command{QStringLiteral("pgbouncer"), QStringLiteral("-d"),
                        folder + QStringLiteral("/pgbouncer.ini")};
    if (AsRoot())
        command =
            QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} +
            command;
    const int status =
        QProcess::execute(AsRoot() ? QStringLiteral("runuser") : command.takeFirst(), command);
    // The daemon listens first and writes its pid file after.
    const QString socket = folder + QStringLiteral("/.s.PGSQL.%1").arg(port());
    // Polls every 50 ms for up to 30 s; a nonzero status skips the wait.
    const QDeadlineTimer deadline(30'000);
    while (status == 0 && (!QFile::exists(socket) || pid_ <= 0) && !deadline.hasExpired()) {
        QThread::msleep(50);
        pid_ = PidOf(folder);
    }
    // A daemon that wrote its pid is killed before the throw, since the destructor will not run.
    if (status != 0 || !QFile::exists(socket) || pid_ <= 0) {
        if (pid_ > 0)
            kill(pid_t(pid_), SIGKILL);
        throw std::runtime_error("pgbouncer did not start (is it installed?): " +
                                 Log(folder).toStdString());
    }
}

// With no pid read there is nothing to stop; otherwise SIGTERM, up to 10 s of polling, then
// SIGKILL.
Pooler::~Pooler() {
    if (pid_ <= 0)
        return;
    kill(pid_t(pid_), SIGTERM);
    const QDeadlineTimer deadline(10'000);
    while (Running(pid_) && !deadline.hasExpired())
        QThread::msleep(20);
    if (Running(pid_))
        kill(pid_t(pid_), SIGKILL);
}

void Pooler::serve(TestDatabase &db, const QStringList &more) const {
    db.writeService(db.name(), folder(), QStringList{QStringLiteral("port=%1").arg(port())} + more);
}

// Each call opens its own connection through the pooler and closes it on return.
QString Pooler::value(const QString &database, const QString &sql) const {
    return PooledClient(*this, database).value(sql);
}

// Counts only other QUORVEL sessions of the same database, so a pool of 2 needs two; throws after
// 30 s with the log.
void Pooler::awaitServerSessions(TestDatabase &db) const {
    const QString count = QStringLiteral("select count(*) ") + kServerSessions;
    const QDeadlineTimer deadline(30'000);
    while (db.value(count).toInt() < poolSize_ && !deadline.hasExpired())
        QThread::msleep(50);
    if (db.value(count).toInt() < poolSize_)
        throw std::runtime_error("pgbouncer did not open all the server sessions of its pool: " +
                                 Log(folder()).toStdString());
}

// A session whose query text is still empty has run no statement, so only sessions that served one
// count.
int Pooler::serverSessionsThatRan(TestDatabase &db) const {
    return db
        .value(QStringLiteral("select count(*) ") + kServerSessions +
               QStringLiteral(" and query <> ''"))
        .toInt();
}

// The values point into these byte arrays, which must outlive PQconnectdbParams.
PooledClient::PooledClient(const Pooler &pooler, const QString &database) {
    const QByteArray host = pooler.folder().toUtf8();
    const QByteArray port = QByteArray::number(Pooler::port());
    const QByteArray dbname = database.toUtf8();
    const QByteArray password = TestDatabase::password().toUtf8();
    const char *const keywords[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char *const values[] = {host.constData(), port.constData(),     dbname.constData(),
                                  "QUORVEL",        password.constData(), nullptr};
    connection_ = PQconnectdbParams(keywords, values, 0);
    if (PQstatus(connection_) != CONNECTION_OK) {
        const std::string error = PQerrorMessage(connection_);
        PQfinish(connection_);
        throw std::runtime_error("cannot connect through pgbouncer: " + error);
    }
}

PooledClient::~PooledClient() {
    PQfinish(connection_);
}

// Returns the first column of the first row, or empty when there is none; the error text is copied
// before PQclear, and any status other than rows or command OK throws.
QString PooledClient::value(const QString &sql) {
    PGresult *result = PQexec(connection_, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    QString value;
    if (status == PGRES_TUPLES_OK && PQntuples(result) > 0)
        value = QString::fromUtf8(PQgetvalue(result, 0, 0));
    const std::string error = PQerrorMessage(connection_);
    PQclear(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw std::runtime_error(sql.toStdString() + ": " + error);
    return value;
}
