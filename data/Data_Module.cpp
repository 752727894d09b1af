#include "data/Data_Module.h"

#include "data/Configuracao.h"
#include "platform/Exception.h"
#include "platform/gui/Application.h"
#include "support/Funcoes.h"

Tdm *dm = nullptr;

Tdm::Tdm() {
    try {
        DataModuleCreate();
    } catch (const Exception &e) {
        Application::ShowException(e);
    }
}

void Tdm::DataModuleCreate() {
    const Configuracao configuracao = LeConfiguracao();
    Chave_Codificacao = configuracao.chave;

    FDConnection.Params.Clear();
    FDConnection.Params.Add(QStringLiteral("DriverID=") + configuracao.driverId);
    FDConnection.Params.Add(QStringLiteral("Database=") + QStringLiteral("XE"));
    FDConnection.Params.Add(QStringLiteral("User_Name=QUORVEL"));
    FDConnection.Params.Add(QStringLiteral("Password=") + configuracao.password);
}
