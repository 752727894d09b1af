#pragma once
// The tool's settings: the connection password, the driver and the key of the
// version-text scrambler, in the Qt settings file of the application.

#include <QString>

struct Configuracao {
    QString driverId; // "Ora" unless set
    QString password;
    QString chave;
};

// $XDG_CONFIG_HOME/Morvadel/Morvadel.conf (~/.config when unset).
QString ArquivoConfiguracao();

// Refuses a file that holds a secret and can be read by group or others.
Configuracao LeConfiguracao();
