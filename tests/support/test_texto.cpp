/*
 * Tests RetiraEspacos and CodificaTexto. The mode "C" encodes text into uppercase hexadecimal
 * digits: a start value, then two digits per character, chained through the previous value and a
 * repeating key. The mode "D" decodes it. The tests cover exact results, shape, round trips,
 * malformed input and bad keys.
 */
#include "platform/Exception.h"
#include "support/Texto.h"
#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Key used where the checks concern shape, round trips or empty results rather than exact digits.
const QString kChave = "QUORVEL";

struct Caso {
    const char *modo;
    QString valor;
    QString chave;
    QString esperado;
};

} // namespace

// Only U+0020 is removed; tab and no-break space stay.
TEST(RetiraEspacos, removesOnlyTheSpaceCharacter) {
    EXPECT_EQ(RetiraEspacos("   "), "");
    EXPECT_EQ(RetiraEspacos(" a b "), "ab");
    EXPECT_EQ(RetiraEspacos("a\tb"), "a\tb");
    EXPECT_EQ(RetiraEspacos(QString("a") + QChar(0x00A0) + "b"),
              QString("a") + QChar(0x00A0) + "b");
}

// Worked example, where P is the previous value: 0x5A + 'A' is 155 = 0x9B, and xor 'K' (0x4B)
// gives D0. Then 0xD0 + 'B' is 274, mod 255 is 19 = 0x13, and xor 0x4B gives 58. A single-letter
// key is reused for each character.
TEST(CodificaTexto, knownResults) {
    const Caso casos[] = {
        // Start value 5A, then (P + c) mod 255 xor the key character.
        {"C", "AB", "K", "5AD058"},
        {"D", "5AD058", "K", "AB"},
        {"D", "5ad058", "K", "AB"},              // lower-case digits
        {"D", "5AD0587", "K", "AB"},             // an odd last digit is ignored
        {"D", "5AD", "K", QString(QChar(0xEB))}, // one digit at position 3 is read alone
        {"C", "", kChave, ""},
        {"C", "    ", kChave, ""},
        {"D", "   ", kChave, ""},
        {"c", "AB", kChave, ""}, // modes are case-sensitive
        {"d", "5AD058", "K", ""},
        {"X", "AB", kChave, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CodificaTexto(c.modo, c.valor, c.chave), c.esperado)
            << c.modo << " " << c.valor.toStdString();
}

// The encoding is two digits plus two per character, so "versão 2" with 8 characters gives 18
// digits, all uppercase and repeatable.
TEST(CodificaTexto, encodingShape_startValueThenTwoDigitsPerCharacter) {
    for (const QString &texto : {QString("x"), QString("y"), QString("a b"), QString("versão 2")}) {
        const QString codificado = CodificaTexto("C", texto, kChave);
        EXPECT_EQ(codificado.size(), 2 + 2 * texto.size());
        EXPECT_TRUE(codificado.startsWith("5A"));
        EXPECT_EQ(codificado, codificado.toUpper());
        EXPECT_EQ(CodificaTexto("C", texto, kChave), codificado); // nothing random
    }
    // The start value does not depend on the key or the text.
    EXPECT_TRUE(CodificaTexto("C", "q", "Z").startsWith("5A"));
}

TEST(CodificaTexto, keyStartsAgainAfterItsLastCharacter) {
    // Position 3 meets the first key character again with a two-letter key.
    EXPECT_EQ(CodificaTexto("C", "ABC", "KZ"), CodificaTexto("C", "ABC", "KZK"));
    // Differing third key characters change the third position, so the results differ.
    EXPECT_NE(CodificaTexto("C", "ABC", "KZ"), CodificaTexto("C", "ABC", "KZQ"));
}

TEST(CodificaTexto, decodingGivesTheTextBack) {
    for (const QString &texto : {QString("2"), QString("6"), QString("Inicialização Básica"),
                                 QString(" espaços  "), QString(QChar(1)) + QChar(254)})
        EXPECT_EQ(CodificaTexto("D", CodificaTexto("C", texto, kChave), kChave), texto);
    // Codes 0 and 255 both come back as 255.
    EXPECT_EQ(CodificaTexto("D", CodificaTexto("C", QString(QChar(0)), kChave), kChave),
              QString(QChar(255)));
    // 255 decodes to itself.
    EXPECT_EQ(CodificaTexto("D", CodificaTexto("C", QString(QChar(255)), kChave), kChave),
              QString(QChar(255)));
}

// Too short to hold a character after the start value, or holding non-hexadecimal characters;
// either way EConvertError must be raised.
TEST(CodificaTexto, decodingWhatIsNoHexadecimal_raisesConvertError) {
    for (const char *valor : {"5", "5A", "5AZZ", "5A 1", "G0AA", "5A+1"})
        EXPECT_THROW(CodificaTexto("D", valor, kChave), EConvertError) << valor;
}

// Any Exception type is accepted, for encoding and decoding alike.
TEST(CodificaTexto, emptyKey_raisesForBothModes) {
    EXPECT_THROW(CodificaTexto("C", "AB", ""), Exception);
    EXPECT_THROW(CodificaTexto("D", "5AD058", ""), Exception);
}
