#pragma once
// Statements on a PostgreSQL connection, each in one round trip, in a
// transaction of its own (or in the one the caller opened), under the pin
// that gives it its user, its schema and its bounds. A session of its own
// takes the pin once; behind a pooler, which may hand each transaction to
// another server session, every statement goes in one round trip with the
// pin in front of it, so that there too a statement runs as it should or
// does not run; parameters then travel with their statement, and no prepared
// statement is left on a server session that another client may get.

#include "platform/db/Statement.h"

#include <QByteArray>

struct pg_conn;

class PgSession {
  public:
    // The pin as it holds for a session and for one transaction.
    PgSession(pg_conn *connection, const QByteArray &sessionPin, QByteArray statementPin);

    // $1, $2, ... in the text take the values in order; a failure throws
    // the server's text.
    Rows Run(const QString &text, const QVariantList &values = {});

    // A transaction that lasts until Commit or Rollback. A Rollback that
    // cannot reach the server leaves it to the server, which rolls back the
    // transaction of a session that has gone.
    void StartTransaction();
    void Commit();
    void Rollback() noexcept;

    // False once a failure has left the connection gone, or in a state that
    // no further statement can run in: its owner then counts it as closed.
    bool Usable() const;

    // The statements run so far, each in one round trip.
    int Statements() const { return statements_; }

  private:
    bool Pooled() const { return !statementPin_.isEmpty(); }
    Rows RunPrepared(const QByteArray &text, const QVariantList &values);

    pg_conn *connection_;     // Qt's driver owns it
    QByteArray statementPin_; // empty on a session of its own
    QByteArray prepared_;     // the text of the statement prepared on the session
    int statements_ = 0;
};
