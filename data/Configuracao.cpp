#include "data/Configuracao.h"

#include "platform/Exception.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

struct Ajuste {
    const char *secao;
    const char *nome;
    const char *descricao;
    const char *papel; // what the setting is for, when it is missing
};

const Ajuste kDriver{"Connection", "DriverID", "the driver", "Ora or PG"};
const Ajuste kSenha{"Connection", "Password", "the password",
                    "the password of the schema user QUORVEL"};
const Ajuste kChave{"Codificacao", "Chave", "the scrambler key",
                    "the seven-letter key of the version texts"};

// As the file shows it, and as QSettings names it.
QString Nome(const Ajuste &s) {
    return QStringLiteral("[%1] %2").arg(QLatin1String(s.secao), QLatin1String(s.nome));
}

QString Chave(const Ajuste &s) {
    return QStringLiteral("%1/%2").arg(QLatin1String(s.secao), QLatin1String(s.nome));
}

struct Arquivo {
    QByteArray conteudo;
    mode_t modo;
};

// The file's type is known before it is opened: opening a FIFO waits for a
// writer.
Arquivo Le(const QString &path) {
    const QString cannotBeRead = QStringLiteral("The settings file %1 cannot be read: %2");
    const QByteArray nome = QFile::encodeName(path);
    struct stat estado;
    if (stat(nome.constData(), &estado) != 0) {
        const int erro = errno;
        if (erro == ENOENT)
            throw Exception(QStringLiteral("The settings file %1 does not exist; it must set %2 "
                                           "and %3")
                                .arg(path, Nome(kSenha), Nome(kChave)));
        throw Exception(cannotBeRead.arg(path, QString::fromLocal8Bit(std::strerror(erro))));
    }
    if (S_ISDIR(estado.st_mode))
        throw Exception(cannotBeRead.arg(path, QStringLiteral("it is a folder")));
    if (!S_ISREG(estado.st_mode))
        throw Exception(cannotBeRead.arg(path, QStringLiteral("it is not a plain file")));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(cannotBeRead.arg(path, file.errorString()));
    return {file.readAll(), estado.st_mode};
}

// Qt reads the file as UTF-8, after a byte order mark if there is one.
QString Texto(const QString &path, const QByteArray &conteudo) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(conteudo);
    if (utf8.hasError())
        throw Exception(
            QStringLiteral("The settings file %1 is not UTF-8 text: save it as UTF-8").arg(path));
    return texto;
}

struct Linha {
    QStringView texto;
    qsizetype igual; // the first = outside double quotes; -1 when there is none
    bool comentario; // the line ends where a ; outside double quotes begins a comment
};

// The file cut into lines as Qt's reader cuts it: blanks before a line and
// lines that begin with ; are skipped; a line ends at a line break or a ;
// outside double quotes, and a backslash keeps the next character (a line
// break too) in the line.
std::vector<Linha> Linhas(QStringView s) {
    const auto branco = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    const auto quebra = [](QChar c) { return c == u'\n' || c == u'\r'; };
    std::vector<Linha> linhas;
    qsizetype i = 0;
    for (;;) {
        while (i < s.size() && branco(s[i]))
            ++i;
        if (i == s.size())
            return linhas;
        if (s[i] == u';') {
            while (i < s.size() && !quebra(s[i]))
                ++i;
            continue;
        }
        const qsizetype inicio = i;
        qsizetype igual = -1;
        bool aspas = false;
        for (; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c == u'\\') {
                ++i;
                if (i + 1 < s.size() && quebra(s[i]) && quebra(s[i + 1]) && s[i] != s[i + 1])
                    ++i;
            } else if (c == u'"') {
                aspas = !aspas;
            } else if (aspas) {
                continue;
            } else if (c == u'=' && igual < 0) {
                igual = i - inicio;
            } else if (quebra(c) || c == u';') {
                break;
            }
        }
        i = std::min(i, s.size());
        linhas.push_back({s.sliced(inicio, i - inicio), igual, i < s.size() && s[i] == u';'});
    }
}

// The value of a setting as the file holds it, up to the ; of a comment, on
// its last line under its section: nothing when the file has no such line.
std::optional<QString> Bruto(const std::vector<Linha> &linhas, const Ajuste &s) {
    bool dentro = false;
    std::optional<QString> valor;
    for (const Linha &l : linhas) {
        if (l.texto.startsWith(u'[')) {
            const qsizetype fim = l.texto.indexOf(u']');
            dentro = l.texto.first(fim < 0 ? l.texto.size() : fim).sliced(1).trimmed() ==
                     QLatin1String(s.secao);
        } else if (dentro && l.igual >= 0 &&
                   l.texto.first(l.igual).trimmed() == QLatin1String(s.nome)) {
            valor = l.texto.sliced(l.igual + 1).toString();
            if (l.comentario)
                *valor += u';';
        }
    }
    return valor;
}

bool Digito(QChar c, int base) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= (base == 8 ? u'7' : u'9')) ||
           (base == 16 && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')));
}

// One escape of Qt's writer, after its backslash: a letter, or a number in
// hexadecimal (\x41) or octal (\101) of one UTF-16 unit. Nothing for one that
// Qt drops or reads cut.
std::optional<QChar> Escape(QStringView s, qsizetype &i) {
    static constexpr QStringView kLetras = u"abfnrtv\"?'\\";
    static constexpr QStringView kValores = u"\a\b\f\n\r\t\v\"?'\\";
    if (i == s.size())
        return std::nullopt;
    if (const qsizetype letra = kLetras.indexOf(s[i]); letra >= 0) {
        ++i;
        return kValores[letra];
    }
    const int base = s[i] == u'x' ? 16 : Digito(s[i], 8) ? 8 : 0;
    if (base == 0)
        return std::nullopt;
    if (base == 16)
        ++i;
    const qsizetype inicio = i;
    while (i < s.size() && Digito(s[i], base))
        ++i;
    bool ok = false;
    const uint valor = s.sliced(inicio, i - inicio).toUInt(&ok, base);
    if (!ok || valor > 0xFFFF)
        return std::nullopt;
    return QChar(char16_t(valor));
}

// The text that a value means as it is written: blanks around it left out,
// plain or in double quotes, with the escapes of Qt's writer and @@ for a
// leading @. Nothing when Qt would read it otherwise: a , or ; outside double
// quotes (a list, a comment), a double quote inside a plain value or text
// after the closing one, an escape that Qt drops or cuts, a leading @ (a
// value of another type).
std::optional<QString> Escrito(QStringView bruto) {
    const auto branco = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype i = 0;
    while (i < bruto.size() && branco(bruto[i]))
        ++i;
    const bool aspas = i < bruto.size() && bruto[i] == u'"';
    if (aspas)
        ++i;
    QString texto;
    qsizetype escapado = 0; // blanks up to here came from escapes and stay
    bool fechado = false;
    while (i < bruto.size() && !fechado) {
        const QChar c = bruto[i++];
        if (c == u'\\') {
            const std::optional<QChar> e = Escape(bruto, i);
            if (!e)
                return std::nullopt;
            texto += *e;
            escapado = texto.size();
        } else if (c == u'"') {
            if (!aspas)
                return std::nullopt;
            fechado = true;
        } else if (!aspas && (c == u',' || c == u';')) {
            return std::nullopt;
        } else {
            texto += c;
        }
    }
    if (aspas) {
        while (i < bruto.size() && branco(bruto[i]))
            ++i;
        if (!fechado || (i < bruto.size() && bruto.sliced(i) != u";"))
            return std::nullopt;
    } else {
        while (texto.size() > escapado && branco(texto.back()))
            texto.chop(1);
    }
    if (texto.startsWith(u'@')) {
        if (!texto.startsWith(u"@@"))
            return std::nullopt;
        texto.remove(0, 1);
    }
    return texto;
}

bool Guarda(const std::optional<QString> &bruto) {
    return bruto && !bruto->trimmed().isEmpty();
}

// A path as a shell reads it back, in single quotes, for a command in a
// message; the message goes on after it, so that the "!" of a run's report
// never joins the command.
QString ParaOShell(const QString &path) {
    return QLatin1Char('\'') + QString(path).replace(QLatin1String("'"), QLatin1String("'\\''")) +
           QLatin1Char('\'');
}

// As libpq asks of a password file: no access at all for group or others.
void RecusaSeExposto(const QString &path, mode_t modo, bool senha, bool chave) {
    if ((!senha && !chave) || !(modo & (S_IRWXG | S_IRWXO)))
        return;
    const QString segredos = senha && chave ? QStringLiteral("the password and the scrambler key")
                             : senha        ? QString::fromLatin1(kSenha.descricao)
                                            : QString::fromLatin1(kChave.descricao);
    throw Exception(QStringLiteral("The settings file %1 holds %2 but is open to group or "
                                   "others; the command chmod 600 %3 allows its owner only")
                        .arg(path, segredos, ParaOShell(path)));
}

// The text of a setting's line; nothing when the file has no such line.
// Where all that Qt would read otherwise is a comment after the value (a ;
// outside double quotes, which Bruto keeps), the value may be right as it
// is: quoting it would make the comment part of it.
std::optional<QString> Significado(const QString &path, const Ajuste &s,
                                   const std::optional<QString> &bruto) {
    if (!bruto)
        return std::nullopt;
    if (std::optional<QString> texto = Escrito(*bruto))
        return texto;
    const QString naoLido = QStringLiteral("%1 in the settings file %2 is not read as it is "
                                           "written: ")
                                .arg(Nome(s), path);
    if (bruto->endsWith(u';') && Escrito(bruto->chopped(1)))
        throw Exception(naoLido + QStringLiteral("a ; outside double quotes begins a comment; "
                                                 "write a comment on a line of its own, and the "
                                                 "value in double quotes only when the ; belongs "
                                                 "to it"));
    throw Exception(naoLido + QStringLiteral("write it in double quotes, with \\\" for a double "
                                             "quote, \\\\ for a backslash and @@ for a leading @"));
}

// Qt's reading of a setting, which must be the text of its line: another
// spelling of the section or the name makes Qt read another line.
QString Lido(const QSettings &settings, const QString &path, const Ajuste &s,
             const std::optional<QString> &texto) {
    const QVariant lido = settings.value(Chave(s));
    if (texto ? lido.typeId() == QMetaType::QString && lido.toString() == *texto : !lido.isValid())
        return lido.toString();
    throw Exception(QStringLiteral("%1 in the settings file %2 is read from another line than "
                                   "%3= under [%4] (another spelling of the section or the "
                                   "name); write it only on that line")
                        .arg(Nome(s), path, QLatin1String(s.nome), QLatin1String(s.secao)));
}

void RecusaSeFalta(const QString &path, const Ajuste &s, const QString &valor) {
    if (valor.isEmpty())
        throw Exception(QStringLiteral("The settings file %1 does not set %2, %3 (section and "
                                       "setting names as spelled here, capitals included)")
                            .arg(path, Nome(s), QLatin1String(s.papel)));
}

// The scrambler turns each character into two hexadecimal digits only under
// a key of seven plain letters.
void RecusaChaveInvalida(const QString &path, const QString &chave) {
    static const QRegularExpression seteLetras(QStringLiteral("^[A-Za-z]{7}$"));
    RecusaSeFalta(path, kChave, chave);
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
    const Arquivo arquivo = Le(path);
    const QString texto = Texto(path, arquivo.conteudo);
    const std::vector<Linha> linhas = Linhas(texto);
    const std::optional<QString> senha = Bruto(linhas, kSenha);
    const std::optional<QString> chave = Bruto(linhas, kChave);
    RecusaSeExposto(path, arquivo.modo, Guarda(senha), Guarda(chave));
    const std::optional<QString> textoSenha = Significado(path, kSenha, senha);
    const std::optional<QString> textoChave = Significado(path, kChave, chave);
    const std::optional<QString> textoDriver = Significado(path, kDriver, Bruto(linhas, kDriver));

    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        throw Exception(
            QStringLiteral("The settings file %1 is not a settings file that Qt reads").arg(path));
    const QString driver = Lido(settings, path, kDriver, textoDriver);
    Configuracao c{textoDriver ? driver : QStringLiteral("Ora"),
                   Lido(settings, path, kSenha, textoSenha),
                   Lido(settings, path, kChave, textoChave)};
    RecusaChaveInvalida(path, c.chave);
    RecusaSeFalta(path, kSenha, c.password);
    return c;
}
