/*
 * Paints its own pictures with QPainter and shows them in a fixed-size form, with the version line
 * and a blinking icon over the artwork. The constructor places everything but keeps the version
 * and the icon hidden; Form_Load fills in the version and starts the timer; Form_Activate then
 * reveals both on top of the artwork. Timer ticks swap the icon between two frames prepared in
 * hidden image controls, until the OK button unloads the form.
 */
#include "mainwindow/frmAbout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

#include "slideshow/SlideShowFile.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

namespace {

// The artwork: 377 x 173 pixels in the sixteen colours of the classic palette.
QImage artwork()
{
    QImage img(377, 173, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor navy(0, 0, 128), teal(0, 128, 128), silver(192, 192, 192), white(255, 255, 255), yellow(255, 255, 0);
    // Banded sky from navy to teal.
    for (int band = 0; band < 8; ++band)
        p.fillRect(0, band * 12, 377, 12, band % 2 ? teal : navy);
    // Eight bands of 12 pixels end at y = 96, and 96 + 77 = 173 reaches the bottom edge. The white
    // line that follows covers the last two rows of the sky.
    p.fillRect(0, 96, 377, 77, silver);
    p.fillRect(0, 94, 377, 2, white);
    // A stack of three frames: the slide show.
    for (int i = 2; i >= 0; --i) {
        // The loop counts down so that the front frame is painted last and overlaps the others: i
        // = 2 lies at (250, 36), i = 0 at (230, 20), and only i = 0 gets the yellow filling.
        const QRect r(230 + i * 10, 20 + i * 8, 56, 42);
        p.fillRect(r, white);
        p.setPen(Qt::black);
        p.drawRect(r);
        p.fillRect(r.adjusted(4, 4, -4, -4), i == 0 ? yellow : teal);
    }
    QFont title(QStringLiteral("Serif"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::black);
    // The black copy goes first, two pixels to the right and down; the white one drawn over it
    // leaves the black showing as a shadow.
    p.drawText(QPoint(33, 62), QStringLiteral("Corvala"));
    p.setPen(white);
    p.drawText(QPoint(31, 60), QStringLiteral("Corvala"));
    QFont small(QStringLiteral("Sans"));
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(Qt::black);
    p.drawText(QPoint(32, 140), QStringLiteral("Pictures, slide shows and screen savers"));
    return img;
}

// The two frames of the icon: a camera with its flash off and on.
QImage iconFrame(bool flash)
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(64, 64, 64));
    p.drawRoundedRect(QRectF(3, 9, 26, 18), 3, 3);
    p.setBrush(QColor(0, 128, 128));
    p.drawEllipse(QRectF(10, 12, 12, 12));
    p.setBrush(flash ? QColor(255, 255, 0) : QColor(128, 128, 128));
    p.drawRect(QRectF(20, 5, 7, 4));
    return img;
}

} // namespace

QString AboutVersionLine(const QString& versionText)
{
    const QStringList parts = versionText.split(QLatin1Char('.'));
    // toInt gives 0 for text that is not a number, and parts after the third are dropped:
    // "3.x.2.9" becomes "Version 3.0.2".
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        numbers[i] = parts[i].trimmed().toInt();
    return QStringLiteral("Version ") + QString::number(numbers[0]) + QLatin1Char('.') + QString::number(numbers[1]) +
           QLatin1Char('.') + QString::number(numbers[2]);
}

frmAbout::frmAbout() : ui::Form(QStringLiteral("frmAbout"))
{
    setCaption(QStringLiteral("frmAbout"));
    setHelpContextID(200);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // Set before the controls are placed, so that the coordinates below are pixels and match the
    // artwork's own 377 x 173.
    setScaleMode(ui::kPixels);

    imgArtwork = new ui::Image(this);
    imgArtwork->setPicture(artwork());
    imgArtwork->Move(0, 0, 377, 173);

    lblVersion = new ui::Label(this);
    lblVersion->setUseMnemonic(false);
    lblVersion->setBackStyle(0);
    lblVersion->setFontBold(true);
    lblVersion->Move(32, 104, 200, 18);
    lblVersion->setVisible(false);

    picIcon = new ui::PictureBox(this);
    picIcon->setScaleMode(ui::kPixels);
    picIcon->setToolTipText(QStringLiteral("Corvala"));
    picIcon->Move(304, 24, 32, 32);
    picIcon->setVisible(false);

    Image1 = new ui::Image(this);
    Image1->setPicture(iconFrame(false));
    Image1->setVisible(false);
    Image2 = new ui::Image(this);
    Image2->setPicture(iconFrame(true));
    Image2->setVisible(false);
    picIcon->setPicture(Image1->Picture());

    CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
    CmdOK->setDefault(true);
    // With both properties set, Enter and Escape each press this button.
    CmdOK->setCancel(true);
    CmdOK->setToolTipText(QStringLiteral("Click here to continue."));
    CmdOK->Move(280, 136, 81, 25);

    Timer1 = new ui::Timer(this, 777, false);
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    CmdOK->Click = [this] { CmdOK_Click(); };

    setFixedSize(377, 173);
}

void frmAbout::Form_Load()
{
    setCaption(QStringLiteral("About ") + QStringLiteral("Corvala"));
    lblVersion->setCaption(AboutVersionLine(ProgramVersionText()));
    Timer1->setEnabled(true);
}

void frmAbout::Form_Activate()
{
    lblVersion->Move(32, 104);
    lblVersion->setVisible(true);
    // The artwork fills the whole window, so the label, and the icon after it, are lifted above
    // it. A repeated activation just sets the same state again.
    lblVersion->widget()->raise();
    picIcon->Move(304, 24);
    picIcon->setVisible(true);
    picIcon->widget()->raise();
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmAbout::Timer1_Timer()
{
    // An About box unloaded just before is deleted by this DoEvents.
    const QPointer<frmAbout> self(this);
    ui::DoEvents();
    // The pointer turns null when the form is destroyed; going on to mFrame or picIcon would then
    // use freed memory.
    if (!self)
        return;
    // mFrame starts at 0 while Image1 is showing, so the first tick brings Image2.
    if (mFrame == 0) {
        mFrame = 1;
        picIcon->setPicture(Image2->Picture());
    } else {
        mFrame = 0;
        picIcon->setPicture(Image1->Picture());
    }
}

void frmAbout::CmdOK_Click()
{
    Unload();
}
