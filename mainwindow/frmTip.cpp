/*
 * Loads a text file of tips into a list and shows one at a time in a label. Form_Load sets the
 * check box from the stored setting, seeds the random numbers and calls LoadTips, which splits the
 * text, picks a start position and displays it; the Next button then walks on from there in file
 * order, wrapping at the end. The list and the 1-based position are the state these steps share.
 * Ticking or clearing the check box saves the setting at once, without waiting for OK.
 */
#include "mainwindow/frmTip.h"

#include <QPainter>
#include <cmath>

#include "app/MainModule.h"
#include "app/StartupChecks.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "slideshow/Random.h"
#include "ui/Controls.h"
#include "ui/PictureBox.h"

namespace {

// A light bulb for the panel, 32 x 32 pixels.
QImage bulbPicture()
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 70, 0), 1.5));
    p.setBrush(QColor(255, 230, 90));
    p.drawEllipse(QRectF(7, 2, 18, 18));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(11, 20, 10, 8));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(21, 26));
    return img;
}

} // namespace

qint16 ReadShowTipsAtStartup()
{
    // The default "1" covers a missing value and the fallback below covers text that does not
    // convert. A stored 0 switches the tips off; another number, such as 2, counts as on.
    const QString text = platform::GetSetting(ProgramKeyApp, ProgramKeySection, ShowTipsValueName, QStringLiteral("1"));
    const std::optional<qint16> n = platform::toInt16(text);
    gMsgAnswer = n ? *n : qint16(1);
    return gMsgAnswer;
}

QStringList SplitTipLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\r'))
            continue;
        // For "A\r\nB" the CR at index 1 yields "A", the LF is skipped and start becomes 3, which
        // leaves "B" for the end. Two line ends in a row give an empty tip.
        lines.append(text.mid(start, i - start));
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text that ends with a line end has start equal to its size here, so no extra empty tip is
    // added.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

frmTip::frmTip() : ui::Form(QStringLiteral("frmTip"))
{
    setCaption(QStringLiteral("Tip of the Day"));
    setHelpContextID(1250);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Picture1 = new ui::PictureBox(this);
    Picture1->setBackColor(ui::kWhite);
    Picture1->Move(120, 120, 5280, 2820);
    Image1 = new ui::Image(Picture1);
    Image1->setPicture(bulbPicture());
    Image1->Move(120, 120, 480, 480);
    Label1 = new ui::Label(Picture1, QStringLiteral("Did you know..."));
    Label1->setFontBold(true);
    Label1->setFontSize(12);
    Label1->Move(720, 180, 4320, 360);
    lblTipText = new ui::Label(Picture1);
    // Tips are free text, so an ampersand must appear as itself and not underline the next letter.
    lblTipText->setUseMnemonic(false);
    lblTipText->setWordWrap(true);
    static_cast<QLabel*>(lblTipText)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->Move(720, 720, 4380, 1980);

    chkLoadTipsAtStartup = new ui::CheckBox(this, QStringLiteral("&Show Tips at Startup"));
    chkLoadTipsAtStartup->Move(120, 3120, 2700, 315);
    cmdNextTip = new ui::CommandButton(this, QStringLiteral("&Next Tip"));
    cmdNextTip->Move(5520, 600, 1215, 375);
    CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
    CmdOK->setDefault(true);
    CmdOK->setCancel(true);
    CmdOK->Move(5520, 120, 1215, 375);

    cmdNextTip->Click = [this] { cmdNextTip_Click(); };
    chkLoadTipsAtStartup->Click = [this] { chkLoadTipsAtStartup_Click(); };
    CmdOK->Click = [this] { CmdOK_Click(); };

    setWidth(7000);
    setHeight(4000);
}

void frmTip::Form_Load()
{
    if (ReadShowTipsAtStartup() != 0)
        chkLoadTipsAtStartup->setValue(ui::kChecked);

    // Must come before LoadTips, which draws the random number for the first tip.
    Randomize();

    // The names are joined without a separator, so gAppPath has to end with a backslash. On
    // failure the list stays empty, and the Next button leaves this message standing.
    if (!LoadTips(gAppPath + TipsFileName)) {
        lblTipText->setCaption(QStringLiteral("That the ") + TipsFileName + QStringLiteral(" file was not found? ") +
                               QStringLiteral("\r\n\r\n") +
                               QStringLiteral("Corvala may not have been properly installed or files could have since "
                                              "been damaged and/or deleted... "));
    }
}

bool frmTip::LoadTips(const QString& fileName)
{
    if (fileName.isEmpty() || !platform::fileExists(fileName))
        return false;
    // A file that cannot be read counts as missing: the dialog says so instead of a tip.
    QString text;
    // A result other than 0 means the read raised an error.
    if (platform::ignoreErrors([&] { text = platform::readText(fileName); }) != 0)
        return false;
    // Appends, so a second call adds to the tips already held and the choice below covers them
    // all.
    mTips.append(SplitTipLines(text));

    // Scales a fraction to a position from 1 to the number of tips: with 10 tips, 0.37 gives 3.7,
    // floor 3, tip 4.
    mCurrentTip = static_cast<qint32>(std::floor(double(Rnd()) * double(mTips.size()))) + 1;
    DisplayCurrentTip();
    return true;
}

void frmTip::DisplayCurrentTip()
{
    if (mTips.isEmpty())
        return;
    lblTipText->setCaption(mTips.value(mCurrentTip - 1));
}

void frmTip::ShowNextTip()
{
    ++mCurrentTip;
    // After the last tip comes the first: with 10 tips, 10 becomes 11 and then 1.
    if (mCurrentTip > mTips.size())
        mCurrentTip = 1;
    DisplayCurrentTip();
}

void frmTip::cmdNextTip_Click()
{
    ShowNextTip();
}

void frmTip::chkLoadTipsAtStartup_Click()
{
    // A setting that cannot be saved is ignored, so the dialog stays usable. The value is written
    // as decimal text under the same key that ReadShowTipsAtStartup reads.
    platform::ignoreErrors([this] {
        platform::SaveSetting(ProgramKeyApp, ProgramKeySection, ShowTipsValueName,
                              QString::number(chkLoadTipsAtStartup->Value()));
    });
}

void frmTip::CmdOK_Click()
{
    Unload();
}
