/*
 * Implements the space remover and a chained scrambler. Each character is added to the previous
 * output byte modulo 255, XORed with the next key character and written as two hex digits after a
 * fixed leading pair. Decoding takes the leading pair as the first previous byte and undoes each
 * step in the same key order.
 */
#include "support/Texto.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cctype>

namespace {

// Every encoding begins with this byte; whatever decodes stored texts needs it.
constexpr int kInicio = 0x5A;

// Always at least two upper-case digits, with a leading zero where needed, so 10 gives "0A".
QString Hex(int value) {
    return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// The one or two characters at the 0-based position, read as hexadecimal.
int LeHex(const QString &texto, qsizetype pos) {
    const QString digits = texto.mid(pos, 2);
    // Only ASCII hex digits pass. A single digit left at the end of the text is read alone, and an
    // empty read throws.
    const auto isHex = [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.toLatin1()); };
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isHex))
        throw EConvertError(QStringLiteral("'%1' is not a valid hexadecimal value").arg(digits));
    return digits.toInt(nullptr, 16);
}

// Steps through the key, starting again after its last character.
class Chave {
  public:
    explicit Chave(const QString &chave) : chave_(chave) {
        if (chave_.isEmpty())
            throw Exception(QStringLiteral("A chave de codificação está vazia"));
    }
    int Proxima() {
        // pos_ is 1-based after the step, so a key of length 3 yields positions 1, 2, 3, 1, and so
        // on.
        pos_ = pos_ < chave_.size() ? pos_ + 1 : 1;
        return chave_[pos_ - 1].unicode();
    }

  private:
    // Holds a reference, so the key string must outlive the Chave.
    const QString &chave_;
    qsizetype pos_ = 0;
};

QString Codifica(const QString &valor, Chave chave) {
    int p = kInicio;
    QString resultado = Hex(p);
    for (const QChar c : valor) {
        // With key "A" and text "A": (90 + 65) % 255 = 155, and 155 ^ 65 = 218, so the result is
        // "5ADA".
        const int v = ((p + c.unicode()) % 255) ^ chave.Proxima();
        resultado += Hex(v);
        p = v;
    }
    return resultado;
}

QString Decodifica(const QString &valor, Chave chave) {
    int p = LeHex(valor, 0);
    QString resultado;
    qsizetype i = 2; // the third character
    do {
        const int d = LeHex(valor, i);
        const int f = d ^ chave.Proxima();
        // Undoes the modulo. For "5ADA" with key "A", f = 218 ^ 65 = 155, which is above 90,
        // giving 65, which is 'A'. An f at or below p wraps by adding 255.
        const int c = f > p ? f - p : f - p + 255;
        resultado += QChar(char16_t(c));
        p = d;
        i += 2;
    } while (i + 1 < valor.size());
    return resultado;
}

} // namespace

QString RetiraEspacos(const QString &pValor) {
    QString resultado = pValor;
    resultado.remove(QLatin1Char(' '));
    return resultado;
}

QString CodificaTexto(const QString &pModo, const QString &pValor, const QString &pChave) {
    // A text of only spaces counts as blank, yet a text that merely contains spaces is processed
    // whole, spaces included.
    if (RetiraEspacos(pValor).isEmpty())
        return {};
    QString resultado;
    if (pModo == QLatin1String("C"))
        resultado = Codifica(pValor, Chave(pChave));
    if (pModo == QLatin1String("D"))
        resultado = Decodifica(pValor, Chave(pChave));
    return resultado;
}
