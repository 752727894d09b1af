#include "DialogRecorder.h"

#include <utility>

namespace {

// What Enter gives: the named default button, else OK where offered, else Yes.
int defaultAnswer(const DialogRequest &request) {
    const TMsgDlgBtn button = request.defaultButton.value_or(
        request.buttons.contains(TMsgDlgBtn::mbOK) ? TMsgDlgBtn::mbOK : TMsgDlgBtn::mbYes);
    return button == TMsgDlgBtn::mbNo ? mrNo : button == TMsgDlgBtn::mbYes ? mrYes : mrOk;
}

} // namespace

DialogRecorder::DialogRecorder() : DialogRecorder(defaultAnswer) {}

DialogRecorder::DialogRecorder(Answer answer) {
    SetDialogHandler([this, answer = std::move(answer)](const DialogRequest &request) {
        shown_.append(request);
        return answer(request);
    });
}

DialogRecorder::~DialogRecorder() {
    SetDialogHandler({});
}

const QList<DialogRequest> &DialogRecorder::shown() const {
    return shown_;
}
