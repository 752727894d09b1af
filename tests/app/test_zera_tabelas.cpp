#include "tests/app/Janela.h"

#include "app/basedata/Lista_Tabelas.h"
#include "platform/gui/Application.h"
#include "platform/gui/Gauge.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <future>
#include <thread>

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
const QString kInicializada = "Base de Dados \"INICIALIZADA\" com sucesso";

// Another session holds a table; once the run's delete waits on it, input
// is posted to a widget, and then the table is let go. The run is held in
// the delete meanwhile, so the input is handled at its next pumping of
// events. The session lives in a thread of its own, the only one that may
// use it.
class EntradaNaEspera {
  public:
    EntradaNaEspera(const QString &database, const QString &tabela, QObject *alvo,
                    std::vector<std::unique_ptr<QEvent>> eventos)
        : thread_([=, this, eventos = std::move(eventos)]() mutable {
              Sessao(database, tabela, alvo, std::move(eventos));
          }) {}
    ~EntradaNaEspera() { Fim(); }

    // Empty once the table is held, else why not.
    QString Preso() {
        auto preso = preso_.get_future();
        if (preso.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
            return "the other session did not take the table within 60 s";
        return preso.get();
    }

    // Empty when the input went out while the delete waited, else why not.
    QString Fim() {
        if (thread_.joinable())
            thread_.join();
        return falha_;
    }

  private:
    void Sessao(const QString &database, const QString &tabela, QObject *alvo,
                std::vector<std::unique_ptr<QEvent>> eventos) {
        const QString nome = "espera-" + database;
        {
            QSqlDatabase sessao = QSqlDatabase::addDatabase("QPSQL", nome);
            sessao.setHostName(qEnvironmentVariable("MORVADEL_TEST_PGHOST"));
            sessao.setDatabaseName(database);
            sessao.setUserName("QUORVEL");
            sessao.setPassword(TestDatabase::password());
            QSqlQuery q(sessao);
            if (!sessao.open() || !q.exec("begin") ||
                !q.exec("lock table " + tabela + " in access exclusive mode")) {
                preso_.set_value(sessao.lastError().text() + q.lastError().text());
            } else {
                preso_.set_value({});
                if (EsperaODelete(q, tabela))
                    for (auto &evento : eventos)
                        QCoreApplication::postEvent(alvo, evento.release());
                else
                    falha_ = "the run's delete from " + tabela + " never waited on the lock";
                q.exec("rollback");
            }
        }
        QSqlDatabase::removeDatabase(nome);
    }

    // Well within the tool's own wait for a lock.
    static bool EsperaODelete(QSqlQuery &q, const QString &tabela) {
        const QDeadlineTimer limite(20'000);
        while (!limite.hasExpired()) {
            // The session's transaction would keep its first view of the activity.
            if (q.exec("select pg_stat_clear_snapshot()") &&
                q.exec("select count(*) from pg_stat_activity where datname = current_database() "
                       "and pid <> pg_backend_pid() and wait_event_type = 'Lock' "
                       "and query ilike '%delete from " +
                       tabela + "%'") &&
                q.next() && q.value(0).toInt() > 0)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    std::promise<QString> preso_;
    QString falha_;
    std::thread thread_;
};

// The kinds of input event that reach a widget while a run is under way, seen
// before the form's own filter (which hands a key on to the widget again).
class EventosNaRodada : public QObject {
  public:
    EventosNaRodada(const Tfrm_Mrv_Dlt &form, QWidget *widget) : form_(form) {
        widget->installEventFilter(this);
    }
    QSet<QEvent::Type> tipos;

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (form_.Rodando())
                tipos.insert(event->type());
            break;
        default:
            break;
        }
        return false;
    }

  private:
    const Tfrm_Mrv_Dlt &form_;
};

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

// Input to a box while the run waits on the server changes nothing: the run
// does what the boxes said at Enter. A click or a space would tick or untick
// "Inicializa (Básico)".
struct EntradaNaRodada {
    const char *nome;
    bool inicializa; // the boxes at Enter: both, else "Zera (Movimentos)" alone
    bool clique;     // a click on the box, else a space
};

void PrintTo(const EntradaNaRodada &e, std::ostream *os) {
    *os << e.nome;
}

class EntradaDuranteARodada : public Janela, public ::testing::WithParamInterface<EntradaNaRodada> {
  protected:
    std::vector<std::unique_ptr<QEvent>> Entrada(QWidget *box) const {
        std::vector<std::unique_ptr<QEvent>> eventos;
        if (GetParam().clique) {
            const QPointF centro = box->rect().center();
            const QPointF tela = box->mapToGlobal(centro);
            eventos.push_back(std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, centro, tela,
                                                            Qt::LeftButton, Qt::LeftButton,
                                                            Qt::NoModifier));
            eventos.push_back(std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, centro,
                                                            tela, Qt::LeftButton, Qt::NoButton,
                                                            Qt::NoModifier));
        } else {
            for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
                eventos.push_back(
                    std::make_unique<QKeyEvent>(tipo, Qt::Key_Space, Qt::NoModifier, " "));
        }
        return eventos;
    }
};

TEST_P(EntradaDuranteARodada, changesNoBoxAndTheRunDoesWhatTheBoxesSaidAtEnter) {
    const bool inicializa = GetParam().inicializa;
    QCheckBox *box = form->chckbx_Inicializa;
    const QStringList antes = Contagens();
    EventosNaRodada vistos(*form, box);
    EntradaNaEspera espera(db.name(), "NTA_FIS", box, Entrada(box));
    ASSERT_EQ(espera.Preso(), "");

    Executa(inicializa, true);
    ASSERT_EQ(espera.Fim(), "");
    const auto [aperta, solta] =
        GetParam().clique ? std::pair{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}
                          : std::pair{QEvent::KeyPress, QEvent::KeyRelease};
    ASSERT_EQ(vistos.tipos, (QSet{aperta, solta})) << "the input did not reach the box in the run";

    EXPECT_EQ(box->isChecked(), inicializa);
    EXPECT_TRUE(form->chckbx_Zera_Movimentos->isChecked());
    EXPECT_FALSE(form->TemErro());
    EXPECT_EQ(Vazias(db, Tabelas(Categoria::Movimento)), Tabelas(Categoria::Movimento));
    if (inicializa) {
        EXPECT_EQ(Textos(), (QStringList{kSucesso, kInicializada}));
        QStringList basicas = Tabelas(Categoria::Basico);
        for (const QString &t : kRecarregadas)
            basicas.removeAll(t);
        EXPECT_EQ(Vazias(db, basicas), basicas);
        EXPECT_EQ(db.count("CID"), 1);
    } else {
        EXPECT_EQ(Textos(), QStringList{kSucesso});
        EXPECT_EQ(Contagens(), MovimentosZerados(antes));
    }
}

INSTANTIATE_TEST_SUITE_P(Janela, EntradaDuranteARodada,
                         ::testing::Values(EntradaNaRodada{"zeraAlone_space", false, false},
                                           EntradaNaRodada{"zeraAlone_click", false, true},
                                           EntradaNaRodada{"bothBoxes_space", true, false},
                                           EntradaNaRodada{"bothBoxes_click", true, true}),
                         Nome<EntradaNaRodada>);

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
