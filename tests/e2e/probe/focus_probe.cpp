// A window with a Ctrl+T menu item and a second form that is shown and hidden at once, twenty
// times, as a progress window of a quick copy is: the second form's activation arrives after
// it is gone, while the display's input focus stays on the first window. Prints "lost" after
// the last round and "tick" for every Ctrl+T that reaches the menu item.
#include "ui/Form.h"
#include "ui/Menu.h"
#include "ui/X11Hints.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

class ProbeFrm : public ui::Form {
public:
    ProbeFrm() : Form(QStringLiteral("ProbeFrm"))
    {
        setCaption(QStringLiteral("Focus Probe"));
        ui::Menu* file = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
        mnuTick = file->add(QStringLiteral("mnuTick"), QStringLiteral("&Tick"), QStringLiteral("Ctrl+T"));
    }
    ui::Menu* mnuTick;
};

void say(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::keepActivationWithInputFocus();
    auto* main = new ProbeFrm;
    auto* other = new ui::Form(QStringLiteral("OtherFrm"));
    main->Load();
    other->Load();
    main->mnuTick->Click = [] { say("tick"); };
    main->Show();

    // A form shown and hidden at once, again and again: its activation arrives after it is gone.
    int rounds = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (rounds == 0 && QApplication::activeWindow() != main)
            return;
        if (++rounds > 20) {
            poll.stop();
            say("lost");
            return;
        }
        other->Show();
        other->Hide();
    });
    poll.start(150);
    return app.exec();
}
