#include "app/Comandos.h"

#include "platform/db/Query.h"

namespace {

void DefineTexto(TFDQuery &query, std::initializer_list<QString> linhas) {
    query.SQL.Clear();
    for (const QString &linha : linhas)
        query.SQL.Add(linha);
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
