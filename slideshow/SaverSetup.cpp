// The Screen Saver Settings dialog and its show file routines.
#include "slideshow/SaverSetup.h"

#include <QApplication>
#include <QStyle>
#include <array>

#include "app/MainModule.h"
#include "app/SaveSettings.h"
#include "app/SystemHelpers.h"
#include "editor/SlideFileDialogs.h"
#include "mainwindow/MainViewFrm.h"
#include "mainwindow/frmAbout.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/SaverPassword.h"
#include "platform/Text.h"
#include "slideshow/SlideShowFile.h"
#include "slideshow/SlideShowUi.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/ListControls.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

using platform::ignoreErrors;

namespace {

const QString kCaption = QStringLiteral("Corvala - [Screen Saver Settings]");
const QString kKind = QStringLiteral("Screen Saver");
constexpr int kHelpId = 1100;
constexpr long kGreyBack = 0xC0C0C0;
// Entry i of the interval list stands for i + 1 seconds, so this is also the longest interval the
// dialog can set.
constexpr int kIntervalEntries = 60;

// The position in this list is what gets stored as the password delay, so changing the order would
// change the meaning of settings already saved.
const std::array<const char*, 5> kPassDelays = {"None", "5 Sec.", "10 Sec.", "30 Sec.", "1 Min."};

void info(const QString& text) { ui::MsgBox(text, ui::kInformation, kCaption); }

QString upperFirst(const QString& s) { return s.isEmpty() ? s : platform::UCase(s.left(1)) + s.mid(1); }

QImage icon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(32, 32).toImage();
}

// A caption drawn twice, the lower copy offset, as an embossed title.
ui::Label* embossed(QWidget* parent, const QString& text, long color, double left, double top, double width,
                    double height, double points = 0)
{
    // Makes one of the two copies, so a title takes two calls. A points value of 0 leaves the size
    // and weight of the font as they are.
    auto* l = new ui::Label(parent, text);
    l->setForeColor(color);
    if (points > 0) {
        l->setFontSize(points);
        l->setFontBold(true);
    }
    l->Move(left, top, width, height);
    return l;
}

ui::OptionButton* option(ui::Frame* frame, const QString& caption, double left, double top, double width)
{
    auto* b = new ui::OptionButton(frame, caption);
    b->Move(left, top, width, 255);
    return b;
}

void clickable(ui::Label* l) { l->widget()->setCursor(Qt::PointingHandCursor); }

} // namespace

int SaverIntervalIndex(int seconds)
{
    // An interval of 0 stands for 5 seconds. So 0 gives index 4, 90 is cut to 60 and gives index
    // 59, and a negative value is raised to 1 and gives index 0.
    if (seconds == 0)
        seconds = 5;
    return std::clamp(seconds, 1, kIntervalEntries) - 1;
}

SaverSetup::SaverSetup() : ui::Form(QStringLiteral("SaverSetup"))
{
    setCaption(kCaption);
    setHelpContextID(kHelpId);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setBackColor(kGreyBack);

    // The grey base under the whole dialog. It is created first so that the controls made after it
    // lie on top of it.
    Label1 = new ui::Label(this);
    Label1->setBackStyle(1);
    Label1->setBackColor(kGreyBack);
    Label1->Move(0, 0, 7455, 6375);

    // Title area.
    lblFrame = new ui::Label(this);
    lblFrame->setBackStyle(1);
    lblFrame->setBackColor(ui::kWhite);
    lblFrame->Move(120, 120, 7215, 780);
    Image1 = new ui::Image(this);
    Image1->setPicture(icon(QStyle::SP_MessageBoxInformation));
    Image1->Move(240, 270, 480, 480);
    Label4 = embossed(this, QStringLiteral("Corvala"), 0xE0E0E0, 930, 195, 3000, 600, 20);
    Label5 = embossed(this, QStringLiteral("Corvala"), 0x808080, 900, 165, 3000, 600, 20);
    lblVersion = new ui::Label(this, QStringLiteral("Error getting version number..."));
    lblVersion->setAlignment(ui::kRightJustify);
    lblVersion->Move(4200, 420, 3015, 255);
    for (ui::Label* l : {lblFrame, Label5, lblVersion})
        l->setToolTipText(QStringLiteral("Click here to show the \"About\" box."));
    Image1->setToolTipText(QStringLiteral("Click here to show the \"About\" box."));

    // Screen saver file.
    Frame4 = new ui::Frame(this, QStringLiteral("Screen Saver:"));
    Frame4->Move(120, 1020, 7215, 1035);
    CmdSelectFile = new ui::CommandButton(Frame4, QStringLiteral("Select &File"));
    CmdSelectFile->Move(150, 330, 1455, 495);
    CmdSelectFile->setToolTipText(QStringLiteral("Click here to select a screen saver file."));
    // The white copy lies below the dark one, offset: an embossed caption.
    Label3 = embossed(Frame4, QStringLiteral("Current Screen Saver File:"), ui::kWhite, 1815, 255, 3500, 255);
    lblCurrentFileMsg = embossed(Frame4, QStringLiteral("Current Screen Saver File:"), 0x404040, 1800, 240, 3500, 255);
    for (ui::Label* l : {lblCurrentFileMsg, Label3})
        l->setToolTipText(QStringLiteral("Shows current screen saver file."));
    lblCurrentFile = new ui::Label(Frame4);
    lblCurrentFile->setBackStyle(1);
    lblCurrentFile->setBackColor(ui::kWhite);
    lblCurrentFile->Move(1800, 540, 5265, 285);
    lblCurrentFile->setToolTipText(QStringLiteral("Click here to view full name of screen saver file."));

    // Password.
    FramePasswords = new ui::Frame(this, QStringLiteral("Password:"));
    FramePasswords->Move(120, 2160, 3495, 1275);
    lblPassMsg = new ui::Label(FramePasswords, QStringLiteral("&Password Delay:"));
    lblPassMsg->Move(150, 300, 3200, 255);
    lblPassMsg->setToolTipText(QStringLiteral("Allow screen saver to run a set time before password is required."));
    ComboPassDelay = new ui::ComboBox(FramePasswords, 2);
    ComboPassDelay->Move(150, 600, 1935, 315);
    ComboPassDelay->setToolTipText(QStringLiteral("Click to select delay time."));
    CmdPassChange = new ui::CommandButton(FramePasswords, QStringLiteral("Ch&ange"));
    CmdPassChange->Move(2205, 540, 1140, 435);
    CmdPassChange->setToolTipText(QStringLiteral("Click here to change your current password."));

    // Sound.
    SoundFrame = new ui::Frame(this, QStringLiteral("Sound:"));
    SoundFrame->Move(3720, 2160, 3615, 1275);
    OptionNoSound = option(SoundFrame, QStringLiteral("&No sound."), 150, 270, 2700);
    OptionNoSound->setToolTipText(QStringLiteral("Don't play any sound."));
    // The state until a show has been read: LoadSaverSlideShow chooses the sound option again from
    // the show's own values.
    OptionNoSound->setChecked(true);
    OptionYesSound = option(SoundFrame, QStringLiteral("Enable &Sound."), 150, 555, 2700);
    OptionYesSound->setToolTipText(QStringLiteral("Use the sound settings in screen saver file."));
    lblSoundFile = new ui::Label(SoundFrame);
    lblSoundFile->setBackStyle(1);
    lblSoundFile->setBackColor(ui::kWhite);
    lblSoundFile->Move(150, 870, 3315, 285);
    lblSoundFile->setToolTipText(QStringLiteral("Click here to view full name of sound file."));
    ImageCDROM = new ui::Image(SoundFrame);
    ImageCDROM->setPicture(icon(QStyle::SP_DriveCDIcon));
    ImageCDROM->Move(2985, 270, 480, 480);
    ImageCDROM->setToolTipText(QStringLiteral("You can turn the sound on or off."));

    // Slides.
    Frame3 = new ui::Frame(this, QStringLiteral("Slides:"));
    Frame3->Move(120, 3540, 3495, 2085);
    CheckStartLast = new ui::CheckBox(Frame3, QStringLiteral("Start at last image &displayed."));
    CheckStartLast->Move(150, 300, 3255, 255);
    CheckStartLast->setToolTipText(QStringLiteral("Place check here and slide show will continue where it left off."));
    CheckRandom = new ui::CheckBox(Frame3, QStringLiteral("Choose &random image order."));
    CheckRandom->Move(150, 600, 3255, 255);
    CheckRandom->setToolTipText(QStringLiteral("Displays images in a random order."));
    Label2 = new ui::Label(Frame3, QStringLiteral("&Interval:"));
    Label2->Move(150, 1020, 1500, 255);
    ComboInterval = new ui::ComboBox(Frame3, 2);
    ComboInterval->Move(150, 1320, 2295, 315);
    ComboInterval->setToolTipText(QStringLiteral("Click to select the timer interval."));
    Image3 = new ui::Image(Frame3);
    Image3->setPicture(icon(QStyle::SP_BrowserReload));
    Image3->Move(2745, 1200, 480, 480);
    Image3->setToolTipText(QStringLiteral("Select the amount of time between slides."));

    // Background colour.
    Frame2 = new ui::Frame(this, QStringLiteral("Background Color:"));
    Frame2->Move(3720, 3540, 3615, 2085);
    Option1 = option(Frame2, QStringLiteral("&Black"), 150, 300, 1500);
    Option2 = option(Frame2, QStringLiteral("&White"), 150, 585, 1500);
    Option3 = option(Frame2, QStringLiteral("S&ystem"), 150, 870, 1500);
    Option4 = option(Frame2, QStringLiteral("Dark B&lue"), 1740, 300, 1755);
    Option5 = option(Frame2, QStringLiteral("Dark R&ed"), 1740, 585, 1755);
    Option6 = option(Frame2, QStringLiteral("Dark Bro&wn"), 1740, 870, 1755);
    lblColor = new ui::Label(Frame2);
    lblColor->setBackStyle(1);
    lblColor->setBackColor(ui::kBlack);
    lblColor->Move(150, 1260, 3315, 585);
    lblColor->setToolTipText(QStringLiteral("Select a color to preview it here."));

    // Buttons.
    CmdHelp = new ui::CommandButton(this, QStringLiteral("Help"));
    CmdHelp->Move(3720, 5760, 1095, 435);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->Move(4980, 5760, 1095, 435);
    CmdCancel->setToolTipText(QStringLiteral("Don't save changes."));
    CmdCancel->setCancel(true);
    CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
    CmdOK->Move(6240, 5760, 1095, 435);
    CmdOK->setFontBold(true);
    CmdOK->setDefault(true);
    CmdOK->setToolTipText(QStringLiteral("Save configuration changes."));

    for (ui::Label* l : {lblCurrentFile, lblSoundFile, lblColor, lblVersion, lblFrame, Label5})
        clickable(l);

    // The handlers are connected once all the controls exist, since several of them read or change
    // controls of other frames.
    CmdSelectFile->Click = [this] { CmdSelectFile_Click(); };
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };
    CmdPassChange->Click = [this] { CmdPassChange_Click(); };
    Image1->Click = [this] { Image1_Click(); };
    for (ui::Label* l : {Label5, lblFrame, lblVersion})
        l->Click = [this] { Image1_Click(); };
    for (int i = 0; i < 6; ++i)
        colorOption(i)->Click = [this, i] { lblColor->setBackColor(BackgroundColorFor(i)); };
    lblColor->Click = [this] { lblColor_Click(); };
    lblCurrentFile->Click = [this] { lblCurrentFile_Click(); };
    lblSoundFile->Click = [this] { lblSoundFile_Click(); };

    setClientArea(7455, 6375);
    // The size is fixed after the client area has been set; taken earlier, it would freeze the
    // window at the wrong size.
    setFixedSize(size());
}

ui::OptionButton* SaverSetup::colorOption(int index) const
{
    // The index is the value kept in gBackgroundColor, and selectedColor goes the opposite way.
    // The last case also answers for an index outside the range, so the result is never null once
    // the controls exist.
    switch (index) {
    case 0: return Option1;
    case 1: return Option2;
    case 2: return Option3;
    case 3: return Option4;
    case 4: return Option5;
    default: return Option6;
    }
}

int SaverSetup::selectedColor() const
{
    // Five options are tested and the sixth is what remains, which also covers the case that none
    // is chosen.
    for (int i = 0; i < 5; ++i)
        if (colorOption(i)->Value())
            return i;
    return 5;
}

// Fills the dialog from the program's settings first and from the current show after that. The
// lists have to be filled before LoadSaverSlideShow runs, because it selects an entry of
// ComboInterval. Most steps ignore their errors separately, so one that fails leaves its control
// as it was and the rest still load.
void SaverSetup::Form_Load()
{
    // On failure the label keeps the error text it was created with.
    ignoreErrors([&] { lblVersion->setCaption("Version " + ProgramVersionText()); });
    ignoreErrors([&] {
        gReturnText = platform::GetSetting(QStringLiteral("CorvMain"), QStringLiteral("Settings"),
                                           QStringLiteral("CurrentSaver"), QString());
        lblCurrentFile->setCaption(platform::spelledAsOnDisk(upperFirst(gReturnText)));
    });
    for (const char* text : kPassDelays)
        ComboPassDelay->AddItem(QString::fromLatin1(text));
    ignoreErrors([&] { ComboPassDelay->setListIndex(gPasswordDelay); });
    // On this platform the password controls are switched off. The delay is set to the first
    // entry, \"None\", whatever was stored, and OK then saves that.
    if (gPlatformId == 2) {
        ignoreErrors([&] { ComboPassDelay->setListIndex(0); });
        ComboPassDelay->setEnabled(false);
        lblPassMsg->setEnabled(false);
        CmdPassChange->setEnabled(false);
        FramePasswords->setToolTipText(QStringLiteral("Feature disabled on Windows NT"));
    }
    ComboInterval->AddItem(QStringLiteral("1 second"));
    for (int n = 2; n <= kIntervalEntries; ++n)
        ComboInterval->AddItem(QString::number(n) + " seconds");
    ComboInterval->setListIndex(0);
    // Values 0 to 4 choose their own option. Another value, such as 5 or one out of range, chooses
    // the sixth.
    colorOption(gBackgroundColor >= 0 && gBackgroundColor <= 4 ? gBackgroundColor : 5)->setValue(true);
    if (!lblCurrentFile->Caption().isEmpty())
        ignoreErrors([] { LoadSaverSlideShow(); });
    // Resuming is a setting of the program and not of the show, so it is taken from the global
    // even when no show could be read.
    if (gResumeLastDisplayed)
        CheckStartLast->setValue(ui::kChecked);
    ignoreErrors([&] { InitHelp(hWnd()); });
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::kDefault);
}

void SaverSetup::Form_Unload(int&) { CloseHelp(); }

void SaverSetup::CmdSelectFile_Click()
{
    // The pointer serves as the lock: a click that arrives while a dialog is being prepared, and
    // the hourglass shows, is ignored.
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    // The two load dialogs in turn, for as long as the user switches between them.
    auto step = [](const std::function<void()>& f) {
        // A failing dialog does not end the selection with an error. The current drive goes back
        // to the program's own, as the drive chosen before may be the one that cannot be read.
        try {
            f();
        } catch (const platform::Error&) {
            ignoreErrors([] { platform::Drives::setCurrentDrive(gAppPath.at(0)); });
        }
    };
    do {
        ui::Screen::setMousePointer(ui::kHourglass);
        ui::DoEvents();
        step([] { slideload::drivePrime(); });
        step([] { LoadSlideFile::instance().Show(ui::kModal); });
        // An answer of 1 asks for the other dialog; with a different one the selection is over.
        // The loop condition below tests the same answer after the second dialog.
        if (gMsgAnswer != 1)
            return;
        ui::Screen::setMousePointer(ui::kHourglass);
        ui::DoEvents();
        step([] { LoadRecentFile::instance().Show(ui::kModal); });
    } while (gMsgAnswer == 1);
}

// Saves in three places: the path of the show in the per-user store, the program's settings, and
// the show file when its values changed. A refusal by one of the first two is remembered and told
// at the end, so it does not keep the others from being saved.
void SaverSetup::CmdOK_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // A show deleted or renamed since it was read (Select File's Delete key, say) is chosen no
    // longer: it is neither written back nor kept as the screen saver, and a show spelled
    // otherwise beside it is another show. One that could not be opened when read is still the
    // chosen show, as it was stored.
    if (!showUnopened_ && !lblCurrentFile->Caption().isEmpty() && !platform::entryExists(lblCurrentFile->Caption()))
        lblCurrentFile->setCaption(QString());
    const QString path = lblCurrentFile->Caption();
    if (path.isEmpty()) {
        info(QStringLiteral("A screen saver file has not been selected yet, unable to save changes..."));
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    // The show the screen saver handler plays, in the per-user store.
    QString storeRefusal;
    try {
        platform::SaveSetting(QStringLiteral("CorvMain"), QStringLiteral("Settings"), QStringLiteral("CurrentSaver"), path);
    } catch (const platform::Error& e) {
        // The text serves as the flag for the failure as well, so when no specific refusal is
        // known the error's own description takes its place.
        storeRefusal = platform::profileWriteRefusal();
        if (storeRefusal.isEmpty())
            storeRefusal = e.description();
    }
    if (gKeepRecent) {
        // An entry that names that very show; a case twin's is another entry.
        QStringList recent;
        for (int i = 1; i <= RecentShowCount; ++i)
            recent << gRecentShow[i];
        if (platform::indexOfEntry(recent, path) < 0) {
            // The entries move down by one, the last dropping out, and the show goes to the top.
            // The loop runs from the end so that no entry is overwritten before it has been
            // copied. A show already in the list keeps its place. The array is counted from 1.
            for (int i = RecentShowCount; i > 1; --i)
                gRecentShow[i] = gRecentShow[i - 1];
            gRecentShow[1] = path;
        }
    }
    gBackgroundColor = qint16(selectedColor());
    gResumeLastDisplayed = CheckStartLast->Value() == ui::kChecked ? platform::True : platform::False;
    QString fileRefusal;
    // A list without a selection has the index -1, which is stored as 0, \"None\".
    const bool fileSaved = SaveSaverSettings(path, std::max(0, ComboPassDelay->ListIndex()), &fileRefusal);
    // Has to come before the comparison below, because SlideShowHeaderLines builds its lines from
    // the globals that this call fills from the controls.
    takeShowValues();
    // The show is written only when its own values changed from what the dialog showed, so a
    // show that cannot be written (a read-only one, on a CD) still serves as the screen saver
    // with the settings above. A show that was not read whole is never written: that would
    // replace it with what the list holds, and a missing one would become a show of no slides.
    if (SlideShowHeaderLines(gSoundFile) != showAsRead_) {
        // The message gives the reason it has: for a show that did not open the failure itself,
        // for one read in part the failure in brackets, or the general sentence when no failure
        // text was kept.
        if (showReadWhole_)
            SaveSaverSlideShow();
        else
            SlideMsg("Unable to save Screen Saver." + gCrLfCrLf + path + gCrLfCrLf
                         + (showUnopened_ ? showFailure_ + "..."
                            : showFailure_.isEmpty()
                                ? QStringLiteral("The file could not be read completely, so writing it would lose slides...")
                                : "The file could not be read completely (" + showFailure_
                                      + "), so writing it would lose slides..."),
                     ui::kCritical);
    }
    ui::Screen::setMousePointer(ui::kDefault);
    // This process ends with the dialog: what a file did not take is in effect nowhere.
    const QString what = QStringLiteral("screen saver settings");
    const QString outcome = QStringLiteral("The screen saver keeps the settings this file held before...");
    if (!storeRefusal.isEmpty())
        TellSettingsNotSaved(what, storeRefusal, outcome, platform::registryFile());
    if (!fileSaved)
        TellSettingsNotSaved(what, fileRefusal, outcome);
    Unload();
}

void SaverSetup::takeShowValues()
{
    // Choosing sound changes nothing here, so the mode the show was read with stays. A show with
    // mode 2 keeps 2 when sound is enabled and gets 0 when it is turned off.
    if (OptionNoSound->Value())
        gSoundMode = 0;
    // The reverse of SaverIntervalIndex: entry 4 is 5 seconds.
    gSlideInterval = qint16(ComboInterval->ListIndex() + 1);
    gRandomSlides = CheckRandom->Value() == ui::kChecked ? platform::True : platform::False;
}

QStringList SaverSetup::showValuesShown()
{
    // Tells what the show's header would be with the dialog's present values, without changing
    // anything: the globals are filled from the controls, the lines are built, and the old values
    // are put back. A global added to takeShowValues has to be saved and restored here too.
    const qint16 soundMode = gSoundMode, interval = gSlideInterval, random = gRandomSlides;
    takeShowValues();
    const QStringList lines = SlideShowHeaderLines(gSoundFile);
    gSoundMode = soundMode;
    gSlideInterval = interval;
    gRandomSlides = random;
    return lines;
}

void SaverSetup::CmdCancel_Click() { Unload(); }

void SaverSetup::CmdHelp_Click()
{
    gApiResult = platform::WinHelp(gMainHwnd, gAppHelpFile, platform::HELP_CONTEXT, kHelpId) ? 1 : 0;
}

void SaverSetup::CmdPassChange_Click()
{
    gApiResult = platform::PwdChangePasswordA(QStringLiteral("SCRSAVE"), hWnd(), 0, 0);
}

void SaverSetup::Image1_Click() { frmAbout::instance().Show(ui::kModal); }

void SaverSetup::lblColor_Click()
{
    // Each click on the preview moves to the next colour and after the sixth returns to the first:
    // (5 + 1) % 6 is 0. The preview itself is coloured by the Click handler of the option.
    int next = 0;
    for (int i = 0; i < 6; ++i)
        if (colorOption(i)->Value())
            next = (i + 1) % 6;
    colorOption(next)->setValue(true);
}

void SaverSetup::lblCurrentFile_Click()
{
    if (lblCurrentFile->Caption().isEmpty())
        info(QStringLiteral("A screen saver file has not been selected yet, unable to view name of file..."));
    else
        info("Current screen saver file:" + gCrLfCrLf + lblCurrentFile->Caption());
}

void SaverSetup::lblSoundFile_Click()
{
    // The caption is tested first, since it may also hold the text for CD tracks. When it is
    // empty, the second test tells a show without sound from no show at all.
    if (!lblSoundFile->Caption().isEmpty())
        info("Current sound file:" + gCrLfCrLf + lblSoundFile->Caption());
    else if (lblCurrentFile->Caption().isEmpty())
        info(QStringLiteral("A screen saver file has not been selected yet, unable to view name of sound file..."));
    else
        info(QStringLiteral("The selected screen saver did not come with a sound file..."));
}

// ---- Show file routines -------------------------------------------------------------------

bool LoadSaverSlideShow()
{
    // Reads the show named in lblCurrentFile into the globals and then brings the dialog's
    // controls in line with them. The result is true when the show was read completely. In each
    // outcome setShowAsRead records how the reading went, which OK needs to decide whether the
    // file may be written.
    SaverSetup& d = SaverSetup::instance();
    ShowReadWords words;
    words.kind = kKind;
    words.openFailure = QStringLiteral("Unable to open the current Screen Saver data file.");
    words.slideFailure = QStringLiteral("An error occurred while reading the Screen Saver data.");
    words.earlierNote = QStringLiteral("If the file is saved, it will be stored in the new format...");
    words.clearLate = true;
    const QString path = d.lblCurrentFile->Caption();
    QString failure;
    const ShowRead read = ReadSlideShow(path, words, &failure);
    // A converted show counts as complete. With the remaining results OK will not write the file,
    // though after a partial reading the controls below are still filled with what was read.
    const bool whole = read == ShowRead::Whole || read == ShowRead::Converted;
    const bool unopened = read == ShowRead::OpenFailed;
    if (read == ShowRead::BadHeader) {
        SlideMsg(BadShowHeaderText(kKind), 4144);
        // These two early exits leave the controls as they were, but the result still has to be
        // recorded, or OK would judge by the show read before.
        d.setShowAsRead(whole, unopened, failure);
        return false;
    }
    if (read == ShowRead::OtherRelease) {
        d.setShowAsRead(whole, unopened, failure);
        return false;
    }

    // Back to neutral values first, because the steps below set just what differs from them;
    // without this, marks of the show read before would stay.
    ignoreErrors([&] {
        d.OptionNoSound->setValue(true);
        d.lblSoundFile->setCaption(QString());
        d.CheckRandom->setValue(ui::kUnchecked);
        d.SoundFrame->setCaption(QStringLiteral("Sound:"));
        d.OptionNoSound->setEnabled(true);
        d.OptionYesSound->setEnabled(true);
    });
    ignoreErrors([&] {
        // Without a sound device the choice is switched off and stays at \"No sound.\" from the
        // reset above.
        if (!gHasWaveOut) {
            d.SoundFrame->setCaption(QStringLiteral("Sound: (disabled)"));
            d.OptionNoSound->setEnabled(false);
            d.OptionYesSound->setEnabled(false);
        } else if (gSoundMode == 1 || gSoundMode == 2) {
            d.OptionYesSound->setValue(true);
        }
    });
    ignoreErrors([&] {
        // Mode 2 plays CD tracks and needs no file, so an empty file name switches the sound off
        // just in the other modes. This block runs after the device test, so its frame caption is
        // the one that stays when both apply.
        if (gSoundFile.isEmpty() && gSoundMode != 2) {
            d.OptionNoSound->setValue(true);
            d.SoundFrame->setCaption(QStringLiteral("Sound: (no file specified)"));
            d.OptionNoSound->setEnabled(false);
            d.OptionYesSound->setEnabled(false);
        } else {
            d.lblSoundFile->setCaption(gSoundFile);
        }
    });
    // For CD sound the label shows the tracks in place of a file name, with track 0 standing for
    // all of them.
    if (gSoundMode == 2)
        d.lblSoundFile->setCaption(gCDTrack == 0 ? QStringLiteral("Play All CD Tracks")
                                                 : "Play CD Track " + QString::number(gCDTrack));
    // Corrected in the global too, so that it agrees with the 5 seconds the list shows.
    if (gSlideInterval == 0)
        gSlideInterval = 5;
    d.ComboInterval->setListIndex(SaverIntervalIndex(gSlideInterval));
    if (gRandomSlides)
        d.CheckRandom->setValue(ui::kChecked);
    // What OK compares with: the show's values as the dialog shows them, corrections made.
    d.setShowAsRead(whole, unopened, failure);
    return whole;
}

bool SaveSaverSlideShow()
{
    // Writes the list and the header values now in the globals over the current show. The texts
    // are checked before the file is touched, so one that the format cannot hold ends the save
    // with a message and a result of false.
    const QString target = SaverSetup::instance().lblCurrentFile->Caption();
    QString bad;
    // Runs up to the first empty entry or the first unwritable text. The path is named in
    // preference to the description when both are unwritable.
    for (int i = 0; bad.isEmpty() && i <= SlideListLast && !gSlideFile[i].isEmpty(); ++i)
        if (SlideTextUnwritable(gSlideFile[i]) || SlideTextUnwritable(gSlideDescription[i]))
            bad = SlideTextUnwritable(gSlideFile[i]) ? gSlideFile[i] : gSlideDescription[i];
    if (bad.isEmpty() && SlideTextUnwritable(gSoundFile))
        bad = gSoundFile;
    if (!bad.isEmpty()) {
        // The line breaks become spaces so that the quoted text stays on one line of the message.
        bad.replace(u'\r', u' ').replace(u'\n', u' ');
        SlideMsg("Unable to save Screen Saver." + gCrLfCrLf + target + gCrLfCrLf
                     + "A slide show file cannot hold a double quote (\") or a line break, and this text holds one:"
                     + gCrLfCrLf + bad + "...",
                 ui::kCritical);
        return false;
    }
    try {
        // Written under a temporary name and renamed, so a failure leaves the old show.
        platform::writeTextLines(target, SlideShowHeaderLines(gSoundFile) + SlideListLines());
    } catch (const platform::Error& e) {
        SlideMsg("Unable to save Screen Saver." + gCrLfCrLf + target + gCrLfCrLf + e.description() + "...", ui::kCritical);
        return false;
    }
    return true;
}

void ChooseSaverShow(const QString& path)
{
    // The caption has to be set before the call, since LoadSaverSlideShow takes the path from it,
    // and OK and SaveSaverSlideShow do so later.
    SaverSetup::instance().lblCurrentFile->setCaption(upperFirst(path));
    LoadSaverSlideShow();
}
