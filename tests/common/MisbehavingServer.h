#pragma once
// Servers that misbehave, each on a unix socket in a folder of its own (the
// folder goes into a service file as host=): one that accepts a connection
// and never answers, and one that passes everything to the real server (or
// to a pooler, on its port) until the client sends a given text, then drops
// the connection without a word.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

class SilentServer {
  public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    QString folder() const { return dir_.path(); }

  protected:
    QTemporaryDir dir_;
    int listener_;
};

class DroppingProxy : public SilentServer {
  public:
    DroppingProxy(const QString &serverFolder, QByteArray trigger, int serverPort = 5432);
    ~DroppingProxy();

  private:
    void Serve(const QString &serverFolder, int serverPort, const QByteArray &trigger);

    std::atomic<bool> stop_{false};
    std::thread thread_;
};
