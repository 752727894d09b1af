// The tool on a real server of each major beside Debian's 15 that
// scripts/test --every-major starts (those that scripts/servers pins: 13,
// the last before the server's check of its client, and later ones). What
// differs between them is how they answer what the tool sends: its runs,
// its lists, its check of the sequences and its asking for the check of the
// client. Each run is compared with the picture of a clean run on Debian's
// server.

#include "tests/app/Janela.h"

#include "app/Comandos.h"
#include "data/Data_Module.h"
#include "tests/common/Pooler.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Points the fixtures at the server of the test's major for as long as it
// lives; made before them, so that the copy of the schema is made there.
class ServidorDaVersao {
  protected:
    ServidorDaVersao() : debian_(qgetenv("MORVADEL_TEST_PGHOST")) {
        const int major = ::testing::WithParamInterface<int>::GetParam();
        const QByteArray name = "MORVADEL_TEST_PGHOST_" + QByteArray::number(major);
        const QByteArray host = qgetenv(name.constData());
        if (host.isEmpty())
            throw std::runtime_error(name.toStdString() +
                                     " is not set: run the tests through scripts/test "
                                     "--every-major, which starts the server of each major");
        qputenv("MORVADEL_TEST_PGHOST", host);
    }
    ~ServidorDaVersao() { qputenv("MORVADEL_TEST_PGHOST", debian_); }

  private:
    QByteArray debian_;
};

class NoServidor : public ServidorDaVersao,
                   public ComReferencia,
                   public ::testing::WithParamInterface<int> {
  protected:
    // Made on Debian's server, before any test points the fixtures elsewhere.
    static void SetUpTestSuite() {
        ComReferencia::SetUpTestSuite();
        zerado = RetratoLimpo(false);
    }

    void SetUp() override {
        ASSERT_EQ(db.value("select current_setting('server_version_num')::int / 10000"),
                  QString::number(GetParam()))
            << "the copy of the schema is not on the server of its major";
        Janela::SetUp();
    }

    // A column of every row, read through the query that reads the lists.
    QStringList Le(const QString &sql, const QString &coluna) {
        TFDQuery &q = dm->fdqry_Funcao;
        ::Abre(q, {sql});
        QStringList values;
        for (; !q.Eof(); q.Next())
            values.append(q.FieldByName(coluna).AsString());
        return values;
    }

    static QStringList zerado;
};

QStringList NoServidor::zerado;

} // namespace

TEST_P(NoServidor, completeRun_leavesWhatACleanRunLeaves) {
    Executa(true, true);
    EXPECT_EQ(Textos(), kAmbasComSucesso);
    EXPECT_FALSE(form->TemErro());
    EXPECT_EQ(Retrato(db), limpo);
}

TEST_P(NoServidor, zeraAlone_leavesWhatACleanRunLeaves) {
    Executa(false, true);
    EXPECT_EQ(Textos(), kZeradaComSucesso);
    EXPECT_FALSE(form->TemErro());
    EXPECT_EQ(Retrato(db), zerado);
}

// A name that an unquoted identifier stores is presented in upper case, any
// other (mixed case, a blank, a quote, a reserved word) quoted as this server
// quotes it; tables come in byte order, and each presented name, written into
// a statement as the tool writes it, reaches that table or sequence alone.
TEST_P(NoServidor, lists_presentEveryFormOfNameAndEachReachesItsOwn) {
    const QStringList tabelas{"\"Abc\"", "\"cfg \"", "\"a\"\"b\"", "\"select\"", "_tab"};
    const QStringList sequencias{"\"Seq X;\"", "\"limit\"", "_seq", "\"MixedCase\""};
    for (const QString &t : tabelas)
        db.exec(QString("create table %1 (x integer); insert into %1 values (1)").arg(t));
    for (const QString &s : sequencias)
        db.exec(QString("create sequence %1 start with 50").arg(s));

    const QStringList nomes = Le("select TNAME from TAB order by TNAME", "TNAME");
    EXPECT_EQ(nomes.size(), 236);
    QStringList ordenados = nomes;
    std::sort(ordenados.begin(), ordenados.end(),
              [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
    EXPECT_EQ(nomes, ordenados);
    const QStringList seqs = Le("select SEQUENCE_NAME from USER_SEQUENCES", "SEQUENCE_NAME");
    EXPECT_EQ(seqs.size(), 8);
    EXPECT_TRUE(seqs.contains("SEQ_ETQ"));

    // As the lists present the names written here: only _tab and _seq are plain.
    const auto Apresenta = [](const QString &nome) {
        return nome.startsWith('_') ? nome.toUpper() : nome;
    };
    const int cfg = db.count("CFG");
    for (const QString &t : tabelas) {
        const QString apresentado = Apresenta(t);
        SCOPED_TRACE(apresentado.toStdString());
        ASSERT_TRUE(nomes.contains(apresentado));
        ::Executa(dm->fdqry_Atualiza, {"delete from " + apresentado});
        EXPECT_EQ(db.count(t), 0);
    }
    EXPECT_EQ(db.count("CFG"), cfg);
    for (const QString &s : sequencias) {
        const QString apresentado = Apresenta(s);
        SCOPED_TRACE(apresentado.toStdString());
        ASSERT_TRUE(seqs.contains(apresentado));
        ::Executa(dm->fdqry_Atualiza, {"drop sequence " + apresentado});
        ::Executa(dm->fdqry_Atualiza, {"create sequence " + apresentado +
                                       " increment by 1 start with 1 nocache order"});
        EXPECT_EQ(db.value("select last_value || ' ' || is_called from " + s), "1 false");
    }
}

// A sequence that a column default uses cannot be dropped: the run is
// refused before it deletes anything, naming it and giving the server's text.
TEST_P(NoServidor, sequenceThatCannotBeRecreated_refusesTheRunBeforeAnyDelete) {
    db.exec("alter table ACT alter column COD set default nextval('seq_rom')");
    const QStringList antes = Retrato(db);
    Executa(true, true);
    ASSERT_EQ(Textos().size(), 1);
    EXPECT_TRUE(Textos()[0].startsWith(
        "Não foi possível realizar esta operação!\r\n\r\nThe sequence SEQ_ROM cannot be dropped "
        "and created again, so nothing was deleted: ERROR:  cannot drop sequence seq_rom because "
        "other objects depend on it"))
        << Textos()[0].toStdString();
    EXPECT_TRUE(form->TemErro());
    EXPECT_EQ(Retrato(db), antes);
}

// Seen on the server, from the tool's own session, on a session of its own
// and through pgbouncer: where the server knows the check of the client (14
// and later) the tool has it, once a second; on 13 it works without it.
TEST_P(NoServidor, clientCheck_isAskedWhereTheServerTakesItAndLeftOutOn13) {
    const QString esperado = GetParam() >= 14 ? "1000 3" : "unknown 3";
    for (const bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "through a pooler" : "direct");
        const std::unique_ptr<Pooler> pooler = pooled ? std::make_unique<Pooler>(1) : nullptr;
        if (pooler)
            pooler->serve(db);
        dm->FDConnection.Close();
        EXPECT_EQ(Le("select coalesce((select setting from pg_catalog.pg_settings where name = "
                     "'client_connection_check_interval'), 'unknown') || ' ' || "
                     "(select count(*) from FIL) as S",
                     "S"),
                  QStringList{esperado});
        dm->FDConnection.Close();
    }
}

// The majors whose servers scripts/servers pins.
INSTANTIATE_TEST_SUITE_P(Versao, NoServidor, ::testing::Values(MORVADEL_OTHER_MAJORS),
                         [](const auto &info) { return "pg" + std::to_string(info.param); });
