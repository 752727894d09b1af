#pragma once
// Servers that misbehave, each on a unix socket in a folder of its own (the
// folder goes into a service file as host=): one that accepts a connection
// and never answers; one that passes everything to the real server (or to a
// pooler, on its port) until the client sends a given text, then drops the
// connection without a word; and one that passes everything but changes a
// text in what the clients send.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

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

// The server's check of its client as the tool asks for it, and as a proxy
// has the server read it instead: a value that a server on Windows refuses,
// and a name that a server before 14 does not know (each of the same length).
namespace ClientCheck {
inline constexpr char kAsSent[] = "'client_connection_check_interval', '1s'";
inline constexpr char kInvalidValue[] = "'client_connection_check_interval', '-1'";
inline constexpr char kUnknownName[] = "'client_connection_check_intervaX', '1s'";
} // namespace ClientCheck

// Each client on a connection of its own to the real server (or to a pooler,
// on its port): in every message that a client sends, each `from` becomes
// `to`, a text of the same length, so that the server reads what the client
// did not send, as a server of another kind would read what it did.
class RewritingProxy : public SilentServer {
  public:
    RewritingProxy(const QString &serverFolder, QByteArray from, QByteArray to,
                   int serverPort = 5432);
    ~RewritingProxy();

    int replaced() const { return replaced_; } // so far, in all messages

  private:
    void Accept(const QString &serverFolder, int serverPort);
    void Serve(int client, int server);

    const QByteArray from_, to_;
    std::atomic<bool> stop_{false};
    std::atomic<int> replaced_{0};
    std::mutex mutex_;
    std::vector<std::thread> clients_;
    std::thread acceptor_;
};
