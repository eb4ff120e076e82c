// Whole-window driver of bench/editor_save.sh: the slide show editor's Save As of a show of
// the pictures in C:\src with SaveSlides on, into the empty folder C:\dst, every question
// answered Yes. Timed as the user meets it: from the Yes to "Save a copy of all images in the
// slide show directory?" to the end of the command (every picture copied and synced, the show
// written). Prints the time in milliseconds.
//
//   editor_save_driver <drive C: host folder>
//
// QT_QPA_PLATFORM chooses the display (bench/xserver.sh sets xcb on its own Xvfb).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

#include "app/MainModule.h"
#include "bench/DriveC.h"
#include "editor/SlideFileDialogs.h"
#include "editor/SlideLoadFrm.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/Form.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: editor_save_driver <host folder>\n");
        return 2;
    }
    benchDriveC(argv[1]);
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    gAppPath = QStringLiteral("C:\\prog\\");
    gSaveSlides = platform::True;
    ui::Screen::setMousePointer(ui::kDefault);

    QElapsedTimer clock;
    ui::setMsgBoxHandler([&clock](const ui::MsgBoxRequest& r) {
        if (r.prompt.startsWith(QLatin1String("Save a copy of all images")))
            clock.start();
        else if (!r.prompt.startsWith(QLatin1String("About to save")))
            std::fprintf(stderr, "unexpected box: %s\n", qPrintable(r.prompt));
        return int(ui::kYes);
    });
    ui::setModalFormHandler([](ui::Form& f) {
        auto* d = qobject_cast<SaveSlideFile*>(&f);
        if (!d) {
            std::fprintf(stderr, "unexpected form: %s\n", qPrintable(f.objectName()));
            f.Unload();
            return;
        }
        d->Dir1->setPath(QStringLiteral("C:\\dst"));
        d->txtFilename->setText(QStringLiteral("Big"));
        QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    });

    // The editor on screen with the show in its View List, as after adding the folder.
    SlideLoadFrm& editor = SlideLoadFrm::instance();
    editor.Show();
    QStringList entries = QDir(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/src")).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (QString& name : entries)
        name.prepend(QStringLiteral("C:\\src\\"));
    editor.setShow(entries);
    editor.UpdateCount();
    gSlideShowChanged = platform::True;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    QTest::mouseClick(editor.CmdSaveAs, Qt::LeftButton);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!clock.isValid() || gSlideShowChanged) {
        std::fprintf(stderr, "the save did not complete\n");
        return 1;
    }
    std::printf("%.1f\n", ms);
    return 0;
}
