/*
 * Builds and runs statements on a data-module query, and runs a group of statements in a
 * transaction. Executa and Abre both clear the query text and refill it before running it.
 * NumaTransacao and Experimenta share one routine that rolls back on any exception and passes it
 * on.
 */
#include "app/Comandos.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace {

void DefineTexto(TFDQuery &query, std::initializer_list<QString> linhas) {
    query.SQL.Clear();
    for (const QString &linha : linhas)
        query.SQL.Add(linha);
}

void Transacao(TFDConnection &conexao, const std::function<void()> &comandos, bool confirma) {
    conexao.StartTransaction();
    try {
        comandos();
    } catch (...) {
        conexao.Rollback();
        // The exception goes on unchanged after the rollback, so VerificaSequencias can still
        // catch it by its type.
        throw;
    }
    // Reached only when comandos returned; Experimenta passes false, so all its work is undone.
    if (confirma)
        conexao.Commit();
    else
        conexao.Rollback();
}

} // namespace

QString Aspas(const QString &texto) {
    QString dobrado = texto;
    dobrado.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + dobrado + QLatin1Char('\'');
}

void Executa(TFDQuery &query, std::initializer_list<QString> linhas) {
    DefineTexto(query, linhas);
    query.ExecSQL();
}

void Abre(TFDQuery &query, std::initializer_list<QString> linhas) {
    DefineTexto(query, linhas);
    query.Open();
}

void NumaTransacao(TFDConnection &conexao, const std::function<void()> &comandos) {
    Transacao(conexao, comandos, true);
}

void Experimenta(TFDConnection &conexao, const std::function<void()> &comandos) {
    Transacao(conexao, comandos, false);
}
