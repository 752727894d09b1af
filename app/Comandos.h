#pragma once
// How the tool writes its statements: lines added to a cleared query text,
// texts in single quotes, each statement executed and committed on its own.

#include <QString>
#include <initializer_list>

class TFDQuery;

// A text value: in single quotes, an embedded quote doubled.
QString Aspas(const QString &texto);

// Clears the text, adds the lines and executes them as one statement.
void Executa(TFDQuery &query, std::initializer_list<QString> linhas);

// Clears the text, adds the lines and opens the query on them.
void Abre(TFDQuery &query, std::initializer_list<QString> linhas);
