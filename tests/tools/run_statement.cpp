// Runs statements through the tool's database layer, as the tool does, with
// the service and settings of the environment: a client that a test can
// kill while a statement waits. Several statements run in one transaction.
// Usage: run_statement PASSWORD STATEMENT...

#include "platform/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    if (argc < 3) {
        std::fputs("usage: run_statement PASSWORD STATEMENT...\n", stderr);
        return 2;
    }
    TFDConnection connection;
    for (const char *line : {"DriverID=PG", "Database=XE", "User_Name=QUORVEL"})
        connection.Params.Add(QString::fromUtf8(line));
    connection.Params.Add(QStringLiteral("Password=") + QString::fromUtf8(argv[1]));
    TFDQuery query(connection);
    try {
        const bool together = argc > 3;
        if (together)
            connection.StartTransaction();
        for (int i = 2; i < argc; ++i) {
            query.SQL.Clear();
            query.SQL.Add(QString::fromUtf8(argv[i]));
            query.ExecSQL();
        }
        if (together)
            connection.Commit();
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
    return 0;
}
