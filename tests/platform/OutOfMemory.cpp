#include "tests/platform/OutOfMemory.h"

#include <atomic>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <new>

namespace {
QByteArray statement;
std::atomic<bool> armed{false};
std::atomic<int> failures{0};
} // namespace

OutOfMemoryAt::OutOfMemoryAt(QByteArray text) {
    statement = std::move(text);
    failures = 0;
    armed = true;
}

OutOfMemoryAt::~OutOfMemoryAt() {
    armed = false;
}

int OutOfMemoryAt::times() const {
    return failures;
}

// Stands in for libpq's own, which it calls unless memory is to run out.
PGresult *PQexec(PGconn *connection, const char *query) {
    using Exec = PGresult *(*)(PGconn *, const char *);
    static const auto libpq = reinterpret_cast<Exec>(dlsym(RTLD_NEXT, "PQexec"));
    if (armed && statement == query) {
        ++failures;
        throw std::bad_alloc();
    }
    return libpq(connection, query);
}
