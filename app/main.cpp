// The program: the start-up, then the event loop until the window has closed.

#include "app/Inicio.h"
#include "platform/Exception.h"
#include "platform/gui/Application.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    // The settings are kept under the name; the desktop shows the display name.
    QApplication::setApplicationName(QStringLiteral("Morvadel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Morvadel"));
    try {
        Programa programa;
        return QApplication::exec();
    } catch (const Exception &e) {
        Application::ShowException(e);
        return 1;
    }
}
