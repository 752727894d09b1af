#pragma once
// Statements on a PostgreSQL connection that libpq opens, each in a
// transaction of its own (or in the one the caller opened), under the pin
// that gives it its user, its schema and its bounds. Nothing else is sent:
// the login asks for no setting but the client's encoding, which a pooler
// gives back to each client. A session of its own takes the pin once and
// runs each statement in one round trip; behind a pooler, which may hand each
// transaction to another server session, every statement goes in one
// transaction with the pin in front of it, so that there too a statement
// runs as it should or does not run: the pin first, which waits for a server
// session, then the statement. Parameters then travel with their statement,
// and no prepared statement is left on a server session that another client
// may get.

#include "platform/db/Statement.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <memory>

struct pg_conn;

// Who connects, and the libpq service that names the server and the database.
struct PgLogin {
    QString service;
    QString user;
    QString password;
};

// What every statement runs under, for a session or for the transaction of
// one statement: a select of settings, and one setting more, the server's
// check that its client is still there, which the session asks for only
// where the server takes it.
struct PgPin {
    QByteArray settings;    // select set_config(...), ...
    QByteArray clientCheck; // set_config(...)
};

// Behind a pooler, until when a statement may wait for a server session to
// take it, and what is said when it has waited that long. The connection is
// then closed without a word, so that the pooler drops the statement, which
// never runs later, and hands no server session to it.
struct ServerSessionWait {
    QDeadlineTimer until;
    QString gaveUp;
};

class PgSession {
  public:
    // Connects, and tells a session of its own from one behind a pooler.
    // libpq gives up on each host after the connection's connect_timeout;
    // the statements of the connect have a bound as long (Connecting),
    // counted once libpq has handed over the connection, also when a pooler
    // takes the login and hands over no server session. `sessionPin` and
    // `statementPin` are the pin as it holds for a session and for one
    // transaction.
    PgSession(const PgLogin &login, const PgPin &sessionPin, const PgPin &statementPin);
    ~PgSession();
    PgSession(const PgSession &) = delete;
    PgSession &operator=(const PgSession &) = delete;

    const ServerSessionWait &Connecting() const { return connecting_; }

    // $1, $2, ... in the text take the values in order; a failure throws the
    // server's text. A statement that a server session has taken is never cut
    // short.
    Rows Run(const QString &text, const QVariantList &values, const ServerSessionWait &wait);

    // A transaction that lasts until Commit or Rollback. A Rollback that
    // cannot be sent (a statement is still under way) or fails for any
    // reason closes the connection, and the server rolls back the
    // transaction of a session that has gone.
    void StartTransaction(const ServerSessionWait &wait);
    void Commit();
    void Rollback() noexcept;

    // False once a failure has left the connection gone, or in a state that
    // no further statement can run in: its owner then counts it as closed.
    bool Usable() const;

    // The statements run so far.
    int Statements() const { return statements_; }

  private:
    struct Finish {
        void operator()(pg_conn *connection) const;
    };

    bool Pooled() const { return !statementPin_.isEmpty(); }
    pg_conn *Connection() const { return connection_.get(); }
    bool BehindAPooler();
    bool ChecksTheClient(const PgPin &pin);
    void AwaitServerSession(const ServerSessionWait &wait);
    void SendAlone(const QByteArray &text, const ServerSessionWait &wait);
    Rows RunAlone(const QByteArray &text, const ServerSessionWait &wait);
    Rows RunPooled(const QByteArray &text, const QVariantList &values,
                   const ServerSessionWait &wait);
    Rows RunPrepared(const QByteArray &text, const QVariantList &values);

    std::unique_ptr<pg_conn, Finish> connection_; // none once given up
    ServerSessionWait connecting_;
    QByteArray statementPin_; // empty on a session of its own
    QByteArray prepared_;     // the text of the statement prepared on the session
    int statements_ = 0;
};
