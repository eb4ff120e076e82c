/*
 * Builds a small form whose lamp picture blinks for as long as it is loaded. The constructor
 * paints both frames once into two hidden image controls; loading starts the timer, each tick puts
 * the other frame into the visible control, and unloading stops the timer. The only state kept
 * between ticks is mBlink.
 */
#include "mainwindow/WaitFrm.h"

#include <QPainter>

#include "ui/Controls.h"
#include "ui/PictureBox.h"

namespace {

// The two frames of the blink: a lit and an unlit lamp, 32 x 32 pixels.
QImage lampFrame(bool lit)
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(lit ? QColor(255, 196, 0) : QColor(128, 128, 128));
    p.drawEllipse(QRectF(4, 4, 24, 24));
    if (lit) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 220));
        p.drawEllipse(QRectF(10, 9, 7, 7));
    }
    return img;
}

} // namespace

WaitFrm::WaitFrm() : ui::Form(QStringLiteral("WaitFrm"))
{
    setHelpContextID(10);
    setCaption(QStringLiteral("WaitFrm"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    ImageShow = new ui::Image(this);
    ImageShow->Move(240, 240, 480, 480);
    ImageShow->setToolTipText(QStringLiteral("Please wait..."));
    ImageOn = new ui::Image(this);
    ImageOn->setPicture(lampFrame(true));
    ImageOn->setVisible(false);
    ImageOff = new ui::Image(this);
    ImageOff->setPicture(lampFrame(false));
    ImageOff->setVisible(false);
    // Starts on the lit frame to agree with mBlink = 0, so the first tick visibly changes to the
    // unlit one.
    ImageShow->setPicture(ImageOn->Picture());

    lblMsg = new ui::Label(this, QStringLiteral("Error..."));
    lblMsg->Move(960, 330, 4200, 300);
    lblMsg->setToolTipText(QStringLiteral("Please wait..."));

    TimerAnimate = new ui::Timer(this, 333, false);
    TimerAnimate->OnTimer = [this] { TimerAnimate_Timer(); };

    // Centred on the screen, where the user looks while the program starts.
    Move((ui::Screen::Width() - 5600) / 2, (ui::Screen::Height() - 1300) / 2, 5600, 1300);
}

void WaitFrm::Form_Load()
{
    setCaption(QStringLiteral("Corvala") + QStringLiteral(" - [Please Wait...]"));
    TimerAnimate->setEnabled(true);
}

void WaitFrm::Form_Unload(int& Cancel)
{
    TimerAnimate->setEnabled(false);
}

void WaitFrm::TimerAnimate_Timer()
{
    if (mBlink != 1) {
        mBlink = 1;
        ImageShow->setPicture(ImageOff->Picture());
    } else {
        mBlink = 0;
        ImageShow->setPicture(ImageOn->Picture());
    }
    // Runs pending events, which can include the unloading of this form, so it stays last: no
    // member is touched after it.
    ui::DoEvents();
}

void UnloadWaitFrm()
{
    // The text must equal the name the constructor hands to ui::Form, or the lookup misses the
    // window and it stays open.
    if (ui::Form* f = ui::findForm(QStringLiteral("WaitFrm")))
        f->Unload();
}
