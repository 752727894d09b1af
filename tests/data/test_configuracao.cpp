#include "data/Configuracao.h"
#include "data/Data_Module.h"
#include "platform/Exception.h"
#include "support/Funcoes.h"
#include "tests/common/DialogRecorder.h"
#include "tests/common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const auto kDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const auto kTodos = kDono | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// A settings file of the test's own, in a folder of its own (Qt keeps what
// it has read of a path for the whole process).
class Configuracoes : public ::testing::Test {
  protected:
    Configuracoes() {
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        QDir().mkpath(dir.filePath("Morvadel"));
    }
    void Escreve(const QByteArray &conteudo, QFileDevice::Permissions permissoes = kDono) {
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

QString Falha() {
    try {
        LeConfiguracao();
    } catch (const Exception &e) {
        return e.Message();
    }
    return "no failure";
}

// A file as an operator writes it: what the reader makes of it, or the text
// of its refusal (%1 is the file).
struct Arquivo {
    const char *nome;
    const char *conteudo; // nullptr: no file; "/": a folder in its place
    QFileDevice::Permissions permissoes;
    const char *senha;
    const char *chave;
    QString falha; // empty: read
};

void PrintTo(const Arquivo &a, std::ostream *os) {
    *os << a.nome;
}

const char kSemChave[] = "The settings file %1 does not set [Codificacao] Chave, the seven-letter "
                         "key of the version texts";
const char kChaveInvalida[] = "[Codificacao] Chave in the settings file %1 must be exactly seven "
                              "letters (A to Z, a to z)";
const char kMalEscrita[] = "[Connection] Password in the settings file %1 is not read as it is "
                           "written: write it in double quotes, with \\\" for a double quote, \\\\ "
                           "for a backslash and @@ for a leading @";
const char kExposta[] = "The settings file %1 holds %2 but can be read by group or others; allow "
                        "only its owner: chmod 600 %1";

class Leitura : public Configuracoes, public ::testing::WithParamInterface<Arquivo> {};

TEST_P(Leitura, readsWhatIsWrittenOrRefusesNamingFileAndSetting) {
    const Arquivo &a = GetParam();
    if (a.conteudo && QByteArray(a.conteudo) == "/")
        QDir().mkpath(arquivo());
    else if (a.conteudo)
        Escreve(QByteArray("[Connection]\nDriverID=PG\n") + a.conteudo, a.permissoes);

    if (!a.falha.isEmpty()) {
        const QString esperada = QString(a.falha).replace("%1", arquivo());
        EXPECT_EQ(Falha(), esperada);
        EXPECT_FALSE(Falha().contains("s3cr3t"));
        return;
    }
    const Configuracao c = LeConfiguracao();
    EXPECT_EQ(c.driverId, "PG");
    EXPECT_EQ(c.password, QString(a.senha));
    EXPECT_EQ(c.chave, QString(a.chave));
}

const QString kExpostaSenhaEChave =
    QString(kExposta).replace("%2", "the password and the scrambler key");
const QString kExpostaChave = QString(kExposta).replace("%2", "the scrambler key");
const QString kExpostaSenha = QString(kExposta).replace("%2", "the password");

INSTANTIATE_TEST_SUITE_P(
    Configuracoes, Leitura,
    ::testing::Values(
        Arquivo{"missing", nullptr, kDono, "", "",
                "The settings file %1 does not exist; it must set [Codificacao] Chave"},
        Arquivo{"folderInItsPlace", "/", kDono, "", "",
                "The settings file %1 cannot be read: it is a folder"},
        Arquivo{"empty", "", kDono, "", "", kSemChave},
        Arquivo{"plain",
                "Password=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n",
                kDono,
                "s3cr3t",
                "ABCDEFG",
                {}},
        Arquivo{"refused", "Password=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n", kTodos, "", "",
                kExpostaSenhaEChave},
        Arquivo{"refusedKeyOnly", "[Codificacao]\nChave=ABCDEFG\n", kDono | QFileDevice::ReadGroup,
                "", "", kExpostaChave},
        Arquivo{"refusedPasswordThatReadsAsEmpty", "Password=s3cr3t,x\n", kTodos, "", "",
                kExpostaSenha},
        Arquivo{"readableWithoutSecrets", "", kTodos, "", "", kSemChave},
        Arquivo{"noKey", "Password=s3cr3t\n", kDono, "", "", kSemChave},
        Arquivo{"keyInAnotherSection", "Chave=ABCDEFG\n", kDono, "", "", kSemChave},
        Arquivo{"shortKey", "[Codificacao]\nChave=ABCDEF\n", kDono, "", "", kChaveInvalida},
        Arquivo{"keyWithADigit", "[Codificacao]\nChave=ABCDEF1\n", kDono, "", "", kChaveInvalida},
        Arquivo{"keyWithAnAccent", "[Codificacao]\nChave=ABCDEFÇ\n", kDono, "", "", kChaveInvalida},
        Arquivo{"quotedKey", "[Codificacao]\nChave=\"abcdefg\"\n", kDono, "", "abcdefg", {}},
        Arquivo{"comma", "Password=abc,def\n[Codificacao]\nChave=ABCDEFG\n", kDono, "", "",
                kMalEscrita},
        Arquivo{"semicolon", "Password=abc;def\n[Codificacao]\nChave=ABCDEFG\n", kDono, "", "",
                kMalEscrita},
        Arquivo{"doubleQuote", "Password=ab\"cd\n[Codificacao]\nChave=ABCDEFG\n", kDono, "", "",
                kMalEscrita},
        Arquivo{"backslash", "Password=ab\\cd\n[Codificacao]\nChave=ABCDEFG\n", kDono, "", "",
                kMalEscrita},
        Arquivo{"leadingAt", "Password=@abc\n[Codificacao]\nChave=ABCDEFG\n", kDono, "", "",
                kMalEscrita},
        Arquivo{"quotedComma",
                "Password=\"abc,def\"\n[Codificacao]\nChave=ABCDEFG\n",
                kDono,
                "abc,def",
                "ABCDEFG",
                {}},
        Arquivo{"quotedSemicolon",
                "Password=\"abc;def\"\n[Codificacao]\nChave=ABCDEFG\n",
                kDono,
                "abc;def",
                "ABCDEFG",
                {}},
        Arquivo{"quotedQuoteAndBackslash",
                "Password=\"a\\\"b\\\\c\"\n[Codificacao]\nChave=ABCDEFG\n",
                kDono,
                "a\"b\\c",
                "ABCDEFG",
                {}},
        Arquivo{"quotedLeadingAt",
                "Password=\"@@ByteArray(x)\"\n[Codificacao]\nChave=ABCDEFG\n",
                kDono,
                "@ByteArray(x)",
                "ABCDEFG",
                {}},
        Arquivo{"equalsSign",
                "Password=a=b\n[Codificacao]\nChave=ABCDEFG\n",
                kDono,
                "a=b",
                "ABCDEFG",
                {}},
        Arquivo{"blanksInside",
                "Password = ab cd \n[Codificacao]\nChave=ABCDEFG\n",
                kDono,
                "ab cd",
                "ABCDEFG",
                {}},
        Arquivo{"quotedBlanksAround",
                "Password=\"  ab cd  \"\n[Codificacao]\nChave=ABCDEFG\n",
                kDono,
                "  ab cd  ",
                "ABCDEFG",
                {}},
        Arquivo{"accents",
                "Password=ação\n[Codificacao]\nChave=ABCDEFG\n",
                kDono,
                "ação",
                "ABCDEFG",
                {}}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace

TEST_F(Configuracoes, dataModule_setsTheFourParametersInOrder) {
    Escreve("[Connection]\nDriverID=PG\nPassword=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n");
    Tdm modulo;
    EXPECT_EQ(modulo.FDConnection.Params.Lines(),
              (QStringList{"DriverID=PG", "Database=XE", "User_Name=QUORVEL", "Password=s3cr3t"}));
    EXPECT_EQ(Chave_Codificacao, "ABCDEFG");
    EXPECT_FALSE(modulo.FDConnection.Connected());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Configuracoes, withoutDriverSetting_theOracleDriverIsAsked) {
    Escreve("[Connection]\nPassword=x\n[Codificacao]\nChave=ABCDEFG\n");
    Tdm modulo;
    EXPECT_EQ(modulo.FDConnection.Params.Lines().first(), "DriverID=Ora");
}

// Settings that cannot work: the module shows nothing itself, and every
// connect fails with the one text that says why.
TEST_F(Configuracoes, refusedSettings_makeEveryConnectFailWithTheirText) {
    Escreve("[Connection]\nDriverID=PG\nPassword=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n", kTodos);
    Tdm modulo;
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(modulo.FDConnection.Params.Lines().isEmpty());
    for (int vez = 0; vez < 2; ++vez) {
        try {
            modulo.FDConnection.Open();
            FAIL() << "connected with refused settings";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), kExpostaSenhaEChave.arg(arquivo()));
        }
    }
    EXPECT_FALSE(modulo.FDConnection.Connected());
}
