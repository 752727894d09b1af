// The table check and the emptying: the schema must hold exactly the listed
// tables; those of the chosen categories are emptied in name order.

#include "app/Comandos.h"
#include "app/Mrv_Dlt.h"
#include "app/basedata/Lista_Tabelas.h"
#include "data/Data_Module.h"
#include "platform/Exception.h"
#include "platform/gui/Application.h"
#include "platform/gui/Gauge.h"
#include "support/Mensagens.h"

#include <QCheckBox>
#include <QLabel>

using basedata::Categoria;

bool Tfrm_Mrv_Dlt::DeveZerar(int categoria) const {
    const auto c = Categoria(categoria);
    // The boxes are read now, for this table; the window holds them during a run.
    if (chckbx_Inicializa->isChecked() && (c == Categoria::Basico || c == Categoria::Movimento))
        return true;
    return chckbx_Zera_Movimentos->isChecked() && c == Categoria::Movimento;
}

void Tfrm_Mrv_Dlt::Zera_Tabelas() {
    gg->SetProgress(0);
    gg->SetMaxValue(0);
    lbl_Acao->setText(QStringLiteral("Zerando a Base"));
    Erro = false;
    try {
        TFDQuery &tabelas = dm->fdqry_Funcao;
        Abre(tabelas, {QStringLiteral("select TNAME from TAB order by TNAME")});

        const int total = tabelas.RecordCount();
        gg->SetMaxValue(total);
        if (total != basedata::Total_Tabelas) {
            Erro = true;
            ExibeMensagem(227, QStringLiteral("%1 = Tabelas no BD\r\n%2 = Tabelas na Lista\r\n\r\n"
                                              "Atualize a Lista de Tabelas")
                                   .arg(total)
                                   .arg(basedata::Total_Tabelas));
            return;
        }
        // The initialization will recreate every sequence.
        if (chckbx_Inicializa->isChecked())
            VerificaSequencias();

        while (!tabelas.Eof()) {
            const QString nome = tabelas.FieldByName(QStringLiteral("TNAME")).AsString();
            lbl_Tabela->setText(nome);
            Application::ProcessMessages();

            // Only a listed name ever reaches a statement.
            const basedata::Tabela_Lista *listada = basedata::Procura_Tabela(nome.toStdString());
            if (!listada) {
                Erro = true;
                ExibeMensagem(
                    227, nome + QStringLiteral(
                                    "\r\n\r\nTabela não está na lista,\r\natualize o Morvadel"));
                return;
            }
            if (DeveZerar(int(listada->categoria)))
                Executa(dm->fdqry_Atualiza, {QStringLiteral("delete from ") + nome});

            gg->SetProgress(gg->Progress() + 1);
            Application::ProcessMessages();
            Application::UpdateNow(this);
            tabelas.Next();
        }
        ExibeMensagem(227, QStringLiteral("Base de Dados \"ZERADA\" com sucesso"));
    } catch (const std::exception &e) {
        Erro = true;
        ExibeMensagem(253, QStringLiteral("\r\n") + MessageOf(e) + QStringLiteral("!"));
        Application::Terminate();
    }
}
