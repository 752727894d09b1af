/*
 * Makes a chosen SQL statement fail with std::bad_alloc for tests by defining PQexec and
 * PQsendQueryParams in place of libpq's, which they look up with dlsym(RTLD_NEXT) and call unless
 * the text matches. OutOfMemoryAt's constructor stores the text, clears the count and arms the
 * check; its destructor disarms it; times() reports how often it fired. The state lives at file
 * scope, shared by every instance.
 */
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
    // The count is cleared before arming so that times() counts only this instance's failures.
    failures = 0;
    armed = true;
}

OutOfMemoryAt::~OutOfMemoryAt() {
    armed = false;
}

int OutOfMemoryAt::times() const {
    return failures;
}

namespace {

void RunOutAt(const char *query) {
    // The whole statement text must match byte for byte; a statement that differs in any way is
    // sent normally.
    if (armed && statement == query) {
        ++failures;
        throw std::bad_alloc();
    }
}

} // namespace

// These stand in for libpq's own, which they call unless memory is to run out.

PGresult *PQexec(PGconn *connection, const char *query) {
    using Exec = PGresult *(*)(PGconn *, const char *);
    // Static, so the lookup runs once on first call; RTLD_NEXT finds the next definition in search
    // order, libpq's own.
    static const auto libpq = reinterpret_cast<Exec>(dlsym(RTLD_NEXT, "PQexec"));
    RunOutAt(query);
    return libpq(connection, query);
}

int PQsendQueryParams(PGconn *connection, const char *command, int nParams, const Oid *paramTypes,
                      const char *const *paramValues, const int *paramLengths,
                      const int *paramFormats, int resultFormat) {
    using Send = int (*)(PGconn *, const char *, int, const Oid *, const char *const *, const int *,
                         const int *, int);
    static const auto libpq = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "PQsendQueryParams"));
    RunOutAt(command);
    return libpq(connection, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
                 resultFormat);
}
