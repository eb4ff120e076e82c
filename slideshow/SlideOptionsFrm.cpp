/*
 * Builds the modal options dialog of the slide show editor and moves values between its controls
 * and the global slide settings. OpenSlideOptions puts up the hourglass and shows the form;
 * Form_Load copies the globals into the boxes, the handlers then change controls only, and
 * CmdOK_Click copies the boxes back and saves them. The three sound options decide which sound and
 * CD controls are enabled. The CD buttons send MCI command strings that share one alias, CDTrack,
 * and mCDPlaying records that a playing track holds it. Whoever opens that alias has to close it
 * again, so the option handlers, Eject and the unload go through stopCd first when a track is
 * playing.
 */
#include "slideshow/SlideOptionsFrm.h"

#include "app/MainModule.h"
#include "app/SaveSettings.h"
#include "app/Settings.h"
#include "app/SystemHelpers.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Paths.h"
#include "platform/Sound.h"
#include "platform/Text.h"
#include "slideshow/BrowseWavFrm.h"
#include "slideshow/SlideEditorLink.h"
#include "slideshow/SlideShowUi.h"
#include "slideshow/SoundCommands.h"
#include "slideshow/SoundIcons.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/ListControls.h"
#include "ui/PictureBox.h"

using platform::Error;

namespace {

// Serves both as the form's help context and as the topic the Help button asks for, so the two
// lead to the same page.
constexpr int kHelpContext = 370;

// A setting counts as on for any value other than 0, not just for the one that ticked writes back.
int boxValue(qint16 setting) { return setting ? ui::kChecked : ui::kUnchecked; }
// The way back from boxValue: only a fully checked box counts as on, and the result is in the
// 16-bit form the settings globals use.
qint16 ticked(const ui::CheckBox* box) { return platform::CBoolInt(box->Value() == ui::kChecked); }

// Left edge, width and height are the same for each box made here, so the boxes of a frame line up
// and only top varies. The rows are 330 apart: 780, 1110, 1440, 1770 in the first frame and 300,
// 630, 960 in the Misc frame.
ui::CheckBox* checkBox(ui::Frame* frame, const QString& caption, const QString& tip, double top)
{
    auto* box = new ui::CheckBox(frame, caption);
    box->setToolTipText(tip);
    box->Move(120, top, 3840, 255);
    return box;
}

// The height is fixed at 375 so that the buttons of a row match; the caller chooses only place and
// width.
ui::CommandButton* button(QWidget* parent, const QString& caption, double left, double top, double width)
{
    auto* b = new ui::CommandButton(parent, caption);
    b->Move(left, top, width, 375);
    return b;
}

// The folder a relative sound file belongs to: the folder of the show in the editor, or the
// current folder for an untitled show (or with no editor open).
QString soundFileBase()
{
    if (SlideEditorLink* editor = slideEditorLink()) {
        const QString show = editor->filenameCaption();
        // The caption is taken for a path only when it holds a drive colon: "D:\Shows\Trip.x" has
        // one, a bare title has none and falls through to the current folder.
        if (show.contains(QLatin1Char(':')))
            return platform::parentFolder(show);
    }
    // Form_Load puts a file name straight behind this result, so the folder has to end in a
    // backslash.
    return platform::withBackslash(platform::Drives::currentDir());
}

// A relative name stays relative: only its spelling is taken from the folder it belongs to.
QString typedSoundFile(const QString& typed)
{
    // An empty name has nothing to join, and a name with a colon already carries its own drive, so
    // neither gets the base folder in front.
    if (typed.isEmpty() || typed.contains(QLatin1Char(':')))
        return platform::spelledAsOnDisk(typed);
    const QString base = soundFileBase();
    // The look-up needs the full path, but only the part behind the base is kept. With the base
    // "C:\Shows\" (9 characters) and "tada.wav" typed, a file spelled "Tada.wav" gives
    // "C:\Shows\Tada.wav", and mid(9) leaves "Tada.wav". This relies on the base coming back with
    // the same length.
    return platform::spelledAsOnDisk(base, typed).mid(base.size());
}

} // namespace

void OpenSlideOptions(int slideCount)
{
    // The mouse pointer doubles as the busy flag: any shape but the default means that a command
    // is still under way, and this call is dropped.
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    // Must come before DoEvents, which may deliver a second Options command; that one then finds
    // the hourglass and returns at once.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // Set before the dialog shows, because CmdOK_Click reads it to decide whether there is a show
    // to mark as changed.
    gSlideCount = qint16(slideCount);
    SlideOptionsFrm::instance().Show(ui::kModal);
    // A dialog that never activated must not leave the editor busy.
    ui::Screen::setMousePointer(ui::kDefault);
}

// Creates, places and wires the controls only. The list entries and the current settings are
// filled in by Form_Load, so a new setting needs its box here, its value there and its way back in
// CmdOK_Click.
SlideOptionsFrm::SlideOptionsFrm() : ui::Form(QStringLiteral("SlideOptionsFrm"))
{
    setCaption(QStringLiteral("Slide Show Options"));
    setHelpContextID(kHelpContext);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    // Left column: the slides and the program options.
    Frame1 = new ui::Frame(this, QStringLiteral("Slides:"));
    Frame1->Move(120, 120, 4080, 2160);
    Label2 = new ui::Label(Frame1, QStringLiteral("&Interval:"));
    Label2->Move(120, 330, 840, 255);
    ComboInterval = new ui::ComboBox(Frame1, 2);
    ComboInterval->setToolTipText(QStringLiteral("Click to select the timer interval."));
    ComboInterval->Move(960, 270, 2400, 315);
    CheckRandom = checkBox(Frame1, QStringLiteral("Choose &random image order."), QStringLiteral("Displays images in a random order."), 780);
    CheckShowFilenames = checkBox(Frame1, QStringLiteral("Show &filenames."), QStringLiteral("Shows filenames while slide show is running."), 1110);
    CheckDescriptions = checkBox(Frame1, QStringLiteral("Show image &descriptions."),
                                 QStringLiteral("Place a check here to show descriptions of image files."), 1440);
    CheckLoopShow = checkBox(Frame1, QStringLiteral("S&how images once, then exit."), QStringLiteral("If checked, slide show will only play once."), 1770);

    Frame3 = new ui::Frame(this, QStringLiteral("Misc:"));
    Frame3->Move(120, 2400, 4080, 1320);
    CheckAnimateGIF = checkBox(Frame3, QStringLiteral("Animate all &GIF89a files."), QString(), 300);
    CheckToolbar = checkBox(Frame3, QStringLiteral("Show navigation &toolbar."), QStringLiteral("Shows a floating toolbar while slide show is running."), 630);
    CheckCopy = checkBox(Frame3, QStringLiteral("Sa&ve images in slide show directory."), QStringLiteral("See \"help\" for more information..."), 960);

    // Right column: the sound and the CD buttons.
    SoundFrame = new ui::Frame(this, QStringLiteral("Sound:"));
    SoundFrame->Move(4320, 120, 4320, 2640);
    Option1 = new ui::OptionButton(SoundFrame, QStringLiteral("&No sound."));
    Option1->setToolTipText(QStringLiteral("Don't play any sound during slide show."));
    Option1->Move(120, 300, 4080, 255);
    Option2 = new ui::OptionButton(SoundFrame, QStringLiteral("Play a &MIDI (.mid) or a Wave (.wav) file."));
    Option2->setToolTipText(QStringLiteral("Enter path of sound file in the box below."));
    Option2->Move(120, 600, 4080, 255);
    ImageSpeaker = new ui::Image(SoundFrame);
    ImageSpeaker->setPicture(SpeakerIcon());
    ImageSpeaker->setToolTipText(QStringLiteral("Select a sound file to play."));
    ImageSpeaker->Move(180, 900, 480, 480);
    txtWavFile = new ui::TextBox(SoundFrame);
    txtWavFile->setToolTipText(QStringLiteral("Enter a path and filename or press \"Browse\"."));
    txtWavFile->setOLEDropMode(ui::kOLEDropManual);
    txtWavFile->Move(780, 990, 2160, 315);
    CmdBrowse = button(SoundFrame, QStringLiteral("&Browse..."), 3000, 960, 1200);
    CmdBrowse->setToolTipText(QStringLiteral("Locate a sound file to play."));
    Option3 = new ui::OptionButton(SoundFrame, QStringLiteral("Play a CD &Audio track."));
    Option3->setToolTipText(QStringLiteral("Select a CD track to play."));
    Option3->Move(120, 1500, 4080, 255);
    ImageCDROM = new ui::Image(SoundFrame);
    ImageCDROM->setPicture(CdIcon());
    ImageCDROM->setToolTipText(QStringLiteral("Select a track to play from the CD."));
    ImageCDROM->Move(180, 1800, 480, 480);
    ComboCD = new ui::ComboBox(SoundFrame, 2);
    ComboCD->setToolTipText(QStringLiteral("Click to select track from CD."));
    ComboCD->Move(780, 1890, 2280, 315);
    CheckLoopSound = new ui::CheckBox(SoundFrame, QStringLiteral("Loop so&und."));
    CheckLoopSound->setToolTipText(QStringLiteral("Place a checkmark here if you want the sound to loop."));
    CheckLoopSound->Move(120, 2310, 2400, 255);

    Frame2 = new ui::Frame(this, QStringLiteral("CD-ROM Controls:"));
    Frame2->Move(4320, 2880, 4320, 840);
    CmdPlay = button(Frame2, QStringLiteral("&Play"), 120, 330, 960);
    CmdStop = button(Frame2, QStringLiteral("&Stop"), 1155, 330, 960);
    CmdOpenCD = button(Frame2, QStringLiteral("&Eject"), 2190, 330, 960);
    CmdCloseCD = button(Frame2, QStringLiteral("C&lose"), 3225, 330, 960);

    Label1 = new ui::Label(this);
    Label1->setBackStyle(1);
    Label1->setBackColor(ui::RGB(0x80, 0x80, 0x80));
    Label1->Move(120, 3870, 8520, 15);
    Image3 = new ui::Image(this);
    Image3->setPicture(SlideOptionsIcon());
    Image3->setToolTipText(QStringLiteral("Slide Show Options"));
    Image3->Move(180, 4020, 480, 480);
    CmdOK = button(this, QStringLiteral("&OK"), 4920, 4080, 1155);
    CmdOK->setDefault(true);
    CmdOK->setToolTipText(QStringLiteral("Click here to continue."));
    CmdCancel = button(this, QStringLiteral("&Cancel"), 6180, 4080, 1155);
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QStringLiteral("Don't save changes."));
    CmdHelp = button(this, QStringLiteral("Help"), 7440, 4080, 1155);

    // Form_Load selects only Option2 or Option3, so "No sound" has to be the choice from the
    // start. It is checked before the Click handlers are assigned, so Option1_Click does not run
    // on a half-built form.
    Option1->setChecked(true);

    CheckLoopShow->Click = [this] { CheckLoopShow_Click(); };
    // The handler reads the state of the box instead of toggling anything, so it does no harm when
    // one key press leads to both a click and a key-up.
    CheckLoopShow->KeyUp = [this](int&, int) { CheckLoopShow_Click(); };
    Option1->Click = [this] { Option1_Click(); };
    Option2->Click = [this] { Option2_Click(); };
    Option3->Click = [this] { Option3_Click(); };
    CmdBrowse->Click = [this] { CmdBrowse_Click(); };
    txtWavFile->OLEDragDrop = [this](ui::DataObject& Data, int&, int, int, float, float) { txtWavFile_OLEDragDrop(Data); };
    CmdPlay->Click = [this] { CmdPlay_Click(); };
    CmdStop->Click = [this] { CmdStop_Click(); };
    CmdOpenCD->Click = [this] { CmdOpenCD_Click(); };
    CmdCloseCD->Click = [this] { CmdCloseCD_Click(); };
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };

    setWidth(8880);
    setHeight(5070);
}

void SlideOptionsFrm::Form_Load()
{
    // The order of the entries is the meaning of the index: 0 is no timer and n is n seconds, so
    // index 45 reads "45 seconds". Form_Load and CmdOK_Click use the index as the interval itself,
    // so an entry put in between would shift the stored values.
    ComboInterval->AddItem(QStringLiteral("No Timer"));
    ComboInterval->AddItem(QStringLiteral("1 second"));
    for (int n = 2; n <= 60; ++n)
        ComboInterval->AddItem(QString::number(n) + QStringLiteral(" seconds"));
    // The same scheme as the interval: index 0 stands for the whole disc and index n for track n,
    // up to 99. CmdPlay_Click puts the index into its seek command as it is.
    ComboCD->AddItem(QStringLiteral("All Tracks"));
    for (int n = 1; n <= 99; ++n)
        ComboCD->AddItem(QStringLiteral("Track ") + QString::number(n));
    ComboInterval->setListIndex(0);

    // Comes before an option is selected below, so that controls which an option's handler enables
    // are not switched off again.
    for (QWidget* w : std::initializer_list<QWidget*>{txtWavFile, CmdBrowse, ComboCD, CheckLoopSound, CmdPlay, CmdStop, CmdOpenCD, CmdCloseCD})
        w->setEnabled(false);

    if (!gHasWaveOut) {
        SoundFrame->setCaption(QStringLiteral("Sound: (disabled)"));
        Option1->setEnabled(false);
        Option2->setEnabled(false);
        Option3->setEnabled(false);
    } else if (gSoundMode == 1) {
        Option2->setValue(true);
    } else if (gSoundMode == 2) {
        Option3->setValue(true);
    }
    // Without a CD drive the CD choices are off, as the sound choices are without a wave
    // device; a show's CD sound stays selected, so that OK keeps it for a machine with one.
    if (!gHasCdRom) {
        // Has to follow the selection of Option3 above: Option3_Click enables these same controls,
        // and this loop must have the last word.
        for (QWidget* w : std::initializer_list<QWidget*>{Option3, ComboCD, ImageCDROM, CmdPlay, CmdStop, CmdOpenCD, CmdCloseCD})
            w->setEnabled(false);
    }

    // A relative name is shown against the show's own folder; gSoundFile itself changes on OK
    // only. No sound file stays no sound file, not the folder.
    QString sound = gSoundFile;
    if (!sound.isEmpty() && !sound.contains(QLatin1Char(':')))
        sound = soundFileBase() + sound;
    // From here on the box holds the joined path, and it is this text that CmdOK_Click reads, not
    // the relative name still in gSoundFile.
    txtWavFile->setText(sound);

    // Values the lists do not offer: a track outside them plays all tracks, an interval above
    // a minute is a minute, a negative one no timer.
    ComboCD->setListIndex(gCDTrack >= 0 && gCDTrack <= 99 ? gCDTrack : 0);
    CheckLoopSound->setValue(boxValue(gSoundLoop));
    // An interval of 90 selects entry 60 and one of -5 selects entry 0. OK stores the selected
    // index, so the adjusted value then replaces the old one.
    ComboInterval->setListIndex(std::clamp<int>(gSlideInterval, 0, 60));

    CheckRandom->setValue(boxValue(gRandomSlides));
    CheckShowFilenames->setValue(boxValue(gShowFilenames));
    CheckToolbar->setValue(boxValue(gShowToolbar));
    CheckAnimateGIF->setValue(boxValue(gAnimateGIF89));
    CheckCopy->setValue(boxValue(gSaveSlides));
    CheckDescriptions->setValue(boxValue(gShowDescription));

    // The box says "once, then exit", the opposite of the setting, so a looping show leaves it
    // empty. This runs after CheckRandom was filled, so that playing once wins over a stored
    // random order and clears its tick.
    if (gLoopSlideShow) {
        CheckLoopShow->setValue(ui::kUnchecked);
        CheckRandom->setEnabled(true);
    } else {
        CheckLoopShow->setValue(ui::kChecked);
        CheckRandom->setValue(ui::kUnchecked);
        CheckRandom->setEnabled(false);
    }
    // Each load starts with no track playing and with the messages of stopCd switched on;
    // Form_Unload leaves mUnloading set, which would keep them silent.
    mCDPlaying = false;
    mUnloading = false;
}

// Ends the hourglass that OpenSlideOptions put up, once the dialog is ready for input.
void SlideOptionsFrm::Form_Activate() { ui::Screen::setMousePointer(ui::kDefault); }

// Playing once rules out random order, so its tick is removed and the box locked. Unchecking only
// unlocks the box; the earlier tick does not come back.
void SlideOptionsFrm::CheckLoopShow_Click()
{
    if (CheckLoopShow->Value() == ui::kChecked) {
        CheckRandom->setValue(ui::kUnchecked);
        CheckRandom->setEnabled(false);
    } else {
        CheckRandom->setEnabled(true);
    }
}

// Stops a track first, since the Stop button is about to be disabled and could no longer end it.
// The test of mCDPlaying is needed because stopCd shows a message when nothing plays.
void SlideOptionsFrm::Option1_Click()
{
    platform::ignoreErrors([&] {
        if (mCDPlaying)
            stopCd();
        for (QWidget* w : std::initializer_list<QWidget*>{CmdPlay, CmdStop, CmdOpenCD, CmdCloseCD, txtWavFile, CmdBrowse, ComboCD,
                                                         CheckLoopSound, ImageSpeaker, ImageCDROM})
            w->setEnabled(false);
    });
}

// Hands the frame over to the sound file: a CD track ends, the file controls and the loop box come
// on, the CD controls go off. The loop box belongs to both kinds of sound, so only "No sound"
// disables it.
void SlideOptionsFrm::Option2_Click()
{
    platform::ignoreErrors([&] {
        if (mCDPlaying)
            stopCd();
        for (QWidget* w : std::initializer_list<QWidget*>{txtWavFile, CmdBrowse, CheckLoopSound, ImageSpeaker})
            w->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{CmdPlay, CmdStop, CmdOpenCD, CmdCloseCD, ComboCD, ImageCDROM})
            w->setEnabled(false);
    });
}

// The counterpart of Option2_Click, with the CD controls on and the file controls off. The track
// list gets the focus last, because a disabled control cannot take it.
void SlideOptionsFrm::Option3_Click()
{
    platform::ignoreErrors([&] {
        if (mCDPlaying)
            stopCd();
        for (QWidget* w : std::initializer_list<QWidget*>{CmdPlay, CmdStop, CmdOpenCD, CmdCloseCD, ComboCD, CheckLoopSound, ImageCDROM})
            w->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{txtWavFile, CmdBrowse, ImageSpeaker})
            w->setEnabled(false);
        focusComboCD();
    });
}

void SlideOptionsFrm::CmdBrowse_Click()
{
    platform::ignoreErrors([&] {
        ui::Screen::setMousePointer(ui::kHourglass);
        ui::DoEvents();
        txtWavFile->setText(platform::Trim(txtWavFile->Text()));
    });
    // The drive prime: a drive that is not ready gives way to the program's own.
    try {
        // Only whether this look-up throws matters here. The first three characters of the current
        // folder are its root, so "E:\Music" is tried as "E:\*.*".
        gReturnText = platform::Dir(platform::Left(platform::Drives::currentDir(), 3) + QStringLiteral("*.*"));
    } catch (const Error&) {
        // The first character of the program's path is its drive letter, so gAppPath must not be
        // empty.
        platform::ignoreErrors([] { platform::Drives::setCurrentDrive(gAppPath.at(0)); });
    }
    BrowseWavFrm::instance().Show(ui::kModal);
    platform::ignoreErrors([&] { Option2->SetFocus(); });
}

// Takes the first dropped file, follows a shortcut to its target and puts the path into the text
// box if it is a sound file. The setting itself does not change before OK.
void SlideOptionsFrm::txtWavFile_OLEDragDrop(ui::DataObject& Data)
{
    try {
        // An empty drop is thrown into the handler below, so the user gets the same message as for
        // a drop that cannot be read.
        if (Data.FilesCount() < 1)
            throw Error(platform::err::InvalidCall);
        QString path = Data.Files(1);
        // The shortcut is resolved before the type check, so that the extension of its target is
        // tested and not ".LNK". The comparisons expect the extension in capitals with its dot.
        if (SoundExtension(path) == QLatin1String(".LNK"))
            path = ResolveShortcutTarget(path);
        const QString ext = SoundExtension(path);
        if (ext != QLatin1String(".WAV") && ext != QLatin1String(".MID")) {
            SlideMsg(QStringLiteral("The file that was dropped into the text box is not a valid sound file."), ui::kInformation);
            return;
        }
        txtWavFile->setText(path);
    } catch (const Error& e) {
        SlideMsg("Unable to drag this filename into the text box." + gCrLfCrLf + e.description() + "...", ui::kCritical);
    }
}

void SlideOptionsFrm::focusComboCD()
{
    platform::ignoreErrors([&] { ComboCD->SetFocus(); });
}

// Opens the CD under the alias CDTrack, sets the time format, seeks and plays. A step that fails
// between open and play closes the alias again, because MCI refuses to open an alias that is still
// in use.
void SlideOptionsFrm::CmdPlay_Click()
{
    focusComboCD();
    // The running track holds the alias that the open below needs, so it has to be stopped and
    // closed first.
    if (mCDPlaying)
        stopCd();
    if (!CdDriveCanBeMadeCurrent()) {
        SlideMsg("Insert an Audio CD into drive " + gCdRomDriveLetter + " and then try again...", ui::kInformation);
        return;
    }
    try {
        gApiResult = platform::mciExecute(QStringLiteral("open cdaudio alias CDTrack"));
        if (!gApiResult)
            return;
        ui::DoEvents();
        // In tmsf a plain number is a track. Without this command the seek below would read 5 as a
        // time position instead of track 5.
        gApiResult = platform::mciExecute(QStringLiteral("set CDTrack time format tmsf"));
        if (gApiResult) {
            const int track = ComboCD->ListIndex();
            // Index 0, all tracks, seeks to the start of the disc; index 5 sends "seek CDTrack to
            // 5".
            gApiResult = platform::mciExecute(track == 0 ? QStringLiteral("seek CDTrack to start")
                                                         : QStringLiteral("seek CDTrack to %1").arg(track));
        }
        if (!gApiResult) {
            gApiResult = platform::mciExecute(QStringLiteral("close CDTrack"));
            return;
        }
        // No end position is given, so the disc plays on from the chosen track to its end rather
        // than stopping after that track.
        gApiResult = platform::mciExecute(QStringLiteral("play CDTrack"));
        // Stands for an open alias as much as for sound: it is set whatever the play command
        // returned, so that stopCd will close the device.
        mCDPlaying = true;
    } catch (const Error&) {
        gApiResult = platform::mciExecute(QStringLiteral("close CDTrack"));
        SlideMsg(QStringLiteral("An unexpected error occurred while trying to play CD-ROM..."), ui::kInformation);
    }
}

// Stops the track and frees the alias. Callers other than the Stop button test mCDPlaying first,
// because a call with nothing playing shows a message.
void SlideOptionsFrm::stopCd()
{
    if (!mCDPlaying) {
        SlideMsg(QStringLiteral("A CD-ROM is not playing, nothing to stop..."), ui::kInformation);
        return;
    }
    // The flag stays set on this way out, as the alias has not been closed. The message is left
    // out while the form unloads.
    if (!CdDriveCanBeMadeCurrent()) {
        if (!mUnloading)
            SlideMsg("A CD-ROM could not be found in drive " + gCdRomDriveLetter + ", nothing to stop...", ui::kInformation);
        return;
    }
    try {
        gApiResult = platform::mciExecute(QStringLiteral("stop CDTrack"));
        // The alias is closed and the flag cleared only after the stop command was accepted, so
        // after a refusal the next call tries again.
        if (gApiResult) {
            gApiResult = platform::mciExecute(QStringLiteral("close CDTrack"));
            mCDPlaying = false;
        }
    } catch (const Error&) {
        gApiResult = platform::mciExecute(QStringLiteral("close CDTrack"));
        if (!mUnloading)
            SlideMsg(QStringLiteral("An unexpected error occurred while trying to stop CD-ROM..."), ui::kInformation);
    }
}

// Calls stopCd without testing mCDPlaying, so that a press with nothing playing is answered by its
// message.
void SlideOptionsFrm::CmdStop_Click()
{
    focusComboCD();
    stopCd();
}

// Opens the device only for the door command and closes it straight after. A playing track is
// stopped first, because it holds the same alias.
void SlideOptionsFrm::CmdOpenCD_Click()
{
    focusComboCD();
    if (mCDPlaying)
        stopCd();
    try {
        // The open command names no drive, so the drive has to be chosen before it.
        platform::setCdAudioDrive(CdDriveLetter());
        gApiResult = platform::mciExecute(QStringLiteral("open cdaudio alias CDTrack"));
        if (!gApiResult)
            return;
        gApiResult = platform::mciExecute(QStringLiteral("set CDTrack door open"));
        // Closed also when the door command failed, so that the alias is free for the next open.
        gApiResult = platform::mciExecute(QStringLiteral("close CDTrack"));
    } catch (const Error&) {
        gApiResult = platform::mciExecute(QStringLiteral("close CDTrack"));
        SlideMsg(QStringLiteral("An unexpected error occurred while trying to eject CD-ROM..."), ui::kInformation);
    }
}

// Works like Eject, except that a playing track is left alone: a disc that plays is already in a
// closed drive, so a message is enough.
void SlideOptionsFrm::CmdCloseCD_Click()
{
    focusComboCD();
    if (mCDPlaying) {
        SlideMsg(QStringLiteral("The CD-ROM door appears to be closed already..."), ui::kInformation);
        return;
    }
    try {
        platform::setCdAudioDrive(CdDriveLetter());
        gApiResult = platform::mciExecute(QStringLiteral("open cdaudio alias CDTrack"));
        if (!gApiResult)
            return;
        gApiResult = platform::mciExecute(QStringLiteral("set CDTrack door closed"));
        // Closed also when the door command failed (as for Eject).
        gApiResult = platform::mciExecute(QStringLiteral("close CDTrack"));
    } catch (const Error&) {
        gApiResult = platform::mciExecute(QStringLiteral("close CDTrack"));
        SlideMsg(QStringLiteral("An unexpected error occurred while trying to close CD-ROM..."), ui::kInformation);
    }
}

// Checks the sound file name before it touches any setting, so a refused name leaves the dialog
// open and the globals as they were. After that it copies each box into its global, saves and
// closes.
void SlideOptionsFrm::CmdOK_Click()
{
    const QString sound = platform::Trim(txtWavFile->Text());
    // Neither the show file (one value a line) nor a sound command can carry these.
    if (sound.contains(QLatin1Char('"')) || sound.contains(QLatin1Char('\r')) || sound.contains(QLatin1Char('\n'))) {
        SlideMsg("The sound file name cannot hold a double quote or a line break." + gCrLfCrLf
                     + "Enter another name or choose the file with the Browse button...",
                 ui::kInformation);
        return;
    }
    // The same numbers that Form_Load reads: 1 for a file, 2 for the CD, 0 for no sound. File name
    // and track are stored whichever option is selected, so turning the sound off does not lose
    // them.
    gSoundMode = Option2->Value() ? 1 : Option3->Value() ? 2 : 0;
    // A folder names no sound file (earlier runs stored the show's folder for none). A typed
    // name is the file its folders spell so, in whatever letter case it was typed.
    gSoundFile = sound.endsWith(QLatin1Char('\\')) ? QString() : typedSoundFile(sound);
    gCDTrack = qint16(ComboCD->ListIndex());
    gSlideInterval = qint16(ComboInterval->ListIndex());
    gSoundLoop = ticked(CheckLoopSound);
    gRandomSlides = ticked(CheckRandom);
    gShowToolbar = ticked(CheckToolbar);
    gShowFilenames = ticked(CheckShowFilenames);
    gAnimateGIF89 = ticked(CheckAnimateGIF);
    gSaveSlides = ticked(CheckCopy);
    gShowDescription = ticked(CheckDescriptions);
    // Turned round again, as in Form_Load: a ticked "once, then exit" box means no loop.
    gLoopSlideShow = platform::CBoolInt(CheckLoopShow->Value() != ui::kChecked);
    QString reason;
    // Comes after the last global is set, since the call is handed none of the values, only a
    // place for the reason of a failure.
    const bool saved = SaveSlideSettings(&reason);
    // With slides in the editor, OK marks the show as changed even when every box was left as it
    // was; an empty show has nothing to mark.
    if (gSlideCount > 0)
        gSlideShowChanged = platform::True;
    // The choices hold for this run (and go into the show when it is saved) even when the
    // settings file does not take them; the person is told that they will not be kept.
    if (!saved)
        TellSettingsNotSaved(QStringLiteral("slide show options"), reason);
    Unload();
}

// Nothing has to be undone, because the handlers keep the choices in the controls until OK.
void SlideOptionsFrm::CmdCancel_Click() { Unload(); }

void SlideOptionsFrm::CmdHelp_Click()
{
    platform::ignoreErrors([] { gApiResult = platform::WinHelp(gMainHwnd, ui::App::HelpFile(), platform::HELP_CONTEXT, kHelpContext); });
}

// Ends a track that was started for trial, whether the dialog closes by OK or by Cancel.
// mUnloading is set first, so that a disc taken out in the meantime raises no message while the
// form closes. Cancel is left untouched, so closing is not refused here.
void SlideOptionsFrm::Form_Unload(int& Cancel)
{
    mUnloading = true;
    ui::DoEvents();
    if (mCDPlaying)
        stopCd();
}
