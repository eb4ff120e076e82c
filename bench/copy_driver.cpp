// Whole-run driver of bench/copy_move.sh: one run of Copy Image(s), Move Image(s), Copy From
// Floppy or the package build over the pictures of a host folder, in its shown dialog, from the
// Yes to the run's question to the end of the command (the last file written and synced), every
// question answered Yes. The button is clicked with a real event. Prints the time in
// milliseconds. The platform is the caller's (xcb on the bench's X server; offscreen as a
// secondary measure).
//
//   copy_driver copy|move|floppy|package <drive C: host folder>
//     copy, move: the pictures of C:\src into C:\dst; floppy: A: is that folder, into C:\dst;
//     package: C:\shows\big.cvq (naming the pictures) into C:\pkg, program files from C:\prog.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

#include "app/MainModule.h"
#include "filetools/CopyImagesFrm.h"
#include "filetools/WaitCopyFrm.h"
#include "filetools/frmCopyFloppy.h"
#include "package/PackageFrm.h"
#include "platform/Paths.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

namespace {

// Shows the dialog as the main window's command would leave it (modeless here, so the driver
// keeps control) and waits until the X server has it on screen.
void showAndWait(ui::Form& f)
{
    f.Show();
    if (!QTest::qWaitForWindowExposed(&f, 5000))
        std::fprintf(stderr, "copy_driver: the dialog was not exposed\n");
    QTest::qWait(50);
    ui::Screen::setMousePointer(ui::kDefault);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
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

    // The clock starts at the Yes to the last question before the run (the confirmation; for a
    // package the summary), so the time is what the user waits for after answering; the
    // package's closing report is part of the wait.
    QElapsedTimer clock;
    bool running = false;
    ui::setMsgBoxHandler([&](const ui::MsgBoxRequest& r) {
        running = running || WaitCopyFrm::isLoaded();
        if (!running && (r.buttons & 7) == ui::kYesNo)
            clock.start();
        return int(ui::kYes);
    });
    ui::Screen::setMousePointer(ui::kDefault);

    if (mode == QLatin1String("copy") || mode == QLatin1String("move")) {
        CopyMoveImagesFrm& f = mode == QLatin1String("move") ? static_cast<CopyMoveImagesFrm&>(frmMoveImages::instance())
                                                             : static_cast<CopyMoveImagesFrm&>(frmCopyImages::instance());
        showAndWait(f);
        f.Dir1->setPath(QStringLiteral("C:\\src"));
        f.Dir2->setPath(QStringLiteral("C:\\dst"));
        QTest::mouseClick(f.CmdAll, Qt::LeftButton);
        QTest::mouseClick(f.CmdCopy, Qt::LeftButton);
    } else if (mode == QLatin1String("floppy")) {
        frmCopyFloppy& f = frmCopyFloppy::instance();
        showAndWait(f);
        f.Dir2->setPath(QStringLiteral("C:\\dst"));
        QTest::mouseClick(f.CmdAll, Qt::LeftButton);
        QTest::mouseClick(f.CmdCopy, Qt::LeftButton);
    } else if (mode == QLatin1String("package")) {
        PackageFrm& f = PackageFrm::instance();
        showAndWait(f);
        f.Dir1->setPath(QStringLiteral("C:\\shows"));
        f.File1->setListIndex(0);
        f.Dir2->setPath(QStringLiteral("C:\\pkg"));
        f.txtName->setText(QStringLiteral("Big"));
        QTest::mouseClick(f.CmdPackage, Qt::LeftButton);
    } else {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }
    if (!clock.isValid()) {
        std::fprintf(stderr, "copy_driver: the run asked nothing, so it did not start\n");
        return 1;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("%.1f\n", ms);
    return 0;
}
