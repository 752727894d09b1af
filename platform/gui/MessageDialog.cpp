/*
 * Builds a QMessageBox from a DialogRequest through two tables: one per dialog type (title and
 * icon), one per button (caption, Qt standard button, modal result). MessageDlg hands the request
 * to the installed handler when there is one. Otherwise it runs the box modally and maps the
 * clicked Qt button back to a modal result through the same button table. DefaultResult applies
 * the same default-button rule the box uses, so a handler can answer as Enter would.
 */
#include "platform/gui/MessageDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace {

struct TypeLook {
    TMsgDlgType type;
    const char *title;
    QMessageBox::Icon icon;
};

constexpr TypeLook TypeLooks[] = {
    {TMsgDlgType::mtInformation, "Information", QMessageBox::Information},
    {TMsgDlgType::mtError, "Error", QMessageBox::Critical},
    {TMsgDlgType::mtConfirmation, "Confirm", QMessageBox::Question},
};

struct ButtonLook {
    TMsgDlgBtn button;
    const char *caption;
    QMessageBox::StandardButton standard;
    int modalResult;
};

constexpr ButtonLook ButtonLooks[] = {
    {TMsgDlgBtn::mbOK, "OK", QMessageBox::Ok, mrOk},
    {TMsgDlgBtn::mbYes, "&Yes", QMessageBox::Yes, mrYes},
    {TMsgDlgBtn::mbNo, "&No", QMessageBox::No, mrNo},
};

const TypeLook &lookOf(TMsgDlgType type) {
    // The found row is dereferenced unchecked, so every enumerator needs a row in its table; each
    // of the current enumerators has one.
    return *std::ranges::find(TypeLooks, type, &TypeLook::type);
}

const ButtonLook &lookOf(TMsgDlgBtn button) {
    return *std::ranges::find(ButtonLooks, button, &ButtonLook::button);
}

// The platform's rule when the caller names no default button.
TMsgDlgBtn defaultButtonOf(const DialogRequest &request) {
    if (request.defaultButton)
        return *request.defaultButton;
    // Example: buttons {Yes, No} with no default give Yes; {OK} gives OK.
    return request.buttons.contains(TMsgDlgBtn::mbOK) ? TMsgDlgBtn::mbOK : TMsgDlgBtn::mbYes;
}

// The classic message-box text that Ctrl+C puts on the clipboard.
QString clipboardText(const DialogRequest &request) {
    // Lines end in CR LF, and captions lose their & mnemonic, so "&Yes" is copied as "Yes".
    const QString separator = QStringLiteral("---------------------------\r\n");
    QString captions;
    for (TMsgDlgBtn button : request.buttons)
        captions +=
            QString::fromLatin1(lookOf(button).caption).remove(u'&') + QStringLiteral("   ");
    return separator + QString::fromLatin1(lookOf(request.type).title) + QStringLiteral("\r\n") +
           separator + request.text + QStringLiteral("\r\n") + separator + captions +
           QStringLiteral("\r\n") + separator;
}

class MessageBox : public QMessageBox {
  public:
    explicit MessageBox(const DialogRequest &request) : request_(request) {
        const TypeLook &look = lookOf(request.type);
        setWindowTitle(QString::fromLatin1(look.title));
        setIcon(look.icon);
        setTextFormat(Qt::PlainText);
        setText(request.text);
        for (TMsgDlgBtn button : request.buttons) {
            const ButtonLook &buttonLook = lookOf(button);
            // Adding by standard button keeps Qt's role and lets modalResult find the button
            // again; only the caption is replaced.
            addButton(buttonLook.standard)->setText(QString::fromLatin1(buttonLook.caption));
        }
        setDefaultButton(lookOf(defaultButtonOf(request)).standard);
    }

    int modalResult() const {
        for (const ButtonLook &look : ButtonLooks)
            if (QAbstractButton *offered = button(look.standard);
                offered && offered == clickedButton())
                return look.modalResult;
        return mrNone;
    }

  protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(clipboardText(request_));
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

  private:
    // This is a reference, so it refers to the request only while that request exists. MessageDlg
    // keeps the box local to its own call.
    const DialogRequest &request_;
};

DialogHandler &installedHandler() {
    // The function-local static exists from its first use, whatever the order of initialisation.
    // It stays empty until SetDialogHandler installs a handler.
    static DialogHandler handler;
    return handler;
}

} // namespace

int DefaultResult(const DialogRequest &request) {
    return lookOf(defaultButtonOf(request)).modalResult;
}

int MessageDlg(const DialogRequest &request) {
    // When a handler is set, it answers instead of a person and no box is built.
    if (const DialogHandler &handler = installedHandler())
        return handler(request);
    // Escape and the close box press the button Qt picks: No where offered, else OK.
    MessageBox box(request);
    box.exec();
    return box.modalResult();
}

void SetDialogHandler(DialogHandler handler) {
    // Moving an empty function in brings back the real box, because MessageDlg tests the handler
    // for emptiness.
    installedHandler() = std::move(handler);
}
