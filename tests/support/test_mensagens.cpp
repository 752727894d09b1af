/*
 * Checks ExibeMensagem, which shows a numbered catalogue message through a dialog. Each check
 * builds a DialogRecorder, which captures every dialog request made while it lives, optionally
 * answering through a supplied function. The check calls ExibeMensagem with a number and a
 * complement, then compares the recorded text, type, buttons and default button, and the returned
 * value. The fixture puts the global Nome_Usuario back after each test, because the composition
 * cases overwrite it.
 */
#include "support/Funcoes.h"
#include "support/Mensagens.h"
#include "tests/common/DialogRecorder.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using enum TMsgDlgType;
using enum TMsgDlgBtn;

// Keeps the shared user name of one test from leaking into the next.
class Mensagens : public ::testing::Test {
  protected:
    // Runs after the test body, so the value captured when the fixture was built is restored even
    // when an assertion ended the test early.
    ~Mensagens() override { Nome_Usuario = savedUserName_; }

  private:
    // Initialized at construction, before the test body assigns Nome_Usuario.
    QString savedUserName_ = Nome_Usuario;
};

// One composition case: numero picks the catalogue entry, userName is stored into Nome_Usuario
// before the call, and expected is the exact dialog text, line breaks and spaces included.
struct Composition {
    uint16_t numero;
    const char16_t *userName;
    const char16_t *complemento;
    const char16_t *expected;
};

// One case per way the catalogue joins its segments.
constexpr Composition Compositions[] = {
    {227, u"", u"Nenhuma opção foi selecionada", u"Nenhuma opção foi selecionada"},
    {227, u"", u"", u""},
    {228, u"", u"  sem ajuste \r\n", u"  sem ajuste \r\n"},
    {253, u"", u"\r\nrelation \"cfg\" does not exist!",
     u"Não foi possível realizar esta operação!\r\n\r\nrelation \"cfg\" does not exist!"},
    {263, u"", u"", u"\r\n"},
    {263, u"", u"Aviso", u"\r\nAviso"},
    {309, u"", u"Venda", u"Pedido deve ser do tipo = Venda"},
    {430, u"", u"08:00", u"Hora inicial maior que hora final.08:00"},
    {427, u"", u"Dados demais", u"Dados demais\r\n\r\nReduza o período ou altere alguns filtros."},
    {247, u"", u"A variedade",
     u"A variedade\r\n\r\nconstante na Etiqueta é\r\ndiferente do que foi informado!"},
    {333, u"", u"15",
     u"Valor digitado fora do intervalo permitido!\r\n\r\n15\r\n\r\nPermanece o valor digitado?"},
    {288, u"", u"", u", ATENÇÃO: \r\n"},
    {288, u"", u"Estoque baixo", u", ATENÇÃO: \r\nEstoque baixo"},
    {295, u"Ana", u"Relatório 12",
     u"Ana, você não tem permissão para selecionar esse relatório.\r\n\r\n"
     u"Favor entrar em contato como o Administrador do Sistema.\r\nRelatório 12"},
    {252, u"", u"10", u"Quantidade digitada deve ser \r\nmaior ou igual a quantidade lida!\r\n10"},
    {287, u"", u"", u"Não existe baixa \r\n"},
};

// A fresh recorder per case means shown() holds only this call's request. For example, 263 with an
// empty complement must still give "\r\n", so a segment is kept even when the complement adds
// nothing.
TEST_F(Mensagens, segments_joinIntoTheMessageWithNothingAddedOrTrimmed) {
    for (const Composition &c : Compositions) {
        SCOPED_TRACE(c.numero);
        Nome_Usuario = QString::fromUtf16(c.userName);
        DialogRecorder recorder;
        ExibeMensagem(c.numero, QString::fromUtf16(c.complemento));
        ASSERT_EQ(recorder.shown().size(), 1);
        EXPECT_EQ(recorder.shown().first().text, QString::fromUtf16(c.expected));
    }
}

// One dialog-kind case: enterGives is what ExibeMensagem must return when the recorder is given no
// answer function. In these cases that is 7 where mbNo is the default button, 6 for the other
// Yes/No entries and 1 for OK.
struct KindCase {
    uint16_t numero;
    TMsgDlgType type;
    QList<TMsgDlgBtn> buttons;
    std::optional<TMsgDlgBtn> defaultButton;
    uint16_t enterGives;
};

const KindCase KindCases[] = {
    {227, mtInformation, {mbOK}, std::nullopt, 1},
    {228, mtError, {mbOK}, std::nullopt, 1},
    {229, mtConfirmation, {mbYes, mbNo}, std::nullopt, 6},
    {230, mtConfirmation, {mbYes, mbNo}, mbNo, 7},
    {333, mtConfirmation, {mbYes, mbNo}, std::nullopt, 6},
};

TEST_F(Mensagens, kind_fixesTypeButtonsAndDefaultButton) {
    for (const KindCase &c : KindCases) {
        SCOPED_TRACE(c.numero);
        DialogRecorder recorder;
        // The complement is arbitrary here; only the kind and the returned value are checked.
        EXPECT_EQ(ExibeMensagem(c.numero, QStringLiteral("x")), c.enterGives);
        ASSERT_EQ(recorder.shown().size(), 1);
        const DialogRequest &shown = recorder.shown().first();
        EXPECT_EQ(shown.type, c.type);
        EXPECT_EQ(shown.buttons, c.buttons);
        EXPECT_EQ(shown.defaultButton, c.defaultButton);
    }
}

// Walks all 65536 numbers against one recorder. A number counts as catalogued only if the call
// added a request. The expected list is 227 to 450 without 412, which is 223 numbers. The expected
// type is mtError for 228, mtConfirmation for the listed set and mtInformation otherwise.
TEST_F(Mensagens, everyNumber_showsADialogOfItsKindOnlyWhenCatalogued) {
    const std::set<int> confirmations = {229, 230, 236, 238, 240, 262, 278, 279, 280, 307,
                                         323, 328, 333, 337, 346, 375, 377, 379, 381, 391,
                                         415, 417, 420, 433, 439, 440, 441, 443, 447, 448};
    DialogRecorder recorder;
    QList<int> catalogued;
    // An int counter is used because a uint16_t would wrap from 0xFFFF back to 0 and the loop
    // would never end.
    for (int numero = 0; numero <= 0xFFFF; ++numero) {
        const qsizetype before = recorder.shown().size();
        const uint16_t result = ExibeMensagem(static_cast<uint16_t>(numero), QString());
        // The recorder is shared, so a shown dialog is detected by growth of the list rather than
        // by its size.
        if (recorder.shown().size() == before) {
            EXPECT_EQ(result, 0) << numero;
            continue;
        }
        catalogued.append(numero);
        const TMsgDlgType expected = numero == 228                    ? mtError
                                     : confirmations.contains(numero) ? mtConfirmation
                                                                      : mtInformation;
        EXPECT_EQ(recorder.shown().last().type, expected) << numero;
    }
    QList<int> expected;
    for (int numero = 227; numero <= 450; ++numero)
        if (numero != 412)
            expected.append(numero);
    EXPECT_EQ(catalogued, expected);
}

TEST_F(Mensagens, unknownNumber_showsNothingAndReturnsZero) {
    for (uint16_t numero : {0, 226, 412, 451, 65535}) {
        SCOPED_TRACE(numero);
        // Answering mrYes means a dialog shown by mistake would make the return nonzero, not just
        // add to the list.
        DialogRecorder recorder([](const DialogRequest &) { return mrYes; });
        EXPECT_EQ(ExibeMensagem(numero, QStringLiteral("x")), 0);
        EXPECT_TRUE(recorder.shown().isEmpty());
    }
}

// Only the low 16 bits of the dialog answer survive. For example, 0x10006 comes back as 6.
TEST_F(Mensagens, dialogResult_isReturnedNarrowedTo16Bits) {
    const struct {
        uint16_t numero;
        int answer;
        uint16_t expected;
    } cases[] = {{227, mrOk, 1}, {229, mrYes, 6}, {229, mrNo, 7}, {230, 0x10006, 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // Capturing c by reference is enough because the recorder dies within the same iteration.
        DialogRecorder recorder([&c](const DialogRequest &) { return c.answer; });
        EXPECT_EQ(ExibeMensagem(c.numero, QString()), c.expected);
    }
}

} // namespace
