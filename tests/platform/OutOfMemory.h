#pragma once
// While it lives, memory runs out on this client whenever a statement of the
// given text is executed: libpq's PQexec throws std::bad_alloc in place of
// its answer, as building the answer or its text would.

#include <QByteArray>

class OutOfMemoryAt {
  public:
    explicit OutOfMemoryAt(QByteArray statement);
    ~OutOfMemoryAt();
    OutOfMemoryAt(const OutOfMemoryAt &) = delete;
    OutOfMemoryAt &operator=(const OutOfMemoryAt &) = delete;

    int times() const; // how many times it ran out so far
};
