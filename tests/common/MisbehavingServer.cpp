#include "tests/common/MisbehavingServer.h"

#include <QtEndian>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

sockaddr_un Address(const QString &folder, int port = 5432) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = (folder + QStringLiteral("/.s.PGSQL.%1").arg(port)).toLocal8Bit();
    if (size_t(path.size()) >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + path.toStdString());
    std::copy(path.begin(), path.end(), address.sun_path);
    return address;
}

// Copies what is waiting on one socket to the other; false once it is closed.
bool Pass(int from, int to, QByteArray *seen) {
    char buffer[65536];
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    if (seen)
        seen->append(buffer, n);
    return write(to, buffer, size_t(n)) == n;
}

// The next client that comes within 100 ms, and a connection of its own to
// the server.
bool NextClient(int listener, const QString &serverFolder, int serverPort, int &client,
                int &server) {
    pollfd waiting{listener, POLLIN, 0};
    if (poll(&waiting, 1, 100) <= 0)
        return false;
    client = accept(listener, nullptr, nullptr);
    server = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = Address(serverFolder, serverPort);
    connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    return true;
}

bool WriteAll(int to, const char *data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = write(to, data, size_t(size));
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The length of the first whole message that a client has sent, 0 while it
// is incomplete: the start-up packet (and a request for encryption before
// it) gives its length first, every later message a type byte and then its
// length, which leaves out that byte.
qsizetype WholeMessage(const QByteArray &buffer, bool started) {
    const qsizetype type = started ? 1 : 0;
    if (buffer.size() < type + 4)
        return 0;
    const qsizetype length =
        type + qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(buffer.constData()) + type);
    return buffer.size() >= length ? length : 0;
}

// A request for SSL or GSS encryption, which the start-up packet follows.
bool AsksForEncryption(const QByteArray &message) {
    if (message.size() != 8)
        return false;
    const quint32 code =
        qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(message.constData()) + 4);
    return code == 80877103 || code == 80877104;
}

} // namespace

SilentServer::SilentServer() : listener_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    const sockaddr_un address = Address(dir_.path());
    if (bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0)
        throw std::runtime_error("cannot listen in " + dir_.path().toStdString());
}

SilentServer::~SilentServer() {
    close(listener_);
}

DroppingProxy::DroppingProxy(const QString &serverFolder, QByteArray trigger, int serverPort)
    : thread_([this, serverFolder, serverPort, trigger] {
          Serve(serverFolder, serverPort, trigger);
      }) {}

DroppingProxy::~DroppingProxy() {
    stop_ = true;
    thread_.join();
}

// One client at a time, as the tool connects once.
void DroppingProxy::Serve(const QString &serverFolder, int serverPort, const QByteArray &trigger) {
    while (!stop_) {
        int client, server;
        if (!NextClient(listener_, serverFolder, serverPort, client, server))
            continue;
        QByteArray sent;
        bool open = true;
        while (open && !stop_ && !sent.contains(trigger)) {
            pollfd ends[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (poll(ends, 2, 100) <= 0)
                continue;
            if (ends[0].revents)
                open = Pass(client, server, &sent);
            if (open && ends[1].revents)
                open = Pass(server, client, nullptr);
        }
        // The statement has reached the server; the client then loses it.
        usleep(200 * 1000);
        close(client);
        close(server);
    }
}

namespace {

// Checked before the proxy starts its thread, which a failing constructor
// would leave running.
QByteArray OfTheSameLength(QByteArray text, const QByteArray &replacement) {
    if (text.size() != replacement.size())
        throw std::invalid_argument("a text and its replacement differ in length");
    return text;
}

} // namespace

RewritingProxy::RewritingProxy(const QString &serverFolder, QByteArray from, QByteArray to,
                               int serverPort)
    : from_(OfTheSameLength(std::move(from), to)), to_(std::move(to)),
      acceptor_([this, serverFolder, serverPort] { Accept(serverFolder, serverPort); }) {}

RewritingProxy::~RewritingProxy() {
    stop_ = true;
    acceptor_.join();
    for (std::thread &client : clients_)
        client.join();
}

void RewritingProxy::Accept(const QString &serverFolder, int serverPort) {
    while (!stop_) {
        int client, server;
        if (!NextClient(listener_, serverFolder, serverPort, client, server))
            continue;
        const std::lock_guard<std::mutex> lock(mutex_);
        clients_.emplace_back([this, client, server] { Serve(client, server); });
    }
}

// Whole messages only, so that a text is changed wherever the client's
// writes happen to cut it.
void RewritingProxy::Serve(int client, int server) {
    QByteArray pending;
    bool started = false;
    bool open = true;
    while (open && !stop_) {
        pollfd ends[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (poll(ends, 2, 100) <= 0)
            continue;
        if (ends[1].revents)
            open = Pass(server, client, nullptr);
        if (!open || !ends[0].revents)
            continue;
        char buffer[65536];
        const ssize_t n = read(client, buffer, sizeof buffer);
        open = n > 0;
        pending.append(buffer, open ? n : 0);
        while (open) {
            const qsizetype length = WholeMessage(pending, started);
            if (length == 0)
                break;
            QByteArray message = pending.first(length);
            pending.remove(0, length);
            if (!started)
                started = !AsksForEncryption(message);
            replaced_ += int(message.count(from_));
            message.replace(from_, to_);
            open = WriteAll(server, message.constData(), message.size());
        }
    }
    close(client);
    close(server);
}
