#pragma once
// The one database connection: a parameter list of name=value lines, opened
// on demand and never with a login dialog, every statement committed as soon
// as it has run.
//
// DriverID=Ora: Qt's Oracle driver, Database the net service name.
// DriverID=PG:  Qt's PostgreSQL driver, Database a libpq service name; the
//               dialect stands in for the Oracle catalogue views. The session
//               sees only the schema named after the user, and no wait on the
//               server is without end: connecting gives up after 10 s (unless
//               the service file says otherwise), waiting for another
//               session's lock after 30 s.

#include "platform/Exception.h"
#include "platform/TStrings.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <vector>

class TFDQuery;

class TFDConnection {
  public:
    TFDConnection();
    ~TFDConnection();
    TFDConnection(const TFDConnection &) = delete;
    TFDConnection &operator=(const TFDConnection &) = delete;

    TStrings Params;

    // Runs before every connect; what it throws is the connect's failure.
    std::function<void()> BeforeConnect;

    bool Connected() const;
    void SetConnected(bool connected);
    void Open();
    void Close();

    // A day as text that the session reads as that day, in the workstation's
    // short date format wherever the driver reads that format.
    QString DateText(const QDate &date) const;

    // For the queries: the open database (connecting first when closed) and
    // the statement as the driver must receive it. A query's prepared
    // statement goes when the connection closes.
    QSqlDatabase Database();
    QString Translate(const QString &sql) const;
    void Attach(TFDQuery *query) { queries_.push_back(query); }
    void Detach(TFDQuery *query) { std::erase(queries_, query); }

  private:
    void OpenOracle();
    void OpenPostgres();
    [[noreturn]] void Fail(const EDatabaseError &error);

    const QString name_;
    QString driver_;
    std::vector<TFDQuery *> queries_;
};
