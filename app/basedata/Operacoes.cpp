// Fiscal operations and their CFOP links.

#include "app/basedata/BaseData.h"

namespace basedata {

namespace {

// Sim and Nao are the only values used in the six flag columns, IMP to TRA. Insere_Ope sends each
// one through Aspas, so the server receives 'Sim' or 'Não' in quotes, spelled the same on every
// row, because all rows share these two views.
constexpr std::string_view Sim = "Sim";
// The accented letter is stored as its UTF-8 bytes. Texto in the initialization decodes them as
// UTF-8 before Aspas quotes them, so the column gets the accented letter rather than its bytes
// read one by one; the view's size, not a NUL, marks where the text ends.
constexpr std::string_view Nao = "Não";
// Entrada and Saida are the only values this table puts in MVT, each quoted by Insere_Ope like the
// flags.
constexpr std::string_view Entrada = "Entrada";
// Like Nao, it carries an accented letter and takes the same UTF-8 path through Texto before it is
// quoted.
constexpr std::string_view Saida = "Saída";
// Every row has Ativo as STA. Loaded through OperacoesFiscais, the table gives 72 OPE rows and 90
// OPE_CFOP rows: 62 links from rows 1 to 62, ten from row 90 (one OPE insert, then ten link
// inserts), 18 from rows 91 and 93 to 97, and none from rows 98 to 100, whose empty lists still
// give their OPE rows.
constexpr std::string_view Ativo = "Ativo";

} // namespace

// Each value is listed as it is loaded, none derived from the code: several
// operations break the pattern of their neighbours (MVT of 5551 and 5556, the
// flags of 3949, 7949 and 2152, "depoistada" in 6907).
// clang-format off
const std::vector<Operacao> &Operacoes() {
    // Built once, on the first call, as a function-local static; C++ makes that construction
    // happen once even when two threads call at the same time. Every view points at a string
    // literal, which lives for the whole program, so no view in a row or in cfops can dangle. The
    // braces fill Operacao in member order (row, cod, nme, mvt, the six flags, sta, cfops).
    // Because every text member is a view, two swapped columns still compile and load into the
    // wrong fields.
    static const std::vector<Operacao> operacoes{
        // row  COD     NME                                                               MVT      IMP  EXP  DFR  FRL  VDD  TRA  STA    CFOP links
        {  1, "1102", "Compra para comercialização",                                    Entrada, Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"1.102"}},
        {  2, "2102", "Compra para comercialização",                                    Entrada, Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"2.102"}},
        {  3, "3102", "Compra para comercialização",                                    Entrada, Sim, Nao, Sim, Sim, Nao, Sim, Ativo, {"3.102"}},
        {  4, "1113", "Compra p/Com. de Merc.Rec.Cons",                                 Entrada, Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"1.113"}},
        {  5, "2113", "Compra p/Com. de Merc.Rec.Cons",                                 Entrada, Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"2.113"}},
        {  6, "5114", "Venda de mercadoria remetida em consignação",                    Saida,   Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"5.114"}},
        {  7, "6114", "Venda de mercadoria remetida em consignação",                    Saida,   Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"6.114"}},
        {  8, "5118", "Venda por conta e ordem",                                        Saida,   Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"5.118"}},
        {  9, "6118", "Venda por conta e ordem",                                        Saida,   Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"6.118"}},
        { 10, "5119", "Remessa simbólica - venda à ordem",                              Saida,   Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"5.119"}},
        { 11, "6119", "Remessa simbólica - venda à ordem",                              Saida,   Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"6.119"}},
        { 12, "5122", "Venda de produção do estab. p/ industrialização",                Saida,   Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"5.122"}},
        { 13, "6122", "Venda de produção do estab. p/ industrialização",                Saida,   Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"6.122"}},
        { 14, "1152", "Transf. para comercialização",                                   Entrada, Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"1.152"}},
        { 15, "2152", "Transf. para comercialização",                                   Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"2.152"}},
        { 16, "1202", "Devolução de venda de mercadoria adq./recebida de terceiros",    Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"1.202"}},
        { 17, "2202", "Devolução de venda de mercadoria adq./recebida de terceiros",    Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"2.202"}},
        { 18, "5202", "Devolução de compra para comercialização",                       Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"5.202"}},
        { 19, "6202", "Devolução de compra para comercialização",                       Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"6.202"}},
        { 20, "7202", "Devolução de compra para comercialização",                       Saida,   Sim, Nao, Sim, Nao, Nao, Sim, Ativo, {"7.202"}},
        { 21, "1551", "Compra de bem para o ativo imobilizado",                         Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"1.551"}},
        { 22, "2551", "Compra de bem para o ativo imobilizado",                         Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"2.551"}},
        { 23, "3551", "Compra de bem para o ativo imobilizado",                         Entrada, Sim, Nao, Sim, Nao, Nao, Sim, Ativo, {"3.551"}},
        { 24, "5551", "Venda de bem para o ativo imobilizado",                          Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"5.551"}},
        { 25, "6551", "Venda de bem para o ativo imobilizado",                          Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"6.551"}},
        { 26, "7551", "Venda de bem para o ativo imobilizado",                          Entrada, Sim, Nao, Sim, Nao, Nao, Sim, Ativo, {"7.551"}},
        { 27, "1556", "Compra de Material de Uso e Consumo",                            Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"1.556"}},
        { 28, "2556", "Compra de Material de Uso e Consumo",                            Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"2.556"}},
        { 29, "3556", "Compra de Material de Uso e Consumo",                            Entrada, Sim, Nao, Sim, Nao, Nao, Sim, Ativo, {"3.556"}},
        { 30, "5556", "Devolução de Material de Uso e Consumo",                         Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"5.556"}},
        { 31, "6556", "Devolução de Material de Uso e Consumo",                         Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"6.556"}},
        { 32, "7556", "Devolução de Material de Uso e Consumo",                         Entrada, Sim, Nao, Sim, Nao, Nao, Sim, Ativo, {"7.556"}},
        { 33, "1905", "Entrada para depósito fechado ou armazém geral",                 Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"1.905"}},
        { 34, "2905", "Entrada para depósito fechado ou armazém geral",                 Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"2.905"}},
        { 35, "5905", "Remessa para depósito fechado ou armazém geral",                 Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"5.905"}},
        { 36, "6905", "Remessa para depósito fechado ou armazém geral",                 Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"6.905"}},
        { 37, "1906", "Retorno de merc. remetida p/ depósito fechado ou arm. geral",    Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"1.906"}},
        { 38, "2906", "Retorno de merc. remetida p/ depósito fechado ou arm. geral",    Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"2.906"}},
        { 39, "5906", "Retorno de merc. depositada em depósito fechado/arm. geral",     Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"5.906"}},
        { 40, "6906", "Retorno de merc. depositada em depósito fechado/arm. geral",     Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"6.906"}},
        { 41, "1907", "Retorno simb. merc. remetida p/ depósito fechado/arm. geral",    Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"1.907"}},
        { 42, "2907", "Retorno simb. merc. remetida p/ depósito fechado/arm. geral",    Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"2.907"}},
        { 43, "5907", "Retorno simb. merc. depositada depósito fechado/arm. geral",     Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"5.907"}},
        { 44, "6907", "Retorno simb. merc. depoistada depósito fechado/arm. geral",     Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"6.907"}},
        { 45, "1917", "Entrada de merc. rec. consignação mercantil ou industrial",      Entrada, Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"1.917"}},
        { 46, "2917", "Entrada de merc. rec. consignação mercantil ou industrial",      Entrada, Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"2.917"}},
        { 47, "5917", "Remessa de mercadoria em consignação mercantil ou industrial",   Saida,   Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"5.917"}},
        { 48, "6917", "Remessa de mercadoria em consignação mercantil ou industrial",   Saida,   Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"6.917"}},
        { 49, "1920", "Entrada de vasilhame ou sacaria",                                Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"1.920"}},
        { 50, "2920", "Entrada de vasilhame ou sacaria",                                Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"2.920"}},
        { 51, "5920", "Remessa vasilhame ou sacaria",                                   Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"5.920"}},
        { 52, "6920", "Remessa vasilhame ou sacaria",                                   Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"6.920"}},
        { 53, "1921", "Retorno de vasilhame ou sacaria",                                Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"1.921"}},
        { 54, "2921", "Retorno de vasilhame ou sacaria",                                Entrada, Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"2.921"}},
        { 55, "5921", "Devolução vasilhame ou sacaria",                                 Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"5.921"}},
        { 56, "6921", "Devolução vasilhame ou sacaria",                                 Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"6.921"}},
        { 57, "1949", "Outra Entrada Mercadoria ou Prest. Serviço não especificado",    Entrada, Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"1.949"}},
        { 58, "2949", "Outra Entrada Mercadoria ou Prest. Serviço não especificado",    Entrada, Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"2.949"}},
        { 59, "3949", "Outra Entrada Mercadoria ou Prest. Serviço não especificado",    Entrada, Nao, Nao, Sim, Sim, Nao, Sim, Ativo, {"3.949"}},
        { 60, "5949", "Outra Saída Mercadoria ou Prest. Serviço não especificado",      Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"5.949"}},
        { 61, "6949", "Outra Saída Mercadoria ou Prest. Serviço não especificado",      Saida,   Nao, Nao, Sim, Nao, Nao, Sim, Ativo, {"6.949"}},
        { 62, "7949", "Outra Saída Mercadoria ou Prest. Serviço não especificado",      Saida,   Nao, Sim, Sim, Nao, Nao, Sim, Ativo, {"7.949"}},
        // Rows 63 to 89 and 92 define nothing.
        { 90, "1",    "Venda",                                                          Saida,   Nao, Nao, Nao, Sim, Sim, Sim, Ativo, {"5.101", "5.102", "5.401", "5.403", "6.101", "6.102", "6.401", "6.403", "7.101", "7.102"}},
        { 91, "2",    "Bonificação",                                                    Saida,   Nao, Nao, Nao, Nao, Sim, Sim, Ativo, {"5.910", "6.910"}},
        { 93, "3",    "Transferência",                                                  Saida,   Nao, Sim, Nao, Nao, Sim, Sim, Ativo, {"5.151", "5.152", "6.151", "6.152"}},
        { 94, "4",    "Venda Antecipada",                                               Saida,   Nao, Nao, Nao, Sim, Sim, Sim, Ativo, {"5.116", "5.117", "6.116", "6.117"}},
        { 95, "5",    "Remessa Exportação",                                             Saida,   Nao, Sim, Nao, Sim, Sim, Sim, Ativo, {"5.501", "5.502", "6.501", "6.502"}},
        { 96, "6",    "Remessa Consignada",                                             Saida,   Nao, Sim, Nao, Sim, Sim, Sim, Ativo, {"5.917", "6.917"}},
        { 97, "7",    "Remessa p/ conta e ordem",                                       Saida,   Nao, Sim, Nao, Sim, Sim, Sim, Ativo, {"5.923", "6.923"}},
        { 98, "8",    "Reservado pelo sistema",                                         Saida,   Nao, Nao, Nao, Nao, Nao, Nao, Ativo, {}},
        { 99, "9",    "Reservado pelo sistema",                                         Saida,   Nao, Nao, Nao, Nao, Nao, Nao, Ativo, {}},
        {100, "10",   "Reservado pelo sistema",                                         Saida,   Nao, Nao, Nao, Nao, Nao, Nao, Ativo, {}},
    };
    // Returns the same const vector on every call, and the reference stays valid after the call
    // returns. OperacoesFiscais walks it with one iterator that moves only when a row matches the
    // pass, so the rows must stay sorted by row with numbers from 1 to 100. A row numbered above
    // 100, or placed after a higher one, is never loaded, and neither is any row after it. Gaps
    // are allowed: at pass 92 the iterator stands on row 93, which does not match, so nothing is
    // written, and pass 93 then loads that row.
    return operacoes;
}
// clang-format on

} // namespace basedata
