#include "tests/app/Janela.h"

#include "platform/gui/Application.h"
#include "platform/gui/BitButton.h"
#include "support/Funcoes.h"

#include <QTest>

void Janela::Abre() {
    Application::ClearTerminated();
    programa = std::make_unique<Programa>();
    form = &programa->form();
}

void Janela::Fecha() {
    form = nullptr;
    programa.reset();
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

QStringList Janela::Contagens() {
    QStringList contagens;
    for (const QString &t : db.column("select tablename from pg_tables where schemaname = "
                                      "current_user order by 1"))
        contagens.append(t + "=" + QString::number(db.count(t)));
    return contagens;
}
