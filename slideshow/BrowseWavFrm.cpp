/*
 * Builds a modal chooser for a sound file and runs its preview, deletion and selection. Form_Load
 * takes the starting folder and row from the options dialog's sound box, and CmdOK_Click writes
 * the chosen path back there. The caption of CmdPlay is the only record of whether a preview is
 * on, while mPlayingFile keeps which file it was, so stopPreview can end it the right way. OK and
 * Cancel both close through Unload, and Form_QueryUnload then stops a preview still marked as
 * playing.
 */
#include "slideshow/BrowseWavFrm.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "platform/Sound.h"
#include "platform/Text.h"
#include "slideshow/SlideOptionsFrm.h"
#include "slideshow/SlideShowUi.h"
#include "slideshow/SoundCommands.h"
#include "slideshow/SoundIcons.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/PictureBox.h"

using platform::Error;

namespace {

// These captions are also compared as state: kStop on the button means a preview is running, so
// change the text only here.
const QString kPlay = QStringLiteral("&Play...");
const QString kStop = QStringLiteral("&Stop...");

ui::Label* label(ui::Form* f, const QString& caption, double left, double top)
{
    auto* l = new ui::Label(f, caption);
    l->Move(left, top, 3000, 255);
    return l;
}

// A folder and a file name with one backslash between them.
QString joined(const QString& folder, const QString& name) { return platform::withBackslash(folder) + name; }

} // namespace

BrowseWavFrm::BrowseWavFrm()
    : ui::Form(QStringLiteral("BrowseWavFrm")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("BrowseWavFrm")))
{
    setCaption(QStringLiteral("Locate Wave (.wav) or MIDI (.mid) file..."));
    setHelpContextID(370);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Label1 = new ui::Label(this);
    Label1->setBackStyle(1);
    Label1->setBackColor(0xC0C0C0);
    Label1->Move(0, 0, 9000, 6750); // the whole client area, whatever the frame takes
    // Lowered so that this backdrop, larger than the client area, can't cover the lists and
    // buttons.
    Label1->widget()->lower();

    Label2 = label(this, QStringLiteral("Select Drive:"), 120, 120);
    Label3 = label(this, QStringLiteral("Select Directory:"), 120, 840);
    Label4 = label(this, QStringLiteral("Select File:"), 3720, 120);
    layoutPane(1, 120, 360, 3480, 2640, 3000);
    // Set after layoutPane, so these positions are the ones that hold.
    Dir1->Move(120, 1080, 3480, 2640);
    File1->Move(3720, 360, 3495, 3780);

    Image1 = new ui::Image(this);
    Image1->setPicture(SoundFileIcon());
    Image1->setToolTipText(QStringLiteral("Locate a Wave file or a MIDI file to play."));
    Image1->Move(180, 4020, 480, 480);

    CmdPlay = new ui::CommandButton(this, kPlay);
    CmdPlay->setToolTipText(QStringLiteral("Preview the selected wave file."));
    CmdPlay->Move(3720, 4320, 1095, 375);
    CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
    CmdOK->setDefault(true);
    CmdOK->setFontBold(true);
    CmdOK->setToolTipText(QStringLiteral("Use the selected sound file."));
    CmdOK->Move(4920, 4320, 1095, 375);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QStringLiteral("Don't select a sound file."));
    CmdCancel->Move(6120, 4320, 1095, 375);

    CmdPlay->Click = [this] { CmdPlay_Click(); };
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    File1->DblClick = [this] { CmdOK_Click(); };
    File1->KeyUp = [this](int& KeyCode, int Shift) { File1_KeyUp(KeyCode, Shift); };

    // The right edge of the controls is 6120 + 1095 = 7215, which leaves the same 120 margin as on
    // the left.
    setClientArea(7335, 4935);
}

// Each step has its own ignoreErrors, so a drive or folder that can't be opened doesn't keep the
// later steps from running or the dialog from loading.
void BrowseWavFrm::Form_Load()
{
    using platform::ignoreErrors;
    const QString box = SlideOptionsFrm::isLoaded() ? SlideOptionsFrm::instance().txtWavFile->Text() : QString();
    if (box.isEmpty()) {
        ignoreErrors([&] { Drive1->setDrive(platform::Left(gAppPath, 2)); });
        ignoreErrors([&] { Dir1->setPath(gAppPath); });
        ignoreErrors([&] {
            if (File1->ListCount() > 0)
                File1->setListIndex(0);
        });
        return;
    }
    ignoreErrors([&] { Drive1->setDrive(platform::Left(box, 2)); });
    // For "C:\Sounds\bell.wav" slash is 9, giving the name "bell.wav" and the folder "C:\Sounds".
    // With no backslash slash is -1: the whole text is the name and the folder is empty.
    const int slash = int(box.lastIndexOf(QLatin1Char('\\')));
    gCurrentImageName = box.mid(slash + 1);
    ignoreErrors([&] { Dir1->setPath(box.left(slash < 0 ? 0 : slash)); });
    ignoreErrors([&] {
        // The sound's own row, not its case twin's.
        if (const int row = fileRowOf(platform::spelledAsOnDisk(slash < 0 ? platform::withBackslash(File1->Path()) + box : box));
            row >= 0) {
            File1->setListIndex(row);
            // Leaves only the lambda, which skips the fallback to the first row for a file that
            // isn't listed.
            return;
        }
        if (File1->ListCount() > 0)
            File1->setListIndex(0);
    });
}

// CmdPlay_Click does nothing unless the pointer is the default one, so a leftover hourglass would
// block the preview.
void BrowseWavFrm::Form_Activate() { ui::Screen::setMousePointer(ui::kDefault); }

// Goes by the extension of the file that was started, as the selection may have moved since. The
// caption changes last: if stopping throws, the button still says Stop and another click tries
// again.
void BrowseWavFrm::stopPreview()
{
    if (SoundExtension(mPlayingFile) == QLatin1String(".WAV"))
        gApiResult = platform::sndPlaySoundA(QString(), 3);
    else
        StopAndCloseMidi();
    CmdPlay->setCaption(kPlay);
}

void BrowseWavFrm::CmdPlay_Click()
{
    // The hourglass doubles as a guard against re-entry, since DoEvents below can deliver a second
    // click. Every later way out must therefore restore the default pointer, or the button stays
    // dead.
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    platform::ignoreErrors([] {
        ui::Screen::setMousePointer(ui::kHourglass);
        ui::DoEvents();
    });
    if (CmdPlay->Caption() == kStop) {
        platform::ignoreErrors([&] { stopPreview(); });
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    if (File1->ListCount() == 0) {
        SlideMsg(QStringLiteral("There are no Wave (.wav) files or MIDI (.mid) files in the selected directory, nothing to play..."),
                 ui::kInformation);
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    if (File1->ListIndex() < 0) {
        SlideMsg(QStringLiteral("Select a Wave (.wav) file or a MIDI (.mid) file to play first..."), ui::kInformation);
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    bool started = false;
    try {
        // Stored before playback starts, because stopPreview depends on it.
        mPlayingFile = joined(Dir1->Path(), File1->List(File1->ListIndex()));
        if (SoundExtension(mPlayingFile) == QLatin1String(".WAV")) {
            gApiResult = platform::sndPlaySoundA(mPlayingFile, 11);
            started = gApiResult != 0;
        } else if (!gHasMidiOut) {
            SlideMsg(QStringLiteral("This computer does not have a MIDI (.MID) capable sound card, unable to play file."),
                     ui::kInformation);
        } else {
            gReturnText = OpenMidiCommand(mPlayingFile);
            gApiResult = platform::mciExecute(gReturnText);
            if (gApiResult) {
                // Set once the open succeeds, before play is tried: even if play returns 0 the
                // button turns to Stop, and that route closes the MIDI file.
                started = true;
                ui::DoEvents();
                gApiResult = platform::mciExecute(QStringLiteral("play MIDIFile"));
            }
        }
    } catch (const Error& e) {
        // An error after a successful open must not leave the button on Stop.
        started = false;
        ui::Screen::setMousePointer(ui::kDefault);
        SlideMsg("An error occurred while opening the selected sound file." + gCrLfCrLf + e.description() + "...", ui::kCritical);
    }
    if (started)
        CmdPlay->setCaption(kStop);
    ui::Screen::setMousePointer(ui::kDefault);
}

void BrowseWavFrm::CmdOK_Click()
{
    if (File1->ListCount() == 0) {
        SlideMsg(QStringLiteral("There are no Wave (.wav) files or MIDI (.mid) files in the selected directory, select another location and try again..."),
                 ui::kInformation);
        return;
    }
    if (File1->ListIndex() < 0) {
        SlideMsg(QStringLiteral("Select a Wave (.wav) file or a MIDI (.mid) file from the list or press the Cancel button..."),
                 ui::kInformation);
        return;
    }
    const QString path = joined(Dir1->Path(), File1->List(File1->ListIndex()));
    // Without a loaded options dialog the choice is dropped, but this dialog still closes.
    if (SlideOptionsFrm::isLoaded())
        SlideOptionsFrm::instance().txtWavFile->setText(path);
    Unload();
}

// The sound box keeps its earlier text.
void BrowseWavFrm::CmdCancel_Click() { Unload(); }

void BrowseWavFrm::File1_KeyUp(int& KeyCode, int Shift)
{
    if (KeyCode != ui::kKeyDelete)
        return;
    if (File1->ListCount() == 0 || File1->ListIndex() < 0) {
        SlideMsg(QStringLiteral("Unable to delete file by pressing the delete key, nothing is selected in the file list..."),
                 ui::kInformation);
        return;
    }
    try {
        ShellDeleteFileExact(joined(File1->Path(), File1->List(File1->ListIndex())), platform::True);
    } catch (const Error& e) {
        // After a failed deletion the list and its selection stay as they were.
        SlideMsg("Unable to delete the selected file." + gCrLfCrLf + e.description() + "...", ui::kExclamation);
        return;
    }
    platform::ignoreErrors([&] {
        // The list is read again so the deleted name goes, then the first remaining row, if there
        // is one, is selected.
        File1->Refresh();
        if (File1->ListCount() > 0)
            File1->setListIndex(0);
    });
}

// Cancel is left untouched, so this dialog never refuses to close, and a failing stop is ignored
// for the same reason.
void BrowseWavFrm::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The preview ends with the dialog, also while the hourglass shows.
    if (CmdPlay->Caption() == kStop)
        platform::ignoreErrors([&] { stopPreview(); });
}
