// Whole-run driver for bench/find_shows.sh: maps drive C: to a host folder, opens the Find
// Slide Show(s) dialog and searches the whole drive for every slide show file, as Find with
// "*" does. Prints the time of the search alone (milliseconds) and the count on stderr.
//
//   find_driver <host folder>
#include <QApplication>
#include <chrono>
#include <cstdio>

#include "bench/DriveC.h"
#include "app/MainModule.h"
#include "editor/FindSlideFrm.h"
#include "platform/Paths.h"
#include "ui/Controls.h"
#include "ui/Core.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: find_driver <host folder>\n");
        return 2;
    }
    benchDriveC(argv[1]);
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest&) { return int(ui::kOK); });
    FindSlideFrm& f = FindSlideFrm::instance();
    f.Show();
    f.txtSearch->setText(QStringLiteral("*"));
    const auto start = std::chrono::steady_clock::now();
    f.CmdFind_Click();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "search %.1f ms, %lld found\n", ms, static_cast<long long>(f.FoundCount()));
    ui::destroyAllForms();
    return 0;
}
