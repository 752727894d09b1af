/*
 * Tests how the configuration reader and the data module treat the settings file. A parameterised
 * suite places what an operator might leave at the file's path (bytes, permissions, a folder or a
 * named pipe) and checks either the values read or the exact refusal text. Refusals are run in a
 * forked child under a time limit, so reading a pipe or a closed folder cannot hang the run. A
 * second suite writes passwords through QSettings, reads them back, and logs in with each through
 * a role of its own. The remaining tests check the parameters the module sets and how a refusal
 * surfaces on every connect.
 */
#include "data/Configuracao.h"
#include "data/Data_Module.h"
#include "platform/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/Funcoes.h"
#include "tests/common/DialogRecorder.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Owner read and write only, the mode that accepted cases use; kTodos adds read for group and
// others, which the refusal cases use to be turned down.
const auto kDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const auto kTodos = kDono | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// What stands where the settings file is looked for.
enum class Lugar {
    // arquivo writes the content with its permissions, nenhum leaves the path empty, pasta and
    // fifo put a folder or a named pipe there.
    arquivo,
    nenhum,
    pasta,
    fifo,
    pastaFechada, // the file, in a folder that the tool may not enter
};

// A settings file of the test's own, in a folder of its own (Qt keeps what
// it has read of a path for the whole process).
class Configuracoes : public ::testing::Test {
  protected:
    // Each fixture gets its own XDG_CONFIG_HOME, so the reader looks for Morvadel/Morvadel.conf
    // inside dir, and that folder exists before any case writes there.
    Configuracoes() {
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        QDir().mkpath(pasta());
    }
    // Content is written first and the mode set after, so each call replaces both; the default is
    // owner-only.
    void Escreve(const QByteArray &conteudo, QFileDevice::Permissions permissoes = kDono) {
        QFile file(arquivo());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(conteudo);
        file.close();
        file.setPermissions(permissoes);
    }
    QString pasta() const { return dir.filePath("Morvadel"); }
    QString arquivo() const { return dir.filePath("Morvadel/Morvadel.conf"); }

    QTemporaryDir dir;
    // Tests read dialogs.shown() to check that the module displayed nothing.
    DialogRecorder dialogs;
};

// What a start-up on the file gets: the text that every connect of its
// data module fails with.
QString Inicio() {
    // Filled connection parameters mean the settings were accepted, and "no failure" is returned
    // without connecting; empty ones mean a refusal, whose text Open then throws.
    Tdm modulo;
    if (!modulo.FDConnection.Params.Lines().isEmpty())
        return QStringLiteral("no failure");
    try {
        modulo.FDConnection.Open();
    } catch (const Exception &e) {
        return e.Message();
    }
    // Reached only if Open succeeds with empty parameters.
    return QStringLiteral("connected");
}

// The start-up in a child process: one that blocks is ended and fails the
// case at once. Root enters every folder, so a child of root that is to meet
// a folder that it may not enter reads as the unprivileged user "nobody".
QString InicioNumFilho(bool semPrivilegios) {
    constexpr uid_t kNobody = 65534;
    int tubo[2];
    if (pipe(tubo) != 0)
        return QStringLiteral("no pipe: ") + std::strerror(errno);
    // The child runs the start-up and writes its text into the pipe; the parent reads until end of
    // file or until the deadline.
    const pid_t filho = fork();
    if (filho < 0) {
        const QString erro = std::strerror(errno);
        close(tubo[0]);
        close(tubo[1]);
        return QStringLiteral("no child: ") + erro;
    }
    if (filho == 0) {
        close(tubo[0]);
        QByteArray texto;
        // setgroups must come before setgid and setuid: once the user id has been dropped the
        // process may no longer change its groups or group id.
        if (semPrivilegios && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            texto = QByteArray("cannot become nobody: ") + std::strerror(errno);
        else
            texto = Inicio().toUtf8();
        const bool escrito = write(tubo[1], texto.constData(), texto.size()) == texto.size();
        // _exit skips the atexit handlers and static destructors copied from the parent, such as
        // the test framework's, so the child does not run them a second time.
        _exit(escrito ? 0 : 1);
    }
    // The parent must close its own write end, or read would not see end of file when the child
    // exits and the loop would wait until the deadline.
    close(tubo[1]);
    QByteArray texto;
    // One 10-second deadline covers all reads: each poll waits only for what remains, so after 3
    // seconds of reading the next poll waits at most 7000 ms.
    const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
            prazo - std::chrono::steady_clock::now());
        pollfd tuboDoFilho{tubo[0], POLLIN, 0};
        // Nothing to read before the deadline, or a failed poll, kills the child and reports a
        // block, replacing any text already read.
        if (resta.count() <= 0 || poll(&tuboDoFilho, 1, int(resta.count())) <= 0) {
            kill(filho, SIGKILL);
            texto = "the start-up blocked";
            break;
        }
        char bloco[4096];
        const ssize_t lidos = read(tubo[0], bloco, sizeof bloco);
        // 0 is end of file after the child has written and exited; a read error also ends the loop
        // with what has been read so far.
        if (lidos <= 0)
            break;
        texto.append(bloco, lidos);
    }
    close(tubo[0]);
    // Reaps the child, also after SIGKILL, so no zombie is left behind.
    waitpid(filho, nullptr, 0);
    return QString::fromUtf8(texto);
}

// A file as an operator writes it: what the reader makes of it, or the text
// of its refusal (%1 is the file).
struct Arquivo {
    const char *nome;
    QByteArray conteudo;
    QFileDevice::Permissions permissoes;
    // senha and chave are UTF-8 and are compared only when falha is empty.
    const char *senha;
    const char *chave;
    QString falha; // empty: read
    Lugar lugar = Lugar::arquivo;
};

// Prints the case by its nome in GoogleTest output instead of its bytes.
void PrintTo(const Arquivo &a, std::ostream *os) {
    *os << a.nome;
}

// The file of a site that runs on PostgreSQL, with the rest of its lines.
QByteArray Site(const char *resto) {
    // Site("Password=x\n") gives "[Connection]\nDriverID=PG\nPassword=x\n".
    return QByteArray("[Connection]\nDriverID=PG\n") + resto;
}

// What some Windows editors save as "Unicode".
QByteArray Utf16ComBom(const char *texto) {
    // WriteBom puts the UTF-16 byte order mark before the first character, so the file starts as
    // such an editor saves it.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return utf16(QString::fromUtf8(texto));
}

// Each text must match the reader's refusal character for character; the test replaces %1 with the
// file's path.
const char kSemChave[] = "The settings file %1 does not set [Codificacao] Chave, the seven-letter "
                         "key of the version texts (section and setting names as spelled here, "
                         "capitals included)";
const char kSemSenha[] = "The settings file %1 does not set [Connection] Password, the password of "
                         "the schema user QUORVEL (section and setting names as spelled here, "
                         "capitals included)";
const char kChaveInvalida[] = "[Codificacao] Chave in the settings file %1 must be exactly seven "
                              "letters (A to Z, a to z)";
const char kMalEscrita[] = "[Connection] Password in the settings file %1 is not read as it is "
                           "written: write it in double quotes, with \\\" for a double quote, \\\\ "
                           "for a backslash and @@ for a leading @";
const char kComentario[] = "[Connection] Password in the settings file %1 is not read as it is "
                           "written: a ; outside double quotes begins a comment; write a comment "
                           "on a line of its own, and the value in double quotes only when the ; "
                           "belongs to it";
const char kOutraLinha[] =
    "[Connection] Password in the settings file %1 is read from another line "
    "than Password= under [Connection] (another spelling of the section or "
    "the name); write it only on that line";
// %1 appears twice, so the chmod command names the same path; %2 is filled below with what the
// file holds.
const char kExposta[] = "The settings file %1 holds %2 but is open to group or others; the "
                        "command chmod 600 '%1' allows its owner only";
const char kIlegivel[] = "The settings file %1 cannot be read: %2";
const char kNaoUtf8[] = "The settings file %1 is not UTF-8 text: save it as UTF-8";

// replace is used instead of arg because arg would fill the lowest-numbered placeholder, %1, which
// has to stay for the path.
const QString kExpostaSenhaEChave =
    QString(kExposta).replace("%2", "the password and the scrambler key");
const QString kExpostaChave = QString(kExposta).replace("%2", "the scrambler key");
const QString kExpostaSenha = QString(kExposta).replace("%2", "the password");

// Combines the temporary settings folder with one Arquivo per case.
class Leitura : public Configuracoes, public ::testing::WithParamInterface<Arquivo> {};

TEST_P(Leitura, readsWhatIsWrittenOrRefusesNamingFileAndSetting) {
    const Arquivo &a = GetParam();
    // Creates what stands at the path: a folder, a named pipe, or the written file; pastaFechada
    // also writes the file, and nenhum creates nothing.
    if (a.lugar == Lugar::pasta)
        QDir().mkpath(arquivo());
    else if (a.lugar == Lugar::fifo)
        ASSERT_EQ(mkfifo(QFile::encodeName(arquivo()).constData(), 0600), 0);
    else if (a.lugar != Lugar::nenhum)
        Escreve(a.conteudo, a.permissoes);

    // Refusals go through a child, so a blocking read or a closed folder ends the case instead of
    // the run; accepted files are read in this process.
    if (!a.falha.isEmpty()) {
        // A user who is not root may not enter a folder closed to all.
        const bool fechada = a.lugar == Lugar::pastaFechada;
        if (fechada)
            QFile::setPermissions(pasta(), {});
        const QString recusa = InicioNumFilho(fechada);
        // Runs in every refusal case, so the folder can be entered again and the temporary
        // directory can be removed.
        QFile::setPermissions(pasta(), kDono | QFileDevice::ExeOwner);
        // The expected text gets this fixture's full path in place of %1, as the reader's refusal
        // does.
        EXPECT_EQ(recusa, QString(a.falha).replace("%1", arquivo()));
        // No refusal may quote the test password from the file.
        EXPECT_FALSE(recusa.contains("s3cr3t"));
        return;
    }
    // Every accepted case expects driver PG and the case's own password and key.
    const Configuracao c = LeConfiguracao();
    EXPECT_EQ(c.driverId, "PG");
    EXPECT_EQ(c.password, QString::fromUtf8(a.senha));
    EXPECT_EQ(c.chave, QString(a.chave));
}

// The lambda at the end turns nome into the case's name, so each nome must be unique and a valid
// test name. lastLineCounts expects the later of two Password lines to win, and
// refusedPasswordThatReadsAsEmpty expects the exposure refusal even though its password line
// cannot be read as written.
INSTANTIATE_TEST_SUITE_P(
    Configuracoes, Leitura,
    ::testing::Values(
        Arquivo{"missing",
                {},
                kDono,
                "",
                "",
                "The settings file %1 does not exist; it must set [Connection] Password and "
                "[Codificacao] Chave",
                Lugar::nenhum},
        Arquivo{"folderInItsPlace",
                {},
                kDono,
                "",
                "",
                QString(kIlegivel).arg("%1", "it is a folder"),
                Lugar::pasta},
        Arquivo{"fifoInItsPlace",
                {},
                kDono,
                "",
                "",
                QString(kIlegivel).arg("%1", "it is not a plain file"),
                Lugar::fifo},
        Arquivo{"folderThatMayNotBeEntered",
                Site("Password=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n"), kDono, "", "",
                QString(kIlegivel).arg("%1", "Permission denied"), Lugar::pastaFechada},
        Arquivo{"utf16WithBom",
                Utf16ComBom("[Connection]\nDriverID=PG\nPassword=s3cr3t\n"
                            "[Codificacao]\nChave=ABCDEFG\n"),
                kDono, "", "", kNaoUtf8},
        Arquivo{"latin1", Site("Password=a\xe7\xe3o\n[Codificacao]\nChave=ABCDEFG\n"), kDono, "",
                "", kNaoUtf8},
        Arquivo{"utf8WithBom",
                "\xef\xbb\xbf" + Site("Password=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono,
                "s3cr3t",
                "ABCDEFG",
                {}},
        Arquivo{
            "windowsLineEnds",
            "[Connection]\r\nDriverID=PG\r\nPassword=s3cr3t\r\n[Codificacao]\r\nChave=ABCDEFG\r\n",
            kDono,
            "s3cr3t",
            "ABCDEFG",
            {}},
        Arquivo{"empty", Site(""), kDono, "", "", kSemChave},
        Arquivo{"plain",
                Site("Password=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono,
                "s3cr3t",
                "ABCDEFG",
                {}},
        Arquivo{"refused", Site("Password=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n"), kTodos, "", "",
                kExpostaSenhaEChave},
        Arquivo{"writableByGroup", Site("Password=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono | QFileDevice::WriteGroup, "", "", kExpostaSenhaEChave},
        Arquivo{"refusedKeyOnly", Site("[Codificacao]\nChave=ABCDEFG\n"),
                kDono | QFileDevice::ReadGroup, "", "", kExpostaChave},
        Arquivo{"refusedPasswordThatReadsAsEmpty", Site("Password=s3cr3t,x\n"), kTodos, "", "",
                kExpostaSenha},
        Arquivo{"readableWithoutSecrets", Site(""), kTodos, "", "", kSemChave},
        Arquivo{"noKey", Site("Password=s3cr3t\n"), kDono, "", "", kSemChave},
        Arquivo{"keyInAnotherSection", Site("Chave=ABCDEFG\n"), kDono, "", "", kSemChave},
        Arquivo{"noPassword", Site("[Codificacao]\nChave=ABCDEFG\n"), kDono, "", "", kSemSenha},
        Arquivo{"sectionInLowerCase",
                "[connection]\nDriverID=PG\nPassword=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n", kDono,
                "", "", kSemSenha},
        Arquivo{"shortKey", Site("[Codificacao]\nChave=ABCDEF\n"), kDono, "", "", kChaveInvalida},
        Arquivo{"keyWithADigit", Site("[Codificacao]\nChave=ABCDEF1\n"), kDono, "", "",
                kChaveInvalida},
        Arquivo{"keyWithAnAccent", Site("[Codificacao]\nChave=ABCDEFÇ\n"), kDono, "", "",
                kChaveInvalida},
        Arquivo{"quotedKey",
                Site("Password=s3cr3t\n[Codificacao]\nChave=\"abcdefg\"\n"),
                kDono,
                "s3cr3t",
                "abcdefg",
                {}},
        Arquivo{"comma", Site("Password=abc,def\n[Codificacao]\nChave=ABCDEFG\n"), kDono, "", "",
                kMalEscrita},
        Arquivo{"driverWithAComment",
                "[Connection]\nDriverID=PG ;x\nPassword=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n",
                kDono, "", "", QString(kComentario).replace("Password", "DriverID")},
        Arquivo{"driverWithItsCommentOnALineOfItsOwn",
                "[Connection]\nDriverID=PG\n;x\nPassword=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n",
                kDono,
                "s3cr3t",
                "ABCDEFG",
                {}},
        Arquivo{"driverAsAList",
                "[Connection]\nDriverID=PG,Ora\nPassword=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n",
                kDono, "", "", QString(kMalEscrita).replace("Password", "DriverID")},
        Arquivo{"quotedDriver",
                "[Connection]\nDriverID=\"PG\"\nPassword=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n",
                kDono,
                "s3cr3t",
                "ABCDEFG",
                {}},
        Arquivo{"commentOnTheSectionLine",
                "[Connection] ; site\nDriverID=PG\nPassword=a,b\n[Codificacao]\nChave=ABCDEFG\n",
                kDono, "", "", kMalEscrita},
        Arquivo{"semicolon", Site("Password=abc;def\n[Codificacao]\nChave=ABCDEFG\n"), kDono, "",
                "", kComentario},
        Arquivo{"semicolonAfterAComma", Site("Password=a,b;def\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono, "", "", kMalEscrita},
        Arquivo{"doubleQuote", Site("Password=ab\"cd\n[Codificacao]\nChave=ABCDEFG\n"), kDono, "",
                "", kMalEscrita},
        Arquivo{"textAfterTheClosingQuote",
                Site("Password=\"ab\"cd\n[Codificacao]\nChave=ABCDEFG\n"), kDono, "", "",
                kMalEscrita},
        Arquivo{"quoteNotClosed", Site("Password=\"abcd\n[Codificacao]\nChave=ABCDEFG\n"), kDono,
                "", "", kMalEscrita},
        Arquivo{"backslash", Site("Password=ab\\cd\n[Codificacao]\nChave=ABCDEFG\n"), kDono, "", "",
                kMalEscrita},
        Arquivo{"backslashAtTheEnd", Site("Password=ends\\\n[Codificacao]\nChave=ABCDEFG\n"), kDono,
                "", "", kMalEscrita},
        Arquivo{"leadingAt", Site("Password=@abc\n[Codificacao]\nChave=ABCDEFG\n"), kDono, "", "",
                kMalEscrita},
        Arquivo{"leadingAtByAnEscape",
                Site("Password=\\x40String(s3cr3t)\n[Codificacao]\nChave=ABCDEFG\n"), kDono, "", "",
                kMalEscrita},
        Arquivo{"nameSpelledOtherwise",
                Site("Password=s3cr3t\nPass%77ord=a,b\n[Codificacao]\nChave=ABCDEFG\n"), kDono, "",
                "", kOutraLinha},
        Arquivo{"lastLineCounts",
                Site("Password=a,b\nPassword=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono,
                "s3cr3t",
                "ABCDEFG",
                {}},
        Arquivo{"escapesOfQtsWriter",
                Site("Password=a\\\"b\\\\c\\td\\ne\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono,
                "a\"b\\c\td\ne",
                "ABCDEFG",
                {}},
        Arquivo{"quotedComma",
                Site("Password=\"abc,def\"\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono,
                "abc,def",
                "ABCDEFG",
                {}},
        Arquivo{"quotedSemicolonAndAComment",
                Site("Password=\"abc;def\" ; site\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono,
                "abc;def",
                "ABCDEFG",
                {}},
        Arquivo{"quotedQuoteAndBackslash",
                Site("Password=\"a\\\"b\\\\c\"\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono,
                "a\"b\\c",
                "ABCDEFG",
                {}},
        Arquivo{"quotedLeadingAt",
                Site("Password=\"@@ByteArray(x)\"\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono,
                "@ByteArray(x)",
                "ABCDEFG",
                {}},
        Arquivo{"equalsSign",
                Site("Password=a=b\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono,
                "a=b",
                "ABCDEFG",
                {}},
        Arquivo{"blanksInside",
                Site("Password = ab cd \n[Codificacao]\nChave=ABCDEFG\n"),
                kDono,
                "ab cd",
                "ABCDEFG",
                {}},
        Arquivo{"quotedBlanksAround",
                Site("Password=\"  ab cd  \"\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono,
                "  ab cd  ",
                "ABCDEFG",
                {}},
        Arquivo{"accents",
                Site("Password=ação\n[Codificacao]\nChave=ABCDEFG\n"),
                kDono,
                "ação",
                "ABCDEFG",
                {}}),
    [](const auto &info) { return std::string(info.param.nome); });

// A password as Qt's own settings writer writes it.
struct Valor {
    // nome names the case; senha is the password handed to QSettings.
    const char *nome;
    QString senha;
};

// Prints the case by its nome instead of the password.
void PrintTo(const Valor &v, std::ostream *os) {
    *os << v.nome;
}

// A login role of the test's own with that password, and the schema named
// after it that the database layer asks for. The shared role QUORVEL is
// left as it is: other tests log in with it at the same time.
class Papel {
  public:
    // r_ plus the database name gives one role per fixture; apostrophes in the password are
    // doubled for the SQL literal, so a'b becomes 'a''b'.
    Papel(TestDatabase &db, const QString &senha) : nome_("r_" + db.name()) {
        TestDatabase::admin(QString("create role %1 login password '%2'")
                                .arg(nome_, QString(senha).replace("'", "''")));
        // The schema is created in this fixture's copy and goes with it when the copy is dropped;
        // only the role, which belongs to the whole server, needs dropping.
        db.exec("create schema " + nome_);
    }
    ~Papel() {
        // A destructor must not throw, so a failed drop is reported as a test failure instead.
        try {
            TestDatabase::admin("drop role " + nome_);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
    }
    Papel(const Papel &) = delete;
    Papel &operator=(const Papel &) = delete;
    const QString &nome() const { return nome_; }

  private:
    QString nome_;
};

class EscritoPeloQt : public ::testing::TestWithParam<Valor> {
  protected:
    // The settings file as QSettings writes it. It is written beside the file
    // and copied in: Qt keeps what it has written of a path and would not
    // read that file again.
    void EscreveComoQt(const QString &senha) {
        // The draft lives in the database fixture's temporary folder, outside the path where the
        // reader looks.
        const QString rascunho = db.folder() + "/written-by-qt.conf";
        {
            // The block destroys the QSettings object before the copy, after sync has written the
            // file and its status has been checked.
            QSettings settings(rascunho, QSettings::IniFormat);
            settings.setValue("Connection/DriverID", "PG");
            settings.setValue("Connection/Password", senha);
            settings.setValue("Codificacao/Chave", "ABCDEFG");
            settings.sync();
            ASSERT_EQ(settings.status(), QSettings::NoError);
        }
        // QFile::copy does not overwrite an existing file, so the settings file written by the
        // TestDatabase constructor is removed first.
        QFile::remove(db.settingsFile());
        ASSERT_TRUE(QFile::copy(rascunho, db.settingsFile()));
        // Set to owner-only so that the reader accepts the file whatever mode the copy got.
        QFile::setPermissions(db.settingsFile(), kDono);
    }

    TestDatabase db;
};

TEST_P(EscritoPeloQt, isReadAsWritten_andTheToolConnectsWithIt) {
    const QString senha = GetParam().senha;
    EscreveComoQt(senha);
    // The tool's reader must give back exactly the string that QSettings was given.
    const Configuracao c = LeConfiguracao();
    EXPECT_EQ(c.password, senha);
    EXPECT_EQ(c.chave, "ABCDEFG");

    // The role gets the original password, and the login below uses the one read back, so a
    // successful login shows they are the same.
    const Papel papel(db, senha);
    TFDConnection conexao;
    // Database=XE names the service entry that TestDatabase writes, so the connection reaches this
    // fixture's copy through PGSERVICEFILE.
    conexao.Params.Add("DriverID=" + c.driverId);
    conexao.Params.Add("Database=XE");
    conexao.Params.Add("User_Name=" + papel.nome());
    conexao.Params.Add("Password=" + c.password);
    TFDQuery query(conexao);
    // current_user shows that the session belongs to the new role, not to the shared owner.
    query.SQL.Add("select current_user as U");
    query.Open();
    EXPECT_EQ(query.FieldByName("U").AsString(), papel.nome());
}

// Values cover characters that mean something in INI text (quotes, backslash, comma, semicolon, @,
// #, = and brackets), blanks at the ends, control characters, line breaks, non-ASCII text and a
// 200-character mix of them.
INSTANTIATE_TEST_SUITE_P(
    Configuracoes, EscritoPeloQt,
    ::testing::Values(
        Valor{"doubleQuote", "ab\"cd"}, Valor{"backslash", "ab\\cd"}, Valor{"tab", "a\tb"},
        Valor{"fullyQuoted", "\"fullyquoted\""}, Valor{"endsWithABackslash", "ends\\"},
        Valor{"newline", "multi\nline"}, Valor{"windowsLineBreak", "a\r\nb"},
        Valor{"comma", "abc,def"}, Valor{"semicolon", "abc;def"}, Valor{"leadingSemicolon", ";abc"},
        Valor{"leadingAt", "@abc"}, Valor{"leadingDoubleAt", "@@abc"},
        Valor{"typedLooking", "@ByteArray(x)"}, Valor{"equalsSign", "a=b"}, Valor{"hash", "#abc"},
        Valor{"apostrophe", "a'b"}, Valor{"brackets", "[Connection]"},
        Valor{"blanksAtTheEnds", "  ab cd  "}, Valor{"oneBlank", " "}, Valor{"tabAtTheEnd", "ab\t"},
        Valor{"quotedComma", "\"a,b\""}, Valor{"escapeLookingText", "\\x41\\n"},
        Valor{"controlCharacters", "\x01"
                                   "a\x1f"},
        Valor{"nonAscii", "ação € 😀"},
        Valor{"twoHundredCharacters", QString("Ab1,;\"\\ @=#").repeated(20).left(200)}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace

// Parameters come in the order DriverID, Database, User_Name, Password; the key lands in
// Chave_Codificacao; the module neither connects nor shows a dialog.
TEST_F(Configuracoes, dataModule_setsTheFourParametersInOrder) {
    Escreve("[Connection]\nDriverID=PG\nPassword=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n");
    Tdm modulo;
    EXPECT_EQ(modulo.FDConnection.Params.Lines(),
              (QStringList{"DriverID=PG", "Database=XE", "User_Name=QUORVEL", "Password=s3cr3t"}));
    EXPECT_EQ(Chave_Codificacao, "ABCDEFG");
    EXPECT_FALSE(modulo.FDConnection.Connected());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The command that the refusal gives, copied as it stands, makes the file
// its owner's alone, also in a folder whose name holds a blank and a quote.
TEST_F(Configuracoes, exposedFile_theCommandOfTheRefusalAllowsItsOwnerOnly) {
    // A folder name with a blank and an apostrophe tests the quoting in the refusal's command;
    // XDG_CONFIG_HOME is moved there, in place of the fixture's folder.
    const QString config = dir.filePath("it's mine");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    QDir().mkpath(config + "/Morvadel");
    const QString path = config + "/Morvadel/Morvadel.conf";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Connection]\nDriverID=PG\nPassword=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n");
    file.close();
    file.setPermissions(kTodos);

    const QString recusa = Inicio();
    // $ anchors the match at the end of the refusal, so the capture is the whole command.
    const QRegularExpression comando("the command (.*) allows its owner only$");
    const QRegularExpressionMatch m = comando.match(recusa);
    ASSERT_TRUE(m.hasMatch()) << recusa.toStdString();
    // Runs the captured text through bash as a user would paste it; exit code 0 means the quoting
    // parsed and the command succeeded.
    EXPECT_EQ(QProcess::execute("bash", {"-c", m.captured(1)}), 0);
    const auto outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // No group or other bit may remain after the command.
    EXPECT_EQ(QFileInfo(path).permissions() & outros, QFileDevice::Permissions());
    // The same start-up now accepts the file.
    EXPECT_EQ(Inicio(), "no failure");
}

TEST_F(Configuracoes, withoutDriverSetting_theOracleDriverIsAsked) {
    // With no DriverID line, the module falls back to Ora.
    Escreve("[Connection]\nPassword=x\n[Codificacao]\nChave=ABCDEFG\n");
    Tdm modulo;
    EXPECT_EQ(modulo.FDConnection.Params.Lines().first(), "DriverID=Ora");
}

// Settings that cannot work: the module shows nothing itself, and every
// connect fails with the one text that says why.
TEST_F(Configuracoes, refusedSettings_makeEveryConnectFailWithTheirText) {
    // Readable by group and others, so the reader refuses, and the parameters stay empty.
    Escreve("[Connection]\nDriverID=PG\nPassword=s3cr3t\n[Codificacao]\nChave=ABCDEFG\n", kTodos);
    Tdm modulo;
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(modulo.FDConnection.Params.Lines().isEmpty());
    // Two attempts show that the first Open does not use up the refusal: each throws the same
    // text.
    for (int vez = 0; vez < 2; ++vez) {
        try {
            modulo.FDConnection.Open();
            FAIL() << "connected with refused settings";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), kExpostaSenhaEChave.arg(arquivo()));
        }
    }
    // No attempt leaves the connection open.
    EXPECT_FALSE(modulo.FDConnection.Connected());
}
