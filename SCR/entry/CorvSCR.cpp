// CorvSCR's process entry; the handler's own start-up is HandleSaverCommand().
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include "SCR/Handler.h"
#include "platform/Paths.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/SaverPasswordDlg.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ui::installPlatformHandlers();
    ui::installSaverPasswordDialogs();
    InstallHandlerSignals();

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const QString appFolder = platform::toWindows(QCoreApplication::applicationDirPath());

    ui::runUserEvent([&] { HandleSaverCommand(args.join(QLatin1Char(' ')), appFolder); });
    if (ui::Forms().empty())
        return 0;
    // Only the preview lives on; it ends the program by unloading the hidden window. A
    // foreign window exists by then, so the loop is left with exit, not quit.
    ui::setLastFormUnloadedHandler([] {
        QTimer::singleShot(0, [] {
            if (ui::Forms().empty())
                QCoreApplication::exit(0);
        });
    });
    return app.exec();
}
