#pragma once
// The platform's modal message dialog, with one seam through which tests
// answer dialogs instead of a person.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

enum class TMsgDlgType { mtInformation, mtError, mtConfirmation };
enum class TMsgDlgBtn { mbOK, mbYes, mbNo };

// Modal results of the buttons.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

struct DialogRequest {
    QString text;
    TMsgDlgType type;
    QList<TMsgDlgBtn> buttons;
    // The button that Enter presses; without one, OK where offered, else Yes.
    std::optional<TMsgDlgBtn> defaultButton;
};

// Shows the dialog modally and returns the modal result of the button that
// closed it. Titles: "Information", "Error", "Confirm"; captions "OK", "&Yes",
// "&No". Ctrl+C copies title, text and captions to the clipboard.
int MessageDlg(const DialogRequest &request);

// The modal result of the button that Enter presses on this dialog.
int DefaultResult(const DialogRequest &request);

// Replaces the real dialog (tests); an empty handler restores it.
using DialogHandler = std::function<int(const DialogRequest &)>;
void SetDialogHandler(DialogHandler handler);
