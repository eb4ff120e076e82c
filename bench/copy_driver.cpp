// Whole-run driver of bench/copy_move.sh: one run of Copy Image(s), Move Image(s), Copy From
// Floppy or the package build over the pictures of a host folder, every question answered Yes.
// Prints the time in milliseconds.
//
// On an X server (the bench's Xvfb with openbox) the copy, move and floppy dialogs open modal
// over an owner window, as the main window's commands open them; the button is clicked and the
// real confirmation box is answered with the key Y once it has been on screen a moment, as a
// person would. The time runs from that key to the last file written and synced (a copy) or to
// the last rename (a move: the moment the last picture is in place), so it takes in the box
// closing, the dialog hidden and the progress window shown. The package build, and every mode
// offscreen (a secondary measure where no box can show), answer through the message-box seam
// and time from its Yes to the end of the command; a package's closing report is part of that
// wait.
//
//   copy_driver copy|move|floppy|package <drive C: host folder>
//     copy, move: the pictures of C:\src into C:\dst; floppy: A: is that folder, into C:\dst;
//     package: C:\shows\big.cvq (naming the pictures) into C:\pkg, program files from C:\prog.
//     C:\shows\current.jpg is the picture the main window shows.
//   CORVALA_BENCH_VERBOSE=1: also, on stderr, the times of the first and last rename into the
//   target folder and of the command's end.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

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

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Waits until the X server has the window on screen, then a moment more, as a person would
// before the next click.
void waitShown(QWidget& w)
{
    if (!QTest::qWaitForWindowExposed(&w, 5000))
        std::fprintf(stderr, "copy_driver: a window was not exposed\n");
    QTest::qWait(50);
}

// Shows the dialog as the main window's command would leave it (modeless here, so the driver
// keeps control) and waits until the X server has it on screen.
void showAndWait(ui::Form& f)
{
    f.Show();
    waitShown(f);
    ui::Screen::setMousePointer(ui::kDefault);
}

// The renames into one folder as they happen, from a thread of their own: the first and the last.
class RenameWatch {
public:
    explicit RenameWatch(const QByteArray& folder)
    {
        fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd_ < 0 || inotify_add_watch(fd_, folder.constData(), IN_MOVED_TO) < 0) {
            std::perror("copy_driver: inotify");
            return;
        }
        thread_ = std::thread([this] { run(); });
    }
    ~RenameWatch() { stop(); }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    bool any() const { return count_ > 0; }
    Clock::time_point first() const { return first_; }
    Clock::time_point last() const { return last_; }

private:
    void run()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            pollfd p = {fd_, POLLIN, 0};
            const bool stopping = stop_;
            if (::poll(&p, 1, stopping ? 0 : 20) > 0) {
                const ssize_t n = ::read(fd_, buffer, sizeof buffer);
                const Clock::time_point now = Clock::now();
                if (n > 0) {
                    if (count_++ == 0)
                        first_ = now;
                    last_ = now;
                }
                continue;
            }
            if (stopping)
                return;
        }
    }
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    int count_ = 0;
    Clock::time_point first_, last_;
};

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
    const bool verbose = qEnvironmentVariableIntValue("CORVALA_BENCH_VERBOSE") != 0;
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
    // The main window shows a picture, as it mostly does: each file is checked against it.
    gCurrentImage = QStringLiteral("C:\\shows\\current.jpg");

    const bool copyMove = mode == QLatin1String("copy") || mode == QLatin1String("move");
    if (!copyMove && mode != QLatin1String("floppy") && mode != QLatin1String("package")) {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }
    const bool realBoxes = ui::interactiveDisplay() && mode != QLatin1String("package");
    std::optional<RenameWatch> renames;
    if (mode != QLatin1String("package"))
        renames.emplace(QFile::encodeName(root + QStringLiteral("/dst")));

    Clock::time_point start;
    bool started = false;
    ui::Screen::setMousePointer(ui::kDefault);

    if (!realBoxes) {
        // The clock starts at the seam's Yes to the last question before the run (the
        // confirmation; for a package the summary).
        bool running = false;
        ui::setMsgBoxHandler([&](const ui::MsgBoxRequest& r) {
            running = running || WaitCopyFrm::isLoaded();
            if (!running && (r.buttons & 7) == ui::kYesNo) {
                start = Clock::now();
                started = true;
            }
            return int(ui::kYes);
        });
    }

    // Real boxes: the first is the confirmation, answered Y; any later one (a failure) Enter.
    QTimer answer;
    int boxes = 0;
    QPointer<QDialog> seen;
    int seenFor = 0;
    if (realBoxes) {
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || qobject_cast<ui::Form*>(box) || !box->isVisible() || !box->windowHandle() ||
                !box->windowHandle()->isExposed()) {
                return;
            }
            if (box != seen) {
                seen = box;
                seenFor = 0;
            }
            // About a fifth of a second on screen: the box has settled, as it has for a reader.
            if (++seenFor < 40)
                return;
            seen = nullptr;
            QWidget* target = box->focusWidget() ? box->focusWidget() : box;
            if (boxes++ == 0) {
                if (verbose)
                    std::fprintf(stderr, "copy_driver: the key Y\n");
                start = Clock::now();
                started = true;
                QTest::keyClick(target, Qt::Key_Y);
                if (verbose)
                    std::fprintf(stderr, "TK keyClick %.2f\n", msBetween(start, Clock::now()));
            } else {
                std::fprintf(stderr, "copy_driver: an unexpected box was answered\n");
                QTest::keyClick(target, Qt::Key_Return);
            }
        });
    }

    // The owner the dialog opens over, as the main window is.
    std::optional<ui::Form> owner;
    auto runDialog = [&](ui::Form& f, const std::function<void()>& prepare, ui::CommandButton* button) {
        if (!realBoxes) {
            showAndWait(f);
            prepare();
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        owner.emplace(QStringLiteral("BenchOwner"));
        owner->setCaption(QStringLiteral("Corvala"));
        owner->resize(900, 650);
        owner->Show();
        waitShown(*owner);
        QTimer::singleShot(0, &f, [&] {
            waitShown(f);
            ui::Screen::setMousePointer(ui::kDefault);
            prepare();
            answer.start();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        f.Show(ui::kModal, &*owner);
    };

    if (copyMove) {
        CopyMoveImagesFrm& f = mode == QLatin1String("move") ? static_cast<CopyMoveImagesFrm&>(frmMoveImages::instance())
                                                             : static_cast<CopyMoveImagesFrm&>(frmCopyImages::instance());
        runDialog(
            f,
            [&] {
                f.Dir1->setPath(QStringLiteral("C:\\src"));
                f.Dir2->setPath(QStringLiteral("C:\\dst"));
                QTest::mouseClick(f.CmdAll, Qt::LeftButton);
            },
            f.CmdCopy);
    } else if (mode == QLatin1String("floppy")) {
        frmCopyFloppy& f = frmCopyFloppy::instance();
        runDialog(
            f,
            [&] {
                f.Dir2->setPath(QStringLiteral("C:\\dst"));
                QTest::mouseClick(f.CmdAll, Qt::LeftButton);
            },
            f.CmdCopy);
    } else {
        PackageFrm& f = PackageFrm::instance();
        showAndWait(f);
        f.Dir1->setPath(QStringLiteral("C:\\shows"));
        f.File1->setListIndex(0);
        f.Dir2->setPath(QStringLiteral("C:\\pkg"));
        f.txtName->setText(QStringLiteral("Big"));
        QTest::mouseClick(f.CmdPackage, Qt::LeftButton);
    }
    const Clock::time_point end = Clock::now();
    answer.stop();
    if (!started) {
        std::fprintf(stderr, "copy_driver: the run asked nothing, so it did not start\n");
        return 1;
    }
    if (renames)
        renames->stop();
    double ms = msBetween(start, end);
    if (mode == QLatin1String("move")) {
        if (!renames || !renames->any()) {
            std::fprintf(stderr, "copy_driver: no rename was seen\n");
            return 1;
        }
        // The watch reads each rename a moment after it, later still on a busy machine; the
        // command's end is the other bound.
        ms = std::min(msBetween(start, renames->last()), msBetween(start, end));
    }
    if (verbose && renames && renames->any())
        std::fprintf(stderr, "first rename %.1f ms, last rename %.1f ms, end %.1f ms\n", msBetween(start, renames->first()),
                     msBetween(start, renames->last()), msBetween(start, end));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("%.1f\n", ms);
    return 0;
}
