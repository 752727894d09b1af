#include "tests/common/MisbehavingServer.h"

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
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 100) <= 0)
            continue;
        const int client = accept(listener_, nullptr, nullptr);
        const int server = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = Address(serverFolder, serverPort);
        connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address);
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
