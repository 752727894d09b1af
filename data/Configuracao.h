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

// Every setting checked: a file that is missing, cannot be read, is not a
// plain file or not UTF-8, one that holds a secret and is open to group or
// others, a secret that is missing, a setting that Qt would not read as it
// is written, and a key that is not seven letters are refused with a text that
// names the file and the setting (never the secret).
Configuracao LeConfiguracao();
