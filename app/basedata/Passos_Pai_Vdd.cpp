// Country, orchard, document types and other small tables.

#include "app/basedata/Passos_Grupos.h"

namespace basedata {

// clang-format off
std::vector<Step> Passos_Pai_Vdd() {
    // Steps 21 to 24, 26, 29, 34, 36 and 37. Five of them are single statements whose one row is
    // numbered 0, and the rest are row loops. In PRM_DSV the category values are step 5's codes,
    // not its rows: code 9 is written there as row 1, so row 1 here pairs 9 with 1 at PER 7. In
    // each pair the first code comes earlier in step 5's order than the second. TPO_DOC and TUR
    // take their codes from the row number, 1 to 5 and 1 to 2.
    return {
        // No branch column.
        {21, "PAI", Form::SingleStatement,
         " (COD, BACEN, NME, STA) values (",
         {
             {0, {bare("1"), bare("1058"), quoted("Brasil"), quoted("Ativo")}},
         }},

        // PRD_COD 99999 names the PRD row of the next step.
        {22, "POM", Form::SingleStatement,
         " (FIL_COD, COD, RAZ_SOC, NME_FAN, PRD_COD, STA, CTL_VSM, VSM_TNF_ENT, VSM_TNF_NFE) values (",
         {
             {0, {filial, bare("99999"), quoted("Matriz"), quoted("Matriz"), bare("99999"), quoted("Ativo"), quoted("Sim"), quoted("Sim"), quoted("Sim")}},
         }},

        {23, "PRD", Form::SingleStatement,
         " (FIL_COD, COD, NME, STA) values (",
         {
             {0, {filial, bare("99999"), quoted("Matriz"), quoted("Ativo")}},
         }},

        {24, "RSP", Form::SingleStatement,
         " (FIL_COD, COD, NME, STA) values (",
         {
             {0, {filial, bare("1"), quoted("Diversos"), quoted("Ativo")}},
         }},

        // Pairs of the category codes of step 5.
        {26, "PRM_DSV", Form::RowLoop,
         " (FIL_COD, COD, CAT_PRI_COD, CAT_DSV_COD, PER) values(",
         {
             {1, {filial, row, bare("9"), bare("1"), bare("7")}},
             {2, {filial, row, bare("9"), bare("2"), bare("3")}},
             {3, {filial, row, bare("1"), bare("2"), bare("8")}},
             {4, {filial, row, bare("1"), bare("3"), bare("3")}},
             {5, {filial, row, bare("2"), bare("3"), bare("14")}},
         }},

        // No code column: the row number is not written.
        {29, "QUA", Form::RowLoop,
         " (FIL_COD, SGL, NME, IND, STA) values(",
         {
             {1, {filial, quoted("D"), quoted("Diversas"),  quoted("Não"), quoted("Ativo")}},
             {2, {filial, quoted("I"), quoted("Indústria"), quoted("Sim"), quoted("Ativo")}},
         }},

        {34, "TPO_DOC", Form::RowLoop,
         " (FIL_COD, COD, NME, STA) values(",
         {
             {1, {filial, row, quoted("Nota Fiscal"), quoted("Ativo")}},
             {2, {filial, row, quoted("Pedido"),      quoted("Ativo")}},
             {3, {filial, row, quoted("Orçamento"),   quoted("Ativo")}},
             {4, {filial, row, quoted("Recibo"),      quoted("Ativo")}},
             {5, {filial, row, quoted("Ajuste"),      quoted("Ativo")}},
         }},

        {36, "TUR", Form::RowLoop,
         " (FIL_COD, COD, NME, STA) values(",
         {
             {1, {filial, row, quoted("Diurno"),  quoted("Ativo")}},
             {2, {filial, row, quoted("Noturno"), quoted("Ativo")}},
         }},

        {37, "VDD", Form::SingleStatement,
         " (FIL_COD, COD, NME, STA) values (",
         {
             {0, {filial, bare("1"), quoted("Diversos"), quoted("Ativo")}},
         }},
    };
}
// clang-format on

} // namespace basedata
