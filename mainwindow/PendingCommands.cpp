// Stand-ins for commands of the main window that other folders will define. When a folder
// defines one of these handlers, delete its stand-in here.
#include "mainwindow/PendingCommands.h"

#include "mainwindow/MainViewFrm.h"

#include <QDebug>

QStringList& pendingCommandLog()
{
    static QStringList log;
    return log;
}

namespace {

[[maybe_unused]] void pending(const char* name)
{
    pendingCommandLog().append(QString::fromLatin1(name));
    qInfo("Corvala: %s is not available in this build yet", name);
}

} // namespace

#define PENDING(item) \
    void MainViewFrm::item##_Click() { pending(#item); }
