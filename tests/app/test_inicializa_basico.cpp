/*
 * Runs the tool on a fresh copy of the schema through the Janela fixture and checks what the
 * database holds afterwards, along with the texts of the dialogs it showed. Expected base rows
 * come from a TSV fixture: LeEsperadas reads it, and Conteudo renders each table's rows into the
 * same tab-joined text so the two lists compare line by line. The parameterized suites prepare a
 * refusal (a constraint, an administrator statement, a proxy or an event trigger), then check how
 * the failure report ends and that earlier work stays, or that nothing was deleted. Dates are
 * accepted for either the day the run began or the day it ended. Tests that change the default
 * locale set it before Abre and restore it.
 */
#include "tests/app/Janela.h"
#include "tests/common/MisbehavingServer.h"

#include "platform/gui/Application.h"
#include "platform/gui/Gauge.h"
#include "support/Funcoes.h"
#include "support/Texto.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>
#include <cctype>
#include <functional>

namespace {

// The two success texts, in the order a complete run shows them: the emptying's first, then the
// initialization's.
const QString kZerada = "Base de Dados \"ZERADA\" com sucesso";
const QString kInicializada = "Base de Dados \"INICIALIZADA\" com sucesso";

// nome is the table, colunas a comma-separated column list, chave the ORDER BY clause, and linhas
// the expected rows, each in the tab-joined form that Conteudo produces.
struct TabelaEsperada {
    QString nome, colunas, chave;
    QStringList linhas;
};

// The rows that each base table must hold, kept as data beside the tests.
QList<TabelaEsperada> LeEsperadas() {
    // The path is joined to the source directory at compile time. The exception makes the calling
    // test fail instead of passing against an empty list.
    QFile file(MORVADEL_SOURCE_DIR "/tests/fixtures/basedata_expected.tsv");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("basedata_expected.tsv is missing");
    QList<TabelaEsperada> tabelas;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Blank lines and lines starting with '#' are skipped.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A header line "= name<TAB>columns<TAB>key" starts a new table. Every other line is a row
        // of the table whose header came last.
        if (line.startsWith("= ")) {
            const QStringList head = line.mid(2).split('\t');
            tabelas.append({head[0], head[1], head[2], {}});
        } else {
            tabelas.last().linhas.append(line);
        }
    }
    return tabelas;
}

// Builds one select that turns each row into its columns as text, joined by tabs, with null
// written as \N. For example, colunas "COD,NME" and chave "COD" on CID give: select
// coalesce(COD::text, '\N') || E'\t' || coalesce(NME::text, '\N') from CID order by COD.
QStringList Conteudo(TestDatabase &db, const TabelaEsperada &t) {
    QStringList textos;
    for (const QString &c : t.colunas.split(','))
        textos.append(QString("coalesce(%1::text, '\\N')").arg(c));
    return db.column(QString("select %1 from %2 order by %3")
                         .arg(textos.join(" || E'\\t' || "), t.nome, t.chave));
}

// A run may cross midnight: what it wrote is what it writes on the day it
// began or on the day it ended.
::testing::AssertionResult
WrittenOnTheDayOfTheRun(const QString &written, const QDate &before, const QDate &after,
                        const std::function<QString(const QDate &)> &expected) {
    // Usually before and after are the same day, so both tests check one value. Across midnight,
    // either day's text is accepted.
    if (written == expected(before) || written == expected(after))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << written.toStdString() << " is neither " << expected(before).toStdString() << " nor "
           << expected(after).toStdString();
}

QString IsoDate(const QDate &day) {
    return day.toString(Qt::ISODate);
}

} // namespace

TEST_F(Janela, completeRun_prunesUpdatesAndLoadsAsDefined) {
    // Snapshot of PRM_GER before the run, to prove afterwards that the run leaves it untouched.
    const QStringList prmGer = db.column("select row(p.*)::text from PRM_GER p order by 1");
    // The day is read on both sides of the run, because the run may cross midnight.
    const QDate before = QDate::currentDate();
    Executa(true, true);
    const QDate after = QDate::currentDate();
    EXPECT_EQ(Textos(), (QStringList{kZerada, kInicializada}));
    EXPECT_FALSE(form->TemErro());
    EXPECT_FALSE(Application::Terminated());
    EXPECT_EQ(form->gg->Progress(), 100);
    // The action label keeps the caption of the last step.
    EXPECT_EQ(form->lbl_Acao->text(), " Inicialização Básica");

    // The versions "2" and "6" are encoded with "C", and "D" must decode them back. CFG's two rows
    // must both hold these encodings, joined by '|'.
    const QString dados = CodificaTexto("C", "2", Chave_Codificacao);
    const QString relatorios = CodificaTexto("C", "6", Chave_Codificacao);
    EXPECT_EQ(CodificaTexto("D", dados, Chave_Codificacao), "2");
    EXPECT_EQ(CodificaTexto("D", relatorios, Chave_Codificacao), "6");
    EXPECT_EQ(db.column("select VER_DAD || '|' || VER_REL from CFG"),
              (QStringList{dados + "|" + relatorios, dados + "|" + relatorios}));

    // Only branch 1 is left, dated with the run's day in ISO form, for example "1|2024-05-31".
    EXPECT_TRUE(WrittenOnTheDayOfTheRun(
        db.column("select COD || '|' || DTA_CAD from FIL").join(' '), before, after,
        [](const QDate &day) { return "1|" + IsoDate(day); }));
    // Users are pruned to these two, and USU_ACE keeps access rows for them alone.
    EXPECT_EQ(db.column("select IDT from USU order by 1"), (QStringList{"CELVORO", "SUPORTE"}));
    EXPECT_EQ(db.column("select distinct USU_IDT from USU_ACE order by 1"),
              (QStringList{"CELVORO", "SUPORTE"}));
    EXPECT_EQ(db.column("select row(p.*)::text from PRM_GER p order by 1"), prmGer);

    // Of the 1000 products, only 500000 is active and the other 999 are inactive. Each product's
    // ITG_COD equals its COD, and its name ends in its code. All products share the single set of
    // fixed values checked below.
    EXPECT_EQ(db.count("PDT"), 1000);
    EXPECT_EQ(db.column("select COD from PDT where STA = 'Ativo'"), QStringList{"500000"});
    EXPECT_EQ(db.value("select count(*) from PDT where STA = 'Inativo'"), "999");
    EXPECT_EQ(db.value("select count(*) from PDT where ITG_COD <> COD or "
                       "NME <> 'Vasilhame - Tipo ' || COD"),
              "0");
    EXPECT_EQ(db.column("select distinct concat_ws('|', FIL_COD, TPO_COD, NCM, ORI_COD, UND_SGL, "
                        "LOC_COD, CTL_EST, EXP, FOT, PRP_COD) from PDT"),
              QStringList{"1|7|4415.10.00|1|un|99999|Não|Não|Bin de madeira|1"});

    // Each of the four sequences was recreated, so its first nextval gives 1.
    for (const char *sequence : {"seq_etq", "seq_rom", "seq_lct", "seq_nta_fis"})
        EXPECT_EQ(db.value(QString("select nextval('%1')").arg(sequence)), "1") << sequence;
    // The table label ends on a name beginning with SEQ_, because recreating the sequences is the
    // last thing it shows. With no sequences it stays at USU_ACE, as CasoDeBorda checks.
    EXPECT_TRUE(form->lbl_Tabela->text().startsWith("SEQ_"));
}

TEST_F(Janela, completeRun_leavesEveryBaseTableWithExactlyTheDefinedRows) {
    Executa(true, true);
    // Asserting that the list is not empty keeps a blank fixture from passing with no checks at
    // all.
    const QList<TabelaEsperada> esperadas = LeEsperadas();
    ASSERT_FALSE(esperadas.isEmpty());
    for (const TabelaEsperada &t : esperadas)
        EXPECT_EQ(Conteudo(db, t), t.linhas) << t.nome.toStdString();
}

// A statement that the database refuses: the report names the table, the
// step and the row, and what ran before it stays.
struct Falha {
    // preparo is SQL that makes one statement of the run fail. consulta and resultado read back
    // what earlier steps wrote and must still be there.
    const char *nome;
    const char *preparo;
    const char *relatorio; // the report's last lines
    const char *consulta;
    const char *resultado;
};

void PrintTo(const Falha &f, std::ostream *os) {
    *os << f.nome;
}

class FalhaNaInicializacao : public Janela, public ::testing::WithParamInterface<Falha> {};

TEST_P(FalhaNaInicializacao, reportsTableStepAndRowAndKeepsWhatRan) {
    const Falha &caso = GetParam();
    db.exec(caso.preparo);
    Executa(true, true);
    // Exactly two dialogs: the emptying's success, then the failure report, which ends with the
    // table, the step i and the row j. The run then terminates the application and hides the form.
    ASSERT_EQ(Textos().size(), 2);
    EXPECT_EQ(Textos()[0], kZerada);
    EXPECT_TRUE(Textos()[1].startsWith("Não foi possível realizar esta operação!\r\n\r\nERROR:  "));
    EXPECT_TRUE(Textos()[1].endsWith(QString("\r\n\r\n") + caso.relatorio))
        << Textos()[1].toStdString();
    EXPECT_TRUE(form->TemErro());
    EXPECT_TRUE(Application::Terminated());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(db.column(caso.consulta).join(','), caso.resultado);
}

// rowLoopStep: the check COD <> 4 rejects ANA's fourth row, so the report gives i: 3, j: 4 and
// rows 1 to 3 remain. branchUpdate: the constraint is "not valid", so the existing branch passes
// but step 11's update to today fails, and FIL still holds COD 1. lastProduct: product 500999
// fails, and the 999 inserted before it stay.
INSTANTIATE_TEST_SUITE_P(
    Janela, FalhaNaInicializacao,
    ::testing::Values(
        Falha{"rowLoopStep", "alter table ANA add constraint sem_4 check (COD <> 4)",
              "Tabela: ANA\r\ni: 3\r\nj: 4", "select COD from ANA order by 1", "1,2,3"},
        Falha{"singleStatementAfterARowLoop",
              "alter table EBL add constraint nenhuma check (COD <> 1)",
              "Tabela: EBL\r\ni: 8\r\nj: 0", "select count(*) from DEF", "38"},
        Falha{"branchUpdate",
              "alter table FIL add constraint antiga check (DTA_CAD < date '2002-01-01') not valid",
              "Tabela: FIL\r\ni: 11\r\nj: 0", "select COD from FIL", "1"},
        Falha{"linkOfAnOperation",
              "alter table OPE_CFOP add constraint sem_5102 check (CFOP_COD <> '5.102')",
              "Tabela: OPE - OPE_CFOP\r\ni: 20\r\nj: 90",
              "select OPE_COD || ':' || CFOP_COD from OPE_CFOP where OPE_COD = '1' or "
              "OPE_COD = '7949' order by 1",
              "1:5.101,7949:7.949"},
        Falha{"lastProduct", "alter table PDT add constraint sem_500999 check (COD <> 500999)",
              "Tabela: PDT\r\ni: 25\r\nj: 500999", "select count(*) from PDT", "999"}),
    [](const auto &info) { return std::string(info.param.nome); });

// Every sequence and its next number.
QStringList Sequencias(TestDatabase &db) {
    // Each sequence of the QUORVEL schema with its last value, or '-' while it was never used.
    return db.column("select sequencename || ' ' || coalesce(last_value::text, '-') from "
                     "pg_sequences where schemaname = 'QUORVEL' order by 1");
}

// A sequence that could not be dropped and created again: the run that
// would recreate it is refused before it deletes anything, naming it and
// giving the server's reason.
struct Recusa {
    // preparo runs as the administrator. A null sequencia lets any upper-case name match.
    const char *nome;
    const char *preparo;   // as the administrator, in the test's database
    const char *sequencia; // none: the first that the list gives
    const char *motivo;    // the server's text begins so
};

void PrintTo(const Recusa &r, std::ostream *os) {
    *os << r.nome;
}

class SequenciaIntocavel : public Janela, public ::testing::WithParamInterface<Recusa> {};

// The preparation runs with the tool disconnected, so per-role settings such as read-only
// transactions apply when it connects again. Table counts and sequences are captured to show
// afterwards that nothing was deleted.
TEST_P(SequenciaIntocavel, refusesTheRunBeforeAnyDelete) {
    const Recusa &caso = GetParam();
    Fecha();
    TestDatabase::admin(caso.preparo, db.name());
    Abre();
    const QStringList tabelas = Contagens();
    const QStringList sequencias = Sequencias(db);
    Executa(true, true);

    ASSERT_EQ(Textos().size(), 1);
    // Anchored pattern: an escaped fixed prefix, then the named sequence (or any name of A to Z,
    // digits and underscores), then the fixed middle and the start of the server's reason.
    const QRegularExpression inicio(
        "^" +
        QRegularExpression::escape(
            "Não foi possível realizar esta operação!\r\n\r\nThe sequence ") +
        (caso.sequencia ? QRegularExpression::escape(caso.sequencia) : QString("[A-Z_0-9]+")) +
        QRegularExpression::escape(
            QString(" cannot be dropped and created again, so nothing was deleted: ") +
            caso.motivo));
    EXPECT_TRUE(inicio.match(Textos()[0]).hasMatch()) << Textos()[0].toStdString();
    EXPECT_TRUE(Textos()[0].endsWith("!"));
    EXPECT_TRUE(form->TemErro());
    EXPECT_TRUE(Application::Terminated());
    EXPECT_EQ(Contagens(), tabelas);
    EXPECT_EQ(Sequencias(db), sequencias);
}

// Each preparation makes DROP SEQUENCE fail for a different server reason. Examples: a column
// default depends on the sequence; an identity column requires its sequence; the administrator
// creates a sequence in a schema it now owns; the role loses CREATE on the schema; transactions
// default to read-only.
INSTANTIATE_TEST_SUITE_P(
    Janela, SequenciaIntocavel,
    ::testing::Values(
        Recusa{"aColumnDefaultUsesIt",
               "alter table \"QUORVEL\".ACT alter column COD set default "
               "nextval('\"QUORVEL\".seq_rom')",
               "SEQ_ROM",
               "ERROR:  cannot drop sequence seq_rom because other objects depend on it"},
        Recusa{
            "anIdentityColumnOwnsIt",
            "alter table \"QUORVEL\".ACT add column IDT integer generated always as identity; "
            "alter table \"QUORVEL\".ACT owner to \"QUORVEL\"",
            "ACT_IDT_SEQ",
            "ERROR:  cannot drop sequence act_idt_seq because column idt of table act requires it"},
        Recusa{"anotherRoleOwnsIt",
               "alter schema \"QUORVEL\" owner to postgres; grant usage, create on schema "
               "\"QUORVEL\" to \"QUORVEL\"; create sequence \"QUORVEL\".seq_alheia",
               "SEQ_ALHEIA", "ERROR:  must be owner of sequence seq_alheia"},
        Recusa{"noRightToCreateInTheSchema",
               "alter schema \"QUORVEL\" owner to postgres; grant usage on schema \"QUORVEL\" to "
               "\"QUORVEL\"",
               "SEQ_ETQ", "ERROR:  permission denied for schema QUORVEL"},
        Recusa{"readOnlyTransactions",
               "do $$ begin execute format('alter role \"QUORVEL\" in database %I set "
               "default_transaction_read_only = on', current_database()); end $$",
               nullptr, "ERROR:  cannot execute DROP SEQUENCE in a read-only transaction"}),
    [](const auto &info) { return std::string(info.param.nome); });

// The connection goes while the check drops a sequence: the refusal names no
// sequence, gives libpq's own text, and nothing was deleted.
TEST_F(Janela, connectionLostDuringTheSequenceCheck_namesNoSequence) {
    // The proxy closes the connection when "drop sequence" passes through it. The tool is
    // restarted with the service file pointing at the proxy, so its new connection goes through
    // it.
    DroppingProxy proxy(qEnvironmentVariable("MORVADEL_TEST_PGHOST"), "drop sequence");
    Fecha();
    db.writeService(db.name(), proxy.folder());
    Abre();
    const QStringList tabelas = Contagens();
    const QStringList sequencias = Sequencias(db);
    Executa(true, true);

    EXPECT_EQ(Textos(), QStringList{"Não foi possível realizar esta operação!\r\n\r\nWhether "
                                    "every sequence can be dropped and created again could not "
                                    "be checked, so nothing was deleted: server closed the "
                                    "connection unexpectedly\n\tThis probably means the server "
                                    "terminated abnormally\n\tbefore or while processing the "
                                    "request.!"});
    EXPECT_TRUE(form->TemErro());
    EXPECT_EQ(Contagens(), tabelas);
    EXPECT_EQ(Sequencias(db), sequencias);
}

// The server refuses a create in step 99 after the check had passed (here: an
// event trigger that refuses one once the emptying has run): the sequence
// whose drop ran is still there, with its value, and so are the others.
TEST_F(Janela, sequenceRefusedAtItsCreate_staysWithItsValue) {
    // The event trigger refuses CREATE SEQUENCE only once ACT is empty, that is, after the
    // emptying. The check, which runs while ACT still has rows, therefore passes, and the refusal
    // comes in step 99.
    TestDatabase::admin("create function public.recusa() returns event_trigger language plpgsql "
                        "as $$ begin if not exists (select from \"QUORVEL\".act) then raise "
                        "exception 'no sequence now'; end if; end $$; "
                        "create event trigger recusa on ddl_command_start when tag in "
                        "('CREATE SEQUENCE') execute function public.recusa()",
                        db.name());
    const QStringList antes = Sequencias(db);
    // Four sequences at the start; after the failure all four must still be there with their
    // values.
    ASSERT_EQ(antes.size(), 4);
    Executa(true, true);
    ASSERT_EQ(Textos().size(), 2);
    EXPECT_TRUE(Textos()[1].startsWith("Não foi possível realizar esta operação!\r\n\r\nERROR:  "
                                       "no sequence now"))
        << Textos()[1].toStdString();
    // The table label still reads USU_ACE during step 99, so that is the table the report names.
    EXPECT_TRUE(Textos()[1].endsWith("\r\n\r\nTabela: USU_ACE\r\ni: 99\r\nj: 0"));
    EXPECT_EQ(Sequencias(db), antes);
}

// Kept tables that hold less than usual, and a schema without sequences.
struct Borda {
    // An empty ultimaTabela means the table label is not checked.
    const char *nome;
    const char *preparo;
    const char *consulta;
    const char *resultado;
    const char *ultimaTabela;
};

void PrintTo(const Borda &b, std::ostream *os) {
    *os << b.nome;
}

class CasoDeBorda : public Janela, public ::testing::WithParamInterface<Borda> {};

TEST_P(CasoDeBorda, runsToTheEnd) {
    const Borda &caso = GetParam();
    db.exec(caso.preparo);
    Executa(true, true);
    EXPECT_EQ(Textos(), (QStringList{kZerada, kInicializada}));
    EXPECT_EQ(db.column(caso.consulta).join(','), caso.resultado);
    // The label is checked only when the case gives a name.
    if (*caso.ultimaTabela) {
        EXPECT_EQ(form->lbl_Tabela->text(), caso.ultimaTabela);
    }
}

// noBranchOne ends with FIL empty and still completes. In the last case, "1,2" means the odd
// sequence was recreated (nextval is 1) and CFG still has its two rows, so the text after the
// semicolon never ran.
INSTANTIATE_TEST_SUITE_P(
    Janela, CasoDeBorda,
    ::testing::Values(
        Borda{"emptyCfg", "delete from CFG", "select count(*) from CFG", "0", ""},
        Borda{"noBranchOne", "delete from FIL where COD = 1", "select count(*) from FIL", "0", ""},
        Borda{"noSequences", "drop sequence SEQ_ETQ, SEQ_ROM, SEQ_LCT, SEQ_NTA_FIS",
              "select count(*) from PDT", "1000", "USU_ACE"},
        // A name that must not become part of the statement.
        Borda{"sequenceNameWithBlankAndSemicolon",
              "drop sequence SEQ_ETQ, SEQ_ROM, SEQ_LCT; create sequence \"Seq X; drop table cfg\" "
              "start with 50",
              "select nextval('\"Seq X; drop table cfg\"') || ',' || (select count(*) from CFG)",
              "1,2", "\"Seq X; drop table cfg\""}),
    [](const auto &info) { return std::string(info.param.nome); });

// What reaches the database, recorded by triggers, under a locale whose
// decimal separator is a comma.
TEST_F(Janela, statements_reachTheDatabaseExactlyAsWritten) {
    // A per-statement trigger stores current_query() for every insert, update or delete on the
    // listed tables, which gives the exact text the tool sent.
    db.exec("create schema captura");
    db.exec("create table captura.texto (id serial, tabela text, op text, q text)");
    db.exec(
        "create function captura.grava() returns trigger language plpgsql as $$ begin "
        "insert into captura.texto (tabela, op, q) values (TG_TABLE_NAME, TG_OP, current_query()); "
        "return null; end $$");
    for (const char *t : {"CID", "ANA", "CAL", "LOC", "OPE", "OPE_CFOP", "CFG", "FIL", "USU"})
        db.exec(QString("create trigger captura after insert or update or delete on %1 "
                        "for each statement execute function captura.grava()")
                    .arg(t));
    // A German locale, with a comma as decimal separator, set before the tool starts. It is
    // restored before the first ASSERT, so a failed assert does not leave the locale changed.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Fecha();
    Abre();
    const QDate before = QDate::currentDate();
    Executa(true, true);
    const QDate after = QDate::currentDate();
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(Textos().last(), kInicializada);

    // The n-th insert (or update, or delete) on the table, with the emptying left out.
    const auto enviado = [&](const char *tabela, int n, const char *op = "INSERT") {
        // Picks the n-th statement of that kind on the table by insertion order (offset n-1; n = 7
        // gives offset 6). The emptying's "delete from ___" statements on three-letter tables are
        // left out.
        return db.value(
            QString("select q from captura.texto where tabela = lower('%1') and op = '%2' "
                    "and q not like 'delete from ___' order by id offset %3 limit 1")
                .arg(tabela, op)
                .arg(n - 1));
    };
    EXPECT_EQ(enviado("CID", 1), "insert into CID (COD, ITG_COD, IBGE, NME, ETD_SGL, PAI_COD, CEP, "
                                 "EXP, STA) values (1,1,4213005,'Pinheiro Preto','SC',1,null,'Não',"
                                 "'Ativo')");
    // 20.5 arrives with a point despite the German locale.
    EXPECT_EQ(enviado("ANA", 1),
              "insert into ANA (FIL_COD, COD, NME, DCM, MNM, MXM, EVO, MSC, HRQ, "
              "STA) values(\n1,1,'Resistência de Polpa',2,9,20.5,'Menos','LB/Pol',"
              "1,'Ativo'\n)");
    EXPECT_EQ(enviado("CAL", 7),
              "insert into CAL (FIL_COD, COD, IMP, NME, DES, MNM, MXM, HRQ, STA) "
              "values(\n1,120,'Código',null,'Maçã',142,158,7,'Ativo'\n)");
    EXPECT_EQ(
        enviado("LOC", 2),
        "insert into LOC (FIL_COD, COD, NME, PAI, NIV, N1, N2, N3, N4, N5, N6, N7, N8, N9, TPO, "
        "STA) values(\n1,77777,'Matriz', 10000, 2, 1, 77777,  null, null, null, null, null, "
        "null, null,'Lançamento','Ativo'\n)");
    EXPECT_EQ(
        enviado("OPE", 1),
        "insert into OPE ( FIL_COD, COD, NME, MVT, IMP, EXP, DFR, FRL, VDD, TRA, STA) values"
        "          (1, '1102', 'Compra para comercialização', 'Entrada', 'Não', 'Não', 'Sim', "
        "'Sim', 'Não', 'Sim', 'Ativo') ");
    EXPECT_EQ(enviado("OPE_CFOP", 1),
              "insert into OPE_CFOP ( FIL_COD,  OPE_COD,  CFOP_COD)   values"
              "          ('1', '1102', '1.102') ");
    const QString dados = CodificaTexto("C", "2", Chave_Codificacao);
    const QString relatorios = CodificaTexto("C", "6", Chave_Codificacao);
    EXPECT_EQ(enviado("CFG", 1, "UPDATE"),
              "update CFG set VER_DAD = '" + dados + "',VER_REL = '" + relatorios + "'");
    // The branch prune and the user prune must each reach the server as these literal deletes.
    EXPECT_EQ(enviado("FIL", 1, "DELETE"), "delete from FIL where COD <> 1");
    EXPECT_TRUE(
        WrittenOnTheDayOfTheRun(enviado("FIL", 1, "UPDATE"), before, after, [](const QDate &day) {
            // The date is written in the dd.MM.yy form. The server must still read it as the run's
            // day, which 1008 checks in ISO form.
            return "update FIL set DTA_CAD = '" + day.toString("dd.MM.yy") + "'";
        }));
    EXPECT_EQ(enviado("USU", 1, "DELETE"),
              "delete from USU where IDT not in ('SUPORTE','CELVORO')");
    EXPECT_TRUE(
        WrittenOnTheDayOfTheRun(db.value("select DTA_CAD::text from FIL"), before, after, IsoDate));
}

// Step 99 writes each name as the list presents it: that reaches exactly
// that sequence, whatever the name.
class NomeDeSequencia : public Janela, public ::testing::WithParamInterface<const char *> {};

TEST_P(NomeDeSequencia, isDroppedAndCreatedAgain) {
    // literal doubles each single quote, so the name can sit inside nextval's string argument.
    const QString nome = GetParam(); // as SQL writes it
    QString literal = nome;
    literal.replace("'", "''");
    // The sequence starts at 50 and is advanced once. After the run, "1 false" shows a fresh
    // sequence that was never called.
    db.exec(QString("create sequence %1 start with 50").arg(nome));
    db.exec(QString("select nextval('%1')").arg(literal));
    Executa(true, true);
    EXPECT_EQ(Textos(), (QStringList{kZerada, kInicializada}));
    EXPECT_EQ(db.value(QString("select last_value || ' ' || is_called from %1").arg(nome)),
              "1 false");
    // Five unused sequences in the user's schema: the four of the schema plus this one.
    EXPECT_EQ(db.value("select count(*) from pg_sequences where schemaname = current_user and "
                       "last_value is null"),
              "5");
}

INSTANTIATE_TEST_SUITE_P(
    Janela, NomeDeSequencia,
    ::testing::Values("_seq_probe", "\"1seq\"", "\"seq$1\"", "\"limit\"", "\"order\"", "\"user\"",
                      "\"select\"", "increment", "\"MixedCase\"", "\"SEQ_UPPER\"", "\"with blank\"",
                      "\"quo\"\"te\"", "\"semi;colon\"",
                      "s23456789012345678901234567890123456789012345678901234567890123",
                      "\"seqüência\""),
    [](const auto &info) {
        // A test name may hold letters, digits and underscores only.
        std::string nome;
        // Every non-alphanumeric byte becomes '_'. The index prefix keeps names distinct, and the
        // result is cut to 20 characters: "\"semi;colon\"" at index 12 gives "12__semi_colon_".
        for (const char c : std::string_view(info.param))
            nome += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return std::to_string(info.index) + "_" + nome.substr(0, 20);
    });

// In every locale a complete run dates branch 1 today, as the server reads it.
class Localidade : public Janela, public ::testing::WithParamInterface<const char *> {
  protected:
    // The C locale is restored after the fixture has closed the window.
    void TearDown() override {
        Janela::TearDown();
        QLocale::setDefault(QLocale::c());
    }
};

TEST_P(Localidade, completeRun_datesTheBranchToday) {
    // The window is closed before the locale changes, so Abre starts the tool under it.
    Fecha();
    QLocale::setDefault(QLocale(GetParam()));
    const QDate before = QDate::currentDate();
    Abre();
    Executa(true, true);
    const QDate after = QDate::currentDate();
    EXPECT_EQ(Textos(), (QStringList{kZerada, kInicializada}));
    EXPECT_TRUE(
        WrittenOnTheDayOfTheRun(db.value("select DTA_CAD::text from FIL"), before, after, IsoDate));
}

// The locales differ in date order, separators and digits. The server must still store today's
// date in every one of them.
INSTANTIATE_TEST_SUITE_P(Janela, Localidade,
                         ::testing::Values("C", "en_US", "pt_BR", "de_DE", "en_GB", "ko_KR",
                                           "hu_HU", "bg_BG", "ar_EG", "fa_IR", "ja_JP"),
                         [](const auto &info) { return std::string(info.param); });
