#pragma once
// While it lives, memory runs out on this client whenever a statement of the
// given text is to be sent: libpq's PQexec (a statement alone) and
// PQsendQueryParams (one of a pipeline) throw std::bad_alloc before sending
// it, as building its message would.

#include <QByteArray>

class OutOfMemoryAt {
  public:
    explicit OutOfMemoryAt(QByteArray statement);
    ~OutOfMemoryAt();
    OutOfMemoryAt(const OutOfMemoryAt &) = delete;
    OutOfMemoryAt &operator=(const OutOfMemoryAt &) = delete;

    int times() const; // how many times it ran out so far
};
