// CorvMain's process entry; the program's own start-up is Main().
#include <QApplication>
#include <QDir>
#include <QTimer>

#include "app/Startup.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/SaverPasswordDlg.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program ends when its last window is unloaded, not when one is hidden.
    app.setQuitOnLastWindowClosed(false);
    // Help window, pointer hiding, the delete question and the password dialogs.
    ui::installPlatformHandlers();
    ui::installSaverPasswordDialogs();

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    setCommandLine(buildCommandLine(args, QDir::currentPath()));

    ui::runUserEvent([] { Main(); });
    if (ui::Forms().empty())
        return 0;

    // The program ends when its last window is unloaded; the check waits for the events
    // queued by that unload, since a window may load another on its way out.
    ui::setLastFormUnloadedHandler([] {
        QTimer::singleShot(0, [] {
            if (ui::Forms().empty())
                QCoreApplication::exit(0);
        });
    });
    return app.exec();
}
