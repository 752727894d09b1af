/*
 * Builds the configuration module's in-memory client datasets from constant field tables and ties
 * their notifications to flags. The constructor passes each table to CreateDataSet, which calls
 * AddField once per FieldDef, so each dataset has its fields before anything looks one up or wires
 * a handler. cds_Usu is given the same handlers as cds, so both drive the one Flag_Cds, and while
 * Valor_Controle holds FlagCdsHeld those handlers leave it unchanged. cds_Prm_Ger drives
 * Flag_Cds_Prm_Ger on its own, with no such hold.
 */
#include "data/Data_Module_Cfg.h"

#include "support/Funcoes.h"

#include <cstdint>
#include <functional>
#include <span>

// Stays null here; nothing in this file assigns it.
Tdm_Cfg *dm_Cfg = nullptr;

namespace {

enum class Kind { Text, Float };

// One field of a table: size is used only for Text fields, and an empty label gives an empty
// display label.
struct FieldDef {
    Kind kind;
    const char *name;
    int size;
    const char *label;
};

// For example, Text("IDT", 15, "Login") makes a string field 15 characters long, labelled Login.
constexpr FieldDef Text(const char *name, int size, const char *label = "") {
    return {Kind::Text, name, size, label};
}

// A float field has no size: 0 is stored, and AddField reads size only for Text.
constexpr FieldDef Float(const char *name, const char *label = "") {
    return {Kind::Float, name, 0, label};
}

// Grid display settings, the same for every field: no grid shows them here.
constexpr Qt::AlignmentFlag FieldAlignment = Qt::AlignHCenter;
// Every field gets this width whatever its size, so a 255-character folder path and a 3-character
// flag both get 10.
constexpr int FieldDisplayWidth = 10;

// While Valor_Controle holds this value the cds handlers leave Flag_Cds alone.
constexpr uint16_t FlagCdsHeld = 181;

// The general parameters of the business system.
constexpr FieldDef Prm_Ger_Fields[] = {
    Float("FIL_COD", "Filial"),
    Text("ASS_ORD", 3, "Imprime Ordem"),
    Text("ASS_ORD_SET_1", 30, "Ordem - Setor 1"),
    Text("ASS_ORD_RSP_1", 30, "Ordem - Responsável 1"),
    Text("ASS_ORD_TEL_1", 20, "Ordem - Telefone 1"),
    Text("ASS_ORD_EMA_1", 50, "Ordem - e-mail 1"),
    Text("ASS_ORD_SET_2", 30, "Ordem - Setor 2"),
    Text("ASS_ORD_RSP_2", 30, "Ordem - Responsável 2"),
    Text("ASS_ORD_TEL_2", 20, "Ordem - Telefone 2"),
    Text("ASS_ORD_EMA_2", 50, "Ordem - e-mail 2"),
    Text("ASS_PED", 3, "Imprime Pedido"),
    Text("ASS_PED_SET_1", 30, "Pedido - Setor 1"),
    Text("ASS_PED_RSP_1", 30, "Pedido - Responsável 1"),
    Text("ASS_PED_TEL_1", 20, "Pedido - Telefone 1"),
    Text("ASS_PED_EMA_1", 50, "Pedido - e-mail 1"),
    Text("ASS_PED_SET_2", 30, "Pedido - Setor 2"),
    Text("ASS_PED_RSP_2", 30, "Pedido - Responsável 2"),
    Text("ASS_PED_TEL_2", 20, "Pedido - Telefone 2"),
    Text("ASS_PED_EMA_2", 50, "Pedido - e-mail 2"),
    Float("CQT_RCB_LCT_ABR", "Qde Lcto em aberto"),
    Text("CQT_RCB_BAL", 3, "Balança"),
    Text("CQT_RCB_BAL_COM", 4, "Porta"),
    Text("ETQ_GER", 6, "Geração"),
    Text("ETQ_ENT", 7, "Entrada"),
    Text("ETQ_NFP", 3, "NFP"),
    Text("ETQ_NFP_COD_BAR", 3, "Código de Barras"),
    Text("ETQ_NFP_FRL", 3, "Funrural"),
    Text("ETQ_IMP_POM", 3, "Imprime Pomar"),
    Text("ETQ_IMP_VRD", 3, "Imprime Variedade"),
    Text("ETQ_BAL", 3, "Balança"),
    Text("ETQ_BAL_POR", 4, "Porta"),
    Text("PST_BKP", 255, "Pasta para Backup"),
    Text("PST_NFE", 255, "Pasta para NF-e"),
    Text("PST_LOG", 255, "Pasta para Log"),
    Text("PED_CGA_REA", 3, "Carga Real"),
    Text("PED_LMT_BXA", 3, "Usa imite na baixa de tickets"),
    Text("PED_LOC", 3, "Utiliza local no pedido (itens)"),
    Text("PED_FRE_MOD", 12, "Frete por Conta"),
    Text("PED_FRE_RAT", 10, "Rateio do Frete (Tipo)"),
    Text("PED_FRE_ITE", 3, "Frete por Item"),
    Text("PDT_AGR", 3, "Peso agregado composto"),
    Text("PDT_BXA", 3, "Baixa Insumos"),
    Float("REL_ETQ_DCM_PSO", "Etiqueta - Decimais"),
    Float("REL_VEN_DCM_VMP", "Venda - Decimais"),
    Text("ROM_IMP", 7, "Impressão"),
    Text("ROM_RST_USA", 8, "Rastreabilidade"),
    Text("ROM_RST_WWW", 255, "Link Site"),
    Text("ROM_VAL_BXA", 3, "Valida baixa de etiqueta/romaneio pré-classificado"),
    Text("ROM_PMT_ROM_DIF_ETQ", 3, "Valida Baixa com Entrada"),
    Text("ROM_PTV_PRO", 3, "Valida Produção com Produtividade"),
};

// The users with their login, marks and access settings per area.
constexpr FieldDef Usu_Fields[] = {
    Text("IDT", 15, "Login"),
    Text("SEN", 22, "Senha"),
    Text("NME", 50, "Nome"),
    Text("FOT", 20, "Foto"),
    Text("BLQ", 3, "Bloqueado"),
    Text("ADM", 3, "Administrador"),
    Text("COM", 3, "Compras"),
    Text("FIN", 3, "Financeiro"),
    Text("FIS", 3, "Fiscal"),
    Text("PED", 3, "Pedido"),
    Text("PDC", 3, "Produção"),
    Text("CQT", 3, "Controle de Qualidade"),
    Text("VEN", 3, "Venda"),
    Text("LEI", 3, "Leitor"),
    Text("COM_AVI_PTO_REP", 3, "Compras (Reposição)"),
    Text("FIN_AVI_VCT", 3, "Avi (Pagamento)"),
    Float("FIN_AVI_VCT_PER", "Avi (Pagamento/Vencimento)"),
    Text("FIN_CFA", 3, "Cli/Frn (Pagamento)"),
    Text("FIN_CFA_FRM_PGT_IND", 3, "Cli/Frn (Indicador)"),
    Text("FIN_CFA_FRM_PGT", 3, "Cli/Frn (Forma)"),
    Text("FIN_CFA_CND_TPO", 3, "Cli/Frn (Tipo)"),
    Text("FIN_CFA_CND", 3, "Cli/Frn (Condição)"),
    Text("FIN_CFA_DSC_PER", 3, "Cli/Frn (Desconto)"),
    Text("FIN_CFA_VDD", 3, "Cli/Frn (Vendedor)"),
    Text("FIN_CFA_VDD_CMS_TPO", 3, "Cli/Frn (Tipo Comissão)"),
    Text("FIN_CFA_VDD_CMS", 3, "Cli/Frn (Comissão)"),
    Text("FIN_CFA_CON_CDT_RST", 3, "Cli/Frn (Crédito/Restrição)"),
    Text("FIN_CFA_CDT", 3, "Cli/Frn (Crédito)"),
    Text("FIN_CFA_ATR", 3, "Cli/Frn (Atrazo)"),
    Text("FIN_CFA_RST", 3, "Cli/Frn (Restrição)"),
    Text("FIN_CFA_FIN_JUR_ALQ", 3, "Cli/Frn (Juros Boleto)"),
    Text("FIN_CFA_FIN_MUL_ALQ", 3, "Cli/Frn (Multa Boleto)"),
    Text("FIN_CFA_FIN_DSC_ALQ", 3, "Cli/Frn (Desconto Boleto)"),
    Text("FIN_CFA_FIN_EMA", 3, "Cli/Frn (Envio Boleto)"),
    Text("FIN_CFA_FIN_EMA_EDR", 3, "Cli/Frn (Lista E-mail Boleto)"),
    Text("FIN_TKT", 3, "Ped/Tkt (Pagamento)"),
    Text("FIN_TKT_FRM_PGT_IND", 3, "Ped/Tkt (Indicador)"),
    Text("FIN_TKT_FRM_PGT", 3, "Ped/Tkt (Forma)"),
    Text("FIN_TKT_CND_TPO", 3, "Ped/Tkt (Tipo)"),
    Text("FIN_TKT_CND", 3, "Ped/Tkt (Condição)"),
    Text("FIN_TKT_VDD", 3, "Ped/Tkt (Vendedor)"),
    Text("FIN_TKT_VDD_CMS_TPO", 3, "Ped/Tkt (Tipo Comissão)"),
    Text("FIN_TKT_VDD_CMS", 3, "Ped/Tkt (Comissão)"),
    Text("FIN_TKT_DSC_PER", 3, "Ped/Tkt (Desconto)"),
    Text("FIN_TKT_DSC", 3, "Ped/Tkt (Desconto)"),
    Text("FIN_TKT_DSC_POS", 3, "Ped/Tkt (Desconto Pós)"),
    Text("FIN_TKT_DSP", 3, "Ped/Tkt (Despesa)"),
    Text("FIN_TKT_EXP", 3, "Ped/Tkt (Exportação)"),
    Text("FIN_TKT_PTV", 3, "Ped/Tkt (PTV)"),
    Text("FIN_TKT_JUR", 3, "Ped/Tkt (Juros)"),
    Text("FIN_TKT_PGO", 3, "Ped/Tkt (Pago)"),
    Text("FIN_TKT_FIN_JUR_ALQ", 3, "Ped/Tkt (Juros Boleto)"),
    Text("FIN_TKT_FIN_MUL_ALQ", 3, "Ped/Tkt (Multa Boleto)"),
    Text("FIN_TKT_FIN_DSC_ALQ", 3, "Ped/Tkt (Desconto Boleto)"),
    Text("FIN_DIG", 3, "Ped/Dig (Pagamento)"),
    Text("FIN_DIG_FRM_PGT_IND", 3, "Ped/Dig (Indicador)"),
    Text("FIN_DIG_FRM_PGT", 3, "Ped/Dig (Forma)"),
    Text("FIN_DIG_CND_TPO", 3, "Ped/Dig (Tipo)"),
    Text("FIN_DIG_CND", 3, "Ped/Dig (Condição)"),
    Text("FIN_DIG_VDD", 3, "Ped/Dig (Vendedor)"),
    Text("FIN_DIG_VDD_CMS_TPO", 3, "Ped/Dig (Tipo Comissão)"),
    Text("FIN_DIG_VDD_CMS", 3, "Ped/Dig (Comissão)"),
    Text("FIN_DIG_DSC_PER", 3, "Ped/Dig (Desconto %)"),
    Text("FIN_DIG_DSC", 3, "Ped/Dig (Desconto)"),
    Text("FIN_DIG_DSC_POS", 3, "Ped/Dig (Desconto Pós)"),
    Text("FIN_DIG_DSP", 3, "Ped/Dig (Despesa)"),
    Text("FIN_DIG_EXP", 3, "Ped/Dig (Exportação)"),
    Text("FIN_DIG_PTV", 3, "Ped/Dig (PTV)"),
    Text("FIN_DIG_JUR", 3, "Ped/Dig (Juros)"),
    Text("FIN_DIG_PGO", 3, "Ped/Dig (Pago)"),
    Text("FIN_DIG_FIN_JUR_ALQ", 3, "Ped/Dig (Juros Boleto)"),
    Text("FIN_DIG_FIN_MUL_ALQ", 3, "Ped/Dig (Multa Boleto)"),
    Text("FIN_DIG_FIN_DSC_ALQ", 3, "Ped/Dig (Desconto Boleto)"),
    Text("FIS_CFA_EMA", 3, "Cli/Frn (Email)"),
    Text("FIS_CFA_FRL", 3, "Cli/Frn (Funrural)"),
    Text("FIS_TKT_EMA", 3, "Ped/Tkt (Email)"),
    Text("FIS_TKT_FRL", 3, "Ped/Tkt (Funrural)"),
    Text("FIS_DIG_EMA", 3, "Ped/Dig (Email)"),
    Text("FIS_DIG_FRL", 3, "Ped/Dig (Funrural)"),
    Text("FIS_DIG_COF", 3, "Ped/Dig (COFINS)"),
    Text("FIS_DIG_PIS", 3, "Ped/Dig (PIS)"),
    Text("FIS_DIG_IOF", 3, "Ped/Dig (IOF)"),
    Text("FIS_DIG_II", 3, "Ped/Dig (Importação)"),
    Text("PED_INC", 3, "Ped (Incluir)"),
    Text("PED_ALT", 7, "Ped (Alterar)"),
    Float("PED_ALT_PER", "Ped (Altera Período)"),
    Text("PED_EXC", 7, "Ped (Excluir)"),
    Float("PED_EXC_PER", "Ped (Exclui Período)"),
    Text("PED_FEC", 14, "Ped (Fechamento)"),
    Text("PED_AVI_FEC", 3, "Ped (Avisa Fechado)"),
    Text("PED_AVI_PGO", 3, "Ped (Avisa Pago)"),
    Text("PDC_ETQ_LOC", 3, "Pdc/Etq (Local)"),
    Float("PDC_ETQ_LOC_COD", "Pdc/Etq (Local)"),
    Text("PDC_ETQ_LOC_NME", 30, "Pdc/Etq (Local)"),
    Text("PDC_ROM_LOC", 3, "Pdc/Rom (Local)"),
    Float("PDC_ROM_LOC_COD", "Pdc/Rom (Local)"),
    Text("PDC_ROM_LOC_NME", 30, "Pdc/Rom (Local)"),
    Text("PDC_ROM_INC", 7, "Pdc/Rom (Inclui)"),
    Text("PDC_ROM_ALT", 7, "Pdc/Rom (Altera)"),
    Float("PDC_ROM_ALT_PER", "Pdc/Rom (Altera Período)"),
    Text("PDC_ROM_EXC", 7, "Pdc/Rom (Exclui)"),
    Float("PDC_ROM_EXC_PER", "Pdc/Rom (Exclui Período)"),
    Text("PDC_ROM_LIB_QDE_MXM", 3, "Pdc/Rom (Libera quantidade)"),
    Text("VEN_TKT_LOC", 3, "Ped/Tkt (Local)"),
    Float("VEN_TKT_LOC_COD", "Ped/Tkt (Local)"),
    Text("VEN_TKT_LOC_NME", 30, "Ped/Tkt (Local)"),
    Text("VEN_DIG_LOC", 3, "Ped/Dig (Local)"),
    Float("VEN_DIG_LOC_COD", "Ped/Dig (Local)"),
    Text("VEN_DIG_LOC_NME", 30, "Ped/Dig (Local)"),
    Text("LEI_ETQ", 3, "Leitor de etiqueta"),
    Text("LEI_ROM", 3, "Leitor de romaneio"),
    Text("LEI_PED", 3, "Leitor de pedido"),
};

// A telephone number with a name.
constexpr FieldDef Usu_Ace_Fields[] = {
    Float("TEL_NUM"),
    Text("NME", 30),
};

// Adds one field to the dataset and gives it the shared display settings; the type of field it
// adds depends only on def.kind.
void AddField(TClientDataSet *dataSet, const FieldDef &def) {
    // The cast gives both branches of the conditional the common type TField*, so either branch's
    // field can get the shared settings below.
    TField *field = def.kind == Kind::Text
                        ? static_cast<TField *>(dataSet->AddStringField(def.name, def.size))
                        : dataSet->AddFloatField(def.name);
    // The field's object name is the dataset's name followed by the field's name, e.g. "cds_Usu"
    // and "IDT" give "cds_UsuIDT"; this needs the dataset named first, as CreateDataSet does.
    field->setObjectName(dataSet->objectName() + def.name);
    // Labels are decoded as UTF-8 because several hold accented letters, such as "Balança".
    field->SetDisplayLabel(QString::fromUtf8(def.label));
    field->SetAlignment(FieldAlignment);
    field->SetDisplayWidth(FieldDisplayWidth);
}

// Makes a dataset with owner as its parent and adds the fields in table order; an empty span gives
// a dataset with no fields, as for cds.
TClientDataSet *CreateDataSet(QObject *owner, const char *name, std::span<const FieldDef> fields) {
    auto *dataSet = new TClientDataSet(owner);
    // The name is set before the fields are added because AddField builds each field's object name
    // from it.
    dataSet->setObjectName(name);
    for (const FieldDef &def : fields)
        AddField(dataSet, def);
    return dataSet;
}

// Sets only the two scroll handlers, replacing any set before.
void WireScroll(TClientDataSet *dataSet, const TDataSetNotifyEvent &before,
                const TDataSetNotifyEvent &after) {
    dataSet->BeforeScroll = before;
    dataSet->AfterScroll = after;
}

// All ten notifications: every before raises the flag, every after lowers it.
void WireAll(TClientDataSet *dataSet, const TDataSetNotifyEvent &before,
             const TDataSetNotifyEvent &after) {
    // Though named for scrolling, the handlers passed in also run for open, edit, post and cancel.
    dataSet->BeforeOpen = dataSet->BeforeEdit = dataSet->BeforePost = dataSet->BeforeCancel =
        before;
    dataSet->AfterOpen = dataSet->AfterEdit = dataSet->AfterPost = dataSet->AfterCancel = after;
    // The scroll pair makes up the last two of the ten.
    WireScroll(dataSet, before, after);
}

} // namespace

// cds gets no fields and only scroll handlers, cds_Usu_Ace gets fields and no handlers, and the
// other two get all ten notifications.
Tdm_Cfg::Tdm_Cfg(QObject *owner)
    : QObject(owner), cds(CreateDataSet(this, "cds", {})),
      cds_Prm_Ger(CreateDataSet(this, "cds_Prm_Ger", Prm_Ger_Fields)),
      cds_Usu(CreateDataSet(this, "cds_Usu", Usu_Fields)),
      cds_Usu_Ace(CreateDataSet(this, "cds_Usu_Ace", Usu_Ace_Fields)) {
    // FieldByName finds IDT only because Usu_Fields holds it and cds_Usu was built in the
    // initializer above.
    cds_Usu->FieldByName("IDT")->SetRequired(true);

    // Only scrolling in cds moves Flag_Cds; opening, editing, posting or cancelling in cds does
    // not.
    WireScroll(cds, std::bind_front(&Tdm_Cfg::cdsBeforeScroll, this),
               std::bind_front(&Tdm_Cfg::cdsAfterScroll, this));
    // These handlers skip the Valor_Controle check, so every notification of cds_Prm_Ger moves its
    // flag.
    WireAll(cds_Prm_Ger, std::bind_front(&Tdm_Cfg::cds_Prm_GerBeforeScroll, this),
            std::bind_front(&Tdm_Cfg::cds_Prm_GerAfterScroll, this));
    // cds_Usu shares the cds handlers: a notification from either dataset moves the same Flag_Cds,
    // so it cannot tell which one raised it.
    WireAll(cds_Usu, std::bind_front(&Tdm_Cfg::cdsBeforeScroll, this),
            std::bind_front(&Tdm_Cfg::cdsAfterScroll, this));
    // cds_Usu_Ace handles no notification.
}

// The dataset argument is ignored, which is what lets cds and cds_Usu share this handler.
void Tdm_Cfg::cdsBeforeScroll(TDataSet * /*DataSet*/) {
    // With Valor_Controle at 181 the flag keeps its value; with any other value it is raised.
    if (Valor_Controle != FlagCdsHeld)
        Flag_Cds = true;
}

// Pairs with cdsBeforeScroll: between a before and its after the flag is true, unless
// Valor_Controle held 181 at either call.
void Tdm_Cfg::cdsAfterScroll(TDataSet * /*DataSet*/) {
    // Under the held value an after does not lower the flag, so a flag raised before
    // Valor_Controle became 181 stays raised until an after runs with another value.
    if (Valor_Controle != FlagCdsHeld)
        Flag_Cds = false;
}

// Unlike cdsBeforeScroll, raises its flag whatever Valor_Controle holds.
void Tdm_Cfg::cds_Prm_GerBeforeScroll(TDataSet * /*DataSet*/) {
    Flag_Cds_Prm_Ger = true;
}

// Lowers the flag after every notification wired by WireAll, so it stays true only between a
// before and its after.
void Tdm_Cfg::cds_Prm_GerAfterScroll(TDataSet * /*DataSet*/) {
    Flag_Cds_Prm_Ger = false;
}
