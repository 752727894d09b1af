#pragma once
// What the tool asks of the application object beyond Qt's own loop.

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace Application {

// Handles every pending event, as a long procedure does between its steps.
void ProcessMessages();

// Paints at once what is waiting to be painted in the window, as a long
// procedure does to show its progress; what has not changed is not redrawn.
void UpdateNow(QWidget *window);

// Ends the event loop once control is back in it.
void Terminate();
bool Terminated();
void ClearTerminated(); // a new run in the same process (tests)

// The default error report: an error box with the failure's text.
void ShowException(const std::exception &e);

// Runs a handler as the event loop runs one: any failure that leaves it, the
// tool's own or the standard library's, goes to the default error report, and
// when that fails in turn (no memory left for the box), its text goes to
// standard error. Nothing leaves it.
void RunGuarded(const std::function<void()> &handler) noexcept;

} // namespace Application
