#pragma once
// Stands in for the message dialog while it lives: keeps every request and
// answers it, by default with the request's default button.

#include "platform/gui/MessageDialog.h"

#include <QList>
#include <functional>

class DialogRecorder {
  public:
    using Answer = std::function<int(const DialogRequest &)>;

    DialogRecorder();
    explicit DialogRecorder(Answer answer);
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder &) = delete;
    DialogRecorder &operator=(const DialogRecorder &) = delete;

    const QList<DialogRequest> &shown() const;

  private:
    QList<DialogRequest> shown_;
};
