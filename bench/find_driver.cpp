// Whole-run driver for bench/find_shows.sh: maps drive C: to a host folder, opens the Find
// Slide Show(s) dialog and searches the whole drive for every slide show file with a real
// click on Find, several runs. Prints one line per run: the time from the click to the final
// status, the count and the longest stall of the event loop (largest gap of a 5 ms timer).
// Run 1 is the session's first search. bench/find_shows.sh runs it under Xvfb with openbox.
//
//   find_driver <host folder> [runs]       (offscreen unless QT_QPA_PLATFORM says otherwise)
#include <QApplication>
#include <cstdlib>
#include <cstdio>

#include "bench/DriveC.h"
#include "bench/TimedClick.h"
#include "app/MainModule.h"
#include "editor/FindSlideFrm.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: find_driver <host folder> [runs]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    benchDriveC(argv[1]);
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest&) { return int(ui::kOK); });
    ui::Screen::setMousePointer(ui::kDefault);
    FindSlideFrm& f = FindSlideFrm::instance();
    f.Show();
    for (int i = 0; i < runs; ++i) {
        f.txtSearch->setText(QStringLiteral("*"));
        qint64 gap = 0;
        const double ms = timedClick(f.CmdFind, &gap);
        std::printf("find-shows: run=%d ms=%.0f stall=%lld found=%lld\n", i + 1, ms, static_cast<long long>(gap),
                    static_cast<long long>(f.FoundCount()));
        std::fflush(stdout);
    }
    ui::destroyAllForms();
    return 0;
}
