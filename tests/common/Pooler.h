#pragma once
// Debian's pgbouncer in front of the test server, on a unix socket in a
// folder of its own: in transaction mode it hands each transaction of a
// client to whichever server session of its pool comes next. A service file
// reaches a database through it with host=folder() and port=port(), as
// serve() writes it.
// BusyClients keep other sessions of the owner at work on that pool.

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

class TestDatabase;

class Pooler {
  public:
    // mode: pgbouncer's pool_mode (session, transaction or statement).
    explicit Pooler(int poolSize, const QString &mode = QStringLiteral("transaction"));
    ~Pooler();
    Pooler(const Pooler &) = delete;
    Pooler &operator=(const Pooler &) = delete;

    QString folder() const { return dir_.path(); }
    static constexpr int port() { return 6432; }
    qint64 pid() const { return pid_; }

    // Points the service XE of db at its database through the pooler.
    void serve(TestDatabase &db) const;

    // Statements as another client of the owner, through the pool: the first
    // column of the first row of the last, as text. A failure throws.
    QString value(const QString &database, const QString &sql) const;

  private:
    QTemporaryDir dir_;
    qint64 pid_ = 0;
};

class BusyClients {
  public:
    BusyClients(const Pooler &pooler, const QString &database, int clients);
    ~BusyClients(); // stops them
    BusyClients(const BusyClients &) = delete;
    BusyClients &operator=(const BusyClients &) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};
