/*
 * These tests drive the database upkeep window through the Janela fixture, which opens it
 * connected before each test. Each test sends keys, clicks or application events, or calls
 * Executa, then checks four things: the widgets, the connection in dm, the messages returned by
 * Textos() and recorded in dialogs, and row counts in db. Tests that change the service or the
 * settings file call Fecha first and Abre after, so that start-up reads the new values.
 * Componente, Sonda and BluePixels are local helpers for the layout, key and colour checks.
 */
#include "tests/app/Janela.h"

#include "platform/gui/Application.h"
#include "platform/gui/BitButton.h"
#include "platform/gui/Gauge.h"
#include "support/Funcoes.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// One expected widget: texto is compared only when the widget is a label or a button, and pixels
// is compared with font().pixelSize().
struct Componente {
    const char *nome;
    QRect posicao;
    const char *texto;
    int pixels;
    bool negrito;
};

// Keeps the key codes that reach a control after the form has seen them.
class Sonda : public QObject {
  public:
    QList<std::pair<int, Qt::KeyboardModifiers>> teclas;

  protected:
    // The cast is read only after the KeyPress check succeeds. Bare Shift and Alt presses are
    // skipped, so Shift+F12 leaves one entry rather than two. Returning false lets every event go
    // on to the control.
    bool eventFilter(QObject *, QEvent *event) override {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool modificador = event->type() == QEvent::KeyPress &&
                                 (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Alt);
        if (event->type() == QEvent::KeyPress && !modificador)
            teclas.append({key->key(), key->modifiers()});
        return false;
    }
};

// The message the form shows when Enter is pressed with neither box ticked.
const QString kNenhuma = "Nenhuma opção foi selecionada";

// Pixels of the box's picture in the blue of its enabled text.
int BluePixels(QWidget *box) {
    // Counts pixels with blue above 180 and red and green both below 80. The tests expect more
    // than 20 while the box is enabled and none while it is greyed.
    const QImage image = box->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.blue() > 180 && c.red() < 80 && c.green() < 80;
        }
    return n;
}

} // namespace

// The fixture has already started the form, so an empty Textos() means start-up showed no message.
TEST_F(Janela, startUp_setsTheGlobalsShowsZiviAndConnects) {
    EXPECT_EQ(Filial, 1);
    EXPECT_EQ(Ver_Dad, "2");
    EXPECT_EQ(Ver_Rel, "6");
    EXPECT_EQ(form->lbl_Empresa->text(), "ZIVI");
    EXPECT_TRUE(dm->FDConnection.Connected());
    EXPECT_FALSE(form->chckbx_Inicializa->isChecked());
    EXPECT_FALSE(form->chckbx_Zera_Movimentos->isChecked());
    EXPECT_EQ(form->focusWidget(), form->btbtn_Executar);
    EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(Janela, layout_placesEveryComponentAsDesigned) {
    EXPECT_EQ(form->windowTitle(), "Atualiza a Base de Dados");
    EXPECT_EQ(form->size(), QSize(354, 212));
    EXPECT_FALSE(form->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                        Qt::WindowMaximizeButtonHint));
    const Componente componentes[] = {
        {"gg", {20, 20, 120, 120}, "", 19, true},
        {"lbl_Empresa", {155, 20, 180, 30}, "ZIVI", 16, true},
        {"lbl_Acao", {155, 70, 180, 20}, "ZERA / INICIALIZA", 16, true},
        {"lbl_Tabela", {155, 100, 180, 20}, "TABELAS", 13, true},
        {"chckbx_Inicializa", {25, 150, 135, 17}, "Inicializa (Básico)", 13, true},
        {"chckbx_Zera_Movimentos", {25, 175, 135, 17}, "Zera (Movimentos)", 13, true},
        {"btbtn_Executar", {200, 150, 120, 40}, "Executar", 13, true},
    };
    // Kept in the same order as componentes, because index i pairs them. The objectName check
    // catches a row that has slipped out of place.
    const QWidget *widgets[] = {form->gg,
                                form->lbl_Empresa,
                                form->lbl_Acao,
                                form->lbl_Tabela,
                                form->chckbx_Inicializa,
                                form->chckbx_Zera_Movimentos,
                                form->btbtn_Executar};
    for (size_t i = 0; i < std::size(componentes); ++i) {
        SCOPED_TRACE(componentes[i].nome);
        EXPECT_EQ(widgets[i]->objectName(), componentes[i].nome);
        EXPECT_EQ(widgets[i]->geometry(), componentes[i].posicao);
        EXPECT_EQ(widgets[i]->font().pixelSize(), componentes[i].pixels);
        EXPECT_EQ(widgets[i]->font().bold(), componentes[i].negrito);
        // A widget that is neither a label nor a button gets no text check, so an empty texto is
        // never compared for it.
        if (const auto *label = qobject_cast<const QLabel *>(widgets[i])) {
            EXPECT_EQ(label->text(), componentes[i].texto);
            EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        }
        if (const auto *button = qobject_cast<const QAbstractButton *>(widgets[i])) {
            EXPECT_EQ(button->text(), componentes[i].texto);
        }
    }
    EXPECT_TRUE(form->lbl_Empresa->font().underline());
    EXPECT_EQ(form->btbtn_Executar->icon().pixmap(35, 35).size(), QSize(35, 35));
    EXPECT_EQ(form->btbtn_Executar->Spacing(), 5);
    QWidgetList ordem;
    // Walks the focus chain from the button and keeps only widgets that take Tab focus, stopping
    // at three. This gives the Tab order.
    for (QWidget *w = form->btbtn_Executar; ordem.size() < 3; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            ordem.append(w);
    EXPECT_EQ(ordem, (QWidgetList{form->btbtn_Executar, form->chckbx_Inicializa,
                                  form->chckbx_Zera_Movimentos}));

    // The directory is created first because saving into a missing directory fails.
    QDir().mkpath(MORVADEL_BINARY_DIR "/screenshots");
    EXPECT_TRUE(form->grab().save(MORVADEL_BINARY_DIR "/screenshots/window.png"));
}

TEST_F(Janela, enterWithNoBox_showsNoOptionAndKeepsTheWindow) {
    // Return, keypad Enter and Ctrl+Return each count as Enter, so three presses give three
    // messages.
    for (auto [key, modifiers] :
         {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier},
          std::pair{Qt::Key_Return, Qt::ControlModifier}})
        QTest::keyClick(form->focusWidget(), key, modifiers);
    EXPECT_EQ(Textos(), (QStringList{kNenhuma, kNenhuma, kNenhuma}));
    // Only the first dialog's type is checked; the count of messages comes from Textos().
    EXPECT_EQ(dialogs->shown()[0].type, TMsgDlgType::mtInformation);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(dm->FDConnection.Connected());
}

TEST_F(Janela, escape_closesAndDisconnects) {
    QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(dm->FDConnection.Connected());
    EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(Janela, functionKeys_reachTheControlAsClear) {
    QWidget *target = form->focusWidget();
    Sonda sonda;
    // The probe listens after the form, as the control itself does.
    target->removeEventFilter(form);
    target->installEventFilter(&sonda);
    target->installEventFilter(form);

    // F1, Shift+F12 and Alt+F4 arrive at the probe as Key_Clear with their modifiers kept. F13 and
    // A pass through unchanged. The window staying visible shows that Alt+F4 closed nothing.
    QTest::keyClick(target, Qt::Key_F1);
    QTest::keyClick(target, Qt::Key_F12, Qt::ShiftModifier);
    QTest::keyClick(target, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(target, Qt::Key_F13);
    QTest::keyClick(target, Qt::Key_A);
    const QList<std::pair<int, Qt::KeyboardModifiers>> esperadas = {
        {Qt::Key_Clear, Qt::NoModifier},
        {Qt::Key_Clear, Qt::ShiftModifier},
        {Qt::Key_Clear, Qt::AltModifier},
        {Qt::Key_F13, Qt::NoModifier},
        {Qt::Key_A, Qt::NoModifier}};
    EXPECT_EQ(sonda.teclas, esperadas);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Janela, tickingInicializa_ticksAndGreysZeraThroughANestedRun) {
    // Two spies: one stateChanged signal from each box means Inicializa's change produced exactly
    // one change in Zera.
    QSignalSpy inicializa(form->chckbx_Inicializa, &QCheckBox::stateChanged);
    QSignalSpy zera(form->chckbx_Zera_Movimentos, &QCheckBox::stateChanged);
    QTest::mouseClick(form->chckbx_Inicializa, Qt::LeftButton);
    EXPECT_TRUE(form->chckbx_Zera_Movimentos->isChecked());
    EXPECT_FALSE(form->chckbx_Zera_Movimentos->isEnabled());
    EXPECT_EQ(inicializa.count() + zera.count(), 2); // the handler ran twice

    // Unticking Inicializa enables Zera again but leaves it ticked.
    QTest::mouseClick(form->chckbx_Inicializa, Qt::LeftButton);
    EXPECT_TRUE(form->chckbx_Zera_Movimentos->isChecked());
    EXPECT_TRUE(form->chckbx_Zera_Movimentos->isEnabled());

    // Unticking Zera leaves Inicializa unticked; it does not tick it back.
    QTest::mouseClick(form->chckbx_Zera_Movimentos, Qt::LeftButton);
    EXPECT_FALSE(form->chckbx_Zera_Movimentos->isChecked());
    EXPECT_FALSE(form->chckbx_Inicializa->isChecked());
}

TEST_F(Janela, greyedZera_showsThePlatformsDisabledTextAndIsBlueOnlyWhileEnabled) {
    QCheckBox *zera = form->chckbx_Zera_Movimentos;
    EXPECT_GT(BluePixels(zera), 20);

    QTest::mouseClick(form->chckbx_Inicializa, Qt::LeftButton);
    ASSERT_FALSE(zera->isEnabled());
    EXPECT_EQ(BluePixels(zera), 0);
    // The greyed colour equals the application palette's colour for this box, so the form leaves
    // the disabled text colour alone.
    EXPECT_EQ(zera->palette().color(QPalette::Disabled, QPalette::WindowText),
              QApplication::palette(zera).color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_GT(BluePixels(form->chckbx_Inicializa), 20);

    QTest::mouseClick(form->chckbx_Inicializa, Qt::LeftButton);
    EXPECT_GT(BluePixels(zera), 20);
}

TEST_F(Janela, endOfTheSession_closesTheWaitingWindowAndEndsTheLoop) {
    // A session manager ends the program with the application's quit event.
    QTimer::singleShot(0, qApp, [] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    });
    // A failure after 60 s instead of a hang.
    QTimer refused; // a window that refuses keeps the loop going: end it with 1
    refused.setSingleShot(true);
    QObject::connect(&refused, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    refused.start(60'000);
    // exec returns 0 only if the quit event ended the loop; the timer's exit gives 1.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(dm->FDConnection.Connected());
}

TEST_F(Janela, inputDuringARun_startsNoSecondRunAndDoesNotClose) {
    bool visivel = false, conectado = false, rodando = false;
    // Fires inside Executa's run, so the state captured here is the state while the run is still
    // going.
    QTimer::singleShot(0, form, [&] {
        rodando = form->Rodando();
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
        QTest::mouseClick(form->btbtn_Executar, Qt::LeftButton);
        QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
        form->close();
        visivel = form->isVisible();
        conectado = dm->FDConnection.Connected();
    });
    Executa(false, true);
    EXPECT_TRUE(rodando);
    EXPECT_TRUE(visivel);
    EXPECT_TRUE(conectado);
    // A single message shows that neither the Return press nor the click started a second run.
    EXPECT_EQ(Textos(), QStringList{"Base de Dados \"ZERADA\" com sucesso"});
    EXPECT_EQ(db.count("ACT"), 0);
    // After the run, the window is hidden and disconnected even though Escape and close() during
    // the run did nothing.
    EXPECT_FALSE(form->isVisible()); // the run itself closes the window
    EXPECT_FALSE(dm->FDConnection.Connected());
}

TEST_F(Janela, failedConnectionAtStart_isReportedAndTheRunConnectsAgain) {
    // Closed before the service is changed so that Abre connects with the bad one.
    Fecha();
    db.writeService("nao_existe");
    Abre();
    // Start-up shows one error dialog carrying the server's text, yet the form still opens and
    // fills its label.
    ASSERT_EQ(dialogs->shown().size(), 1);
    EXPECT_EQ(dialogs->shown()[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(Textos()[0].contains("database \"nao_existe\" does not exist"))
        << Textos()[0].toStdString();
    EXPECT_EQ(form->lbl_Empresa->text(), "ZIVI");
    EXPECT_TRUE(form->isVisible());

    // With the service restored, the run connects on its own; the form is not reopened.
    db.writeService(db.name());
    Executa(false, true);
    EXPECT_EQ(Textos().last(), "Base de Dados \"ZERADA\" com sucesso");
    EXPECT_EQ(db.count("ACT"), 0);
}

TEST_F(Janela, failedConnectionAtStartAndAtTheRun_endsWithTheDatabaseText) {
    Fecha();
    db.writeService("nao_existe");
    Abre();
    // The run's second attempt fails too. Its message wraps the server's text in the fixed opening
    // and a closing "!".
    Executa(false, true);
    ASSERT_EQ(Textos().size(), 2);
    EXPECT_TRUE(Textos()[1].startsWith("Não foi possível realizar esta operação!\r\n\r\n"));
    EXPECT_TRUE(Textos()[1].contains("database \"nao_existe\" does not exist"));
    EXPECT_TRUE(Textos()[1].endsWith("!"));
    EXPECT_TRUE(form->TemErro());
    // A failed run marks the form as in error and ends the application.
    EXPECT_TRUE(Application::Terminated());
    EXPECT_FALSE(form->isVisible());
}

// A key that cannot work is reported once at start-up, naming the file and
// the setting; a run then deletes nothing.
TEST_F(Janela, badKeyAtStartUp_isReportedOnceAndTheRunDeletesNothing) {
    // Closed first so that the new settings are read when Abre starts the form.
    Fecha();
    db.writeSettings("PG", TestDatabase::password(), "QUOR1"); // not the length of the good one
    // Counted before Abre, so the final comparison covers both start-up and the run.
    const QStringList antes = Contagens();
    Abre();
    const QString motivo = QString("[Codificacao] Chave in the settings file %1 must be exactly "
                                   "seven letters (A to Z, a to z)")
                               .arg(db.settingsFile());
    ASSERT_EQ(Textos(), QStringList{motivo});
    EXPECT_EQ(dialogs->shown()[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(form->isVisible());

    // With both options set, the run gives the start-up reason again inside the failure text and
    // deletes no rows.
    Executa(true, true);
    EXPECT_EQ(Textos(), (QStringList{motivo, "Não foi possível realizar esta operação!\r\n\r\n" +
                                                 motivo + "!"}));
    EXPECT_TRUE(form->TemErro());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Contagens(), antes);
}
