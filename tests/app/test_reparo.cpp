#include "tests/app/Janela.h"

#include "platform/gui/Application.h"

#include <QDate>

namespace {

const QString kZerada = "Base de Dados \"ZERADA\" com sucesso";
const QString kInicializada = "Base de Dados \"INICIALIZADA\" com sucesso";

// A failure injected in one place of a run (as the administrator, in the
// test's database), and what takes it away again.
struct Falha {
    const char *nome;
    const char *injeta;
    const char *remove;
    const char *relatorio; // the report ends so ("" for a failure of the emptying)
};

void PrintTo(const Falha &f, std::ostream *os) {
    *os << f.nome;
}

// A trigger that refuses whatever it is put on.
const char kRecusa[] = "create function public.recusa() returns trigger language plpgsql as $$ "
                       "begin raise exception 'refused here'; end $$";

} // namespace

class FalhaEReparo : public ComReferencia, public ::testing::WithParamInterface<Falha> {};

// The run that failed leaves nothing that a second run, once the cause has
// gone, does not set right: the database is then that of one clean run.
TEST_P(FalhaEReparo, secondRunAfterTheCauseHasGone_leavesWhatACleanRunLeaves) {
    const Falha &caso = GetParam();
    TestDatabase::admin(kRecusa, db.name());
    TestDatabase::admin(caso.injeta, db.name());
    Executa(true, true);
    ASSERT_FALSE(Textos().isEmpty());
    EXPECT_TRUE(
        Textos().last().startsWith("Não foi possível realizar esta operação!\r\n\r\nERROR:  "
                                   "refused here"))
        << Textos().last().toStdString();
    EXPECT_TRUE(Textos().last().endsWith(caso.relatorio)) << Textos().last().toStdString();
    EXPECT_TRUE(form->TemErro());

    TestDatabase::admin(caso.remove, db.name());
    Fecha();
    dialogs.reset(); // one recorder at a time: the next one counts the second run alone
    dialogs = std::make_unique<DialogRecorder>();
    const QString antes = QDate::currentDate().toString(Qt::ISODate);
    Abre();
    Executa(true, true);
    const QString depois = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(Textos(), (QStringList{kZerada, kInicializada}));
    EXPECT_EQ(Retrato(db), limpo);
    const QString data = db.value("select DTA_CAD::text from \"QUORVEL\".FIL");
    EXPECT_TRUE(data == antes || data == depois) << data.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Janela, FalhaEReparo,
    ::testing::Values(
        Falha{"refusedDelete",
              "create trigger recusa before delete on \"QUORVEL\".nta_fis execute function "
              "public.recusa()",
              "drop trigger recusa on \"QUORVEL\".nta_fis", "!"},
        Falha{"insertOfStep2",
              "create trigger recusa before insert on \"QUORVEL\".cid execute function "
              "public.recusa()",
              "drop trigger recusa on \"QUORVEL\".cid", "Tabela: CID\r\ni: 2\r\nj: 0"},
        Falha{"insertOfStep20",
              "create trigger recusa before insert on \"QUORVEL\".ope_cfop for each row when "
              "(new.cfop_cod = '5.102') execute function public.recusa()",
              "drop trigger recusa on \"QUORVEL\".ope_cfop",
              "Tabela: OPE - OPE_CFOP\r\ni: 20\r\nj: 90"},
        Falha{"insertOfStep25",
              "create trigger recusa before insert on \"QUORVEL\".pdt for each row when "
              "(new.cod = 500500) execute function public.recusa()",
              "drop trigger recusa on \"QUORVEL\".pdt", "Tabela: PDT\r\ni: 25\r\nj: 500500"},
        Falha{"pruneOfStep38",
              "create trigger recusa before delete on \"QUORVEL\".usu execute function "
              "public.recusa()",
              "drop trigger recusa on \"QUORVEL\".usu", "Tabela: USU\r\ni: 38\r\nj: 0"},
        // Refused only once the emptying has run, so that the check before it passes.
        Falha{"step99",
              "create function public.recusa_sequencia() returns event_trigger language "
              "plpgsql as $$ begin if not exists (select from \"QUORVEL\".act) then raise "
              "exception 'refused here'; end if; end $$; create event trigger recusa on "
              "ddl_command_start when tag in ('CREATE SEQUENCE') execute function "
              "public.recusa_sequencia()",
              "drop event trigger recusa", "Tabela: USU_ACE\r\ni: 99\r\nj: 0"}),
    [](const auto &info) { return std::string(info.param.nome); });
