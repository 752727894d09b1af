/*
 * Tests MessageDlg both as a real modal QMessageBox and through DialogRecorder, and the error
 * report made by Application::RunGuarded. showAndAct queues a zero-delay timer and then calls
 * MessageDlg; the timer fires inside the dialog's modal loop, hands the box to a callback that
 * works it as a user would, and rejects any dialog left open so MessageDlg returns. While a
 * DialogRecorder exists, MessageDlg records each request and gives its answer in place of a real
 * box, and once the recorder is destroyed real dialogs show again. The RunGuarded tests rely on
 * that recorder to read what the error box would have shown.
 */
#include "platform/Exception.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageDialog.h"
#include "tests/common/DialogRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

using enum TMsgDlgType;
using enum TMsgDlgBtn;

// A request holds the text, type, buttons and an optional default button; with std::nullopt the
// tests expect MessageDlg to choose OK or Yes itself.
const DialogRequest OkDialog{
    QStringLiteral("Base de Dados \"ZERADA\" com sucesso"), mtInformation, {mbOK}, std::nullopt};
const DialogRequest YesNoDialog{
    QStringLiteral("Salvar?"), mtConfirmation, {mbYes, mbNo}, std::nullopt};
const DialogRequest NoByDefaultDialog{
    QStringLiteral("Excluir?"), mtConfirmation, {mbYes, mbNo}, mbNo};

// Every dialog still open is closed: a failure in the modal loop then ends
// the test at once instead of leaving it waiting on the dialog.
void closeOpenDialogs() {
    // reject() ends the modal loop of each visible dialog, so MessageDlg returns.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->reject();
}

// Shows the real dialog and, from inside its modal loop, lets `act` work it
// as a user would; whatever `act` does or fails at, no dialog stays open.
int showAndAct(const DialogRequest &request, std::function<void(QMessageBox &)> act) {
    // A zero-delay timer only fires once an event loop runs, here the modal loop that MessageDlg
    // enters.
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            act(*box);
        else
            ADD_FAILURE() << "no message box in the modal loop, the modal widget is "
                          << (modal ? modal->metaObject()->className() : "none");
        // Runs even when a failed ASSERT inside act returned from it early, so the test never
        // hangs on an open box.
        closeOpenDialogs();
    });
    return MessageDlg(request);
}

// Key presses go where a user's keys go: to the widget that has the focus.
void press(QMessageBox &box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Falls back to the box itself when no child has the focus.
    QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, key, modifiers);
}

// Captions include the & mnemonic marker; nullptr means no button carries the caption.
QPushButton *buttonCaptioned(QMessageBox &box, const QString &caption) {
    for (QAbstractButton *button : box.buttons())
        if (button->text() == caption)
            return qobject_cast<QPushButton *>(button);
    return nullptr;
}

TEST(MessageDialog, realDialog_returnsTheModalResultOfTheButtonThatClosedIt) {
    const struct {
        const char *name;
        const DialogRequest &request;
        std::function<void(QMessageBox &)> act;
        int expected;
    } cases[] = {
        {"Enter on OK", OkDialog, [](QMessageBox &box) { press(box, Qt::Key_Return); }, mrOk},
        {"Enter on Yes/No", YesNoDialog, [](QMessageBox &box) { press(box, Qt::Key_Return); },
         mrYes},
        {"Enter on No by default", NoByDefaultDialog,
         [](QMessageBox &box) { press(box, Qt::Key_Enter); }, mrNo},
        {"click No", YesNoDialog,
         [](QMessageBox &box) {
             QPushButton *no = buttonCaptioned(box, QStringLiteral("&No"));
             ASSERT_NE(no, nullptr);
             QTest::mouseClick(no, Qt::LeftButton);
         },
         mrNo},
        {"Escape on Yes/No", YesNoDialog, [](QMessageBox &box) { press(box, Qt::Key_Escape); },
         mrNo},
        {"Escape on OK", OkDialog, [](QMessageBox &box) { press(box, Qt::Key_Escape); }, mrOk},
        {"close box on Yes/No", YesNoDialog, [](QMessageBox &box) { box.close(); }, mrNo},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(showAndAct(c.request, c.act), c.expected);
    }
}

TEST(MessageDialog, type_givesTitleIconAndCaptions) {
    const struct {
        DialogRequest request;
        QString title;
        QMessageBox::Icon icon;
        QStringList captions;
        QString defaultCaption;
    } cases[] = {
        {{QStringLiteral("a\r\nb"), mtInformation, {mbOK}, std::nullopt},
         QStringLiteral("Information"),
         QMessageBox::Information,
         {QStringLiteral("OK")},
         QStringLiteral("OK")},
        {{QStringLiteral("a\r\nb"), mtError, {mbOK}, std::nullopt},
         QStringLiteral("Error"),
         QMessageBox::Critical,
         {QStringLiteral("OK")},
         QStringLiteral("OK")},
        {{QStringLiteral("a\r\nb"), mtConfirmation, {mbYes, mbNo}, std::nullopt},
         QStringLiteral("Confirm"),
         QMessageBox::Question,
         {QStringLiteral("&No"), QStringLiteral("&Yes")},
         QStringLiteral("&Yes")},
        {{QStringLiteral("a\r\nb"), mtConfirmation, {mbYes, mbNo}, mbNo},
         QStringLiteral("Confirm"),
         QMessageBox::Question,
         {QStringLiteral("&No"), QStringLiteral("&Yes")},
         QStringLiteral("&No")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // The box is inspected from inside its own modal loop and then rejected by showAndAct, so
        // the result is not checked.
        showAndAct(c.request, [&c](QMessageBox &box) {
            EXPECT_EQ(box.windowTitle(), c.title);
            EXPECT_EQ(box.icon(), c.icon);
            EXPECT_EQ(box.text(), c.request.text);
            QStringList captions;
            for (QAbstractButton *button : box.buttons())
                captions.append(button->text());
            // Sorting makes the check independent of the order in which the box lists its buttons.
            captions.sort();
            EXPECT_EQ(captions, c.captions);
            ASSERT_NE(box.defaultButton(), nullptr);
            EXPECT_EQ(box.defaultButton()->text(), c.defaultCaption);
            // The default button must also hold the focus, which is where Return goes.
            EXPECT_EQ(box.focusWidget(), box.defaultButton());
        });
    }
}

TEST(MessageDialog, ctrlC_copiesTitleTextAndCaptionsInTheClassicLayout) {
    const struct {
        DialogRequest request;
        QString expected;
    } cases[] = {
        {{QStringLiteral("Linha 1\r\nLinha 2"), mtConfirmation, {mbYes, mbNo}, mbNo},
         QStringLiteral("---------------------------\r\nConfirm\r\n"
                        "---------------------------\r\nLinha 1\r\nLinha 2\r\n"
                        "---------------------------\r\nYes   No   \r\n"
                        "---------------------------\r\n")},
        {{QStringLiteral("Não foi possível"), mtError, {mbOK}, std::nullopt},
         QStringLiteral("---------------------------\r\nError\r\n"
                        "---------------------------\r\nNão foi possível\r\n"
                        "---------------------------\r\nOK   \r\n"
                        "---------------------------\r\n")},
    };
    for (const auto &c : cases) {
        // Clearing first keeps text left over from an earlier case from passing.
        QGuiApplication::clipboard()->clear();
        showAndAct(c.request, [](QMessageBox &box) {
            press(box, Qt::Key_C, Qt::ControlModifier);
            // Ctrl+C must copy without closing the box.
            EXPECT_TRUE(box.isVisible());
        });
        // Each part sits between lines of dashes with CR LF endings, and each caption appears
        // without its & followed by three spaces.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.expected);
    }
}

TEST(MessageDialog, screenshot_ofAFailureReportIsSaved) {
    // The only check is that the folder exists and the image of a two-paragraph failure report
    // saves.
    const QString folder = QStringLiteral(MORVADEL_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const DialogRequest failure{QStringLiteral("Não foi possível realizar esta operação!\r\n\r\n"
                                               "relation \"cfg\" does not exist!"),
                                mtInformation,
                                {mbOK},
                                std::nullopt};
    showAndAct(failure, [&folder](QMessageBox &box) {
        EXPECT_TRUE(box.grab().save(folder + QStringLiteral("/dialog.png")));
    });
}

TEST(MessageDialog, recorder_recordsEachRequestAndAnswersItsDefaultButton) {
    DialogRecorder recorder;
    // Without an answer function the recorder answers with the default button: OK, Yes when none
    // is given, and No when it is named.
    EXPECT_EQ(MessageDlg(OkDialog), mrOk);
    EXPECT_EQ(MessageDlg(YesNoDialog), mrYes);
    EXPECT_EQ(MessageDlg(NoByDefaultDialog), mrNo);
    ASSERT_EQ(recorder.shown().size(), 3);
    EXPECT_EQ(recorder.shown()[0].text, OkDialog.text);
    EXPECT_EQ(recorder.shown()[1].type, mtConfirmation);
    EXPECT_EQ(recorder.shown()[2].defaultButton, mbNo);
}

TEST(MessageDialog, recorder_passesItsAnswerOn) {
    // A given answer function replaces the default-button answer for every request.
    DialogRecorder recorder([](const DialogRequest &) { return mrNo; });
    EXPECT_EQ(MessageDlg(OkDialog), mrNo);
}

TEST(MessageDialog, recorderGone_realDialogShowsAgain) {
    { DialogRecorder recorder; }
    bool shown = false;
    EXPECT_EQ(showAndAct(OkDialog,
                         [&shown](QMessageBox &box) {
                             shown = true;
                             press(box, Qt::Key_Return);
                         }),
              mrOk);
    // The flag proves that a real box reached the modal loop rather than an answer coming from a
    // recorder.
    EXPECT_TRUE(shown);
}

} // namespace

// A failure that leaves a handler, the tool's own or the standard library's,
// is shown in an error box with a text that says what went wrong.
TEST(DefaultErrorReport, anyFailureOfAHandler_isShownInAnErrorBox) {
    const struct {
        const char *name;
        std::function<void()> fails;
        const char *text;
    } cases[] = {
        {"the tool's own", [] { throw EDatabaseError("the server has gone"); },
         "the server has gone"},
        {"no memory", [] { throw std::bad_alloc(); }, "Out of memory"},
        {"another of the library", [] { throw std::out_of_range("vector::_M_range_check"); },
         "Internal error: vector::_M_range_check"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder per case, so exactly one error dialog must be recorded for each
        // failure.
        DialogRecorder recorder;
        Application::RunGuarded(c.fails);
        ASSERT_EQ(recorder.shown().size(), 1);
        EXPECT_EQ(recorder.shown()[0].text, c.text);
        EXPECT_EQ(recorder.shown()[0].type, mtError);
    }
}

// The report failing in turn (no memory left for the box): the failure's
// text goes to standard error, and nothing leaves the handler.
TEST(DefaultErrorReport, aReportThatFailsInTurn_leavesTheTextOnStandardError) {
    // The recorder throwing bad_alloc stands for a report that itself fails; if RunGuarded let
    // that escape, the test would end with an uncaught exception.
    DialogRecorder recorder([](const DialogRequest &) -> int { throw std::bad_alloc(); });
    ::testing::internal::CaptureStderr();
    Application::RunGuarded([] { throw EDatabaseError("the server has gone"); });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "the server has gone\n");
}
