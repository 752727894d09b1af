/*
 * Drives the tool's main form in tests and reads back what it did. Abre builds a Programa and
 * keeps its form, and Executa ticks the options and clicks Executar. The other helpers turn the
 * database into sorted lists of text, so whole states compare as string lists. ComReferencia runs
 * the tool once per suite on a fresh database copy and keeps the resulting picture as the expected
 * clean state.
 */
#include "tests/app/Janela.h"

#include "app/basedata/Lista_Tabelas.h"
#include "platform/gui/Application.h"
#include "platform/gui/BitButton.h"
#include "support/Funcoes.h"

#include <QTest>
#include <stdexcept>

void Janela::Abre() {
    Application::ClearTerminated();
    programa = std::make_unique<Programa>();
    form = &programa->form();
}

void Janela::Fecha() {
    // form points into programa, so it is cleared before the Programa is destroyed and never
    // dangles.
    form = nullptr;
    programa.reset();
}

void Janela::Executa(bool inicializa, bool zera) {
    if (inicializa)
        form->chckbx_Inicializa->setChecked(true);
    // The zero option is ticked only while still clear, whereas inicializa is set without that
    // check.
    if (zera && !form->chckbx_Zera_Movimentos->isChecked())
        form->chckbx_Zera_Movimentos->setChecked(true);
    QTest::mouseClick(form->btbtn_Executar, Qt::LeftButton);
}

QStringList Janela::Textos() const {
    QStringList texts;
    for (const DialogRequest &r : dialogs->shown())
        texts.append(r.text);
    return texts;
}

QStringList Janela::Contagens() {
    QStringList contagens;
    // Gives one entry per QUORVEL table in name order, as "name=count".
    for (const QString &t : db.column("select tablename from pg_tables where schemaname = "
                                      "'QUORVEL' order by 1"))
        contagens.append(t + "=" + QString::number(db.count("\"QUORVEL\"." + t)));
    return contagens;
}

QStringList Janela::MovimentosZerados(const QStringList &contagens) {
    QStringList zeradas;
    for (const QString &c : contagens) {
        const QString tabela = c.section('=', 0, 0);
        const bool movimento =
            basedata::Procura_Tabela(tabela.toUpper().toStdString())->categoria ==
            basedata::Categoria::Movimento;
        // For a table of the Movimento category, "abc=12" becomes "abc=0". Entries for other
        // tables stay as they were.
        zeradas.append(movimento ? tabela + "=0" : c);
    }
    return zeradas;
}

void Janela::CopiaEsquema(const QString &esquema, const QString &dono) {
    // Creates the schema owned by dono and copies each QUORVEL table's rows with create table as,
    // which carries columns and data but no constraints or indexes. For each sequence it creates a
    // fresh one starting at 40 and calls nextval once, so last_value is 40 and is_called is true.
    TestDatabase::admin(
        QString("do $$ declare s text := '%1'; o text := '%2'; r record; begin "
                "execute format('create schema %I authorization %I', s, o); "
                "for r in select c.relname, c.relkind from pg_class c join pg_namespace n on "
                "n.oid = c.relnamespace where n.nspname = 'QUORVEL' and c.relkind in ('r', 'S') "
                "loop if r.relkind = 'r' then "
                "execute format('create table %I.%I as table \"QUORVEL\".%I', s, r.relname, "
                "r.relname); "
                "execute format('alter table %I.%I owner to %I', s, r.relname, o); "
                "else execute format('create sequence %I.%I start with 40', s, r.relname); "
                "execute format('select nextval(%L)', format('%I.%I', s, r.relname)); "
                "execute format('alter sequence %I.%I owner to %I', s, r.relname, o); "
                "end if; end loop; end $$")
            .arg(esquema, dono),
        db.name());
}

QStringList Janela::Estado(const QString &esquema) {
    QStringList estado;
    const QString relacoes =
        QString("select quote_ident(n.nspname) || '.' || quote_ident(c.relname) || ' ' || "
                "c.relkind::text from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                "where n.nspname = '%1' and c.relkind in ('r', 'S') order by 1")
            .arg(esquema);
    // Each row reads "schema.name kind". Kind S is a sequence, reported by last_value and
    // is_called, and r is a table, reported by its row count.
    for (const QString &r : db.column(relacoes)) {
        const QString nome = r.section(' ', 0, 0);
        estado.append(r + " " +
                      (r.endsWith('S')
                           ? db.value("select last_value || ' ' || is_called from " + nome)
                           : QString::number(db.count(nome))));
    }
    return estado;
}

QStringList Retrato(TestDatabase &db) {
    QStringList retrato;
    for (const QString &t :
         db.column("select tablename from pg_tables where schemaname = 'QUORVEL' order by 1")) {
        // For table fil only cod and nme enter the hash, so changes to its other columns leave the
        // picture unchanged.
        const QString linha = t == "fil" ? "(t.cod, t.nme)" : "t";
        // Rows are cast to text and sorted before hashing, so storage order doesn't matter, and an
        // empty table hashes the empty string.
        retrato.append(t + " " + QString::number(db.count("\"QUORVEL\"." + t)) + " " +
                       db.value(QString("select md5(coalesce(string_agg(%1::text, E'\\n' order by "
                                        "%1::text), '')) from \"QUORVEL\".%2 t")
                                    .arg(linha, t)));
    }
    // A sequence that has never been advanced shows '-' as its last value.
    retrato += db.column("select sequencename || ' ' || start_value || ' ' || increment_by || ' ' "
                         "|| cache_size || ' ' || coalesce(last_value::text, '-') from "
                         "pg_sequences where schemaname = 'QUORVEL' order by 1");
    return retrato;
}

QStringList ComReferencia::limpo;

void ComReferencia::SetUpTestSuite() {
    // Computed once for the whole suite and shared by its tests through the static limpo.
    limpo = RetratoLimpo(true);
}

QStringList ComReferencia::RetratoLimpo(bool inicializa) {
    TestDatabase copia; // the tool is pointed at it while it lives
    DialogRecorder dialogs;
    Application::ClearTerminated();
    {
        // Scoped so that the Programa is destroyed before the dialogs and the database are read.
        Programa programa;
        Tfrm_Mrv_Dlt &form = programa.form();
        (inicializa ? form.chckbx_Inicializa : form.chckbx_Zera_Movimentos)->setChecked(true);
        QTest::mouseClick(form.btbtn_Executar, Qt::LeftButton);
    }
    QStringList textos;
    for (const DialogRequest &r : dialogs.shown())
        textos.append(r.text);
    // Every test that compares with the picture fails then, saying why.
    if (textos != (inicializa ? kAmbasComSucesso : kZeradaComSucesso)) {
        QString visto = textos.isEmpty() ? "no message" : '"' + textos.join("\", \"") + '"';
        // CR LF becomes LF so the messages read as plain lines in the exception text.
        visto.replace("\r\n", "\n");
        throw std::runtime_error(
            "The clean run of the reference did not end with its success messages; it showed " +
            visto.toStdString());
    }
    // Taken while copia still lives, since the copy goes away when this function returns.
    return Retrato(copia);
}
