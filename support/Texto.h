#pragma once
// The space remover and the reversible scrambler of short texts.

#include <QString>

// The text with every space (code 32) removed; tabs and other blanks stay.
QString RetiraEspacos(const QString &pValor);

// Mode "C" turns pValor into upper-case hexadecimal pairs under pChave; mode
// "D" turns such pairs back. Any other mode, or a blank pValor, gives "".
// Decoding a text that is not such pairs raises EConvertError.
QString CodificaTexto(const QString &pModo, const QString &pValor, const QString &pChave);
