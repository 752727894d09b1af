#include "platform/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/ParamMarkers.h"
#include "platform/db/PgDialect.h"
#include "platform/db/Query.h"
#include "tests/common/MisbehavingServer.h"
#include "tests/common/Pooler.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TestDatabase.h"
#include "tests/platform/OutOfMemory.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

namespace {

void SetParams(TFDConnection &c, const QString &password, const QString &driver = "PG") {
    c.Params.Clear();
    c.Params.Add("DriverID=" + driver);
    c.Params.Add("Database=XE");
    c.Params.Add("User_Name=QUORVEL");
    c.Params.Add("Password=" + password);
}

QStringList ReadAll(TFDQuery &q, const QString &sql, const QString &field) {
    q.SQL.Clear();
    q.SQL.Add(sql);
    q.Open();
    QStringList values;
    for (; !q.Eof(); q.Next())
        values.append(q.FieldByName(field).AsString());
    return values;
}

void Exec(TFDQuery &q, const QString &sql) {
    q.SQL.Clear();
    q.SQL.Add(sql);
    q.ExecSQL();
}

QString FailureOf(const std::function<void()> &run) {
    try {
        run();
    } catch (const Exception &e) {
        return e.Message();
    }
    return "no failure";
}

QString FailureText(TFDQuery &q, const QString &sql) {
    return FailureOf([&] { Exec(q, sql); });
}

class DatabaseLayer : public ::testing::Test {
  protected:
    DatabaseLayer() { SetParams(connection, TestDatabase::password()); }
    TestDatabase db;
    TFDConnection connection;
    TFDQuery query{connection};
};

} // namespace

TEST_F(DatabaseLayer, failedStart_nextQueryConnectsAgain) {
    SetParams(connection, "wrong password");
    try {
        connection.Open();
        FAIL() << "connected with a wrong password";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().contains("password authentication failed"))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(connection.Connected());

    SetParams(connection, TestDatabase::password());
    EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});
    EXPECT_TRUE(connection.Connected());
}

TEST_F(DatabaseLayer, statementIsCommittedAtOnce_secondConnectionSeesIt) {
    Exec(query, "delete from FIL where COD <> 1");
    EXPECT_EQ(db.count("FIL"), 1);
}

TEST_F(DatabaseLayer, linesMakeOneStatementWithLineBreaks) {
    query.SQL.Clear();
    query.SQL.Add("insert into TUR (FIL_COD, COD, NME, STA) values(");
    query.SQL.Add("1,7,'Diurno','Ativo'");
    query.SQL.Add(")");
    query.ExecSQL();
    EXPECT_EQ(db.value("select NME from TUR where COD = 7"), "Diurno");
}

TEST_F(DatabaseLayer, parametersAreBoundByNameAndPreparedOnce) {
    query.SQL.Clear();
    query.SQL.Add("insert into TUR (FIL_COD, COD, NME, STA) values (:FIL_COD, :COD, :NME, :STA)");
    for (int cod = 100; cod < 1100; ++cod) {
        query.ParamByName("FIL_COD").SetAsInteger(1);
        query.ParamByName("COD").SetAsInteger(cod);
        query.ParamByName("NME").SetAsString(QString("Turno '%1'").arg(cod));
        query.ParamByName("STA").SetAsString("Não");
        query.ExecSQL();
    }
    EXPECT_EQ(db.value("select count(*) from TUR where COD >= 100 and STA = 'Não'"), "1000");
    EXPECT_EQ(db.value("select NME from TUR where COD = 1099"), "Turno '1099'");

    TFDQuery other(connection);
    EXPECT_EQ(ReadAll(other, "select count(*) as N from pg_prepared_statements", "N"),
              QStringList{"1"});

    // Another text takes the place of the first.
    query.SQL.Clear();
    query.SQL.Add("delete from TUR where COD = :COD");
    query.ParamByName("COD").SetAsInteger(1099);
    query.ExecSQL();
    EXPECT_EQ(db.value("select count(*) from TUR where COD between 100 and 1099"), "999");
    EXPECT_EQ(ReadAll(other, "select count(*) as N from pg_prepared_statements", "N"),
              QStringList{"1"});
}

// Markers outside quotes and casts, each name once whatever its case, every
// marker numbered by its name's place.
TEST(ParamMarkers, areFoundOutsideQuotesAndCastsAndNumberedByName) {
    const struct {
        const char *text;
        QStringList names;
        const char *numbered;
    } cases[] = {
        {"insert into T values (:A, :B_2, :a)", {"A", "B_2"}, "insert into T values ($1, $2, $1)"},
        {"select ':X', \":Y\", x::int, :Z", {"Z"}, "select ':X', \":Y\", x::int, $1"},
        {"select 1", {}, "select 1"},
        {"select ':', :1, :_u", {"_u"}, "select ':', :1, $1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const ParamMarkers markers = FindParamMarkers(c.text);
        EXPECT_EQ(markers.names, c.names);
        EXPECT_EQ(markers.numbered, c.numbered);
    }
}

TEST_F(DatabaseLayer, unknownParameter_raisesNamingIt) {
    query.SQL.Clear();
    query.SQL.Add("select :A");
    EXPECT_THROW(query.ParamByName("B"), EDatabaseError);
}

TEST_F(DatabaseLayer, failingStatement_carriesTheDatabaseText) {
    EXPECT_EQ(FailureText(query, "delete from NAO_EXISTE"),
              "ERROR:  relation \"nao_existe\" does not exist\nLINE 1: delete from NAO_EXISTE\n"
              "                    ^");
    db.exec("create table UNICO (COD integer primary key)");
    Exec(query, "insert into UNICO values (1)");
    EXPECT_TRUE(
        FailureText(query, "insert into UNICO values (1)")
            .startsWith("ERROR:  duplicate key value violates unique constraint \"unico_pkey\""));
}

TEST_F(DatabaseLayer, tableList_presentsOnlyPlainLowerCaseNamesInUpperCaseAndSortsByBytes) {
    db.exec("create table \"Abc\" (x integer)");
    db.exec("create table \"cfg \" (x integer)");
    db.exec("create table \"a\"\"b\" (x integer)");
    const QStringList names = ReadAll(query, "SELECT  tname\n from TAB   order by TNAME", "TNAME");

    EXPECT_EQ(names.size(), 234);
    EXPECT_EQ(names.count("CFG"), 1);
    for (const char *quoted : {"\"Abc\"", "\"cfg \"", "\"a\"\"b\""})
        EXPECT_TRUE(names.contains(quoted)) << quoted;
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
    EXPECT_EQ(names, sorted);

    // A presented name, written into a statement, reaches that one table.
    Exec(query, "delete from \"cfg \"");
    EXPECT_GT(db.count("CFG"), 0);
}

TEST_F(DatabaseLayer, sequenceList_andOracleSequenceClause) {
    db.exec("create sequence \"Seq X;\"");
    QStringList names = ReadAll(query, "select SEQUENCE_NAME from USER_SEQUENCES", "SEQUENCE_NAME");
    EXPECT_TRUE(names.contains("\"Seq X;\""));
    EXPECT_TRUE(names.contains("SEQ_ETQ"));

    Exec(query, "drop sequence SEQ_ETQ");
    Exec(query, "create sequence SEQ_ETQ increment by 1 start with 1 nocache order");
    EXPECT_EQ(db.value("select nextval('seq_etq')"), "1");
}

TEST_F(DatabaseLayer, otherStatementsPassUnchanged) {
    // Oracle's TAB does not exist here: only the exact list statement is translated.
    EXPECT_TRUE(
        FailureText(query, "select TNAME from TAB where TNAME = 'CFG'").contains("\"tab\""));
}

// A neighbour in the shared server session, the role or the environment has
// every name quoted: the lists still present names as a clean session does,
// and the neighbour's session keeps its setting.
TEST_F(DatabaseLayer, quoteAllIdentifiers_leavesTheListsAsACleanSessionPresentsThem) {
    const auto lists = [this] {
        connection.Close();
        return ReadAll(query, "select TNAME from TAB order by TNAME", "TNAME") +
               ReadAll(query, "select SEQUENCE_NAME from USER_SEQUENCES", "SEQUENCE_NAME");
    };
    const QStringList clean = lists();
    ASSERT_TRUE(clean.contains("CFG") && clean.contains("SEQ_ETQ"));
    const QString role = QString("alter role \"QUORVEL\" in database %1 ").arg(db.name());
    std::unique_ptr<Pooler> pooler;
    const struct {
        const char *name;
        std::function<void()> apply, undo;
    } ways[] = {
        {"a neighbour in the shared server session",
         [&] {
             pooler = std::make_unique<Pooler>(1);
             pooler->serve(db);
             pooler->value(db.name(), "set quote_all_identifiers = on");
         },
         [&] {
             EXPECT_EQ(pooler->value(db.name(), "show quote_all_identifiers"), "on");
             db.writeService(db.name());
         }},
        {"the role", [&] { TestDatabase::admin(role + "set quote_all_identifiers = on"); },
         [&] { TestDatabase::admin(role + "reset quote_all_identifiers"); }},
        {"the environment", [] { qputenv("PGOPTIONS", "-c quote_all_identifiers=on"); },
         [] { qunsetenv("PGOPTIONS"); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        way.apply();
        EXPECT_EQ(lists(), clean);
        way.undo();
    }
}

// Where the workstation's short format is digits, it goes as it is; any
// other (names, blanks, other digits, marks) goes as ISO.
TEST_F(DatabaseLayer, dateText_landsAsThatDayInEveryLocale) {
    const QDate day(2026, 3, 4); // day and month could be swapped
    const std::pair<const char *, const char *> locales[] = {
        {"C", "2026-03-04"},     {"en_US", "3/4/26"},     {"pt_BR", "04/03/2026"},
        {"de_DE", "04.03.26"},   {"en_GB", "04/03/2026"}, {"ko_KR", "2026-03-04"},
        {"hu_HU", "2026-03-04"}, {"bg_BG", "2026-03-04"}, {"ar_EG", "2026-03-04"},
        {"fa_IR", "2026-03-04"}, {"ja_JP", "2026/03/04"}, {"nl_NL", "04-03-2026"},
        {"sv_SE", "2026-03-04"}, {"sr_RS", "2026-03-04"}, {"bn_BD", "2026-03-04"}};
    for (const auto &[name, text] : locales) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(name));
        TFDConnection fresh;
        SetParams(fresh, TestDatabase::password());
        fresh.Open();
        EXPECT_EQ(fresh.DateText(day), text);
        TFDQuery update(fresh);
        Exec(update, "update FIL set DTA_CAD = '" + fresh.DateText(day) + "'");
        EXPECT_EQ(db.value("select distinct DTA_CAD::text from FIL"), "2026-03-04");
    }
    QLocale::setDefault(QLocale::c());
}

TEST(OracleDriver, missingDriver_failsNamingIt) {
    TFDConnection connection;
    SetParams(connection, "x", "Ora");
    try {
        connection.Open();
        FAIL() << "the Oracle driver is not installed here";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().contains("Oracle driver")) << e.Message().toStdString();
    }
}

// --- The session and its waits ------------------------------------------------

TEST_F(DatabaseLayer, missingSchema_failsTheConnectNamingIt) {
    db.exec("alter schema \"QUORVEL\" rename to outro");
    try {
        connection.Open();
        FAIL() << "connected without the schema";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), "The database has no schema \"QUORVEL\": the tool works only on "
                               "the schema named after its user");
    }
    EXPECT_FALSE(connection.Connected());
}

// A site's statement limit would cut a long delete short; only lock waits end.
TEST_F(DatabaseLayer, statementLimitOfTheRole_doesNotCutALongStatement) {
    TestDatabase::admin(QString("alter role \"QUORVEL\" in database %1 set statement_timeout = "
                                "'200ms'")
                            .arg(db.name()));
    Exec(query, "select pg_sleep(1)");
    EXPECT_EQ(ReadAll(query, "select current_setting('lock_timeout') as T", "T"),
              QStringList{"30s"});
}

// The statement of a client that has gone is ended by the server, so a
// delete that waited for a lock does not run once the lock goes, and what
// the client did before it in the same transaction is rolled back: a
// sequence dropped there is still there, with its value.
TEST_F(DatabaseLayer, killedClient_leavesNoStatementBehind) {
    db.exec("select setval('seq_etq', 40)");
    const struct {
        const char *name;
        QStringList statements;
    } cases[] = {
        {"alone", {"delete from NTA_FIS"}},
        {"after a drop in its transaction", {"drop sequence SEQ_ETQ", "delete from NTA_FIS"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto lock = std::make_unique<TableLock>(db, "NTA_FIS");
        QProcess client;
        client.start(MORVADEL_RUN_STATEMENT, QStringList{TestDatabase::password()} + c.statements);
        ASSERT_TRUE(client.waitForStarted());

        const QString waiting =
            QString("select pid from pg_stat_activity where datname = '%1' and "
                    "wait_event_type = 'Lock' and query = 'delete from NTA_FIS'")
                .arg(db.name());
        QString pid;
        for (int i = 0; i < 300 && pid.isEmpty(); ++i, QThread::msleep(100))
            pid = db.value(waiting);
        ASSERT_FALSE(pid.isEmpty()) << "the client's delete never waited for the lock";

        client.kill();
        client.waitForFinished();
        const QString alive = "select count(*) from pg_stat_activity where pid = " + pid;
        for (int i = 0; i < 150 && db.value(alive) != "0"; ++i)
            QThread::msleep(100);
        EXPECT_EQ(db.value(alive), "0") << "the server kept the session of a killed client";
        lock.reset();
        EXPECT_EQ(db.count("NTA_FIS"), 3);
        EXPECT_EQ(db.value("select last_value from seq_etq"), "40");
    }
}

// The server's check that its client is still there, which a server on
// Windows refuses (it takes only 0) and one before 14 does not know: a proxy
// makes the real server refuse it in what the tool sends, also where the
// server speaks German, on a session of its own and behind a pooler. The tool
// then works without the check; a server that takes it gets it.
TEST_F(DatabaseLayer, clientCheck_askedWhereTheServerTakesItAndLeftOutWhereItRefusesIt) {
    const struct {
        const char *name;
        const char *read;     // what the server reads of the check
        const char *language; // of the server's messages
        const char *interval;
        const char *refusal; // how the server's text of the refusal begins
    } cases[] = {
        {"taken", ClientCheck::kAsSent, "C.UTF-8", "1000", nullptr},
        {"invalid value", ClientCheck::kInvalidValue, "C.UTF-8", "0", "ERROR:  "},
        {"unknown name", ClientCheck::kUnknownName, "C.UTF-8", "0", "ERROR:  "},
        {"invalid value, in German", ClientCheck::kInvalidValue, "de_DE.UTF-8", "0", "FEHLER:  "},
    };
    for (const auto &c : cases) {
        TestDatabase::admin(
            QString("alter database %1 set lc_messages = '%2'").arg(db.name(), c.language));
        Pooler pooler(1);
        for (const bool pooled : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (pooled ? ", through a pooler" : ", direct"));
            const QString server =
                pooled ? pooler.folder() : qEnvironmentVariable("MORVADEL_TEST_PGHOST");
            RewritingProxy proxy(server, ClientCheck::kAsSent, c.read,
                                 pooled ? Pooler::port() : 5432);
            db.writeService(db.name(), proxy.folder());
            // Named in two parts, so that the proxy leaves the question alone.
            QStringList seen;
            EXPECT_EQ(FailureOf([&] {
                          seen = ReadAll(query,
                                         "select setting || ' ' || "
                                         "current_setting('lc_messages') || ' ' || "
                                         "(select count(*) from FIL) as S from pg_settings "
                                         "where name = 'client_connection_check_' || 'interval'",
                                         "S");
                      }),
                      "no failure");
            EXPECT_EQ(seen, QStringList{QString("%1 %2 3").arg(c.interval, c.language)});
            EXPECT_GE(proxy.replaced(), 1) << "the tool sent no check";
            // The check sent as a statement of its own: the server refuses it,
            // in its language, so that the case is the one it stands for.
            if (c.refusal) {
                const QString refusal = FailureText(
                    query,
                    QString("select pg_catalog.set_config(%1, false)").arg(ClientCheck::kAsSent));
                EXPECT_TRUE(refusal.startsWith(c.refusal)) << refusal.toStdString();
            }
            connection.Close();
        }
    }
}

// What a statement of the connect meets that is no refusal of the check:
// the connection lost at the pin or at the check, the server ending the
// session at the check, or, behind a pooler, the pooler's own error when the
// server session under it ends there. The connect fails with that text,
// once, leaves nothing open, and the next one connects.
TEST_F(DatabaseLayer, failureAtAStatementOfTheConnect_isNoRefusalAndFailsItWithItsText) {
    const QString lost = "server closed the connection unexpectedly\n"
                         "\tThis probably means the server terminated abnormally\n"
                         "\tbefore or while processing the request.";
    const QString ended = "FATAL:  terminating connection due to administrator command\n";
    // The check as the connect sends it, and what ends the server session
    // that runs it, of the same length.
    const QByteArray check = QByteArray("pg_catalog.set_config(") + ClientCheck::kAsSent;
    const QByteArray ending = QByteArray("pg_catalog.pg_terminate_backend(pg_backend_pid()), (0")
                                  .rightJustified(check.size());
    const struct {
        const char *name;
        bool pooled;
        QByteArray sent, read; // read empty: the connection is lost once `sent` is sent
        QString text;
    } cases[] = {
        {"the connection lost at the pin", false, "set_config('role'", {}, lost},
        {"the connection lost at the check", false, check, {}, lost},
        {"the connection lost at the check, through a pooler", true, check, {}, lost},
        {"the server ends the session at the check", false, check, ending, ended + lost},
        {"the pooler's own error at the check", true, check, ending,
         ended + "FATAL:  server conn crashed?\n" + lost},
    };
    Pooler pooler(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString server =
            c.pooled ? pooler.folder() : qEnvironmentVariable("MORVADEL_TEST_PGHOST");
        const int port = c.pooled ? Pooler::port() : 5432;
        std::optional<DroppingProxy> dropping;
        std::optional<RewritingProxy> rewriting;
        db.writeService(db.name(), c.read.isEmpty()
                                       ? dropping.emplace(server, c.sent, port).folder()
                                       : rewriting.emplace(server, c.sent, c.read, port).folder());
        EXPECT_EQ(FailureOf([this] { connection.Open(); }), c.text);
        EXPECT_FALSE(connection.Connected());
        db.writeService(db.name());
        EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});
        connection.Close();
    }
}

// A server that accepts and never answers: connecting gives up after the
// default bound, or after the service file's own (libpq reads 1 s as 2 s).
TEST_F(DatabaseLayer, silentServer_connectingGivesUp) {
    SilentServer silent;
    const struct {
        const char *name;
        QStringList more;
        qint64 atLeastMs, atMostMs;
    } cases[] = {
        {"the default", {}, 9'000, 20'000},
        {"connect_timeout=1", {"connect_timeout=1"}, 1'000, 5'000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.writeService(db.name(), silent.folder(), c.more);
        QElapsedTimer clock;
        clock.start();
        try {
            connection.Open();
            FAIL() << "connected to a silent server";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message().endsWith("failed: timeout expired"))
                << e.Message().toStdString();
        }
        const qint64 tookMs = clock.elapsed();
        EXPECT_GE(tookMs, c.atLeastMs);
        EXPECT_LE(tookMs, c.atMostMs);
        EXPECT_FALSE(connection.Connected());
    }
}

// A service that lists hosts for failover, the first silent: libpq spends its
// bound on that host and connects to the next, the server or a pooler, and the
// statements of the connect have a bound of their own, counted from there.
TEST_F(DatabaseLayer, failoverHostList_connectsToTheNextHostWhenTheFirstIsSilent) {
    SilentServer silent;
    Pooler pooler(1);
    const struct {
        const char *name;
        QString next;
        int port;
        QStringList more;
        qint64 atLeastMs, atMostMs;
    } cases[] = {
        {"the server next, the default bound",
         qEnvironmentVariable("MORVADEL_TEST_PGHOST"),
         5432,
         {},
         9'000,
         20'000},
        {"a pooler next, connect_timeout=1", pooler.folder(), Pooler::port(),
         QStringList{"connect_timeout=1"}, 1'000, 8'000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.writeService(db.name(), silent.folder() + "," + c.next,
                        QStringList{QString("port=5432,%1").arg(c.port)} + c.more);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(FailureText(query, "select count(*) from FIL"), "no failure");
        EXPECT_GE(clock.elapsed(), c.atLeastMs) << "the first host was not tried";
        EXPECT_LE(clock.elapsed(), c.atMostMs);
        EXPECT_TRUE(connection.Connected());
        connection.Close();
    }
}

// A connection lost in the middle of a statement, on a session of its own or
// behind a pooler: the text is libpq's own, the connection is closed rather
// than left half in use, and the next statement connects anew.
TEST_F(DatabaseLayer, connectionLostDuringAStatement_givesLibpqsTextAndClosesTheConnection) {
    for (const bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "behind a pooler" : "a session of its own");
        std::unique_ptr<Pooler> pooler = pooled ? std::make_unique<Pooler>(2) : nullptr;
        DroppingProxy proxy(pooled ? pooler->folder()
                                   : qEnvironmentVariable("MORVADEL_TEST_PGHOST"),
                            "pg_sleep(30)", pooled ? Pooler::port() : 5432);
        db.writeService(db.name(), proxy.folder());
        EXPECT_EQ(FailureText(query, "select pg_sleep(30)"),
                  "server closed the connection unexpectedly\n"
                  "\tThis probably means the server terminated abnormally\n"
                  "\tbefore or while processing the request.");
        EXPECT_FALSE(connection.Connected());
        EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});
        connection.Close();
    }
}

// --- Transactions --------------------------------------------------------------

// A sequence dropped and created again in one transaction: committed, it
// starts anew; when the create fails, the rollback keeps it with its value.
TEST_F(DatabaseLayer, transaction_commitsTogetherOrLeavesAllAsItWas) {
    db.exec("select setval('seq_etq', 40)");
    const struct {
        const char *name;
        const char *create;
        const char *left; // last_value and is_called afterwards
    } cases[] = {
        {"both run", "create sequence SEQ_ETQ increment by 1 start with 1 nocache order",
         "1 false"},
        {"the create fails", "create sequence SEQ_ETQ increment by 0", "40 true"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        connection.StartTransaction();
        try {
            Exec(query, "drop sequence SEQ_ETQ");
            Exec(query, c.create);
            connection.Commit();
        } catch (const EDatabaseError &) {
            connection.Rollback();
        }
        EXPECT_EQ(db.value("select last_value || ' ' || is_called from seq_etq"), c.left);
        db.exec("select setval('seq_etq', 40)");
    }
    // The session goes on after a rollback.
    EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});
}

// Memory running out as the rollback is about to be sent: the connection is
// closed, so that the server rolls back what the transaction did and holds
// none of it, and the next statement connects anew.
TEST_F(DatabaseLayer, outOfMemoryAtARollback_closesTheConnectionAndTheServerRollsBack) {
    db.exec("select setval('seq_etq', 40)");
    connection.StartTransaction();
    Exec(query, "drop sequence SEQ_ETQ");
    {
        const OutOfMemoryAt rollback("rollback");
        connection.Rollback();
        EXPECT_EQ(rollback.times(), 1);
    }
    EXPECT_FALSE(connection.Connected());
    db.exec("set lock_timeout = '10s'"); // a transaction left open fails the read, not the suite
    EXPECT_EQ(db.value("select last_value from seq_etq"), "40");
    EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});
}

// Behind a pooler, memory running out as a statement of a transaction is
// sent, after the pin that went before it: a statement is still under way,
// so that no rollback can be sent behind it. The rollback closes the
// connection, and the server rolls back what the transaction did and holds
// none of it.
TEST_F(DatabaseLayer, outOfMemoryBetweenAPooledStatementsPinAndItsEnd_rollbackClosesTheConnection) {
    Pooler pooler(1);
    pooler.serve(db);
    db.exec("select setval('seq_etq', 40)");
    connection.StartTransaction();
    Exec(query, "drop sequence SEQ_ETQ");
    {
        const OutOfMemoryAt statement("select 1");
        EXPECT_THROW(Exec(query, "select 1"), std::bad_alloc);
        EXPECT_EQ(statement.times(), 1);
    }
    connection.Rollback();
    EXPECT_FALSE(connection.Connected());
    db.exec("set lock_timeout = '10s'"); // a transaction left open fails the read, not the suite
    EXPECT_EQ(db.value("select last_value from seq_etq"), "40");
    EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});
}

// Memory running out at the connect's check of the schema: the connect
// fails, leaves no session on the server, and the next one checks again.
TEST_F(DatabaseLayer, outOfMemoryAtTheSchemaCheck_leavesNothingOpenAndTheNextConnectChecks) {
    {
        const OutOfMemoryAt check(PgDialect::kSchemaOfTheUser.toUtf8());
        EXPECT_THROW(connection.Open(), std::bad_alloc);
        EXPECT_EQ(check.times(), 1);
    }
    EXPECT_FALSE(connection.Connected());
    const QString others =
        "select count(*) from pg_stat_activity where datname = current_database() "
        "and pid <> pg_backend_pid()";
    for (int i = 0; i < 100 && db.value(others) != "0"; ++i)
        QThread::msleep(100);
    EXPECT_EQ(db.value(others), "0") << "the failed connect left its session open";
    db.exec("alter schema \"QUORVEL\" rename to outro");
    EXPECT_EQ(FailureOf([this] { connection.Open(); }),
              "The database has no schema \"QUORVEL\": the tool works only on the schema named "
              "after its user");
}

// A deferred foreign key that a delete breaks fails at the commit: the text
// is the server's alone and the connection goes on, on a session of its own
// and behind a pooler, where the commit ends the statement's pipeline.
TEST_F(DatabaseLayer, failureAtCommit_givesTheServerTextAndKeepsTheConnection) {
    db.exec("create table TPAI (ID integer primary key); create table TFILHO (PAI integer "
            "references TPAI deferrable initially deferred); insert into TPAI values (1); "
            "insert into TFILHO values (1)");
    for (const bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "behind a pooler" : "a session of its own");
        std::unique_ptr<Pooler> pooler = pooled ? std::make_unique<Pooler>(1) : nullptr;
        if (pooler)
            pooler->serve(db);
        EXPECT_EQ(FailureText(query, "delete from TPAI"),
                  "ERROR:  update or delete on table \"tpai\" violates foreign key constraint "
                  "\"tfilho_pai_fkey\" on table \"tfilho\"\nDETAIL:  Key (id)=(1) is still "
                  "referenced from table \"tfilho\".");
        EXPECT_TRUE(connection.Connected());
        EXPECT_EQ(ReadAll(query, "select count(*) as N from TPAI", "N"), QStringList{"1"});
        connection.Close();
    }
}

// --- Through a pooler ----------------------------------------------------------

// pgbouncer hands each transaction to a free server session, where the
// role's own search path and the settings that other clients left hold:
// every statement still runs as QUORVEL on its schema with its bounds, and
// parameters need no prepared statement. Of a pool of two, another client
// holds one server session in an open transaction while each statement
// runs, and then the one that the statement used, so that consecutive
// statements run on different server sessions.
TEST_F(DatabaseLayer, throughATransactionPooler_everyStatementRunsPinned) {
    db.exec("create table public.fil as table \"QUORVEL\".fil");
    TestDatabase::admin(
        QString("alter role \"QUORVEL\" in database %1 set search_path = public").arg(db.name()));
    TestDatabase::admin(
        QString("alter role \"QUORVEL\" in database %1 set lock_timeout = 0").arg(db.name()));
    Pooler pooler(2);
    pooler.serve(db);
    PooledClient first(pooler, db.name()), second(pooler, db.name());
    PooledClient *holder = &first, *next = &second;
    holder->value("begin");
    QString held = holder->value("select pg_backend_pid()");

    QString previous;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const QStringList seen = ReadAll(query,
                                         "select current_user || '|' || "
                                         "current_setting('search_path') || '|' || "
                                         "current_setting('lock_timeout') || '|' || "
                                         "pg_backend_pid() as S",
                                         "S");
        ASSERT_EQ(seen.size(), 1);
        ASSERT_EQ(seen[0].section('|', 0, 2), "QUORVEL|\"QUORVEL\", pg_temp|30s");
        const QString used = seen[0].section('|', 3);
        ASSERT_NE(used, held);
        ASSERT_NE(used, previous) << "the pooler never handed over another server session";
        previous = used;

        next->value("begin");
        held = next->value("select pg_backend_pid()");
        ASSERT_EQ(held, used);
        holder->value("commit");
        std::swap(holder, next);
    }
    holder->value("commit");

    Exec(query, "delete from FIL where COD = 3");
    EXPECT_EQ(db.count("public.fil"), 3);
    EXPECT_EQ(db.count("\"QUORVEL\".fil"), 2);

    query.SQL.Clear();
    query.SQL.Add("insert into TUR (FIL_COD, COD, NME, STA) values (:FIL_COD, :COD, :NME, :STA)");
    for (int cod = 100; cod < 120; ++cod) {
        query.ParamByName("FIL_COD").SetAsInteger(1);
        query.ParamByName("COD").SetAsInteger(cod);
        query.ParamByName("NME").SetAsString("Turno");
        query.ParamByName("STA").SetAsString("Ativo");
        query.ExecSQL();
    }
    EXPECT_EQ(db.value("select count(*) from \"QUORVEL\".TUR where COD between 100 and 119"), "20");
}

// The test script holds the build folder's lock while the tests run. A
// daemon that a test starts must not hold it too: left behind by a test that
// was killed, it would keep the next run waiting.
TEST(TestDaemons, holdNoDescriptorOfTheBuildLock) {
    Pooler pooler(1);
    const QDir descriptors(QString("/proc/%1/fd").arg(pooler.pid()));
    const QStringList open =
        descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    ASSERT_FALSE(open.isEmpty()) << "cannot read the descriptors of pgbouncer";
    for (const QString &fd : open)
        EXPECT_NE(QFileInfo(descriptors.filePath(fd)).symLinkTarget().section('/', -1), ".lock")
            << "descriptor " << fd.toStdString();
}

// libpq refuses to send a statement with more parameters than the protocol
// carries, after the pin in front of it went: the statement ends with
// libpq's text and the connection stays usable. A client that waited for the
// end of a pipeline that it never closed would wait without end: here the
// pooler is killed after 20 s, and the text shows it.
TEST_F(DatabaseLayer, throughAPooler_aStatementThatCannotBeSentLeavesTheConnectionUsable) {
    Pooler pooler(1);
    pooler.serve(db);
    EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});

    std::promise<void> ended;
    std::thread watchdog([&pooler, waited = ended.get_future()] {
        if (waited.wait_for(std::chrono::seconds(20)) == std::future_status::timeout)
            kill(pid_t(pooler.pid()), SIGKILL);
    });
    QString text = "no failure";
    try {
        connection.Execute({"select 1", FindParamMarkers("select 1"), QVariantList(65536)});
    } catch (const EDatabaseError &e) {
        text = e.Message();
    }
    ended.set_value();
    watchdog.join();
    EXPECT_EQ(text, "number of parameters must be between 0 and 65535");
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});
}

// pgbouncer waits for a free server session without end (query_wait_timeout
// = 0) while another client holds the only one in an open transaction,
// having left a setting and a temporary table in it.
class NoFreeServerSession : public DatabaseLayer {
  protected:
    NoFreeServerSession() { pooler.serve(db); }
    void Hold() {
        holder.value("set morvadel.deixado = 'sim'");
        holder.value("create temp table if not exists deixada (x integer)");
        holder.value("begin");
        left = HoldersServerSession();
    }
    // Once the tool has given up, the holder ends its transaction and finds
    // its server session as it left it: the same process, setting and table.
    void Release() {
        holder.value("commit");
        EXPECT_EQ(HoldersServerSession(), left) << "the holder's server session was not kept";
    }
    QString HoldersServerSession() {
        return holder.value("select concat_ws(' ', pg_backend_pid(), "
                            "current_setting('morvadel.deixado', true), "
                            "to_regclass('pg_temp.deixada') is not null)");
    }

    Pooler pooler{1, "transaction", {"query_wait_timeout = 0"}};
    PooledClient holder{pooler, db.name()};
    QString left;
};

// The pooler takes the login and hands over no server session: connecting
// gives up after its bound, the default or the service file's, and says
// why without naming a pooler, which it cannot yet tell from a server; once
// a server session is free, the next statement connects.
TEST_F(NoFreeServerSession, throughAPooler_connectingGivesUpAfterItsBound) {
    Hold();
    const struct {
        const char *name;
        QStringList more;
        const char *text;
        qint64 atLeastMs, atMostMs;
    } cases[] = {
        {"the default",
         {},
         "Connecting gave up after 10 s: the login was accepted but no statement was answered",
         9'500,
         20'000},
        {"connect_timeout=1",
         {"connect_timeout=1"},
         "Connecting gave up after 2 s: the login was accepted but no statement was answered",
         1'500,
         8'000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pooler.serve(db, c.more);
        QElapsedTimer clock;
        clock.start();
        try {
            connection.Open();
            FAIL() << "connected without a server session";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.Message(), c.text);
        }
        EXPECT_GE(clock.elapsed(), c.atLeastMs);
        EXPECT_LE(clock.elapsed(), c.atMostMs);
        EXPECT_FALSE(connection.Connected());
    }
    Release();
    EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});
}

// What gives up waiting for a server session during a run: a statement, one
// as long as the longest that a run sends (the table list), one of 64 kB
// that reaches the pooler in several parts, and the start of a transaction.
struct WaitingRequest {
    const char *name;
    std::function<void(TFDConnection &, TFDQuery &)> send;
};

void PrintTo(const WaitingRequest &request, std::ostream *os) {
    *os << request.name;
}

QString DeleteOfLength(qsizetype length) {
    QString text = "delete from FIL where COD = 3 and NME <> '";
    return text + QString(std::max<qsizetype>(length - text.size() - 1, 0), 'x') + "'";
}

// The table list, as the dialect sends it.
qsizetype LongestStatementOfARun() {
    return PgDialect::Translate("select TNAME from TAB order by TNAME").toUtf8().size();
}

class GivingUp : public NoFreeServerSession,
                 public ::testing::WithParamInterface<WaitingRequest> {};

// The request waits as long as for a lock, then gives up, saying what it
// waited for; the connection is closed so that the pooler drops the request
// without handing it the server session: nothing of it runs later, the other
// client's server session stays as it was, and the next statement connects
// anew.
TEST_P(GivingUp, throughAPooler_leavesTheOtherClientsServerSessionAndNeverRunsLater) {
    EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});
    Hold();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(FailureOf([this] { GetParam().send(connection, query); }),
              "Gave up after 30 s waiting for the pooler to hand over a server session");
    EXPECT_GE(clock.elapsed(), 29'500);
    EXPECT_LE(clock.elapsed(), 45'000);
    EXPECT_FALSE(connection.Connected());

    Release();
    EXPECT_EQ(pooler.value(db.name(), "select count(*) from \"QUORVEL\".fil"), "3");
    EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});
}

INSTANTIATE_TEST_SUITE_P(
    NoFreeServerSession, GivingUp,
    ::testing::Values(
        WaitingRequest{"aStatement", [](TFDConnection &,
                                        TFDQuery &q) { Exec(q, "delete from FIL where COD = 3"); }},
        WaitingRequest{"theLongestOfARun",
                       [](TFDConnection &, TFDQuery &q) {
                           Exec(q, DeleteOfLength(LongestStatementOfARun()));
                       }},
        WaitingRequest{"aStatementOf64kB",
                       [](TFDConnection &, TFDQuery &q) { Exec(q, DeleteOfLength(64 * 1024)); }},
        WaitingRequest{"theStartOfATransaction",
                       [](TFDConnection &c, TFDQuery &q) {
                           c.StartTransaction();
                           Exec(q, "delete from FIL where COD = 3");
                           c.Commit();
                       }}),
    [](const auto &info) { return std::string(info.param.name); });

// A statement that got a server session within the bound is never cut
// short, however long it then works.
TEST_F(NoFreeServerSession, throughAPooler_aStatementThatGotAServerSessionIsNeverCutShort) {
    EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});
    Hold();
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        holder.value("commit");
    });
    const QString text = FailureText(query, "select pg_sleep(31)");
    release.join();
    EXPECT_EQ(text, "no failure");
    EXPECT_TRUE(connection.Connected());
}

// The pooler gives up first (query_wait_timeout = 2): connecting, and a
// statement during a run, stop with its own text.
TEST_F(DatabaseLayer, throughAPooler_thePoolersOwnWaitEndingFirstGivesItsText) {
    Pooler pooler(1, "transaction", {"query_wait_timeout = 2"});
    pooler.serve(db);
    PooledClient holder(pooler, db.name());
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "a statement" : "connecting");
        if (connected)
            EXPECT_EQ(ReadAll(query, "select count(*) as N from FIL", "N"), QStringList{"3"});
        holder.value("begin");
        const QString text = FailureText(query, "delete from FIL where COD = 3");
        EXPECT_TRUE(text.startsWith("FATAL:  query_wait_timeout\n")) << text.toStdString();
        EXPECT_FALSE(connection.Connected());
        holder.value("commit");
    }
    EXPECT_EQ(db.count("FIL"), 3);
}
