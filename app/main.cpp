// The program: the start-up, then the event loop until the window has closed.

#include "app/Inicio.h"
#include "platform/gui/Application.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    // The program's title: the settings are kept under it and the desktop
    // names the program after it (the window's class and its icon name). It
    // is not the display name, which Qt would append to every caption.
    QApplication::setApplicationName(QStringLiteral("Morvadel"));
    int status = 1; // also when a failure leaves the start-up or the loop
    Application::RunGuarded([&status] {
        Programa programa;
        const int loop = QApplication::exec();
        // A run that stopped or was refused ends the program with 1, so that
        // a script that starts it can tell a failed reset from a good one.
        status = programa.form().TemErro() ? 1 : loop;
    });
    return status;
}
