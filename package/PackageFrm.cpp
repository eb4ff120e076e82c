// Package Slide Show: the dialog, choosing and dropping a show, the size estimate and the
// checks before a build.
#include "package/PackageFrm.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "editor/ShowFiles.h"
#include "filetools/FileChecks.h"
#include "folderpicker/FolderCommands.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "package/PackageFiles.h"
#include "package/PackageTexts.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "slideshow/SlideItemReader.h"
#include "slideshow/SlideShowFile.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

#include <QPalette>
#include <algorithm>

using platform::ignoreErrors;
using platform::UCase;
using package::kDialogTitle;

namespace {

// Ends the messages of both CmdSize_Click and packageChecks that report a missing or unselected
// show.
const QString kTryAgain = QStringLiteral("Create and/or select a slide show file and then try again...");
const QString kAnotherPlace = QStringLiteral("Select another destination location and then try again...");

// Returns the button pressed. Callers that pass kYesNo compare it with kYes, so any other answer
// counts as a refusal; plain notices ignore it.
int say(const QString& text, int style) { return ui::MsgBox(text, style, kDialogTitle); }

// An error from SetFocus is swallowed, so a control that cannot take the focus at that moment does
// not turn a finished check into a failure.
void focus(ui::Control* c)
{
    ignoreErrors([&] { c->SetFocus(); });
}

// Selects from position 0 over the full length, so the next typing replaces the text instead of
// adding to it.
void selectWhole(ui::TextBox* box)
{
    box->setSelStart(0);
    box->setSelLength(int(box->Text().size()));
}

// The folder part of a path, with its backslash; the whole text when it has none.
QString folderOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('\\')) + 1); }

} // namespace

// Creates and places the controls and connects their handlers; no setting is read until Form_Load.
// Drive1, Dir1, File1, Drive2, Dir2 and CmdNewFolder are not created here: they come with the
// FolderPicker base, so this code only positions them or hooks their events.
PackageFrm::PackageFrm()
    : ui::Form(QStringLiteral("PackageFrm")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("PackageFrm")))
{
    setCaption(kDialogTitle);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setHelpContextID(860);

    lblBack = new ui::Label(this);
    // Same size as the client area set at the end of the constructor, so the grey background
    // reaches every edge. Change both together.
    lblBack->Move(0, 0, 9375, 8055);
    lblBack->setBackColor(ui::RGB(192, 192, 192));
    lblBack->setBackStyle(1);

    Frame1 = new ui::Frame(this, QStringLiteral("Select Slide Show:"));
    Frame1->Move(240, 120, 4335, 5295);
    Frame2 = new ui::Frame(this, QStringLiteral("Package Destination:"));
    Frame2->Move(4800, 120, 4335, 5295);
    for (ui::Frame* f : {Frame1, Frame2})
        f->setFontBold(true);
    Label3 = new ui::Label(Frame1, QStringLiteral("Select Drive:"));
    Label3->Move(240, 330, 3855, 255);
    Label4 = new ui::Label(Frame1, QStringLiteral("Select Directory:"));
    Label4->Move(240, 960, 3855, 255);
    Label5 = new ui::Label(Frame1, QStringLiteral("Select File:"));
    Label5->Move(240, 3120, 3855, 255);
    Label1 = new ui::Label(Frame2, QStringLiteral("Select Drive:"));
    Label1->Move(240, 330, 3855, 255);
    Label2 = new ui::Label(Frame2, QStringLiteral("Select Directory:"));
    Label2->Move(240, 960, 3855, 255);
    for (ui::Label* l : {Label1, Label2, Label3, Label4, Label5})
        l->setFontBold(false);
    // Each lower() puts its widget beneath all its siblings, so the last one ends at the very
    // bottom: lblBack, then Frame1, then Frame2. With another order the background label would
    // cover the frames.
    for (QWidget* w : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame1), static_cast<QWidget*>(lblBack)})
        w->lower();

    // The lists are placed in form coordinates, unlike the labels, which are children of their
    // frame. Each sum is therefore the frame's corner plus the inset: 240 + 240 = 480 lines up
    // with Label3, at 240 inside Frame1.
    layoutPane(1, 240 + 240, 120 + 615, 3855, 1815);
    Dir1->Move(240 + 240, 120 + 1245, 3855, 1815);
    File1->Move(240 + 240, 120 + 3390, 3855, 1695);
    // The same sums with Frame2's left edge, 4800 + 240 = 5040. Dir2 ends at 120 + 1245 + 3255 =
    // 4620, which leaves 120 units before CmdNewFolder at 4740.
    layoutPane(2, 4800 + 240, 120 + 615, 3855, 3255);
    Dir2->Move(4800 + 240, 120 + 1245, 3855, 3255);
    CmdNewFolder->Move(4800 + 240, 120 + 4620, 1575, 420);

    Label6 = new ui::Label(this, QStringLiteral("Pac&kage Name:"));
    Label6->Move(240, 5595, 1815, 255);
    txtName = new ui::TextBox(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->Move(2100, 5550, 2475, 315);
    txtName->setMaxLength(50);
    setTypedTextBox(txtName);
    txtName->setToolTipText(QStringLiteral("Enter a name for this package."));
    Label7 = new ui::Label(this, QStringLiteral("Si&ze (Megabytes):"));
    Label7->Move(4800, 5595, 1935, 255);
    txtSize = new ui::TextBox(this);
    txtSize->setObjectName(QStringLiteral("txtSize"));
    txtSize->Move(6780, 5550, 1815, 315);
    txtSize->setMaxLength(20);
    txtSize->setToolTipText(QStringLiteral("Enter size or press \"?\" button."));
    CmdSize = new ui::CommandButton(this, QStringLiteral("?"));
    CmdSize->setObjectName(QStringLiteral("CmdSize"));
    CmdSize->Move(8655, 5550, 480, 315);
    CmdSize->setToolTipText(QStringLiteral("Click here to calculate size of application."));
    CmdSize->Click = [this] { CmdSize_Click(); };

    CheckScreenSaver = new ui::CheckBox(this, QStringLiteral("Make this a \"&Screen Saver\" package."));
    CheckScreenSaver->setObjectName(QStringLiteral("CheckScreenSaver"));
    CheckScreenSaver->Move(240, 6000, 8895, 300);
    CheckScreenSaver->Click = [this] { CheckScreenSaver_Click(); };
    CheckMakeDefault = new ui::CheckBox(this, QStringLiteral("Set user's &default screen saver to this one."));
    CheckMakeDefault->setObjectName(QStringLiteral("CheckMakeDefault"));
    // Indented to 600 against 240 because this option depends on the check box above it, which
    // enables and disables it.
    CheckMakeDefault->Move(600, 6300, 8535, 300);
    {
        // Disabled text in the system's dark grey, readable on the dialog's grey.
        QPalette pal = CheckMakeDefault->palette();
        // Only the Disabled group is changed, so the box keeps its normal colours while it is
        // enabled. Three roles are set so that the grey holds whichever of them the style paints
        // the text with.
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
        CheckMakeDefault->setPalette(pal);
    }
    CheckShortcut = new ui::CheckBox(this, QStringLiteral("Create a shortcut in Start &Menu for the slide show."));
    CheckShortcut->setObjectName(QStringLiteral("CheckShortcut"));
    CheckShortcut->Move(240, 6600, 8895, 300);

    lblMsg = new ui::Label(this, QStringLiteral("Press the \"Package\" button to create a setup program for the selected slide show."));
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    // With mnemonics off, an ampersand in a message is shown as it stands instead of underlining
    // the next letter.
    lblMsg->setUseMnemonic(false);
    lblMsg->Move(240, 7080, 4935, 735);

    CmdHelp = new ui::CommandButton(this, QStringLiteral("Help"));
    CmdHelp->setObjectName(QStringLiteral("CmdHelp"));
    CmdHelp->Move(5280, 7200, 1155, 495);
    CmdHelp->Click = [this] { CmdHelp_Click(); };
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->Move(6540, 7200, 1215, 495);
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QStringLiteral("Click here to cancel slide show package."));
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdPackage = new ui::CommandButton(this, QStringLiteral("&Package"));
    CmdPackage->setObjectName(QStringLiteral("CmdPackage"));
    CmdPackage->Move(7860, 7200, 1275, 495);
    CmdPackage->setDefault(true);
    CmdPackage->setFontBold(true);
    CmdPackage->setToolTipText(QStringLiteral("Package the slide show files and create a setup program."));
    CmdPackage->Click = [this] { CmdPackage_Click(); };

    // A click on a show names the package; the folder change runs the same handler itself.
    File1->Click = [this] {
        if (!inFolderChange_)
            File1_Click();
    };
    File1->KeyUp = [this](int& k, int s) { File1_KeyUp(k, s); };
    // Files dropped anywhere on the source pane or the name box.
    const ui::DropHandler drop = [this](ui::DataObject& d, int& e, int b, int s, float x, float y) {
        File1_OLEDragDrop(d, e, b, s, x, y);
    };
    // All eight controls share one handler, which looks only at the dropped data and not at the
    // control or position, so a drop has the same effect on each of them.
    for (ui::Control* c : std::initializer_list<ui::Control*>{File1, Dir1, Drive1, Frame1, Label3, Label4, Label5, txtName}) {
        c->setOLEDropMode(ui::kOLEDropManual);
        c->OLEDragDrop = drop;
    }

    setClientArea(9375, 8055);
}

// ---- Opening and closing ------------------------------------------------------------------

void PackageFrm::Form_Load()
{
    // Brings the dialog to its starting state in a fixed order: a fallback folder, the saved
    // settings, the options, the two panes and last the text boxes.
    setCaption(kDialogTitle);
    // Each step ignores its own errors, so one failure does not stop the rest. Dir1 goes to the
    // program folder first and then to SLIDES; when SLIDES cannot be opened, the program folder
    // stays selected.
    ignoreErrors([] { platform::Drives::setCurrentDrive(gAppPath.at(0)); });
    ignoreErrors([] { platform::Drives::setCurrentDir(gAppPath); });
    ignoreErrors([&] { Drive1->setDrive(platform::Left(gAppPath, 2)); });
    ignoreErrors([&] { Dir1->setPath(gAppPath); });
    ignoreErrors([] { platform::Drives::setCurrentDir(gAppPath + QStringLiteral("SLIDES\\")); });
    ignoreErrors([&] { Dir1->setPath(gAppPath + QStringLiteral("SLIDES\\")); });

    // Must come before the options, panes and text boxes below, which are all filled from the
    // gPackage variables it reads.
    LoadPackageSettings();

    CheckScreenSaver->setValue(gPackageScreenSaver == platform::True ? ui::kChecked : ui::kUnchecked);
    // Follows the saved screen saver option just as CheckScreenSaver_Click does later. When that
    // option is off, the box is greyed but still shows the saved gPackageDefaultSaver value.
    CheckMakeDefault->setEnabled(gPackageScreenSaver == platform::True);
    CheckMakeDefault->setValue(gPackageDefaultSaver == platform::True ? ui::kChecked : ui::kUnchecked);
    CheckShortcut->setValue(gPackageShortcut == platform::True ? ui::kChecked : ui::kUnchecked);

    openSourcePane();
    openDestinationPane();

    // Filled after the panes on purpose: choosing a folder or show can run File1_Click, which
    // empties the size and puts the file's name in the name box. Set earlier, the saved size and
    // name would be lost.
    txtSize->setText(gPackageSize);
    selectWhole(txtSize);
    txtName->setText(gPackageName);
    selectWhole(txtName);
    ui::Screen::setMousePointer(ui::kDefault);
}

// When the show is not listed, the row is negative and the current selection stays as it was.
void PackageFrm::selectEntry(const QString& path)
{
    // The show's own row, not its case twin's.
    if (const int row = fileRowOf(path); row >= 0)
        File1->setListIndex(row);
}

// Tries three places in turn: the folder of the saved package source with that show selected, the
// folder of the last slide show, then the program folder. The last two select the first row, if
// there is one.
void PackageFrm::openSourcePane()
{
    const auto openFolder = [this](const QString& folder) {
        // Drive first, then folder, so that both lists agree; the first two characters of
        // "D:\SHOWS\" give "D:".
        Drive1->setDrive(platform::Left(folder, 2));
        Dir1->setPath(folder);
    };
    const auto firstEntry = [this] {
        if (File1->ListCount() > 0)
            File1->setListIndex(0);
    };
    try {
        if (!gPackageSource.isEmpty()) {
            const QString folder = folderOf(gPackageSource);
            // folderOf returns an empty text for a path without a backslash (-1 + 1 = 0
            // characters), so such a path is treated like one whose folder no longer exists.
            if (!folder.isEmpty() && platform::folderExists(folder)) {
                openFolder(folder);
                // If the folder is there but the show is not, nothing is selected here and the
                // function still returns, without falling back to the first row.
                selectEntry(gPackageSource);
                return;
            }
            // Forgets a source whose folder cannot be used, then goes on to the next candidate.
            gPackageSource.clear();
        }
        const QString lastFolder = folderOf(gLastSlideShow);
        if (!gLastSlideShow.isEmpty() && !lastFolder.isEmpty() && platform::folderExists(lastFolder)) {
            openFolder(lastFolder);
        } else {
            openFolder(gAppPath);
        }
        firstEntry();
    } catch (const platform::Error&) {
        // Last resort when opening a folder raised an error. Both steps are guarded separately, so
        // the first row is still tried if the program folder cannot be opened, and Form_Load can
        // carry on with the destination pane.
        ignoreErrors([&] { openFolder(gAppPath); });
        ignoreErrors(firstEntry);
    }
}

// Prefers the saved destination, then the folder of the last slide show, then the program folder.
// These are only starting points: packageChecks refuses the program folder, and also a destination
// equal to the source folder.
void PackageFrm::openDestinationPane()
{
    try {
        QString folder = gAppPath;
        const QString lastFolder = folderOf(gLastSlideShow);
        // The saved destination is taken without asking whether it still exists; an error while
        // opening it leads to the catch below, which shows the program folder.
        if (!gPackageDestination.isEmpty())
            folder = gPackageDestination;
        else if (!gLastSlideShow.isEmpty() && !lastFolder.isEmpty() && platform::folderExists(lastFolder))
            folder = lastFolder;
        Drive2->setDrive(platform::Left(folder, 2));
        Dir2->setPath(folder);
    } catch (const platform::Error&) {
        ignoreErrors([&] { Drive2->setDrive(platform::Left(gAppPath, 2)); });
        ignoreErrors([&] { Dir2->setPath(gAppPath); });
    }
}

// Saves the settings and gives the main window its place back. The Cancel argument is not used, so
// closing cannot be refused here. The gPackage variables are saved as they stand: this handler
// copies no control into them.
void PackageFrm::Form_Unload(int&)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    SavePackageSettings();
    Hide();
    ui::DoEvents();
    // Asked first, so that instance() is called only for a main window that is already loaded.
    if (ui::isLoaded<MainViewFrm>()) {
        MainViewFrm& m = MainViewFrm::instance();
        launch::TakeTopmost(m);
        ignoreErrors([&] { m.Show(); });
    }
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::kDefault);
}

// Goes through Form_Unload, so the settings are saved after Cancel too.
void PackageFrm::CmdCancel_Click() { Unload(); }

// Keep this topic number equal to the help context set in the constructor, so that the button and
// the form's own help agree.
void PackageFrm::CmdHelp_Click() { folderpicker::showHelpTopic(860); }

// ---- Choosing a show ----------------------------------------------------------------------

void PackageFrm::Dir1_Change()
{
    // While the flag is up, the Click hook from the constructor does nothing. The base handler
    // refills File1 and runs File1_Click itself; without the flag, selecting a row during the
    // refill would run it a second time.
    inFolderChange_ = true;
    FolderPicker::Dir1_Change();
    inFolderChange_ = false;
}

// Clears the size, which belonged to the show chosen before, and proposes the file name without
// its extension as package name: "TRIP.CVQ" has 8 characters, and the first 4 give "TRIP". An
// error part way, such as no selected row, ends the steps quietly.
void PackageFrm::File1_Click()
{
    ignoreErrors([&] {
        txtSize->setText(QString());
        const QString name = File1->List(File1->ListIndex());
        // The lower limit of 0 matters for names shorter than four characters: QString::left
        // returns the whole text for a negative length.
        txtName->setText(name.left(qMax<qsizetype>(0, name.size() - 4)));
        selectWhole(txtName);
        txtName->SetFocus();
    });
}

// Changes only whether the box can be used, not its tick, so a choice made earlier is back when
// the screen saver option is turned on again.
void PackageFrm::CheckScreenSaver_Click() { CheckMakeDefault->setEnabled(CheckScreenSaver->Value() != 0); }

void PackageFrm::File1_KeyUp(int& KeyCode, int)
{
    if (KeyCode != ui::kKeyDelete)
        return;
    try {
        if (File1->ListCount() == 0 || File1->ListIndex() == -1) {
            say(QStringLiteral("Unable to delete file by pressing the delete key, nothing is selected in the file list..."),
                ui::kInformation);
            return;
        }
        const QString path = platform::withBackslash(File1->Path()) + File1->List(File1->ListIndex());
        // Asked first: once the file is gone its path may find a twin (X.CVQ for x.cvq).
        const showfiles::ShowFollowers followers(path);
        ShellDeleteFileExact(path, platform::True);
        // The follow-up work has its own guard, so a failure in it is not reported by the catch
        // below as a failed deletion.
        ignoreErrors([&] {
            // The delete call returning does not by itself mean that the file is gone, so this is
            // asked before the show's followers are forgotten.
            if (followers.gone())
                followers.forget();
            else
                RemoveRecentShowIfMissing(path);
            File1->Refresh();
            if (File1->ListCount() > 0)
                File1->setListIndex(0);
        });
    } catch (const platform::Error& e) {
        say(QStringLiteral("Unable to delete the selected file.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
            ui::kExclamation);
    }
}

void PackageFrm::File1_OLEDragDrop(ui::DataObject& Data, int&, int, int, float, float)
{
    // Takes the dropped file through four steps: resolve a shortcut, check the extension, open the
    // folder, select the row. A failed step tells the user and ends the drop.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    try {
        // Only one file is taken, the one at index 1; further files in the same drop are ignored.
        QString path = Data.Files(1);
        // Compared in upper case, so "trip.lnk" is recognised as well. The extension test below
        // then applies to the shortcut's target, so a shortcut to a picture is refused.
        if (UCase(platform::Right(path, 4)) == QLatin1String(".LNK"))
            path = ResolveShortcutTarget(path);
        if (UCase(platform::Right(path, 4)) != QLatin1String(".CVQ")) {
            say(QStringLiteral("The file that was dropped here is not a valid Corvala slide show (.CVQ) file."), ui::kInformation);
            ui::Screen::setMousePointer(ui::kDefault);
            return;
        }
        Drive1->setDrive(platform::Left(path, 2));
        // Used here for its length, to cut the folder off the path: "C:\SHOWS\trip.cvq" has 17
        // characters and the name 8, which leaves the 9 of "C:\SHOWS\". The cut relies on the
        // upper-case name being as long as the original. The row is looked up with the path
        // itself.
        gReturnText = UCase(path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1));
        Dir1->setPath(path.left(path.size() - gReturnText.size()));
        if (File1->ListCount() == 0) {
            say(QStringLiteral("The file that was dropped here may have been deleted, no slide show data could be found..."),
                ui::kCritical);
            ui::Screen::setMousePointer(ui::kDefault);
            return;
        }
        // The dropped show's own row, not its case twin's.
        const int found = fileRowOf(path);
        if (found >= 0)
            File1->setListIndex(found);
        else
            say(QStringLiteral("The file that was dropped here may have been deleted, unable to locate specified slide show file..."),
                ui::kCritical);
    } catch (const platform::Error& e) {
        say(QStringLiteral("An error occurred while trying to process the file that was dropped here.") + gCrLfCrLf +
                e.description() + QStringLiteral("..."),
            ui::kCritical);
    }
    // Reached after success, after a missing row and after a caught error; the two early returns
    // above restore the pointer themselves.
    ui::Screen::setMousePointer(ui::kDefault);
}

// ---- Size estimate ------------------------------------------------------------------------

void PackageFrm::CmdSize_Click()
{
    // packageChecks compares the size box with this exact word to ask whether to go on, so the two
    // texts must stay the same.
    const QString unknown = QStringLiteral("Unknown");
    if (File1->ListCount() == 0) {
        say(QStringLiteral("No slide show files could be found in the source directory, unable to estimate size of package.") +
                gCrLfCrLf + kTryAgain,
            ui::kInformation);
        return;
    }
    if (File1->ListIndex() == -1) {
        say(QStringLiteral("A slide show file has not be selected, unable to estimate size of package.") + gCrLfCrLf + kTryAgain,
            ui::kInformation);
        return;
    }
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // Every exit after the hourglass is shown must run this, or the pointer would stay busy.
    const auto finish = [this] {
        selectWhole(txtSize);
        focus(txtSize);
        ui::Screen::setMousePointer(ui::kDefault);
    };
    try {
        const QString folder = platform::withBackslash(Dir1->Path());
        const QString show = folder + File1->List(File1->ListIndex());
        // A show that cannot be read leaves no list to measure; the reader has said why.
        if (!LoadSlideShowFile(show)) {
            txtSize->setText(unknown);
            finish();
            return;
        }
        // gSlideFile holds the show just loaded, and its first empty entry marks the end of the
        // list; an empty entry 0 therefore means a show without images.
        if (gSlideFile[0].isEmpty()) {
            say(QStringLiteral("The selected slide show does not contain any images, unable to calculate package size..."),
                ui::kExclamation);
            txtSize->setText(unknown);
            finish();
            return;
        }
        // Makes the show's folder current, so that a relative path met during the count resolves
        // there.
        platform::Drives::setCurrentDrive(folder.at(0));
        platform::Drives::setCurrentDir(folder);
        // 64 bits: a show of several gigabytes is a size, not an error.
        qint64 sum = 0;
        // The index is tested before the entry is read, so a completely full list ends at
        // SlideListLast without reading past it. Entries are added one by one, so a picture listed
        // twice counts twice.
        for (int i = 0; i <= SlideListLast && !gSlideFile[i].isEmpty(); ++i) {
            const QString entry = gSlideFile[i];
            // The file the player shows: the entry's own, else its bare name in the show's folder.
            const SlidePicture picture = SlidePictureFile(entry, folder);
            if (platform::fileExists(picture.path)) {
                sum += platform::FileLen(picture.path);
                continue;
            }
            QString plain;
            // If no plain name can be had from the entry, plain stays empty and the text after the
            // last slash or backslash is shown; an entry with neither is shown whole, since -1 + 1
            // = 0.
            ignoreErrors([&] { plain = plainFileName(entry); });
            const QString name = plain.isEmpty() ? entry.mid(std::max(entry.lastIndexOf(u'\\'), entry.lastIndexOf(u'/')) + 1) : plain;
            say(QStringLiteral("The selected slide show is missing an image, unable to calculate package size...") + gCrLfCrLf +
                    QStringLiteral("File not found: ") + name,
                ui::kExclamation);
            txtSize->setText(unknown);
            finish();
            return;
        }
        // Adds the show file and a fixed 6,000,000 bytes to the pictures. A megabyte is 1,000,000
        // bytes here: pictures of 2,400,000 and a show of 10,000 make 8,410,000, shown as 8.4.
        sum += platform::FileLen(show) + 6000000;
        txtSize->setText(platform::Format(double(sum) / 1000000.0, QStringLiteral("###,###,###.0")));
    } catch (const platform::Error& e) {
        say(QStringLiteral("An error occurred while trying to process the data read from slide show file, unable to calculate "
                           "package size.  Some of the files specified in the slide show may be missing.") +
                gCrLfCrLf + e.description() + QStringLiteral("..."),
            ui::kCritical);
        txtSize->setText(unknown);
    }
    finish();
}

// ---- The Package button -------------------------------------------------------------------

void PackageFrm::CmdPackage_Click()
{
    const QString kind = CheckScreenSaver->Value() == ui::kChecked ? QStringLiteral("screen saver") : QStringLiteral("slide show");
    try {
        // The closing backslash is needed, because packageChecks appends "SLIDES" straight to P.
        const QString P = platform::withBackslash(Dir2->Path());
        const QString sourceFolder = platform::withBackslash(Dir1->Path());
        // Empty when no row is selected; packageChecks refuses that case, so buildPackage does not
        // get an empty name for it.
        const QString showFile = File1->ListIndex() >= 0 ? File1->List(File1->ListIndex()) : QString();
        // On false the user has already been told or has answered No, so nothing more is said. The
        // form may even have been unloaded by then, so no control is touched here.
        if (!packageChecks(P, sourceFolder, showFile, kind))
            return;
        buildPackage(P, sourceFolder, showFile, kind);
    } catch (const platform::Error& e) {
        package::unexpectedFailure(kind, e);
        Unload();
    }
}

// Runs the checks in order and stops at the first refusal. Refusals that need no answer come
// early, questions later, and creating SLIDES comes last, so that a refusal or a No leaves no new
// folder behind. It also changes the dialog: the name is trimmed or filled in and the size
// replaced.
bool PackageFrm::packageChecks(const QString& P, const QString& sourceFolder, const QString& showFile, const QString& kind)
{
    // 1, 2: a show to package.
    if (File1->ListCount() == 0) {
        say(QStringLiteral("No slide show files could be found in the source directory, unable to create a ") + kind +
                QStringLiteral(" package.") + gCrLfCrLf + kTryAgain,
            ui::kInformation);
        return false;
    }
    if (File1->ListIndex() == -1) {
        say(QStringLiteral("A slide show file has not be selected, unable to create a ") + kind + QStringLiteral(" package.") +
                gCrLfCrLf + kTryAgain,
            ui::kInformation);
        return false;
    }

    // 3 to 10: places a package may not go. The short form is the path itself here, so each
    // folder is also compared by identity: a link to it or another spelling is refused too.
    const QString W = GetWindowsDir();
    const QString S = GetSystemDir();
    const QString shortP = GetShortPath(P);
    const auto is = [&](const QString& folder) { return filetools::sameFolder(P, folder) || filetools::sameFolder(shortP, folder); };
    const auto isOwn = [&](OwnFolder which) { return OwnFolderOf(P) == which || OwnFolderOf(shortP) == which; };
    // Returns false after the message, so a check can refuse in a single return statement.
    const auto refuse = [&](const QString& text) {
        say(text, ui::kExclamation);
        return false;
    };
    if (isOwn(OwnFolder::Program))
        return refuse(QStringLiteral("You may not create a ") + kind + QStringLiteral(" package in your Corvala installation directory:") +
                      gCrLfCrLf + gAppPath + gCrLfCrLf + kAnotherPlace);
    if (isOwn(OwnFolder::Windows))
        return refuse(QStringLiteral("You may not create a ") + kind + QStringLiteral(" package in your WINDOWS directory:") +
                      gCrLfCrLf + W + gCrLfCrLf + kAnotherPlace);
    if (isOwn(OwnFolder::System))
        return refuse(QStringLiteral("You may not create a ") + kind + QStringLiteral(" package in your WINDOWS\\SYSTEM directory:") +
                      gCrLfCrLf + S + gCrLfCrLf + kAnotherPlace);
    // The Windows folder itself also passes this prefix test, which is why it and the System
    // folder are handled before it, each with its own message. An empty short path counts as not
    // below.
    const auto below = [&](const QString& p) {
        return !p.isEmpty() && (UCase(platform::Left(p, int(W.size()))) == UCase(W) || platform::liesWithin(p, W));
    };
    if (below(P) || below(shortP))
        return refuse(QStringLiteral("You should not create a ") + kind + QStringLiteral(" package in a WINDOWS sub-directory:") +
                      gCrLfCrLf + P + gCrLfCrLf + kAnotherPlace);
    // The first three characters of the Windows path are its drive's root, "C:\" for "C:\WINDOWS".
    // Roots of other drives are not refused by this test.
    if (filetools::sameFolder(P, platform::Left(W, 3)))
        return refuse(QStringLiteral("You should not create a ") + kind + QStringLiteral(" package in the \"root\" directory of your WINDOWS drive:") +
                      gCrLfCrLf + P + gCrLfCrLf + QStringLiteral("Create and/or select a folder to create package in and then try again..."));
    if (is(gAppPath + QStringLiteral("SLIDES\\")))
        return refuse(QStringLiteral("You should not create a ") + kind + QStringLiteral(" package in your Corvala \\SLIDES directory:") +
                      gCrLfCrLf + gAppPath + QStringLiteral("SLIDES\\") + gCrLfCrLf + kAnotherPlace);
    if (filetools::sameFolder(sourceFolder, P))
        return refuse(QStringLiteral("You may not create a ") + kind + QStringLiteral(" package in the same directory as the source files.") +
                      gCrLfCrLf + kAnotherPlace);
    // The package's copy of the show is written to this folder under the same file name, so the
    // copy would land on its own source.
    if (filetools::sameFolder(sourceFolder, P + QStringLiteral("SLIDES\\")))
        return refuse(QStringLiteral("You may not create a ") + kind +
                      QStringLiteral(" package where the source file(s) are in the destination's \\SLIDES directory.") + gCrLfCrLf +
                      kAnotherPlace);

    // 11: a name.
    txtName->setText(platform::Trim(txtName->Text()));
    // "Untitled" counts as no name, but only in exactly this spelling. Yes takes the show's file
    // name without its extension; any other answer puts the focus in the name box and stops.
    if (txtName->Text() == QLatin1String("Untitled") || txtName->Text().isEmpty()) {
        const QString defaultName = showFile.left(qMax<qsizetype>(0, showFile.size() - 4));
        gMsgAnswer = qint16(say(QStringLiteral("You need to give your ") + kind + QStringLiteral(" package a name first.") + gCrLfCrLf +
                                    QStringLiteral("Default Name:") + gCrLf + QStringLiteral("\"") + defaultName +
                                    QStringLiteral("\"") + gCrLfCrLf + QStringLiteral("Use the default package name?"),
                                ui::kQuestion + ui::kYesNo));
        if (gMsgAnswer != ui::kYes) {
            focus(txtName);
            return false;
        }
        txtName->setText(defaultName);
    }

    // 12 to 14: the size, always estimated afresh.
    CmdSize_Click();
    // The estimate just run replaces whatever stood in the box, a typed size included, and loads
    // the selected show into gSlideFile.
    txtSize->setText(platform::Trim(txtSize->Text()));
    if (txtSize->Text().isEmpty()) {
        say(QStringLiteral("You need to specify the total size of your package in megabytes, unable to create ") + kind +
                QStringLiteral(" package..."),
            ui::kInformation);
        focus(txtSize);
        return false;
    }
    if (txtSize->Text() == QLatin1String("Unknown")) {
        gMsgAnswer = qint16(say(QStringLiteral("You should specify the total size of your ") + kind +
                                    QStringLiteral(" package in megabytes.") + gCrLfCrLf +
                                    QStringLiteral("Do you want to continue anyway?"),
                                ui::kQuestion + ui::kYesNo));
        if (gMsgAnswer != ui::kYes) {
            focus(txtSize);
            return false;
        }
    }

    // 15: files already there.
    if (!platform::Dir(P + QStringLiteral("*"), platform::Normal).isEmpty()) {
        // Only files are looked for at this point; folders inside the destination have their own
        // questions in step 17.
        gMsgAnswer = qint16(say(QStringLiteral("The selected package directory already has files in it:") + gCrLfCrLf + P +
                                    gCrLfCrLf + QStringLiteral("Use this directory anyway?"),
                                ui::kQuestion + ui::kYesNo));
        if (gMsgAnswer != ui::kYes) {
            focus(Dir2);
            return false;
        }
    }

    // 16: the summary.
    const QString tab = QStringLiteral("\t");
    gMsgAnswer = qint16(say(QStringLiteral("NAME:") + tab + txtName->Text() + gCrLf + QStringLiteral("TYPE:") + tab +
                                (CheckScreenSaver->Value() == ui::kChecked ? QStringLiteral("Screen Saver") : QStringLiteral("Slide Show")) +
                                gCrLf + QStringLiteral("SIZE:") + tab + txtSize->Text() + QStringLiteral(" (megabytes)") + gCrLfCrLf +
                                QStringLiteral("SOURCE:") + tab + sourceFolder + showFile + gCrLfCrLf + QStringLiteral("PACKAGE:") +
                                tab + P + gCrLfCrLf + gCrLf + QStringLiteral("Create the above package?"),
                            ui::kQuestion + ui::kYesNo));
    if (gMsgAnswer != ui::kYes)
        return false;

    // 17: the SLIDES folder.
    const QString slides = P + QStringLiteral("SLIDES");
    // Stays true unless an existing SLIDES is accepted below, so a destination without subfolders
    // goes straight to creating it.
    bool create = true;
    // Reads the folder list again, because the count decides which question is asked and folders
    // may have been added since it was filled.
    ignoreErrors([&] { Dir2->Refresh(); });
    if (Dir2->ListCount() > 0) {
        // gCounter serves as a yes/no flag here. Links are asked for separately, so a SLIDES link
        // counts even when its target does not exist.
        gCounter = platform::pathExists(slides) || platform::isLink(slides) ? platform::True : platform::False;
        const QString anyway = gCrLfCrLf + P + gCrLfCrLf + QStringLiteral("Create a ") + kind + QStringLiteral(" package directory here anyway?");
        QString question;
        // With only SLIDES present the first text is used; with SLIDES and OLD the count is 2 and
        // the second; with only OLD the third.
        if (gCounter && Dir2->ListCount() == 1)
            question = QStringLiteral("The selected package directory already has a SLIDES folder in it:") + anyway;
        else if (gCounter)
            question = QStringLiteral("The selected package directory already has a SLIDES folder.  Other directories not related to Corvala also exist in this folder:") + anyway;
        else
            question = QStringLiteral("The selected package directory contains folders that are not related to Corvala:") + anyway;
        gMsgAnswer = qint16(say(question, ui::kQuestion + ui::kYesNo));
        if (gMsgAnswer != ui::kYes) {
            focus(Dir2);
            return false;
        }
        if (gCounter) {
            // A SLIDES that is a link leads somewhere else: the build would write there.
            if (platform::isLink(slides)) {
                say(QStringLiteral("The SLIDES folder of the selected package directory is a link to another folder:") + gCrLfCrLf +
                        slides + gCrLfCrLf + kAnotherPlace,
                    ui::kExclamation);
                focus(Dir2);
                return false;
            }
            // The folder is there already, so MkDir must be skipped: creating it again would fail
            // and end in the error message below.
            create = false;
            if (platform::fileExists(P + QStringLiteral("SLIDES\\") + showFile)) {
                gMsgAnswer = qint16(say(QStringLiteral("The destination slide show file (.CVQ) already exists:") + gCrLfCrLf + P +
                                            QStringLiteral("SLIDES\\") + showFile + gCrLfCrLf +
                                            QStringLiteral("Overwrite this file with new data?"),
                                        ui::kQuestion + ui::kYesNo));
                if (gMsgAnswer != ui::kYes) {
                    focus(Dir2);
                    return false;
                }
            }
        }
    }
    if (create) {
        try {
            platform::MkDir(slides);
        } catch (const platform::Error& e) {
            QString bare = P;
            // Without the chop the message would show two backslashes, "C:\PACK\\SLIDES".
            if (bare.endsWith(QLatin1Char('\\')))
                bare.chop(1);
            say(QStringLiteral("Could not create ") + UCase(bare) + QStringLiteral("\\SLIDES directory, unable to package ") + kind +
                    QStringLiteral("...") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                ui::kCritical);
            ui::Screen::setMousePointer(ui::kDefault);
            // Unlike the refusals above, a failure to create the folder closes the dialog. The
            // false return then keeps CmdPackage_Click from starting the build on an unloaded
            // form.
            Unload();
            return false;
        }
    }
    return true;
}
