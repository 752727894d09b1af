#pragma once
// Debian's pgbouncer in front of the test server, on a unix socket in a
// folder of its own: in transaction mode it hands each transaction of a
// client to a free server session of its pool, the one that has been free
// longest (round robin). A service file reaches a database through it with
// host=folder() and port=port(), as serve() writes it.
// A PooledClient is another client of the owner through the pooler.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestDatabase;
struct pg_conn;

class Pooler {
  public:
    // mode: pgbouncer's pool_mode (session, transaction or statement);
    // more: further "name = value" lines of its settings.
    explicit Pooler(int poolSize, const QString &mode = QStringLiteral("transaction"),
                    const QStringList &more = {});
    ~Pooler();
    Pooler(const Pooler &) = delete;
    Pooler &operator=(const Pooler &) = delete;

    QString folder() const { return dir_.path(); }
    static constexpr int port() { return 6432; }
    qint64 pid() const { return pid_; }

    // Points the service XE of db at its database through the pooler, with
    // further "keyword=value" lines.
    void serve(TestDatabase &db, const QStringList &more = {}) const;

    // Statements as another client of the owner, through the pool: the first
    // column of the first row of the last, as text. A failure throws.
    QString value(const QString &database, const QString &sql) const;

    // Waits until the pool of db's database holds all its server sessions.
    void awaitServerSessions(TestDatabase &db) const;
    // How many of them have run a statement.
    int serverSessionsThatRan(TestDatabase &db) const;

  private:
    QTemporaryDir dir_;
    int poolSize_;
    qint64 pid_ = 0;
};

// A client of the owner through the pooler, on a connection of its own that
// sends nothing but its statements (libpq, with no setting of its own), so
// that it reads a shared server session as it is.
class PooledClient {
  public:
    PooledClient(const Pooler &pooler, const QString &database);
    ~PooledClient();
    PooledClient(const PooledClient &) = delete;
    PooledClient &operator=(const PooledClient &) = delete;

    // The first column of the first row of the last statement, as text; a
    // failure throws with the text of the server or the pooler.
    QString value(const QString &sql);

  private:
    pg_conn *connection_;
};
