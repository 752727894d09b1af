// Start-up: the data modules first, then the main window, then the event
// loop until the window has closed.

#include "app/Mrv_Dlt.h"
#include "data/Data_Module.h"
#include "data/Data_Module_Cfg.h"
#include "platform/Exception.h"
#include "platform/gui/Application.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvadel"));
    try {
        Tdm dataModule;
        dm = &dataModule;
        Tdm_Cfg cfgModule;
        dm_Cfg = &cfgModule;
        Tfrm_Mrv_Dlt form;
        frm_Mrv_Dlt = &form;
        form.show();
        return QApplication::exec();
    } catch (const Exception &e) {
        Application::ShowException(e);
        return 1;
    }
}
