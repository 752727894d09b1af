#include "app/Comandos.h"

#include "platform/db/Query.h"

QString Aspas(const QString &texto) {
    QString dobrado = texto;
    dobrado.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + dobrado + QLatin1Char('\'');
}

void Executa(TFDQuery &query, std::initializer_list<QString> linhas) {
    query.SQL.Clear();
    for (const QString &linha : linhas)
        query.SQL.Add(linha);
    query.ExecSQL();
}
