#pragma once
// Process-wide values shared by the start-up, the initialization, the
// configuration data module and the message catalogue. Everything that touches
// them runs on the UI thread, so they are plain globals without locks.

#include <QString>
#include <cstdint>

extern int32_t Filial;
extern QString Ver_Dad;
extern QString Ver_Rel;
extern QString Nome_Usuario;
extern uint16_t Valor_Controle;
extern bool Flag_Cds;
extern bool Flag_Cds_Prm_Ger;

// Key of the version-text scrambler; whatever decodes CFG must use the same.
// It is a setting, loaded once at start-up by the data module.
extern QString Chave_Codificacao;
