#include "tests/app/Janela.h"

#include "platform/gui/Application.h"
#include "platform/gui/BitButton.h"
#include "support/Funcoes.h"

#include <QTest>

void Janela::Abre() {
    Application::ClearTerminated();
    modulo = std::make_unique<Tdm>();
    dm = modulo.get();
    configuracao = std::make_unique<Tdm_Cfg>();
    dm_Cfg = configuracao.get();
    form = std::make_unique<Tfrm_Mrv_Dlt>();
    frm_Mrv_Dlt = form.get();
    form->show();
}

void Janela::Fecha() {
    form.reset();
    frm_Mrv_Dlt = nullptr;
    configuracao.reset();
    dm_Cfg = nullptr;
    modulo.reset();
    dm = nullptr;
}

void Janela::Executa(bool inicializa, bool zera) {
    if (inicializa)
        form->chckbx_Inicializa->setChecked(true);
    if (zera && !form->chckbx_Zera_Movimentos->isChecked())
        form->chckbx_Zera_Movimentos->setChecked(true);
    QTest::mouseClick(form->btbtn_Executar, Qt::LeftButton);
}

QStringList Janela::Textos() const {
    QStringList texts;
    for (const DialogRequest &r : dialogs->shown())
        texts.append(r.text);
    return texts;
}
