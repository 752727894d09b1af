#pragma once
// What the tool asks of the application object beyond Qt's own loop.

#include <QString>

class Exception;

namespace Application {

// Handles every pending event, as a long procedure does between its steps.
void ProcessMessages();

// Ends the event loop once control is back in it.
void Terminate();
bool Terminated();
void ClearTerminated(); // a new run in the same process (tests)

// The default error report: an error box with the failure's text.
void ShowException(const Exception &e);

} // namespace Application
