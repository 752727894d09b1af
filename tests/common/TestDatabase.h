#pragma once
// A fresh copy of the test schema on the private server that scripts/test
// starts, with a service file and a settings file that point the tool at it.
// The copy is dropped again when the fixture goes.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestDatabase {
  public:
    TestDatabase();
    ~TestDatabase();

    const QString &name() const { return name_; }
    QString folder() const { return dir_.path(); }

    // Statements and reads as the schema's owner; a failure throws with the
    // database's own text.
    void exec(const QString &sql);
    QStringList column(const QString &sql); // first column of every row, as text
    QString value(const QString &sql);      // first column of the first row
    int count(const QString &table);

    // Points the service XE at another database (one that may not exist), or
    // at another server folder, with further "keyword=value" lines.
    void writeService(const QString &database, const QString &host = {},
                      const QStringList &more = {});

    // One statement as the server's administrator, on the maintenance
    // database unless another is named.
    static void admin(const QString &sql, const QString &database = QStringLiteral("postgres"));

    // Settings file content, rewritten (with owner-only access) on each call.
    void writeSettings(const QString &driverId, const QString &password,
                       const QString &key = QStringLiteral("QUORVEL"));
    QString settingsFile() const;
    static QString password();

  private:
    QSqlDatabase owner();

    QTemporaryDir dir_;
    QString name_;
    QString connection_;
};

// Another session of the owner that holds a table in access exclusive mode
// for as long as it lives.
class TableLock {
  public:
    TableLock(TestDatabase &db, const QString &table);
    ~TableLock();
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;

  private:
    QString connection_;
};
