#include "platform/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/common/TestDatabase.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <gtest/gtest.h>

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

QString FailureText(TFDQuery &q, const QString &sql) {
    try {
        Exec(q, sql);
    } catch (const Exception &e) {
        return e.Message();
    }
    return "no failure";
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

TEST_F(DatabaseLayer, dateInShortFormat_landsAsThatDay) {
    const QDate day(2026, 3, 4); // day and month could be swapped
    for (const char *name : {"en_GB", "en_US", "de_DE"}) {
        const QLocale locale(name);
        QLocale::setDefault(locale);
        TFDConnection fresh;
        SetParams(fresh, TestDatabase::password());
        TFDQuery update(fresh);
        Exec(update,
             "update FIL set DTA_CAD = '" + locale.toString(day, QLocale::ShortFormat) + "'");
        EXPECT_EQ(db.value("select distinct DTA_CAD::text from FIL"), "2026-03-04") << name;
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
