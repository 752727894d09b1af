// The location tree and four small tables.

#include "app/basedata/Passos_Grupos.h"

namespace basedata {

// clang-format off
std::vector<Step> Passos_Ebl_Mtv() {
    // Steps 8, 14, 15, 17 and 19. In LOC the raw text opens and closes with a comma, so it fits
    // between NME and TPO and supplies eleven columns, PAI through N9; with the three before and
    // the two after, that makes the sixteen named. Row 5 reads PAI 15100, NIV 3, then N1 2, N2 1,
    // N3 99999, so the level says how many N columns are filled. Título rows leave STA null, and
    // only Lançamento rows are Ativo. In MSC the three rows differ only in COD, which is the row
    // number.
    return {
        {8, "EBL", Form::SingleStatement,
         " (FIL_COD, COD, NME, FOT, STA) values (",
         {
             {0, {filial, bare("1"), quoted("Diversas"), null, quoted("Ativo")}},
         }},

        {14, "GRP_CFA", Form::SingleStatement,
         " (FIL_COD, COD, NME, STA) values (",
         {
             {0, {filial, bare("1"), quoted("Diversos"), quoted("Ativo")}},
         }},

        // PAI to N9 go in as one aligned text per row; parents come before their children.
        // Location 99999 is where step 25 puts every container product.
        {15, "LOC", Form::RowLoop,
         " (FIL_COD, COD, NME, PAI, NIV, N1, N2, N3, N4, N5, N6, N7, N8, N9, TPO, STA) values(",
         {
             {1, {filial, bare("10000"), quoted("Almoxarifado"), raw(",     0, 1, 1,  null,  null, null, null, null, null, null, null,"), quoted("Título"),     null}},
             {2, {filial, bare("77777"), quoted("Matriz"),       raw(", 10000, 2, 1, 77777,  null, null, null, null, null, null, null,"), quoted("Lançamento"), quoted("Ativo")}},
             {3, {filial, bare("15000"), quoted("Embalagem"),    raw(",     0, 1, 2,  null,  null, null, null, null, null, null, null,"), quoted("Título"),     null}},
             {4, {filial, bare("15100"), quoted("Bin"),          raw(", 15000, 2, 2,     1,  null, null, null, null, null, null, null,"), quoted("Título"),     null}},
             {5, {filial, bare("99999"), quoted("Matriz"),       raw(", 15100, 3, 2,     1, 99999, null, null, null, null, null, null,"), quoted("Lançamento"), quoted("Ativo")}},
             {6, {filial, bare("20000"), quoted("Câmara"),       raw(",     0, 1, 3,  null,  null, null, null, null, null, null, null,"), quoted("Título"),     null}},
             {7, {filial, bare("88888"), quoted("Matriz"),       raw(", 20000, 2, 3, 88888,  null, null, null, null, null, null, null,"), quoted("Lançamento"), quoted("Ativo")}},
         }},

        {17, "MSC", Form::RowLoop,
         " (FIL_COD, COD, N1, N2, N3, N4, N5, N6, N7, N8, N9) values(",
         {
             {1, {filial, row, raw(", 1, 2, 3, null, null, null, null, null, null")}},
             {2, {filial, row, raw(", 1, 2, 3, null, null, null, null, null, null")}},
             {3, {filial, row, raw(", 1, 2, 3, null, null, null, null, null, null")}},
         }},

        {19, "MTV", Form::RowLoop,
         " (FIL_COD, COD, NME, STA) values(",
         {
             {1, {filial, row, quoted("Classificação"),     quoted("Ativo")}},
             {2, {filial, row, quoted("Transferência"),     quoted("Ativo")}},
             {3, {filial, row, quoted("Revisão"),           quoted("Ativo")}},
             {4, {filial, row, quoted("Brinde"),            quoted("Ativo")}},
             {5, {filial, row, quoted("Acerto de Estoque"), quoted("Ativo")}},
         }},
    };
}
// clang-format on

} // namespace basedata
