#pragma once
// The one database connection: a parameter list of name=value lines, opened
// on demand, every statement committed as soon as it has run.
//
// DriverID=Ora: Qt's Oracle driver, Database the net service name.
// DriverID=PG:  Qt's PostgreSQL driver, Database a libpq service name; the
//               dialect stands in for the Oracle catalogue views.

#include "platform/TStrings.h"

#include <QSqlDatabase>
#include <QString>

class TFDConnection {
public:
    TFDConnection();
    ~TFDConnection();
    TFDConnection(const TFDConnection &) = delete;
    TFDConnection &operator=(const TFDConnection &) = delete;

    TStrings Params;
    bool LoginPrompt = false; // there is never a login dialog

    bool Connected() const;
    void SetConnected(bool connected);
    void Open();
    void Close();

    // For the queries: the open database (connecting first when closed), the
    // statement as the driver must receive it, and how often it was opened.
    QSqlDatabase Database();
    QString Translate(const QString &sql) const;
    int Generation() const { return generation_; }

private:
    void OpenOracle();
    void OpenPostgres();
    void Fail(const QSqlError &error);

    const QString name_;
    QString driver_;
    int generation_ = 0;
};
