// Whole-run driver of bench/copy_move.sh: one run of Copy Image(s), Move Image(s), Copy From
// Floppy or the package build over the pictures of a host folder, from the command button's
// click to the end of the command (the last file written and synced), every question answered
// Yes. Prints the time in milliseconds.
//
//   copy_driver copy|move|floppy|package <drive C: host folder>
//     copy, move: the pictures of C:\src into C:\dst; floppy: A: is that folder, into C:\dst;
//     package: C:\shows\big.cvq (naming the pictures) into C:\pkg, program files from C:\prog.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>

#include "app/MainModule.h"
#include "filetools/CopyImagesFrm.h"
#include "filetools/frmCopyFloppy.h"
#include "package/PackageFrm.h"
#include "platform/Paths.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: copy_driver copy|move|floppy|package <host folder>\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString root = QString::fromLocal8Bit(argv[2]);
    platform::DriveInfo c;
    c.letter = QChar('C');
    c.hostRoot = root;
    platform::DriveInfo a;
    a.letter = QChar('A');
    a.hostRoot = root + QStringLiteral("/src");
    a.type = platform::DriveType::Removable;
    platform::Drives::setTable({a, c});
    platform::Drives::setCurrentDrive(QChar('C'));
    ResetModuleVariables();
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    gDefaultFloppy = QStringLiteral("A:\\");
    gAppPath = QStringLiteral("C:\\prog\\");
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest&) { return int(ui::kYes); });
    ui::Screen::setMousePointer(ui::kDefault);

    QElapsedTimer clock;
    if (mode == QLatin1String("copy") || mode == QLatin1String("move")) {
        CopyMoveImagesFrm& f = mode == QLatin1String("move") ? static_cast<CopyMoveImagesFrm&>(frmMoveImages::instance())
                                                             : static_cast<CopyMoveImagesFrm&>(frmCopyImages::instance());
        f.Dir1->setPath(QStringLiteral("C:\\src"));
        f.Dir2->setPath(QStringLiteral("C:\\dst"));
        f.CmdAll_Click();
        clock.start();
        f.CmdCopy->Click();
    } else if (mode == QLatin1String("floppy")) {
        frmCopyFloppy& f = frmCopyFloppy::instance();
        f.Load();
        f.Dir2->setPath(QStringLiteral("C:\\dst"));
        f.CmdAll_Click();
        ui::Screen::setMousePointer(ui::kDefault);
        clock.start();
        f.CmdCopy->Click();
    } else if (mode == QLatin1String("package")) {
        PackageFrm& f = PackageFrm::instance();
        f.Dir1->setPath(QStringLiteral("C:\\shows"));
        f.File1->setListIndex(0);
        f.Dir2->setPath(QStringLiteral("C:\\pkg"));
        f.txtName->setText(QStringLiteral("Big"));
        clock.start();
        f.CmdPackage_Click();
    } else {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("%.1f\n", ms);
    return 0;
}
