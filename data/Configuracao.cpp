#include "data/Configuracao.h"

#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

struct Segredo {
    const char *secao;
    const char *nome;
    const char *descricao;
};

const Segredo kSenha{"Connection", "Password", "the password"};
const Segredo kChave{"Codificacao", "Chave", "the scrambler key"};

// As the file shows it, and as QSettings names it.
QString Nome(const Segredo &s) {
    return QStringLiteral("[%1] %2").arg(QLatin1String(s.secao), QLatin1String(s.nome));
}

QString Chave(const Segredo &s) {
    return QStringLiteral("%1/%2").arg(QLatin1String(s.secao), QLatin1String(s.nome));
}

QByteArray Conteudo(const QString &path) {
    QFile file(path);
    if (!file.exists())
        throw Exception(QStringLiteral("The settings file %1 does not exist; it must set %2")
                            .arg(path, Nome(kChave)));
    const QString cannotBeRead = QStringLiteral("The settings file %1 cannot be read: %2");
    if (QFileInfo(path).isDir())
        throw Exception(cannotBeRead.arg(path, QStringLiteral("it is a folder")));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(cannotBeRead.arg(path, file.errorString()));
    return file.readAll();
}

// The value of a setting as the file holds it, before Qt reads it: empty when
// the file does not set it.
QString Bruto(const QByteArray &conteudo, const Segredo &s) {
    const QString secao = QStringLiteral("[%1]").arg(QLatin1String(s.secao));
    const QRegularExpression linha(QStringLiteral("^\\s*%1\\s*=(.*)$").arg(QLatin1String(s.nome)));
    bool dentro = false;
    QString valor;
    for (const QString &texto : QString::fromUtf8(conteudo).split(QLatin1Char('\n'))) {
        const QString l = texto.trimmed();
        if (l.startsWith(QLatin1Char('[')))
            dentro = l == secao;
        else if (const QRegularExpressionMatch m = linha.match(l); dentro && m.hasMatch())
            valor = m.captured(1).trimmed();
    }
    return valor;
}

// Qt reads a value as it is written only when it is plain (no , ; " or \) or
// in double quotes with \" and \\, and begins with @ only as @@.
bool LidoComoEscrito(const QString &bruto) {
    static const QRegularExpression forma(
        QStringLiteral(R"(^(?!"?@(?!@))([^,;"\\]*|"([^"\\]|\\["\\])*")$)"));
    return forma.match(bruto).hasMatch();
}

void RecusaSeExposto(const QString &path, bool senha, bool chave) {
    const auto exposto = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if ((!senha && !chave) || !(QFile(path).permissions() & exposto))
        return;
    const QString segredos = senha && chave ? QStringLiteral("the password and the scrambler key")
                             : senha        ? QString::fromLatin1(kSenha.descricao)
                                            : QString::fromLatin1(kChave.descricao);
    throw Exception(QStringLiteral("The settings file %1 holds %2 but can be read by group or "
                                   "others; allow only its owner: chmod 600 %1")
                        .arg(path, segredos));
}

void RecusaSeMalEscrito(const QString &path, const Segredo &s, const QString &bruto) {
    if (LidoComoEscrito(bruto))
        return;
    throw Exception(QStringLiteral("%1 in the settings file %2 is not read as it is written: "
                                   "write it in double quotes, with \\\" for a double quote, \\\\ "
                                   "for a backslash and @@ for a leading @")
                        .arg(Nome(s), path));
}

// The scrambler turns each character into two hexadecimal digits only under
// a key of seven plain letters.
void RecusaChaveInvalida(const QString &path, const QString &chave) {
    static const QRegularExpression seteLetras(QStringLiteral("^[A-Za-z]{7}$"));
    if (chave.isEmpty())
        throw Exception(QStringLiteral("The settings file %1 does not set %2, the seven-letter key "
                                       "of the version texts")
                            .arg(path, Nome(kChave)));
    if (!seteLetras.match(chave).hasMatch())
        throw Exception(QStringLiteral("%1 in the settings file %2 must be exactly seven letters "
                                       "(A to Z, a to z)")
                            .arg(Nome(kChave), path));
}

} // namespace

QString ArquivoConfiguracao() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Morvadel/Morvadel.conf");
}

Configuracao LeConfiguracao() {
    const QString path = ArquivoConfiguracao();
    const QByteArray conteudo = Conteudo(path);
    const QString senha = Bruto(conteudo, kSenha);
    const QString chave = Bruto(conteudo, kChave);
    RecusaSeExposto(path, !senha.isEmpty(), !chave.isEmpty());
    RecusaSeMalEscrito(path, kSenha, senha);
    RecusaSeMalEscrito(path, kChave, chave);

    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        throw Exception(
            QStringLiteral("The settings file %1 is not a settings file that Qt reads").arg(path));
    Configuracao c{
        settings.value(QStringLiteral("Connection/DriverID"), QStringLiteral("Ora")).toString(),
        settings.value(Chave(kSenha)).toString(), settings.value(Chave(kChave)).toString()};
    RecusaChaveInvalida(path, c.chave);
    return c;
}
