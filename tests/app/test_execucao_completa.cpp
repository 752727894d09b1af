#include "tests/app/Janela.h"

#include "platform/gui/Gauge.h"

TEST_F(Janela, completeRun_showsBothSuccessMessages) {
    Executa(true, true);
    EXPECT_EQ(Textos(), (QStringList{"Base de Dados \"ZERADA\" com sucesso",
                                     "Base de Dados \"INICIALIZADA\" com sucesso"}));
    EXPECT_EQ(form->gg->Progress(), 100);
    EXPECT_FALSE(form->TemErro());
}
