#pragma once
// Statements on a PostgreSQL connection that may go through a pooler which
// hands each transaction to another server session: every statement goes in
// one round trip, in a transaction of its own (or in the one the caller
// opened), behind the pin that gives it its user, its schema and its bounds,
// so it runs as it should or does not run. Parameters travel with their
// statement: no prepared statement outlives it.

#include "platform/db/Statement.h"

#include <QByteArray>

struct pg_conn;

class PgSession {
  public:
    PgSession(pg_conn *connection, QByteArray pin)
        : connection_(connection), pin_(std::move(pin)) {}

    // $1, $2, ... in the text take the values in order; a failure throws
    // the server's text.
    Rows Run(const QString &text, const QVariantList &values = {});

    // The next statement opens a transaction that lasts until Commit or
    // Rollback. A Rollback that cannot reach the server leaves it to the
    // server, which rolls back the transaction of a session that has gone.
    void StartTransaction() { beginPending_ = true; }
    void Commit();
    void Rollback() noexcept;

    // The requests sent so far, one round trip each.
    int Sent() const { return sent_; }

  private:
    pg_conn *connection_; // Qt's driver owns it
    QByteArray pin_;
    bool beginPending_ = false;
    int sent_ = 0;
};
