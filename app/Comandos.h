#pragma once
// How the tool writes its statements: lines added to a cleared query text,
// texts in single quotes, each statement executed and committed on its own.

#include <QString>
#include <functional>
#include <initializer_list>

class TFDConnection;
class TFDQuery;

// A text value: in single quotes, an embedded quote doubled.
QString Aspas(const QString &texto);

// Clears the text, adds the lines and executes them as one statement.
void Executa(TFDQuery &query, std::initializer_list<QString> linhas);

// Clears the text, adds the lines and opens the query on them.
void Abre(TFDQuery &query, std::initializer_list<QString> linhas);

// Runs the statements in one transaction: committed together when all have
// run; when one fails, rolled back, and its failure goes on.
void NumaTransacao(TFDConnection &conexao, const std::function<void()> &comandos);

// Runs them in a transaction that is always rolled back: whether the server
// would take them, with nothing changed.
void Experimenta(TFDConnection &conexao, const std::function<void()> &comandos);
