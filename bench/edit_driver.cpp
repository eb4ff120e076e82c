// Whole-window driver of bench/edits.sh: opens a picture in the real main window (as the
// command line does), presses the key of one edit and times it as the user meets it, from
// the key event to the committed temporary picture with the window's picture painted.
// Prints one line per run on stdout: "<road> <milliseconds>".
//
//   edit_driver <host folder> <picture> <road> [runs]
//   (the picture lies in the folder, which is mapped as drive C:; roads: alt-right,
//    alt-down, ctrl-h, resize-50, rotate-30)
//
// QT_QPA_PLATFORM chooses the display (offscreen unless set; xcb under Xvfb works too).
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/DriveC.h"
#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "editing/frmRotateImg.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/PictureBox.h"

namespace {

// Counts the paint events of the main picture box.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

MainViewFrm& openWindow(const QString& picture)
{
    if (ui::isLoaded<MainViewFrm>())
        ui::destroyAllForms();
    QCoreApplication::processEvents();
    gCommandLine = picture;
    MainViewFrm& f = MainViewFrm::instance();
    f.Show();
    f.activateWindow();
    (void)QTest::qWaitForWindowActive(&f);
    QCoreApplication::processEvents();
    return f;
}

// Plays the user in the modal forms: in the Rotate Image dialog, 30 degrees clockwise and
// Enter (its Rotate button), where the time starts; any other form is closed.
void answerForms(std::chrono::steady_clock::time_point* start)
{
    ui::setModalFormHandler([start](ui::Form& form) {
        if (form.Name() != QLatin1String("frmRotateImg")) {
            form.Unload();
            return;
        }
        frmRotateImg& d = frmRotateImg::instance();
        d.txtAngle->setText(QStringLiteral("30"));
        d.OptionCW->setValue(true);
        *start = std::chrono::steady_clock::now();
        QTest::keyClick(d.txtAngle, Qt::Key_Return);
    });
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest& r) -> int {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.prompt));
        std::exit(1);
    });
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: edit_driver <host folder> <picture> <road> [runs]\n");
        return 2;
    }
    benchDriveC(argv[1]);
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    gStartupDialog = 0;
    gKeepRecent = platform::True;
    const QString picture = QStringLiteral("C:\\") + QString::fromLocal8Bit(argv[2]);
    const QString road = QString::fromLocal8Bit(argv[3]);
    const int runs = argc > 4 ? std::atoi(argv[4]) : 1;
    platform::SaveSetting(QStringLiteral("CorvMain"), QStringLiteral("Settings"), QStringLiteral("Show Tips at Startup"),
                          QStringLiteral("0"));
    auto start = std::chrono::steady_clock::now();
    answerForms(&start);

    for (int run = 0; run < runs; ++run) {
        MainViewFrm& f = openWindow(picture);
        if (gCurrentImage != picture) {
            std::fprintf(stderr, "cannot open %s\n", argv[2]);
            return 1;
        }
        PaintCounter counter;
        f.MainImage->installEventFilter(&counter);
        const QString untitled = GetTempDir() + QStringLiteral("Untitled.BMP");
        platform::ignoreErrors([&] { platform::KillExact(untitled); });

        start = std::chrono::steady_clock::now();
        if (road == QLatin1String("alt-right"))
            QTest::keyClick(&f, Qt::Key_Right, Qt::AltModifier);
        else if (road == QLatin1String("alt-down"))
            QTest::keyClick(&f, Qt::Key_Down, Qt::AltModifier);
        else if (road == QLatin1String("ctrl-h"))
            QTest::keyClick(&f, Qt::Key_H, Qt::ControlModifier);
        else if (road == QLatin1String("resize-50"))
            QTest::keyClick(&f, Qt::Key_3);
        else if (road == QLatin1String("rotate-30"))
            QTest::keyClick(&f, Qt::Key_Up, Qt::AltModifier);
        else {
            std::fprintf(stderr, "unknown road %s\n", argv[3]);
            return 2;
        }
        // The command has returned; what it left for the screen is painted now.
        QCoreApplication::processEvents();
        const double ms = since(start);
        f.MainImage->removeEventFilter(&counter);

        if (gCurrentImage != untitled || !platform::fileExists(untitled) ||
            f.Caption() != QStringLiteral("Corvala - [") + untitled + QStringLiteral("]")) {
            std::fprintf(stderr, "%s: no committed picture (current picture \"%s\")\n", argv[3],
                         qPrintable(gCurrentImage));
            return 1;
        }
        if (counter.paints == 0) {
            std::fprintf(stderr, "%s: the picture was never painted\n", argv[3]);
            return 1;
        }
        std::printf("%s %.1f\n", argv[3], ms);
        std::fflush(stdout);
    }
    ui::destroyAllForms();
    return 0;
}
