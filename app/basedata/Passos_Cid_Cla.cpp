// City, analyses, size classes, categories and classes.

#include "app/basedata/Passos_Grupos.h"

namespace basedata {

// clang-format off
std::vector<Step> Passos_Cid_Cla() {
    // Five steps, 2 to 6, listed in rising step number. Each gives its number, table, form, column
    // text and rows, and every row carries as many values as its column text names: CID nine, ANA
    // ten, CAL nine, CAT six, CLA four. In ANA the row number fills both COD and HRQ, so Acidez is
    // code 4 and rank 4. In CAL the class code is written by hand while HRQ takes the row, so
    // class 60 ranks first and covers 279 to 500, and the bounds fall as the codes rise. CLA
    // writes no code, only SGL.
    return {
        {2, "CID", Form::SingleStatement,
         " (COD, ITG_COD, IBGE, NME, ETD_SGL, PAI_COD, CEP, EXP, STA) values (",
         {
             // No branch column. Country 1 only arrives in step 21.
             {0, {bare("1"), bare("1"), bare("4213005"), quoted("Pinheiro Preto"), quoted("SC"), bare("1"), null, quoted("Não"), quoted("Ativo")}},
         }},

        {3, "ANA", Form::RowLoop,
         " (FIL_COD, COD, NME, DCM, MNM, MXM, EVO, MSC, HRQ, STA) values(",
         {
             {1, {filial, row, quoted("Resistência de Polpa"),    bare("2"), bare("9"),   bare("20.5"), quoted("Menos"), quoted("LB/Pol"), row, quoted("Ativo")}},
             {2, {filial, row, quoted("Iodo/Amido"),              bare("1"), bare("1"),   bare("5"),    quoted("Mais"),  null,             row, quoted("Ativo")}},
             {3, {filial, row, quoted("Sólidos Solúveis Totais"), bare("2"), bare("10"),  bare("17"),   quoted("Mais"),  quoted("ºBrix"),  row, quoted("Ativo")}},
             {4, {filial, row, quoted("Acidez"),                  bare("3"), bare("0.2"), bare("0.7"),  quoted("Menos"), null,             row, quoted("Ativo")}},
             {5, {filial, row, quoted("Pingo de mel"),            bare("0"), bare("1"),   bare("5"),    quoted("Mais"),  null,             row, quoted("Ativo")}},
         }},

        // Class 120 really ends at 158, overlapping class 110; kept as the data has it.
        {4, "CAL", Form::RowLoop,
         " (FIL_COD, COD, IMP, NME, DES, MNM, MXM, HRQ, STA) values(",
         {
             { 1, {filial, bare("60"),  quoted("Código"), null,          quoted("Maçã"),     bare("279"), bare("500"), row, quoted("Ativo")}},
             { 2, {filial, bare("70"),  quoted("Código"), null,          quoted("Maçã"),     bare("241"), bare("278"), row, quoted("Ativo")}},
             { 3, {filial, bare("80"),  quoted("Código"), null,          quoted("Maçã"),     bare("213"), bare("240"), row, quoted("Ativo")}},
             { 4, {filial, bare("90"),  quoted("Código"), null,          quoted("Maçã"),     bare("190"), bare("212"), row, quoted("Ativo")}},
             { 5, {filial, bare("100"), quoted("Código"), null,          quoted("Maçã"),     bare("172"), bare("189"), row, quoted("Ativo")}},
             { 6, {filial, bare("110"), quoted("Código"), null,          quoted("Maçã"),     bare("157"), bare("171"), row, quoted("Ativo")}},
             { 7, {filial, bare("120"), quoted("Código"), null,          quoted("Maçã"),     bare("142"), bare("158"), row, quoted("Ativo")}},
             { 8, {filial, bare("135"), quoted("Código"), null,          quoted("Maçã"),     bare("127"), bare("141"), row, quoted("Ativo")}},
             { 9, {filial, bare("150"), quoted("Código"), null,          quoted("Maçã"),     bare("115"), bare("126"), row, quoted("Ativo")}},
             {10, {filial, bare("165"), quoted("Código"), null,          quoted("Maçã"),     bare("105"), bare("114"), row, quoted("Ativo")}},
             {11, {filial, bare("180"), quoted("Código"), null,          quoted("Maçã"),     bare("96"),  bare("104"), row, quoted("Ativo")}},
             {12, {filial, bare("198"), quoted("Código"), null,          quoted("Maçã"),     bare("87"),  bare("95"),  row, quoted("Ativo")}},
             {13, {filial, bare("216"), quoted("Código"), null,          quoted("Maçã"),     bare("78"),  bare("86"),  row, quoted("Ativo")}},
             {14, {filial, bare("220"), quoted("Código"), null,          quoted("Maçã"),     bare("69"),  bare("77"),  row, quoted("Ativo")}},
             {15, {filial, bare("250"), quoted("Código"), null,          quoted("Maçã"),     bare("60"),  bare("68"),  row, quoted("Ativo")}},
             {16, {filial, bare("999"), quoted("Nome"),   quoted("DVS"), quoted("Diversos"), null,        null,        row, quoted("Ativo")}},
         }},

        // HRQ follows the row order, not the codes.
        {5, "CAT", Form::RowLoop,
         " (FIL_COD, COD, NME, FRC, HRQ, STA) values(",
         {
             {1, {filial, bare("9"),  quoted("Extra"),     quoted("Não"), row, quoted("Inativo")}},
             {2, {filial, bare("1"),  quoted("Cat 1"),     quoted("Não"), row, quoted("Ativo")}},
             {3, {filial, bare("2"),  quoted("Cat 2"),     quoted("Não"), row, quoted("Ativo")}},
             {4, {filial, bare("3"),  quoted("Cat 3"),     quoted("Não"), row, quoted("Ativo")}},
             {5, {filial, bare("5"),  quoted("Mista"),     quoted("Sim"), row, quoted("Ativo")}},
             {6, {filial, bare("4"),  quoted("Indústria"), quoted("Sim"), row, quoted("Ativo")}},
             {7, {filial, bare("99"), quoted("Descarte"),  quoted("Sim"), row, quoted("Ativo")}},
         }},

        {6, "CLA", Form::RowLoop,
         " (FIL_COD, SGL, NME, STA) values(",
         {
             {1, {filial, quoted("PDR"), quoted("Padrão"),     quoted("Ativo")}},
             {2, {filial, quoted("EXP"), quoted("Exportação"), quoted("Ativo")}},
         }},
    };
}
// clang-format on

} // namespace basedata
