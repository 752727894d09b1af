#include "data/Data_Module.h"
#include "support/Funcoes.h"
#include "tests/common/DialogRecorder.h"
#include "tests/common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A settings file of the test's own, with the permissions it is given.
class Configuracoes : public ::testing::Test {
  protected:
    void Escreve(const QByteArray &conteudo, QFileDevice::Permissions permissoes) {
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        QDir().mkpath(dir.filePath("Morvadel"));
        QFile file(arquivo());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(conteudo);
        file.close();
        file.setPermissions(permissoes);
    }
    QString arquivo() const { return dir.filePath("Morvadel/Morvadel.conf"); }

    QTemporaryDir dir;
    DialogRecorder dialogs;
};

const auto kDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

TEST_F(Configuracoes, dataModule_setsTheFourParametersInOrder) {
    Escreve("[Connection]\nDriverID=PG\nPassword=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n", kDono);
    Tdm modulo;
    EXPECT_EQ(modulo.FDConnection.Params.Lines(),
              (QStringList{"DriverID=PG", "Database=XE", "User_Name=QUORVEL", "Password=s3cr3t"}));
    EXPECT_EQ(Chave_Codificacao, "ABCDEFG");
    EXPECT_FALSE(modulo.FDConnection.Connected());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Configuracoes, withoutDriverSetting_theOracleDriverIsAsked) {
    Escreve("[Connection]\nPassword=x\n", kDono);
    Tdm modulo;
    EXPECT_EQ(modulo.FDConnection.Params.Lines().first(), "DriverID=Ora");
}

TEST_F(Configuracoes, secretReadableByOthers_isRefusedNamingTheFileAndTheFix) {
    Escreve("[Connection]\nDriverID=PG\nPassword=s3cr3t\n",
            kDono | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    Tdm modulo;
    ASSERT_EQ(dialogs.shown().size(), 1);
    const QString texto = dialogs.shown()[0].text;
    EXPECT_EQ(dialogs.shown()[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(texto.contains(arquivo())) << texto.toStdString();
    EXPECT_TRUE(texto.contains("chmod 600"));
    EXPECT_FALSE(texto.contains("s3cr3t"));
    EXPECT_FALSE(modulo.FDConnection.Params.Lines().join('\n').contains("s3cr3t"));
}
