#include "tests/app/Janela.h"

#include "platform/gui/Gauge.h"
#include "support/Funcoes.h"

TEST_F(Janela, completeRun_showsBothSuccessMessages) {
    Executa(true, true);
    EXPECT_EQ(Textos(), (QStringList{"Base de Dados \"ZERADA\" com sucesso",
                                     "Base de Dados \"INICIALIZADA\" com sucesso"}));
    EXPECT_EQ(form->gg->Progress(), 100);
    EXPECT_FALSE(form->TemErro());

    // The configuration module stays idle through a run.
    for (TClientDataSet *ds :
         {dm_Cfg->cds, dm_Cfg->cds_Prm_Ger, dm_Cfg->cds_Usu, dm_Cfg->cds_Usu_Ace}) {
        EXPECT_FALSE(ds->Active());
        EXPECT_EQ(ds->RecordCount(), 0);
    }
    EXPECT_TRUE(Flag_Cds);
    EXPECT_TRUE(Flag_Cds_Prm_Ger);
    EXPECT_EQ(Valor_Controle, 0);
}
