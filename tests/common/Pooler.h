#pragma once
// Debian's pgbouncer in transaction mode in front of the test server, on a
// unix socket in a folder of its own: it hands each transaction of a client
// to whichever server session of its pool comes next. A service file reaches
// a database through it with host=folder() and port=port().
// BusyClients keep other sessions of the owner at work on that pool.

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

class Pooler {
  public:
    explicit Pooler(int poolSize);
    ~Pooler();
    Pooler(const Pooler &) = delete;
    Pooler &operator=(const Pooler &) = delete;

    QString folder() const { return dir_.path(); }
    static constexpr int port() { return 6432; }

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
