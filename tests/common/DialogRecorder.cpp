/*
 * Installs a handler for this object's lifetime that appends each dialog request to shown_ before
 * answering it, and removes it on destruction.
 */
#include "DialogRecorder.h"

#include <utility>

DialogRecorder::DialogRecorder() : DialogRecorder(DefaultResult) {}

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
