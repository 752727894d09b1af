// The basic initialization: 100 numbered steps that bring the schema to its
// starting state. One handler around them reports the table, step and row.

#include "app/Comandos.h"
#include "app/Mrv_Dlt.h"
#include "app/basedata/BaseData.h"
#include "data/Data_Module.h"
#include "platform/Exception.h"
#include "platform/gui/Application.h"
#include "platform/gui/Gauge.h"
#include "support/Funcoes.h"
#include "support/Mensagens.h"
#include "support/Texto.h"

#include <QDate>
#include <QLabel>

namespace {

// Uses the view's own size, so the bytes need not end in a NUL; they are read as UTF-8, not
// Latin-1.
QString Texto(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// What the steps share: the table in hand and the row being written.
struct Estado {
    // Not owned: this is the window's label, which Sequencias also writes directly, bypassing
    // Tabela.
    QLabel *lbl_Tabela;
    // Empty until step 1 sets it; the failure report prints whatever the last labelled step left
    // here.
    QString Tabela;
    // Reset to 0 before each step, so a failure in a step without rows reports j: 0.
    int j = 0;

    // Setting both together keeps the label the window shows and the table the report names the
    // same.
    void DefineTabela(const QString &tabela) {
        Tabela = tabela;
        lbl_Tabela->setText(tabela);
    }
};

TFDQuery &Atualiza() {
    // Every step writes through this one data-module query; each use refills its text before
    // running it.
    return dm->fdqry_Atualiza;
}

// --- Base-data steps -------------------------------------------------------

QString Valor(const basedata::Value &v, int j) {
    // Bare and Raw both go out verbatim; they differ only in how Valores places the commas around
    // them.
    switch (v.kind) {
    case basedata::Kind::Bare:
    case basedata::Kind::Raw:
        return Texto(v.text);
    case basedata::Kind::Quoted:
        // For example, the text O'Neil becomes 'O''Neil'.
        return Aspas(Texto(v.text));
    case basedata::Kind::Null:
        return QStringLiteral("null");
    case basedata::Kind::Filial:
        // Filial is the shared branch code, which FormCreate sets to 1.
        return QString::number(Filial);
    case basedata::Kind::Row:
        // The j passed in: the pass number in a row loop, or 0 for a single statement, since each
        // step starts with e.j at 0.
        return QString::number(j);
    }
    // Reached only for a value outside the enumerators, which gives an empty text.
    return {};
}

// Joined by "," with no blank; a raw text brings its own commas.
QString Valores(const std::vector<basedata::Value> &values, int j) {
    // Traced: bare 1, quoted a, null gives 1,'a',null; bare 1, raw ",2,", bare 3 gives 1,2,3,
    // because no comma is added before or after the raw text.
    QString linha;
    bool virgula = false;
    for (const basedata::Value &v : values) {
        const bool bruto = v.kind == basedata::Kind::Raw;
        if (virgula && !bruto)
            linha += QLatin1Char(',');
        linha += Valor(v, j);
        virgula = !bruto;
    }
    return linha;
}

// A single-statement step needs at least one row, since front() on an empty list is undefined.
void PassoBase(Estado &e, const basedata::Step &passo) {
    e.DefineTabela(Texto(passo.tabela));
    // The head follows the table name directly, so it must open with its own blank.
    const QString cabeca = QStringLiteral("insert into ") + e.Tabela + Texto(passo.head);
    if (passo.form == basedata::Form::SingleStatement) {
        // One statement on one line; e.j is still 0 here.
        Executa(Atualiza(), {cabeca + Valores(passo.rows.front().values, e.j) + QLatin1Char(')')});
        return;
    }
    auto linha = passo.rows.begin();
    // Always 100 passes. Rows must be sorted by number, because the iterator moves only on a
    // match: with rows 3 then 2, row 3 runs at pass 3, and neither row 2 nor any row after it ever
    // runs.
    for (int pass = 1; pass <= 100; ++pass) {
        e.j = pass;
        // A pass with no row still clears and refills the text but executes nothing.
        Atualiza().SQL.Clear();
        Atualiza().SQL.Add(cabeca);
        if (linha != passo.rows.end() && linha->number == pass) {
            Atualiza().SQL.Add(Valores(linha->values, e.j));
            Atualiza().SQL.Add(QStringLiteral(")"));
            // Rows are executed one at a time, so a failure reports its pass in e.j.
            Atualiza().ExecSQL();
            ++linha;
        }
    }
}

// --- Step 20: fiscal operations and their CFOP links -------------------------

void Insere_Ope(const basedata::Operacao &o) {
    // FIL_COD stays a bare number; the ten texts follow in the statement's column order, each one
    // quoted.
    QStringList valores{QString::number(Filial)};
    for (std::string_view v :
         {o.cod, o.nme, o.mvt, o.imp, o.exp, o.dfr, o.frl, o.vdd, o.tra, o.sta})
        valores.append(Aspas(Texto(v)));
    Executa(Atualiza(), {QStringLiteral("insert into OPE ( FIL_COD, COD, NME, MVT, IMP, EXP, DFR, "
                                        "FRL, VDD, TRA, STA) values          (%1) ")
                             .arg(valores.join(QStringLiteral(", ")))});
}

void Insere_Ope_Cfop(const basedata::Operacao &o, std::string_view cfop) {
    // Here FIL_COD goes in quotes, like the other two values.
    Executa(Atualiza(),
            {QStringLiteral("insert into OPE_CFOP ( FIL_COD,  OPE_COD,  CFOP_COD)   "
                            "values          (%1, %2, %3) ")
                 .arg(Aspas(QString::number(Filial)), Aspas(Texto(o.cod)), Aspas(Texto(cfop)))});
}

// Same sorted walk as the row loop, by the row field; the OPE row of an operation is written
// before the OPE_CFOP rows that name it.
void OperacoesFiscais(Estado &e) {
    const std::vector<basedata::Operacao> &operacoes = basedata::Operacoes();
    auto operacao = operacoes.begin();
    for (int pass = 1; pass <= 100; ++pass) {
        e.j = pass;
        // A pass with no operation still sets e.j but writes nothing.
        if (operacao == operacoes.end() || operacao->row != pass)
            continue;
        Insere_Ope(*operacao);
        for (std::string_view cfop : operacao->cfops)
            Insere_Ope_Cfop(*operacao, cfop);
        ++operacao;
    }
}

// --- Steps without base-data rows -------------------------------------------

void Versoes(Estado &e) {
    // There is no where clause, so every row of CFG gets both encoded versions.
    Executa(
        Atualiza(),
        {QStringLiteral("update %1 set VER_DAD = %2,VER_REL = %3")
             .arg(e.Tabela, Aspas(CodificaTexto(QStringLiteral("C"), Ver_Dad, Chave_Codificacao)),
                  Aspas(CodificaTexto(QStringLiteral("C"), Ver_Rel, Chave_Codificacao)))});
}

void Filiais(Estado &e) {
    // Keeps only the branch with COD 1, then stamps today's date on the rows left, formatted by
    // the connection.
    Executa(Atualiza(), {QStringLiteral("delete from %1 where COD <> 1").arg(e.Tabela)});
    const QString hoje = dm->FDConnection.DateText(QDate::currentDate());
    Executa(Atualiza(), {QStringLiteral("update %1 set DTA_CAD = %2").arg(e.Tabela, Aspas(hoje))});
}

void Vasilhames(Estado &e) {
    // The prepared text is set once; only the parameters change on each of the 1000 passes, for
    // codes 500000 to 500999.
    TFDQuery &q = Atualiza();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("insert into %1 ( FIL_COD,  COD,  TPO_COD,  NME,  NCM,  ORI_COD,  "
                             "UND_SGL,  LOC_COD,  CTL_EST,  EXP,  FOT,  STA,  PRP_COD,  ITG_COD) "
                             "values                     (:FIL_COD, :COD, :TPO_COD, :NME, :NCM, "
                             ":ORI_COD, :UND_SGL, :LOC_COD, :CTL_EST, :EXP, :FOT, :STA, :PRP_COD, "
                             ":ITG_COD) ")
                  .arg(e.Tabela));
    for (int codigo = 500000; codigo <= 500999; ++codigo) {
        // A failure then reports the product code as j.
        e.j = codigo;
        q.ParamByName(QStringLiteral("FIL_COD")).SetAsInteger(Filial);
        q.ParamByName(QStringLiteral("COD")).SetAsInteger(codigo);
        q.ParamByName(QStringLiteral("TPO_COD")).SetAsInteger(7);
        q.ParamByName(QStringLiteral("NME"))
            .SetAsString(QStringLiteral("Vasilhame - Tipo ") + QString::number(codigo));
        q.ParamByName(QStringLiteral("NCM")).SetAsString(QStringLiteral("4415.10.00"));
        q.ParamByName(QStringLiteral("ORI_COD")).SetAsInteger(1);
        q.ParamByName(QStringLiteral("UND_SGL")).SetAsString(QStringLiteral("un"));
        q.ParamByName(QStringLiteral("LOC_COD")).SetAsInteger(99999);
        q.ParamByName(QStringLiteral("CTL_EST")).SetAsString(QStringLiteral("Não"));
        q.ParamByName(QStringLiteral("EXP")).SetAsString(QStringLiteral("Não"));
        q.ParamByName(QStringLiteral("FOT")).SetAsString(QStringLiteral("Bin de madeira"));
        // Only the first code, 500000, is active.
        q.ParamByName(QStringLiteral("STA"))
            .SetAsString(codigo == 500000 ? QStringLiteral("Ativo") : QStringLiteral("Inativo"));
        q.ParamByName(QStringLiteral("PRP_COD")).SetAsInteger(1);
        q.ParamByName(QStringLiteral("ITG_COD")).SetAsInteger(codigo);
        q.ExecSQL();
    }
}

void Usuarios(Estado &e, const QString &coluna) {
    // Keeps the two named users; the column that holds the identifier differs between the two
    // tables.
    Executa(Atualiza(), {QStringLiteral("delete from %1 where %2 not in (%3,%4)")
                             .arg(e.Tabela, coluna, Aspas(QStringLiteral("SUPORTE")),
                                  Aspas(QStringLiteral("CELVORO")))});
}

void ListaSequencias() {
    // Opens fdqry_Temp. Both walks over it call this first, because each walk leaves the cursor at
    // Eof.
    Abre(dm->fdqry_Temp, {QStringLiteral("select SEQUENCE_NAME from USER_SEQUENCES")});
}

// Bare, as the catalogue presents it: that reaches this one sequence.
QString SequenciaDaLista() {
    return dm->fdqry_Temp.FieldByName(QStringLiteral("SEQUENCE_NAME")).AsString();
}

void RecriaSequencia(const QString &nome) {
    // The new sequence starts again at 1.
    Executa(Atualiza(), {QStringLiteral("drop sequence ") + nome});
    Executa(
        Atualiza(),
        {QStringLiteral("create sequence %1 increment by 1 start with 1 nocache order").arg(nome)});
}

// Each sequence is dropped and created in one transaction, so that a failure
// or a kill between the two leaves it as it was, with its value.
void Sequencias(Estado &e) {
    // e.Tabela stays as step 39 set it (USU_ACE) and e.j stays 0, so a failure here reports those
    // values; only the label shows the sequence.
    ListaSequencias();
    for (TFDQuery &lista = dm->fdqry_Temp; !lista.Eof(); lista.Next()) {
        const QString nome = SequenciaDaLista();
        e.lbl_Tabela->setText(nome);
        // A failure leaves the loop; the sequences already recreated stay recreated.
        NumaTransacao(dm->FDConnection, [&nome] { RecriaSequencia(nome); });
    }
}

// The steps that are no base-data step: the label they give Tabela (none for
// step 99) and what they do (nothing for step 27).
struct PassoProprio {
    // Matched against the step counter i of Inicializa_Basico.
    int numero;
    // Null leaves Tabela as the previous step set it.
    const char *tabela;
    // Null means the step only sets the label.
    void (*acao)(Estado &);
};

// The order of the entries does not matter to the lookup; a number found in neither list does
// nothing.
const PassoProprio kPassosProprios[] = {
    {1, "CFG", Versoes},
    {11, "FIL", Filiais},
    {20, "OPE - OPE_CFOP", OperacoesFiscais},
    {25, "PDT", Vasilhames},
    {27, "PRM_GER", nullptr},
    {38, "USU", [](Estado &e) { Usuarios(e, QStringLiteral("IDT")); }},
    {39, "USU_ACE", [](Estado &e) { Usuarios(e, QStringLiteral("USU_IDT")); }},
    {99, nullptr, Sequencias},
};

void ExecutaPasso(Estado &e, int numero) {
    // Base steps are searched first, so a number listed in both places would never reach its own
    // step.
    for (const basedata::Step &passo : basedata::Passos_Base())
        if (passo.number == numero)
            return PassoBase(e, passo);
    for (const PassoProprio &passo : kPassosProprios) {
        if (passo.numero != numero)
            continue;
        if (passo.tabela)
            e.DefineTabela(QString::fromUtf8(passo.tabela));
        if (passo.acao)
            passo.acao(e);
        return;
    }
}

} // namespace

// The server judges whether this user may drop and create each sequence (it
// owns it, it may create in the schema, nothing depends on it) in a
// transaction that is rolled back: a run that could not recreate one is
// refused before it deletes anything. A failure that is no judgement of one
// sequence (the transaction cannot start, the connection goes) names none.
void Tfrm_Mrv_Dlt::VerificaSequencias() {
    // Opened outside the transaction; nome stays empty until the first record is read.
    ListaSequencias();
    QString nome;
    try {
        // Experimenta always rolls back, so nothing checked here stays changed.
        Experimenta(dm->FDConnection, [&nome] {
            for (TFDQuery &lista = dm->fdqry_Temp; !lista.Eof(); lista.Next()) {
                nome = SequenciaDaLista();
                RecriaSequencia(nome);
            }
        });
    } catch (const EDatabaseError &falha) {
        // Only EDatabaseError is caught; any other exception passes on unchanged.
        if (nome.isEmpty() || !dm->FDConnection.Connected())
            throw EDatabaseError(QStringLiteral("Whether every sequence can be dropped and created "
                                                "again could not be checked, so nothing was "
                                                "deleted: %1")
                                     .arg(falha.Message()));
        // nome is the last sequence tried, the one whose drop or create failed.
        throw EDatabaseError(QStringLiteral("The sequence %1 cannot be dropped and created again, "
                                            "so nothing was deleted: %2")
                                 .arg(nome, falha.Message()));
    }
}

void Tfrm_Mrv_Dlt::Inicializa_Basico() {
    // Tabela is empty until step 1 sets it to CFG.
    Estado e{lbl_Tabela, {}, 0};
    lbl_Acao->setText(QStringLiteral(" Inicialização Básica"));
    gg->SetProgress(0);
    // One gauge unit per step, so Progress equals the step number and serves as i in the report.
    gg->SetMaxValue(100);
    try {
        for (int i = 1; i <= 100; ++i) {
            e.j = 0;
            gg->SetProgress(i);
            // Lets the window repaint between steps; during the run, the event filter holds back
            // input to the check boxes.
            Application::ProcessMessages();
            Application::UpdateNow(this);
            // Steps run in order 1 to 100, and the first exception ends all the steps that follow.
            ExecutaPasso(e, i);
        }
        ExibeMensagem(227, QStringLiteral("Base de Dados \"INICIALIZADA\" com sucesso"));
    } catch (const std::exception &falha) {
        Erro = true;
        ExibeMensagem(253, QStringLiteral("\r\n") + MessageOf(falha) +
                               QStringLiteral("\r\n\r\nTabela: ") + e.Tabela +
                               QStringLiteral("\r\ni: ") + QString::number(gg->Progress()) +
                               QStringLiteral("\r\nj: ") + QString::number(e.j));
        // Ends the application after the message has been shown.
        Application::Terminate();
    }
}
