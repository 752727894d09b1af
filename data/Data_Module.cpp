#include "data/Data_Module.h"

#include "data/Configuracao.h"
#include "platform/Exception.h"
#include "support/Funcoes.h"

Tdm *dm = nullptr;

Tdm::Tdm() {
    DataModuleCreate();
}

void Tdm::DataModuleCreate() {
    FDConnection.Params.Clear();
    Configuracao configuracao;
    try {
        configuracao = LeConfiguracao();
    } catch (const std::exception &e) {
        // A setting that cannot work keeps the connection shut: the start-up
        // reports it as a failed connect, a run that tries to connect
        // reports it again, and no run can delete anything.
        FDConnection.BeforeConnect = [texto = MessageOf(e)] { throw Exception(texto); };
        return;
    }
    Chave_Codificacao = configuracao.chave;
    FDConnection.Params.Add(QStringLiteral("DriverID=") + configuracao.driverId);
    FDConnection.Params.Add(QStringLiteral("Database=") + QStringLiteral("XE"));
    FDConnection.Params.Add(QStringLiteral("User_Name=QUORVEL"));
    FDConnection.Params.Add(QStringLiteral("Password=") + configuracao.password);
}
