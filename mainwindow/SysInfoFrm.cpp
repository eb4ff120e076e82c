/*
 * Builds a fixed-layout window of captioned readings and fills it with figures asked from the
 * system. The constructor gives the readings a starting text, either a failure message or "Yes",
 * and Form_Load then overwrites those it can determine. Most readings are taken inside their own
 * ignoreErrors call, so one that fails keeps its starting text and the rest still appear.
 * MemoryFigureText and ColorDepthText turn raw numbers into display text and touch no window
 * state. The buttons start host programs and leave the result in the shared gApiResult.
 */
#include "mainwindow/SysInfoFrm.h"

#include <QApplication>
#include <QStyle>

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "platform/Error.h"
#include "platform/Shell.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

namespace {

const QString kTitle = QStringLiteral("Corvala");

// Makes one row of a frame: the caption goes out through captionLabel and the value label is the
// return value, so the constructor can store both in their members. The design text is what the
// row shows until Form_Load replaces it.
ui::Label* valueLabel(ui::Frame* frame, const QString& caption, const QString& design, double top,
                      ui::Label** captionLabel)
{
    *captionLabel = new ui::Label(frame, caption);
    (*captionLabel)->Move(150, top, 1800, 255);
    auto* value = new ui::Label(frame, design);
    // An ampersand in a value must appear as itself and not turn into an underlined access key.
    value->setUseMnemonic(false);
    value->Move(2010, top, 2200, 255);
    return value;
}

} // namespace

QString MemoryFigureText(qint64 bytes)
{
    // Integer division drops the part below one kilobyte, and the # pattern prints nothing for
    // zero. So 1,048,576 bytes give "1,024 KB", while 1,023 bytes give only " KB".
    const QString text = platform::Format(double(bytes / 1024), QStringLiteral("###,###,###")) + QStringLiteral(" KB");
    // Trim is needed because the suffix starts with a space: with no digits before it, the text is
    // " KB" and matches only once trimmed.
    if (platform::Trim(text) == QLatin1String("KB"))
        return QStringLiteral("Unknown");
    return text;
}

QString ColorDepthText(int bits)
{
    // Every depth up to 8 gives the 256-color line, the same limit at which Form_Load shows the
    // note.
    if (bits <= 8)
        return QStringLiteral("256 (8 bit color)");
    if (bits == 16)
        return QStringLiteral("64,000 (16 bit, High Color)");
    if (bits == 24)
        return QStringLiteral("16 million (24 bit, True Color)");
    return QStringLiteral("> 16 million (32 bit or higher)");
}

SysInfoFrm::SysInfoFrm() : ui::Form(QStringLiteral("SysInfoFrm"))
{
    setCaption(QStringLiteral("System Information"));
    setHelpContextID(240);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Image1 = new ui::Image(this);
    Image1->setPicture(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32).toImage());
    Image1->Move(120, 90, 480, 480);
    Label1 = new ui::Label(this, QStringLiteral("System Information"));
    Label1->setFontSize(14);
    Label1->setFontBold(true);
    Label1->Move(720, 150, 4200, 420);

    // Starting text of the display and memory rows; it stays visible wherever Form_Load cannot get
    // a figure.
    const QString error = QStringLiteral("Error...");
    FrameDisplay = new ui::Frame(this, QStringLiteral("Display Settings:"));
    FrameDisplay->Move(120, 660, 4440, 1230);
    lblWidth = valueLabel(FrameDisplay, QStringLiteral("Width:"), error, 300, &Label2);
    lblHeight = valueLabel(FrameDisplay, QStringLiteral("Height:"), error, 600, &Label3);
    lblColors = valueLabel(FrameDisplay, QStringLiteral("Colors:"), error, 900, &Label8);

    FrameMemory = new ui::Frame(this, QStringLiteral("Memory Status:"));
    FrameMemory->Move(120, 1980, 4440, 1530);
    lblTP = valueLabel(FrameMemory, QStringLiteral("Total Physical:"), error, 300, &Label4);
    lblAP = valueLabel(FrameMemory, QStringLiteral("Available Physical:"), error, 600, &Label5);
    lblTV = valueLabel(FrameMemory, QStringLiteral("Total Virtual:"), error, 900, &Label6);
    lblAV = valueLabel(FrameMemory, QStringLiteral("Available Virtual:"), error, 1200, &Label7);

    FrameMultimedia = new ui::Frame(this, QStringLiteral("Multimedia Devices:"));
    FrameMultimedia->Move(4680, 660, 3360, 1230);
    // Multimedia rows start at "Yes" because Form_Load only ever changes them to "No".
    const QString yes = QStringLiteral("Yes");
    lblWaveAudio = valueLabel(FrameMultimedia, QStringLiteral("Digital Audio:"), yes, 300, &Label9);
    lblMIDI = valueLabel(FrameMultimedia, QStringLiteral("MIDI Synthesizer:"), yes, 600, &Label10);
    lblCDAudio = valueLabel(FrameMultimedia, QStringLiteral("CD Audio:"), yes, 900, &Label11);
    // This frame is 3360 wide, but a value label starts at 2010 and is 2200 wide, ending at 4210.
    // A width of 1100 ends it at 3110, inside the frame.
    for (ui::Label* l : {lblWaveAudio, lblMIDI, lblCDAudio})
        l->setWidth(1100);

    FrameTemp = new ui::Frame(this, QStringLiteral("Temporary Files Folder:"));
    FrameTemp->Move(4680, 1980, 3360, 690);
    lblTempDir = new ui::Label(FrameTemp, QStringLiteral("Unable to get path..."));
    // A folder name may contain an ampersand, which has to be shown literally in the path.
    lblTempDir->setUseMnemonic(false);
    lblTempDir->setToolTipText(QStringLiteral("Click here to view the complete path."));
    lblTempDir->widget()->setCursor(Qt::PointingHandCursor);
    lblTempDir->Move(150, 300, 3060, 255);

    lblNote = new ui::Label(this, QStringLiteral("NOTE:"));
    lblNote->setFontBold(true);
    lblNote->Move(120, 3600, 720, 255);
    // The note and its message stay hidden unless Form_Load finds a depth of 8 bits or less.
    lblNote->setVisible(false);
    lblNoteMsg = new ui::Label(this, QStringLiteral("You should set your current display mode to more than 256 colors -- "
                                                    "this program will look and perform better as a result..."));
    lblNoteMsg->setWordWrap(true);
    lblNoteMsg->Move(840, 3600, 7200, 510);
    lblNoteMsg->setVisible(false);

    CmdSettings = new ui::CommandButton(this, QStringLiteral("&Display..."));
    CmdSettings->setToolTipText(QStringLiteral("Click here to adjust your current display settings."));
    CmdSettings->Move(4680, 2820, 1065, 405);
    CmdMultimedia = new ui::CommandButton(this, QStringLiteral("&Multimedia..."));
    CmdMultimedia->setToolTipText(QStringLiteral("Click here to edit your multimedia properties."));
    // The three buttons span the width of the frames above them: the first starts at 4680 and the
    // last ends at 6975 + 1065 = 8040, which is also 4680 + 3360.
    CmdMultimedia->Move(5828, 2820, 1065, 405);
    CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
    CmdOK->setDefault(true);
    // Being both default and cancel button, OK answers Enter as well as Esc, and both end in
    // CmdOK_Click.
    CmdOK->setCancel(true);
    CmdOK->setToolTipText(QStringLiteral("Click here to continue."));
    CmdOK->Move(6975, 2820, 1065, 405);

    CmdSettings->Click = [this] { CmdSettings_Click(); };
    CmdMultimedia->Click = [this] { CmdMultimedia_Click(); };
    lblTempDir->Click = [this] { lblTempDir_Click(); };
    CmdOK->Click = [this] { CmdOK_Click(); };

    setWidth(8280);
    setHeight(4770);
}

void SysInfoFrm::Form_Load()
{
    using platform::ignoreErrors;
    ignoreErrors([this] { lblTempDir->setCaption(GetTempDir()); });

    // The kernel's figures in 64 bits: a machine with 4 GB or more shows its real memory.
    platform::MemoryStatus64 mem;
    // Stays false if the query throws or reports failure; the four memory rows then keep their
    // starting text and mem is not read.
    bool haveMemory = false;
    ignoreErrors([&] { haveMemory = platform::memoryStatus(mem); });
    ui::DoEvents();
    if (haveMemory) {
        ignoreErrors([&] { lblTP->setCaption(MemoryFigureText(mem.totalPhys)); });
        ignoreErrors([&] { lblAP->setCaption(MemoryFigureText(mem.availPhys)); });
        ignoreErrors([&] { lblTV->setCaption(MemoryFigureText(mem.totalPageFile)); });
        ignoreErrors([&] { lblAV->setCaption(MemoryFigureText(mem.availPageFile)); });
    }

    ignoreErrors([this] {
        // Screen sizes come in twips, so they are divided by the rounded twips per pixel: 28,800
        // twips at 15 give 1920 pixels. The lower bound of 1 prevents a division by zero.
        const qint64 w = qRound64(ui::Screen::Width()) / qMax(1, qRound(ui::Screen::TwipsPerPixelX()));
        lblWidth->setCaption(QString::number(w) + QStringLiteral(" pixels"));
    });
    ignoreErrors([this] {
        const qint64 h = qRound64(ui::Screen::Height()) / qMax(1, qRound(ui::Screen::TwipsPerPixelY()));
        lblHeight->setCaption(QString::number(h) + QStringLiteral(" pixels"));
    });

    ignoreErrors([this] {
        const int bits = platform::GetDeviceCaps(platform::BITSPIXEL);
        gApiResult = 1; // the information context is gone again
        lblColors->setCaption(ColorDepthText(bits));
        // The note's visibility is set only after the depth was read, so a failed query shows no
        // advice.
        if (bits <= 8) {
            lblNote->setVisible(true);
            lblNoteMsg->setVisible(true);
        }
    });

    // The device flags are read here, not probed; each can only turn its row from "Yes" to "No".
    if (!gHasMidiOut)
        lblMIDI->setCaption(QStringLiteral("No"));
    if (!gHasWaveOut)
        lblWaveAudio->setCaption(QStringLiteral("No"));
    if (!gHasCdRom)
        lblCDAudio->setCaption(QStringLiteral("No"));
}

void SysInfoFrm::Form_Activate()
{
    // Main-window commands such as mnuFullScreen_Click return at once while the pointer is not the
    // default one, so restoring it here also lets them run again.
    ui::Screen::setMousePointer(ui::kDefault);
}

void SysInfoFrm::CmdSettings_Click()
{
    platform::ignoreErrors(
        [] { gApiResult = static_cast<qint32>(platform::startHostProgram(platform::HostProgram::DisplayProperties)); });
}

void SysInfoFrm::CmdMultimedia_Click()
{
    platform::ignoreErrors([] {
        // A result of zero or less counts as a failed start and brings up the message;
        // CmdSettings_Click stores its result without such a check.
        gApiResult = static_cast<qint32>(platform::startHostProgram(platform::HostProgram::MultimediaProperties));
        if (gApiResult <= 0)
            ui::MsgBox(QStringLiteral("An error occurred while trying to open the multimedia properties dialog..."),
                       ui::kInformation, kTitle);
    });
}

void SysInfoFrm::lblTempDir_Click()
{
    // The path is read back from the label, so if Form_Load could not get it, the box shows the
    // label's starting text.
    ui::MsgBox(QStringLiteral("Complete path to your temporary files folder:") + gCrLfCrLf + lblTempDir->Caption(),
               ui::kInformation, kTitle);
}

void SysInfoFrm::CmdOK_Click()
{
    Unload();
}
