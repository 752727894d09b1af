/*
 * Defines the process-wide values that the header declares, with their starting values.
 */
#include "support/Funcoes.h"

int32_t Filial = 0;
QString Ver_Dad;
QString Ver_Rel;
QString Nome_Usuario;
uint16_t Valor_Controle = 0;
bool Flag_Cds = true;
bool Flag_Cds_Prm_Ger = true;

QString Chave_Codificacao;
