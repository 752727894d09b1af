#include "tests/common/Pooler.h"

#include "tests/common/TestDatabase.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <csignal>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// pgbouncer will not run as root: there it runs as the server's own user.
bool AsRoot() {
    return geteuid() == 0;
}

void GiveToServerUser(const QString &path) {
    const passwd *postgres = getpwnam("postgres");
    if (!postgres || chown(path.toLocal8Bit().constData(), postgres->pw_uid, postgres->pw_gid) != 0)
        throw std::runtime_error("cannot give " + path.toStdString() + " to the user postgres");
}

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

QString Log(const QString &folder) {
    QFile log(folder + QStringLiteral("/pgbouncer.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

qint64 PidOf(const QString &folder) {
    QFile pidFile(folder + QStringLiteral("/pgbouncer.pid"));
    return pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toLongLong() : 0;
}

bool Running(qint64 pid) {
    return kill(pid_t(pid), 0) == 0;
}

// A session of the owner through the pooler, under that connection name.
QSqlDatabase Client(const Pooler &pooler, const QString &database, const QString &name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(pooler.folder());
    db.setPort(Pooler::port());
    db.setDatabaseName(database);
    db.setUserName(QStringLiteral("QUORVEL"));
    db.setPassword(TestDatabase::password());
    db.open();
    return db;
}

} // namespace

Pooler::Pooler(int poolSize, const QString &mode) {
    const QString folder = dir_.path();
    if (AsRoot())
        GiveToServerUser(folder);
    // Round robin: consecutive transactions of one client go to different
    // server sessions even when no other client is busy.
    Write(folder + QStringLiteral("/pgbouncer.ini"),
          QStringLiteral("[databases]\n* = host=%1\n\n[pgbouncer]\nunix_socket_dir = %2\n"
                         "listen_port = %3\npool_mode = %5\ndefault_pool_size = %4\n"
                         "min_pool_size = %4\nserver_round_robin = 1\nauth_type = scram-sha-256\n"
                         "auth_file = %2/userlist.txt\nlogfile = %2/pgbouncer.log\n"
                         "pidfile = %2/pgbouncer.pid\n")
              .arg(qEnvironmentVariable("MORVADEL_TEST_PGHOST"), folder)
              .arg(port())
              .arg(poolSize)
              .arg(mode)
              .toUtf8());
    Write(folder + QStringLiteral("/userlist.txt"),
          QStringLiteral("\"QUORVEL\" \"%1\"\n").arg(TestDatabase::password()).toUtf8());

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
    const QDeadlineTimer deadline(30'000);
    while (status == 0 && (!QFile::exists(socket) || pid_ <= 0) && !deadline.hasExpired()) {
        QThread::msleep(50);
        pid_ = PidOf(folder);
    }
    if (status != 0 || !QFile::exists(socket) || pid_ <= 0) {
        if (pid_ > 0)
            kill(pid_t(pid_), SIGKILL);
        throw std::runtime_error("pgbouncer did not start (is it installed?): " +
                                 Log(folder).toStdString());
    }
}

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

void Pooler::serve(TestDatabase &db) const {
    db.writeService(db.name(), folder(), {QStringLiteral("port=%1").arg(port())});
}

QString Pooler::value(const QString &database, const QString &sql) const {
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("pooled-%1").arg(++counter);
    QString value, error;
    {
        QSqlDatabase db = Client(*this, database, name);
        QSqlQuery q(db);
        if (!db.isOpen())
            error = db.lastError().text();
        else if (!q.exec(sql))
            error = q.lastError().text();
        else if (q.next())
            value = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        throw std::runtime_error((sql + QStringLiteral(": ") + error).toStdString());
    return value;
}

BusyClients::BusyClients(const Pooler &pooler, const QString &database, int clients) {
    std::atomic<int> connected{0};
    std::atomic<bool> failed{false};
    for (int i = 0; i < clients; ++i) {
        threads_.emplace_back([&, i] {
            const QString name = QStringLiteral("busy-%1-%2").arg(database).arg(i);
            {
                QSqlDatabase db = Client(pooler, database, name);
                if (!db.isOpen())
                    failed = true;
                ++connected;
                QSqlQuery q(db);
                while (db.isOpen() && !stop_)
                    q.exec(QStringLiteral("select pg_sleep(0.002)"));
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    const QDeadlineTimer deadline(30'000);
    while (connected < clients && !deadline.hasExpired())
        QThread::msleep(20);
    if (connected < clients || failed) {
        stop_ = true;
        for (std::thread &t : threads_)
            t.join();
        throw std::runtime_error("the busy clients could not connect through pgbouncer");
    }
}

BusyClients::~BusyClients() {
    stop_ = true;
    for (std::thread &t : threads_)
        t.join();
}
