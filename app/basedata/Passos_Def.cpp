// Fruit defects.

#include "app/basedata/Passos_Grupos.h"

namespace basedata {

// clang-format off
std::vector<Step> Passos_Def() {
    // Step 7 writes the 38 defects in one RowLoop step, and each row has the branch plus six more
    // values for the seven columns named. Only row 22, Podridão, has PDD set to Sim. Only rows 6
    // and 22 have EVO set to Sim. Every other flag is Não, and every row is Ativo. Because the
    // code and the rank both come from the row's own number, a new defect takes number 39 at the
    // end, and renumbering a row changes both its code and its rank.
    return {
        // COD and HRQ are both the row number.
        {7, "DEF", Form::RowLoop,
         " (FIL_COD, COD, NME, PDD, EVO, HRQ, STA) values(",
         {
             { 1, {filial, row, quoted("Russeting"),                  quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             { 2, {filial, row, quoted("Dano mecânico (batida)"),     quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             { 3, {filial, row, quoted("Lesão aberta"),               quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             { 4, {filial, row, quoted("Lesão cicatrizada leve"),     quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             { 5, {filial, row, quoted("Lesão cicatrizada grave"),    quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             { 6, {filial, row, quoted("Bitter Pit"),                 quoted("Não"), quoted("Sim"), row, quoted("Ativo")}},
             { 7, {filial, row, quoted("Dano de lagarta"),            quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             { 8, {filial, row, quoted("Dano de lagarta grapholita"), quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             { 9, {filial, row, quoted("Presença de inseto"),         quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {10, {filial, row, quoted("Depressão lenticelar"),       quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {11, {filial, row, quoted("Dano de granizo"),            quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {12, {filial, row, quoted("Cortiça"),                    quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {13, {filial, row, quoted("Fuligem"),                    quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {14, {filial, row, quoted("Sujeira de mosca"),           quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {15, {filial, row, quoted("Deformação"),                 quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {16, {filial, row, quoted("Escaldadura superficial"),    quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {17, {filial, row, quoted("Excesso de maturação"),       quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {18, {filial, row, quoted("Fricção"),                    quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {19, {filial, row, quoted("Mancha de cochonilha"),       quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {20, {filial, row, quoted("Desgenerescência interna"),   quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {21, {filial, row, quoted("Picada de mosca"),            quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {22, {filial, row, quoted("Podridão"),                   quoted("Sim"), quoted("Sim"), row, quoted("Ativo")}},
             {23, {filial, row, quoted("Queimadura do sol"),          quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {24, {filial, row, quoted("Rachadura peduncular"),       quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {25, {filial, row, quoted("Descoloração"),               quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {26, {filial, row, quoted("Fruta verde"),                quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {27, {filial, row, quoted("Presença de folha"),          quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {28, {filial, row, quoted("Ausência de pedúnculo"),      quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {29, {filial, row, quoted("Pingo de mel severo"),        quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {30, {filial, row, quoted("Mancha de sarna"),            quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {31, {filial, row, quoted("Sujeira, graxa e outros"),    quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {32, {filial, row, quoted("Dano por geada"),             quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {33, {filial, row, quoted("Desidratação"),               quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {34, {filial, row, quoted("Dano de congelamento"),       quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {35, {filial, row, quoted("Mancha de glomerela"),        quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {36, {filial, row, quoted("Mancha de fitotoxidez"),      quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {37, {filial, row, quoted("Dano de pulgão"),             quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
             {38, {filial, row, quoted("Dano de inseto"),             quoted("Não"), quoted("Não"), row, quoted("Ativo")}},
         }},
    };
}
// clang-format on

} // namespace basedata
