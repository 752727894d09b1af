#pragma once
// The one database connection: a parameter list of name=value lines, opened
// on demand and never with a login dialog, every statement committed as soon
// as it has run unless a transaction holds it.
//
// DriverID=Ora: Qt's Oracle driver, Database the net service name.
// DriverID=PG:  libpq, Database a libpq service name; the dialect stands
//               in for the Oracle catalogue views. Every statement runs as
//               the user that logged in, on the schema named after that user
//               alone, also through a pooler, whose server sessions it
//               leaves with the settings they had, also when it gives up
//               on one. Connecting gives up after 10 s on each host (unless
//               the service file or PGCONNECT_TIMEOUT says otherwise), and
//               its statements after as long again, also when a pooler
//               hands over no server session; a statement gives up after
//               30 s waiting for another session's lock or, behind a
//               pooler, for a server session.

#include "platform/Exception.h"
#include "platform/TStrings.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class PgSession;

class TFDConnection {
  public:
    TFDConnection();
    ~TFDConnection();
    TFDConnection(const TFDConnection &) = delete;
    TFDConnection &operator=(const TFDConnection &) = delete;

    TStrings Params;

    // Runs before every connect; what it throws is the connect's failure.
    std::function<void()> BeforeConnect;

    // Open and usable: a session that a failure left unusable (its connection
    // gone, or a pipeline it could not leave) counts as closed, and the next
    // statement connects anew.
    bool Connected() const;
    void SetConnected(bool connected);
    void Open();
    void Close();

    // The statements in between commit together or not at all. A Rollback
    // that cannot be sent or fails for any reason closes the connection, and
    // the server rolls back the transaction of a session that has gone.
    void StartTransaction();
    void Commit();
    void Rollback() noexcept;

    // A day as text that the session reads as that day, in the workstation's
    // short date format wherever the driver reads that format.
    QString DateText(const QDate &date) const;

    // For the queries: runs a statement, connecting first when closed.
    Rows Execute(const Statement &statement);

    // For the benchmark: the statements run on this PostgreSQL session, each
    // in one round trip on a session of its own (0 on another driver).
    int StatementsRun() const;

  private:
    void OpenOracle();
    void OpenPostgres();

    const QString name_;
    QString driver_;
    std::unique_ptr<PgSession> pg_; // while connected with DriverID=PG
};
