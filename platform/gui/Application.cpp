#include "platform/gui/Application.h"

#include "platform/Exception.h"
#include "platform/gui/MessageDialog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>

namespace {
bool terminated = false;
}

namespace Application {

void ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void UpdateNow(QWidget *window) {
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
}

void Terminate() {
    terminated = true;
    // Queued, so that the loop ends only after the caller has returned to it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

bool Terminated() {
    return terminated;
}

void ClearTerminated() {
    terminated = false;
}

void ShowException(const std::exception &e) {
    MessageDlg({MessageOf(e), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, std::nullopt});
}

void RunGuarded(const std::function<void()> &handler) noexcept {
    try {
        handler();
    } catch (const std::exception &e) {
        try {
            ShowException(e);
        } catch (...) {
            // The last resort needs no memory: the text is there already.
            std::fputs(e.what(), stderr);
            std::fputc('\n', stderr);
        }
    }
}

} // namespace Application
