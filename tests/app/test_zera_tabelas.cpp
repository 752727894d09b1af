#include "tests/app/Janela.h"

#include "app/basedata/Lista_Tabelas.h"
#include "platform/gui/Application.h"
#include "platform/gui/Gauge.h"

#include <QTimer>

using basedata::Categoria;

namespace {

// Tables that the initialization fills again after the emptying.
const QStringList kRecarregadas = {"CID",      "ANA",     "CAL",     "CAT", "CLA", "DEF",
                                   "EBL",      "GRP_CFA", "LOC",     "MSC", "MTV", "OPE",
                                   "OPE_CFOP", "PAI",     "POM",     "PRD", "RSP", "PDT",
                                   "PRM_DSV",  "QUA",     "TPO_DOC", "TUR", "VDD"};

QStringList Tabelas(Categoria categoria) {
    QStringList names;
    for (const auto &t : basedata::Lista_Tabelas)
        if (t.categoria == categoria)
            names.append(QString::fromUtf8(t.nome.data(), qsizetype(t.nome.size())));
    return names;
}

QStringList Vazias(TestDatabase &db, const QStringList &tables) {
    QStringList empty;
    for (const QString &t : tables)
        if (db.count(t) == 0)
            empty.append(t);
    return empty;
}

const QString kSucesso = "Base de Dados \"ZERADA\" com sucesso";

template <typename T> std::string Nome(const ::testing::TestParamInfo<T> &info) {
    return info.param.nome;
}

} // namespace

TEST_F(Janela, zeraAlone_emptiesTheMovementTablesOnly) {
    Executa(false, true);
    EXPECT_EQ(Vazias(db, Tabelas(Categoria::Movimento)), Tabelas(Categoria::Movimento));
    EXPECT_EQ(Vazias(db, Tabelas(Categoria::Basico)), QStringList{});
    EXPECT_EQ(Vazias(db, Tabelas(Categoria::Mantida)), QStringList{});
    EXPECT_EQ(form->gg->MaxValue(), 231);
    EXPECT_EQ(form->gg->Progress(), 231);
    EXPECT_EQ(Textos(), QStringList{kSucesso});
    EXPECT_FALSE(form->TemErro());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Janela, bothBoxes_emptyBasicAndMovementTablesAndKeepTheKeptOnes) {
    Executa(true, true);
    QStringList basicas = Tabelas(Categoria::Basico);
    for (const QString &t : kRecarregadas)
        basicas.removeAll(t);
    EXPECT_EQ(Vazias(db, basicas), basicas);
    EXPECT_EQ(Vazias(db, Tabelas(Categoria::Movimento)), Tabelas(Categoria::Movimento));
    EXPECT_EQ(Vazias(db, Tabelas(Categoria::Mantida)), QStringList{});
    EXPECT_EQ(db.count("ATM"), 3);
}

// The schema's list does not hold the 231 tables: nothing is deleted.
struct Contagem {
    const char *nome;
    const char *preparo;
    const char *mensagem;
};

void PrintTo(const Contagem &c, std::ostream *os) {
    *os << c.nome;
}

class ContagemErrada : public Janela, public ::testing::WithParamInterface<Contagem> {};

TEST_P(ContagemErrada, showsTheCountsAndDeletesNothing) {
    db.exec(GetParam().preparo);
    const QStringList antes = Contagens();
    Executa(false, true);
    EXPECT_EQ(Textos(), QStringList{GetParam().mensagem});
    EXPECT_TRUE(form->TemErro());
    EXPECT_EQ(form->gg->Progress(), 0);
    EXPECT_EQ(Contagens(), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Janela, ContagemErrada,
    ::testing::Values(
        Contagem{
            "onlyTables230", "drop table TMP_AMB",
            "230 = Tabelas no BD\r\n231 = Tabelas na Lista\r\n\r\nAtualize a Lista de Tabelas"},
        Contagem{
            "tables232", "create table EXTRA as select * from ACT",
            "232 = Tabelas no BD\r\n231 = Tabelas na Lista\r\n\r\nAtualize a Lista de Tabelas"},
        Contagem{
            "noTables",
            "do $$ declare t text; begin for t in select tablename from pg_tables "
            "where schemaname = current_user loop execute 'drop table ' || t; end loop; end $$",
            "0 = Tabelas no BD\r\n231 = Tabelas na Lista\r\n\r\nAtualize a Lista de Tabelas"}),
    Nome<Contagem>);

// One name of the schema is not in the list: the tables before it in name
// order are handled, it and those after it are not touched.
struct NomeForaDaLista {
    const char *nome_caso;
    const char *preparo;
    const char *nome;   // as the message shows it
    const char *antes;  // a movement table before it, emptied ("" when none)
    const char *depois; // a movement table after it, untouched
};

void PrintTo(const NomeForaDaLista &n, std::ostream *os) {
    *os << n.nome_caso;
}

class NomeDesconhecido : public Janela, public ::testing::WithParamInterface<NomeForaDaLista> {};

TEST_P(NomeDesconhecido, stopsAtItWithTheNameMessage) {
    const NomeForaDaLista &caso = GetParam();
    db.exec(caso.preparo);
    Executa(false, true);
    EXPECT_EQ(Textos(), QStringList{QString(caso.nome) +
                                    "\r\n\r\nTabela não está na lista,\r\natualize o Morvadel"});
    EXPECT_TRUE(form->TemErro());
    EXPECT_EQ(form->lbl_Tabela->text(), caso.nome);
    if (*caso.antes) {
        EXPECT_EQ(db.count(caso.antes), 0);
    }
    EXPECT_EQ(db.count(caso.depois), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Janela, NomeDesconhecido,
    ::testing::Values(
        // Names that are not stored in lower case come first, quoted.
        NomeForaDaLista{"trailingBlank",
                        "drop table TMP_AMB; create table \"tmp_amb \" (COD integer)",
                        "\"tmp_amb \"", "", "ACT"},
        NomeForaDaLista{"mixedCase", "drop table TMP_AMB; create table \"Tmp_Amb\" (COD integer)",
                        "\"Tmp_Amb\"", "", "ACT"},
        NomeForaDaLista{"extraTableInsteadOfAListedOne",
                        "drop table TMP_AMB; create table LOTE (COD integer)", "LOTE", "LOT",
                        "NTA_ENT"}),
    [](const auto &info) { return std::string(info.param.nome_caso); });

TEST_F(Janela, refusedDelete_reportsTheDatabaseTextAndStops) {
    // A kept table refers to a movement table's row.
    db.exec("alter table ORI add column LOT_FIL integer, add column LOT_COD integer");
    db.exec("update ORI set LOT_FIL = 1, LOT_COD = 9001");
    db.exec("alter table ORI add constraint ori_lot foreign key (LOT_FIL, LOT_COD) references LOT");
    Executa(true, true);

    ASSERT_EQ(Textos().size(), 1);
    EXPECT_TRUE(Textos()[0].startsWith("Não foi possível realizar esta operação!\r\n\r\nERROR:  "
                                       "update or delete on table \"lot\" violates foreign key "
                                       "constraint \"ori_lot\" on table \"ori\""))
        << Textos()[0].toStdString();
    EXPECT_TRUE(Textos()[0].endsWith("!"));
    EXPECT_TRUE(form->TemErro());
    EXPECT_TRUE(Application::Terminated());
    EXPECT_EQ(db.count("ACT"), 0);
    EXPECT_EQ(db.count("LOT"), 3);
    EXPECT_EQ(db.count("NTA_ENT"), 3);
    EXPECT_EQ(db.value("select VER_DAD from CFG where COD = 1"), "1"); // no initialization
}

TEST_F(Janela, untickingInicializaDuringARun_keepsLaterBasicTablesAndSkipsTheInitialization) {
    // The first table is handled with both boxes; then the operator unticks.
    QTimer::singleShot(0, form, [this] { form->chckbx_Inicializa->setChecked(false); });
    Executa(true, true);
    EXPECT_EQ(db.count("ACT"), 0);
    EXPECT_EQ(db.count("ACT_TAB_CAT"), 3);
    EXPECT_EQ(db.count("VRD"), 3);
    EXPECT_EQ(db.count("USU_LOG"), 0);
    EXPECT_EQ(Textos(), QStringList{kSucesso});
}

// Another session holds a table: the delete gives up after a bounded wait
// and the run stops as at any refused statement.
TEST_F(Janela, tableLockedByAnotherSession_stopsWithTheServerText) {
    TableLock lock(db, "NTA_FIS");
    Executa(false, true);
    EXPECT_EQ(Textos(), QStringList{"Não foi possível realizar esta operação!\r\n\r\n"
                                    "ERROR:  canceling statement due to lock timeout\n"
                                    "LINE 1: delete from NTA_FIS\n"
                                    "                    ^!"});
    EXPECT_TRUE(form->TemErro());
    EXPECT_TRUE(Application::Terminated());
    EXPECT_EQ(form->lbl_Tabela->text(), "NTA_FIS");
    EXPECT_EQ(db.count("NTA_ENT_TRA"), 0);
    EXPECT_EQ(db.count("NTA_FIS_ITE"), 3);
}
