#include "tests/app/Janela.h"
#include "tests/app/OutOfMemoryAtText.h"

#include "platform/gui/Application.h"
#include "platform/gui/Gauge.h"
#include "support/Funcoes.h"
#include "tests/common/MisbehavingServer.h"
#include "tests/common/Pooler.h"

#include <functional>
#include <new>
#include <stdexcept>

TEST_F(Janela, completeRun_showsBothSuccessMessages) {
    Executa(true, true);
    EXPECT_EQ(Textos(), kAmbasComSucesso);
    EXPECT_EQ(form->gg->Progress(), 100);
    EXPECT_FALSE(form->TemErro());

    // The configuration module stays idle through a run.
    for (TClientDataSet *ds :
         {dm_Cfg->cds, dm_Cfg->cds_Prm_Ger, dm_Cfg->cds_Usu, dm_Cfg->cds_Usu_Ace}) {
        EXPECT_FALSE(ds->Active());
        EXPECT_EQ(ds->RecordCount(), 0);
    }
    EXPECT_TRUE(Flag_Cds);
    EXPECT_TRUE(Flag_Cds_Prm_Ger);
    EXPECT_EQ(Valor_Controle, 0);
}

// An error of the standard library inside a run, here while a success
// message is shown, goes to the handler of that run as any other failure
// does: message 253 with a text that says what went wrong, a failed run.
struct ErroDaBiblioteca {
    const char *nome;
    const char *mensagem; // the message that fails to be shown
    std::function<void()> lanca;
    const char *relato;
};

void PrintTo(const ErroDaBiblioteca &e, std::ostream *os) {
    *os << e.nome;
}

class ErroQualquer : public Janela, public ::testing::WithParamInterface<ErroDaBiblioteca> {};

TEST_P(ErroQualquer, reachesTheHandlerOfTheRun) {
    const ErroDaBiblioteca &caso = GetParam();
    dialogs.reset(); // one recorder at a time
    dialogs = std::make_unique<DialogRecorder>([&caso](const DialogRequest &r) {
        if (r.text == caso.mensagem)
            caso.lanca();
        return DefaultResult(r);
    });
    Executa(true, true);
    ASSERT_FALSE(Textos().isEmpty());
    EXPECT_EQ(Textos().back(), QString::fromUtf8(caso.relato));
    EXPECT_TRUE(form->TemErro());
    EXPECT_TRUE(Application::Terminated());
}

INSTANTIATE_TEST_SUITE_P(
    Janela, ErroQualquer,
    ::testing::Values(
        ErroDaBiblioteca{"outOfMemory_inTheEmptying", "Base de Dados \"ZERADA\" com sucesso",
                         [] { throw std::bad_alloc(); },
                         "Não foi possível realizar esta operação!\r\n\r\nOut of memory!"},
        ErroDaBiblioteca{"outOfRange_inTheInitialization",
                         "Base de Dados \"INICIALIZADA\" com sucesso",
                         [] { throw std::out_of_range("vector::_M_range_check"); },
                         "Não foi possível realizar esta operação!\r\n\r\nInternal error: "
                         "vector::_M_range_check\r\n\r\nTabela: USU_ACE\r\ni: 100\r\nj: 0"}),
    [](const auto &info) { return std::string(info.param.nome); });

// Memory running out outside the handlers of the emptying and of the
// initialization, here as the initialization shows its caption after the
// tables were emptied: the default error report shows it, and the run has
// failed, so that the program ends with 1.
TEST_F(Janela, failureOutsideTheHandlersOfTheRun_isReportedAndFailsTheRun) {
    const OutOfMemoryAtText legenda(" Inicialização Básica");
    Executa(true, true);
    EXPECT_EQ(legenda.times(), 1);
    EXPECT_EQ(Textos(), (QStringList{"Base de Dados \"ZERADA\" com sucesso", "Out of memory"}));
    EXPECT_TRUE(form->TemErro());
    EXPECT_FALSE(form->isVisible());
}

// Where no box can be shown (memory runs out for each), a run that is
// refused, here for a sequence that a column default uses, leaves its own
// text on standard error, and the failure of the box after it.
TEST_F(Janela, runFailureThatNoBoxCanShow_leavesItsTextOnStandardError) {
    db.exec("alter table ACT alter column COD set default nextval('seq_rom')");
    dialogs.reset(); // one recorder at a time
    dialogs = std::make_unique<DialogRecorder>(
        [](const DialogRequest &) -> int { throw std::bad_alloc(); });
    ::testing::internal::CaptureStderr();
    Executa(true, true);
    const QString erro = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_TRUE(erro.startsWith("Não foi possível realizar esta operação!\r\n\r\nThe sequence "
                                "SEQ_ROM cannot be dropped and created again, so nothing was "
                                "deleted: ERROR:  cannot drop sequence seq_rom"))
        << erro.toStdString();
    EXPECT_TRUE(erro.endsWith("!\nstd::bad_alloc\n")) << erro.toStdString();
    EXPECT_TRUE(form->TemErro());
}

// A reply that lacks what the tool reads from it (the server process of the
// connection) is a database error that says so: at start-up, and again when
// the run connects.
TEST_F(Janela, replyWithoutTheServerProcess_isADatabaseErrorAtStartAndInTheRun) {
    Fecha();
    const QByteArray pergunta = "select pg_catalog.pg_backend_pid()";
    RewritingProxy proxy(qEnvironmentVariable("MORVADEL_TEST_PGHOST"), pergunta,
                         QByteArray("select 1 where false").leftJustified(pergunta.size()));
    db.writeService(db.name(), proxy.folder());
    Abre();
    const QString texto =
        "The server's answer to \"select pg_catalog.pg_backend_pid()\" holds no process id";
    ASSERT_EQ(Textos(), QStringList{texto});
    Executa(false, true);
    EXPECT_EQ(Textos(), (QStringList{texto, "Não foi possível realizar esta operação!\r\n\r\n" +
                                                texto + "!"}));
    EXPECT_TRUE(form->TemErro());
    EXPECT_GE(proxy.replaced(), 2);
}

// Tables and sequences named as those of QUORVEL, in public and in another
// schema that the role, the database, the service file or the environment
// put first on the search path: a complete run leaves them as they were.
struct Caminho {
    const char *nome;
    void (*aplica)(TestDatabase &);
};

void PrintTo(const Caminho &c, std::ostream *os) {
    *os << c.nome;
}

class OutroCaminho : public ComReferencia, public ::testing::WithParamInterface<Caminho> {
  protected:
    void TearDown() override {
        Janela::TearDown();
        qunsetenv("PGOPTIONS");
    }

    // Every relation of the two other schemas with its rows or its next number.
    QStringList Fora() { return Estado("public") + Estado("outro"); }
};

TEST_P(OutroCaminho, completeRun_reachesOnlyTheSchemaOfQuorvel) {
    db.exec("create schema outro");
    for (const char *schema : {"public", "outro"})
        for (const char *tabela : {"act", "fil", "cid", "usu"})
            db.exec(QString("create table %1.%2 as table \"QUORVEL\".%2").arg(schema, tabela));
    db.exec("create sequence public.seq_etq start with 40; select nextval('public.seq_etq')");
    db.exec("create sequence outro.seq_rom start with 70; select nextval('outro.seq_rom')");
    const QStringList antes = Fora();
    ASSERT_EQ(antes.size(), 10);

    Fecha();
    GetParam().aplica(db);
    Abre();
    Executa(true, true);

    EXPECT_EQ(Textos(), kAmbasComSucesso);
    EXPECT_EQ(Fora(), antes);
    EXPECT_EQ(Retrato(db), limpo);
}

INSTANTIATE_TEST_SUITE_P(
    Janela, OutroCaminho,
    ::testing::Values(
        Caminho{"role",
                [](TestDatabase &db) {
                    TestDatabase::admin(QString("alter role \"QUORVEL\" in database %1 set "
                                                "search_path = public, outro, \"$user\"")
                                            .arg(db.name()));
                }},
        Caminho{"database",
                [](TestDatabase &db) {
                    TestDatabase::admin(
                        QString("alter database %1 set search_path = public, outro, \"$user\"")
                            .arg(db.name()));
                }},
        Caminho{"serviceFile",
                [](TestDatabase &db) {
                    db.writeService(db.name(), {}, {"options=-c search_path=public,outro"});
                }},
        Caminho{"environment",
                [](TestDatabase &) { qputenv("PGOPTIONS", "-c search_path=public,\"QUORVEL\""); }}),
    [](const auto &info) { return std::string(info.param.nome); });

// QUORVEL is a member of a role with a schema of its own that holds the
// same tables, and the environment, the service file or the database makes
// that role the session's: a complete run still works as QUORVEL on
// QUORVEL's schema and leaves the other as it was.
struct Papel {
    const char *nome;
    void (*aplica)(TestDatabase &, const QString &papel);
};

void PrintTo(const Papel &p, std::ostream *os) {
    *os << p.nome;
}

class OutroPapel : public ComReferencia, public ::testing::WithParamInterface<Papel> {
  protected:
    void TearDown() override {
        Janela::TearDown();
        qunsetenv("PGOPTIONS");
        TestDatabase::admin(QString("drop schema if exists %1 cascade").arg(papel), db.name());
        TestDatabase::admin(QString("drop role if exists %1").arg(papel));
    }

    const QString papel = db.name() + "_b";
};

TEST_P(OutroPapel, completeRun_worksAsQuorvelOnItsOwnSchema) {
    TestDatabase::admin(QString("create role %1; grant %1 to \"QUORVEL\"").arg(papel));
    CopiaEsquema(papel, papel);
    const QStringList copia = Estado(papel);
    ASSERT_EQ(copia.size(), 235);

    Fecha();
    GetParam().aplica(db, papel);
    Abre();
    Executa(true, true);

    EXPECT_EQ(Textos(), kAmbasComSucesso);
    EXPECT_EQ(Estado(papel), copia);
    EXPECT_EQ(Retrato(db), limpo);
}

INSTANTIATE_TEST_SUITE_P(
    Janela, OutroPapel,
    ::testing::Values(Papel{"environment",
                            [](TestDatabase &, const QString &papel) {
                                qputenv("PGOPTIONS", ("-c role=" + papel).toUtf8());
                            }},
                      Papel{"serviceFile",
                            [](TestDatabase &db, const QString &papel) {
                                db.writeService(db.name(), {}, {"options=-c role=" + papel});
                            }},
                      Papel{"database",
                            [](TestDatabase &db, const QString &papel) {
                                TestDatabase::admin(
                                    QString("alter role \"QUORVEL\" in database %1 set role = %2")
                                        .arg(db.name(), papel));
                            }}),
    [](const auto &info) { return std::string(info.param.nome); });

// Through pgbouncer in transaction mode, with the role's search path set to
// a copy of the schema: a run does exactly what a direct one does, on
// QUORVEL's schema alone. The pool holds its three server sessions before
// the run and hands each transaction the one that has been free longest, so
// that the run's statements go to each in turn.
class ViaPooler : public ComReferencia {
  protected:
    void SetUp() override {
        CopiaEsquema("outro", "QUORVEL");
        copia = Estado("outro");
        TestDatabase::admin(QString("alter role \"QUORVEL\" in database %1 set search_path = outro")
                                .arg(db.name()));
        pooler = std::make_unique<Pooler>(3);
        pooler->serve(db);
        Janela::SetUp();
        pooler->awaitServerSessions(db);
    }
    void TearDown() override {
        Janela::TearDown();
        pooler.reset();
    }

    QStringList copia;
    std::unique_ptr<Pooler> pooler;
};

TEST_F(ViaPooler, zeraAlone_emptiesTheMovementTablesOfQuorvelOnly) {
    const QStringList antes = Contagens();
    Executa(false, true);
    EXPECT_EQ(Textos(), kZeradaComSucesso);
    EXPECT_EQ(Estado("outro"), copia);
    EXPECT_EQ(Contagens(), MovimentosZerados(antes));
    EXPECT_EQ(pooler->serverSessionsThatRan(db), 3);
}

TEST_F(ViaPooler, completeRun_leavesWhatADirectRunLeaves) {
    Executa(true, true);
    EXPECT_EQ(Textos(), kAmbasComSucesso);
    EXPECT_EQ(Estado("outro"), copia);
    EXPECT_EQ(Retrato(db), limpo);
    EXPECT_EQ(pooler->serverSessionsThatRan(db), 3);
}

// Through pgbouncer in transaction mode with a pool of one server session,
// which another client of QUORVEL has left holding temporary tables or
// sequences under the schema's names (or the catalogue's), or settings of
// its own: a run reaches the schema's own alone, and what the other client
// left stays as it was, down to every setting that it reads.
struct Temporarias {
    const char *nome;
    const char *cria;   // as the other client
    const char *estado; // what it left, as it reads it
    bool inicializa;
};

void PrintTo(const Temporarias &t, std::ostream *os) {
    *os << t.nome;
}

class DeOutroCliente : public ComReferencia, public ::testing::WithParamInterface<Temporarias> {
  protected:
    void SetUp() override {
        pooler = std::make_unique<Pooler>(1);
        pooler->serve(db);
        pooler->value(db.name(), GetParam().cria);
        deixado = pooler->value(db.name(), GetParam().estado);
        Janela::SetUp();
    }
    void TearDown() override {
        Janela::TearDown();
        pooler.reset();
    }

    std::unique_ptr<Pooler> pooler;
    QString deixado; // before the tool connected
};

TEST_P(DeOutroCliente, runReachesOnlyTheSchemaOfQuorvel) {
    const Temporarias &caso = GetParam();
    ASSERT_FALSE(deixado.isEmpty());
    const QStringList antes = Contagens();
    Executa(caso.inicializa, true);

    if (caso.inicializa) {
        EXPECT_EQ(Textos(), kAmbasComSucesso);
        EXPECT_EQ(Retrato(db), limpo);
    } else {
        EXPECT_EQ(Textos(), kZeradaComSucesso);
        EXPECT_EQ(Contagens(), MovimentosZerados(antes));
    }
    EXPECT_EQ(pooler->value(db.name(), caso.estado), deixado);
}

INSTANTIATE_TEST_SUITE_P(
    Janela, DeOutroCliente,
    ::testing::Values(
        Temporarias{"table_zeraAlone",
                    "create temp table act (cod int); insert into act select generate_series(1, 5)",
                    "select count(*) from pg_temp.act", false},
        Temporarias{
            "tables_completeRun",
            "create temp table act (cod int); insert into act select generate_series(1, 5); "
            "create temp table cid (like \"QUORVEL\".cid); "
            "insert into cid select * from \"QUORVEL\".cid",
            "select (select count(*) from pg_temp.act) || ' ' || "
            "(select md5(string_agg(c::text, ',' order by c::text)) from pg_temp.cid c)",
            true},
        Temporarias{"sequence_completeRun",
                    "create temp sequence seq_rom start with 70; select nextval('pg_temp.seq_rom')",
                    "select last_value || ' ' || is_called from pg_temp.seq_rom", true},
        Temporarias{"catalogueNames_completeRun",
                    "create temp table pg_class as select * from pg_catalog.pg_class where false; "
                    "create temp table pg_namespace as "
                    "select * from pg_catalog.pg_namespace where false",
                    "select (select count(*) from pg_temp.pg_class) || ' ' || "
                    "(select count(*) from pg_temp.pg_namespace)",
                    true},
        Temporarias{"settings_completeRun",
                    "set quote_all_identifiers = on; set search_path = public; "
                    "set lock_timeout = '5s'",
                    "select string_agg(name || '=' || setting, ', ' order by name) "
                    "from pg_catalog.pg_settings",
                    true}),
    [](const auto &info) { return std::string(info.param.nome); });

// pgbouncer in session mode gives a client a server session for as long as
// it stays; in statement mode it holds no transaction, so a run that would
// recreate the sequences is refused before it deletes anything, with the
// pooler's own reason and no sequence named, while "Zera (Movimentos)"
// alone, each statement a transaction of its own, runs.
class ModoDoPooler : public ComReferencia {
  protected:
    void Usa(const QString &modo) {
        Fecha();
        pooler = std::make_unique<Pooler>(1, modo);
        pooler->serve(db);
        Abre();
    }
    void TearDown() override {
        Janela::TearDown();
        pooler.reset();
    }

    std::unique_ptr<Pooler> pooler;
};

TEST_F(ModoDoPooler, session_completeRunLeavesWhatADirectRunLeaves) {
    Usa("session");
    Executa(true, true);
    EXPECT_EQ(Textos(), kAmbasComSucesso);
    EXPECT_EQ(Retrato(db), limpo);
}

TEST_F(ModoDoPooler, statement_zeraAloneRuns) {
    Usa("statement");
    const QStringList antes = Contagens();
    Executa(false, true);
    EXPECT_EQ(Textos(), kZeradaComSucesso);
    EXPECT_EQ(Contagens(), MovimentosZerados(antes));
}

TEST_F(ModoDoPooler, statement_completeRunIsRefusedBeforeAnyDeleteWithItsCause) {
    Usa("statement");
    const QStringList antes = Retrato(db);
    Executa(true, true);
    ASSERT_EQ(Textos().size(), 1);
    EXPECT_TRUE(Textos()[0].startsWith(
        "Não foi possível realizar esta operação!\r\n\r\nWhether every sequence can be dropped "
        "and created again could not be checked, so nothing was deleted: FATAL:  transaction "
        "blocks not allowed in statement pooling mode\n"))
        << Textos()[0].toStdString();
    EXPECT_TRUE(form->TemErro());
    EXPECT_EQ(Retrato(db), antes);
}

// A server that refuses its check that the client is still there (one on
// Windows takes only 0, one before 14 does not know the setting), made so by
// a proxy that changes the check in what the tool sends, also where the
// server speaks German, directly and through pgbouncer in transaction mode:
// a complete run does what a clean run does.
struct VerificacaoRecusada {
    const char *nome;
    const char *lido; // what the server reads of the check
    const char *idioma;
    bool viaPooler;
};

void PrintTo(const VerificacaoRecusada &r, std::ostream *os) {
    *os << r.nome;
}

class SemVerificacao : public ComReferencia,
                       public ::testing::WithParamInterface<VerificacaoRecusada> {
  protected:
    void SetUp() override {
        const VerificacaoRecusada &caso = GetParam();
        TestDatabase::admin(
            QString("alter database %1 set lc_messages = '%2'").arg(db.name(), caso.idioma));
        if (caso.viaPooler)
            pooler = std::make_unique<Pooler>(3);
        proxy = std::make_unique<RewritingProxy>(
            pooler ? pooler->folder() : qEnvironmentVariable("MORVADEL_TEST_PGHOST"),
            ClientCheck::kAsSent, caso.lido, pooler ? Pooler::port() : 5432);
        db.writeService(db.name(), proxy->folder());
        Janela::SetUp();
    }
    void TearDown() override {
        Janela::TearDown();
        proxy.reset();
        pooler.reset();
    }

    std::unique_ptr<Pooler> pooler;
    std::unique_ptr<RewritingProxy> proxy;
};

TEST_P(SemVerificacao, completeRun_leavesWhatACleanRunLeaves) {
    Executa(true, true);
    EXPECT_EQ(Textos(), kAmbasComSucesso);
    EXPECT_EQ(Retrato(db), limpo);
    EXPECT_GE(proxy->replaced(), 1) << "the tool sent no check";
}

INSTANTIATE_TEST_SUITE_P(
    Janela, SemVerificacao,
    ::testing::Values(
        VerificacaoRecusada{"invalidValue", ClientCheck::kInvalidValue, "C.UTF-8", false},
        VerificacaoRecusada{"unknownName", ClientCheck::kUnknownName, "C.UTF-8", false},
        VerificacaoRecusada{"invalidValueInGerman", ClientCheck::kInvalidValue, "de_DE.UTF-8",
                            false},
        VerificacaoRecusada{"invalidValue_viaPooler", ClientCheck::kInvalidValue, "C.UTF-8", true},
        VerificacaoRecusada{"unknownName_viaPooler", ClientCheck::kUnknownName, "C.UTF-8", true},
        VerificacaoRecusada{"invalidValueInGerman_viaPooler", ClientCheck::kInvalidValue,
                            "de_DE.UTF-8", true}),
    [](const auto &info) { return std::string(info.param.nome); });
