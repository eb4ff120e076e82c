// Find Slide Show(s).
#include "editor/FindSlideFrm.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "editor/EditorUi.h"
#include "editor/ShowFiles.h"
#include "filetools/DriveWalk.h"
#include "folderpicker/FolderCommands.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "slideshow/SlideShowFile.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/LongCommand.h"
#include "ui/LongList.h"

using editorui::button;
using editorui::label;
using editorui::msg;
using platform::ignoreErrors;

namespace {

// Searches one drive for .cvq files whose names hold a typed text, lists them, and loads or
// deletes the one selected. CmdFind_Click cleans the pattern, lets SearchFolder gather paths in
// mFoundPath and then fills the list box, from which CmdOpen_Click and the Delete key work. Events
// keep running during the walk, so mSearching marks it as under way and mCancelSearch asks it to
// stop, while Form_QueryUnload keeps the dialog open. The screen's mouse pointer doubles as a busy
// flag, which the Find and Open handlers check first.
const QString kFindTitle = QStringLiteral("Corvala - [Find Slide Show(s)]");
const QString kHint = QStringLiteral("Enter part of a filename and press the \"Find\" button...");

} // namespace

FindSlideFrm::FindSlideFrm() : ui::Form(QStringLiteral("FindSlideFrm"))
{
    setCaption(QStringLiteral("Find Slide Show(s)"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setHelpContextID(840);
    Label2 = label(this, "Label2", QStringLiteral("Select drive to search:"));
    Label2->Move(120, 120, 3600, 255);
    Drive1 = new ui::DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setToolTipText(QStringLiteral("Click to select drive."));
    Drive1->Move(120, 390, 3600, 315);
    Label4 = label(this, "Label4", QStringLiteral("Enter filename to search for or enter * to find ALL slide show files:"));
    Label4->Move(120, 840, 7860, 255);
    txtSearch = new ui::TextBox(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setMaxLength(100);
    setTypedTextBox(txtSearch);
    txtSearch->setToolTipText(QStringLiteral("Enter * or part of a filename and press the \"Find\" button to search for slide shows..."));
    txtSearch->Move(120, 1110, 5700, 315);
    CmdFind = button(this, "CmdFind", "&Find File(s)", "Click here to find slide shows matching the specified name.");
    CmdFind->setDefault(true);
    CmdFind->Move(5970, 1065, 2010, 405);
    Label1 = label(this, "Label1", QStringLiteral("File(s) Found:"));
    Label1->Move(120, 1560, 3600, 255);
    ListFiles = new ui::LongListBox(this);
    ListFiles->setObjectName(QStringLiteral("ListFiles"));
    ListFiles->Move(120, 1830, 7860, 2400);
    PicFound = label(this, "PicFound", kHint);
    PicFound->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The status text can hold an ampersand, which must show as a character and not underline the
    // next letter.
    PicFound->setUseMnemonic(false);
    PicFound->Move(120, 4320, 7860, 315);
    CmdOpen = button(this, "CmdOpen", "&Open", "Click here to open the selected file.");
    CmdCancel = button(this, "CmdCancel", "&Cancel", "Don't open file.");
    CmdHelp = button(this, "CmdHelp", "Help", "");
    CmdCancel->setCancel(true);
    // Each button starts 1425 after the one before: 3780, 5205 and 6630. The last ends at 7965,
    // inside the client width of 8100.
    double x = 3780;
    for (ui::CommandButton* b : {CmdOpen, CmdCancel, CmdHelp}) {
        b->Move(x, 4800, 1335, 405);
        x += 1335 + 90;
    }
    CmdFind->Click = [this] { CmdFind_Click(); };
    CmdOpen->Click = [this] { CmdOpen_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };
    Drive1->Change = [this] { Drive1_Change(); };
    txtSearch->Change = [this] { txtSearch_Change(); };
    ListFiles->DblClick = [this] { CmdOpen_Click(); };
    ListFiles->KeyDown = [this](int& KeyCode, int Shift) { ListFiles_KeyDown(KeyCode, Shift); };
    ListFiles->MouseDown = [this](int, int, float, float) { ListFiles_MouseDown(); };
    setClientArea(8100, 5340);
    setFixedSize(size());
}

QString FindSlideFrm::Status() const { return PicFound->Caption(); }

void FindSlideFrm::status(const QString& text) { PicFound->setCaption(text); }

QString FindSlideFrm::driveText() const { return Drive1->Drive(); }

void FindSlideFrm::Form_Load()
{
    mSearching = false;
    mCancelSearch = false;
    // Starts on the drive of the last show, or of the current image when there is none:
    // "D:\Shows\a.cvq" gives D. If that drive cannot be set, the error is ignored and the current
    // one serves.
    ignoreErrors([] {
        const QString from = gLastSlideShow.isEmpty() ? gCurrentImage : gLastSlideShow;
        if (!from.isEmpty())
            platform::Drives::setCurrentDrive(from.at(0));
    });
    ignoreErrors([this] { Drive1->setDrive(platform::Left(platform::Drives::currentDir(), 2)); });
    txtSearch->setText(QStringLiteral("*"));
    txtSearch->setSelStart(0);
    txtSearch->setSelLength(1);
    status(kHint);
    gReturnText.clear();
    ui::Screen::setMousePointer(ui::kDefault);
}

void FindSlideFrm::txtSearch_Change()
{
    // An edited text no longer belongs to the last result, so the hint returns; under the
    // hourglass the message on the line stays.
    if (ui::Screen::MousePointer() != ui::kHourglass)
        status(kHint);
}

void FindSlideFrm::Drive1_Change()
{
    // The hourglass comes before events run, so a waiting click on Find or Open is turned away
    // until the new drive is settled.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    try {
        const QString drive = Drive1->Drive();
        // An empty drive text is raised as an error too, so one handler reports both cases and
        // at(0) is not asked of an empty string.
        if (drive.isEmpty())
            throw platform::Error(platform::err::DeviceUnavailable, drive);
        platform::Drives::setCurrentDrive(drive.at(0).toUpper());
    } catch (const platform::Error&) {
        msg(QStringLiteral("The selected drive is currently not available..."), ui::kExclamation);
        ignoreErrors([this] { Drive1->setDrive(gAppPath.left(1) + QStringLiteral(":\\")); });
    }
    ui::DoEvents();
    status(kHint);
    ui::DoEvents();
    ignoreErrors([this] {
        txtSearch->setSelStart(0);
        txtSearch->setSelLength(int(txtSearch->text().size()));
        txtSearch->SetFocus();
    });
    ui::Screen::setMousePointer(ui::kDefault);
}

void FindSlideFrm::enableSearchControls(bool on)
{
    // Cancel is not in the list: it has to stay usable to stop the walk.
    for (QWidget* w : std::initializer_list<QWidget*>{CmdFind, CmdOpen, ListFiles, Drive1, txtSearch})
        w->setEnabled(on);
}

void FindSlideFrm::CmdFind_Click()
{
    // Events run several times below, so a second click can arrive in the middle of a search;
    // mSearching turns it away.
    if (ui::Screen::MousePointer() != ui::kDefault || mSearching)
        return;
    // Esc, Cancel and the close box stop the search while it runs.
    const ui::TakesInputWhileRunning input(*this);
    // The search counts as running from the click: a Cancel or Esc that comes while the old
    // results are cleared stops it instead of closing the dialog.
    mSearching = true;
    // An early return after mSearching is set must call this. Otherwise the dialog would count as
    // searching for good and refuse both Find and closing. Cancel may have been disabled by a
    // click while events ran.
    const auto refused = [this] {
        mSearching = false;
        mCancelSearch = false;
        CmdCancel->setEnabled(true);
    };
    ListFiles->Clear();
    status(QStringLiteral("Searching for slide shows..."));
    ui::DoEvents();
    txtSearch->setText(txtSearch->text().trimmed());
    if (txtSearch->text().isEmpty()) {
        if (msg(QStringLiteral("Nothing was entered...") + gCrLfCrLf + QStringLiteral("Find ALL slide show files on ") + driveText()
                    + QStringLiteral("?"),
                ui::kYesNo + ui::kQuestion, kFindTitle)
            != ui::kYes) {
            ignoreErrors([this] { txtSearch->SetFocus(); });
            refused();
            return;
        }
        // The "*" is stripped again below, which leaves the empty text that matches every name.
        txtSearch->setText(QStringLiteral("*"));
    }
    // The drive comes from the drive box and the folders from the walk, so the pattern may hold
    // neither sign. The first one is selected for retyping: in "a:b" it stands at 1.
    for (const auto& [c, text] : {std::pair{QLatin1Char(':'), "You may not use a colon (:) in the file pattern to find..."},
                                  std::pair{QLatin1Char('\\'), "You may not use a backslash (\\) in the file pattern to find..."}}) {
        const int at = int(txtSearch->text().indexOf(c));
        if (at >= 0) {
            msg(QString::fromLatin1(text), ui::kInformation, kFindTitle);
            ignoreErrors([&] {
                txtSearch->setSelStart(at);
                txtSearch->setSelLength(1);
                txtSearch->SetFocus();
            });
            refused();
            return;
        }
    }
    // Wildcards are dropped, not interpreted: "sun*.cv?" becomes "sun.cv", and a name must hold
    // just that run of characters. An empty rest takes every show.
    QString text = txtSearch->text();
    text.remove(QLatin1Char('*'));
    text.remove(QLatin1Char('?'));
    txtSearch->setText(text);

    // Only the form's own cursor changes; the screen pointer stays at default, so mSearching and
    // the disabled controls do the guarding during the walk.
    setCursor(Qt::BusyCursor);
    ui::DoEvents();
    enableSearchControls(false);
    mFoundCount = 0;
    mFoundPath.clear();
    const QString root = driveText().left(2).toUpper() + QStringLiteral("\\");
    SearchFolder(root, text);
    ListFiles->setItems(mFoundPath);
    ui::DoEvents();
    enableSearchControls(true);
    // Done before the result is reported, because a change of this text puts the hint on the
    // status line.
    if (txtSearch->text().isEmpty())
        txtSearch->setText(QStringLiteral("*"));
    ignoreErrors([this] {
        txtSearch->setSelStart(0);
        txtSearch->setSelLength(int(txtSearch->text().size()));
        txtSearch->SetFocus();
    });
    if (ListFiles->ListCount() == 0) {
        status(QStringLiteral("Unable to find filenames matching the specified file pattern..."));
        ui::DoEvents();
        msg(QStringLiteral("Unable to find filenames matching the specified file pattern..."), ui::kInformation, kFindTitle);
    } else {
        if (mCancelSearch)
            status(QStringLiteral("Find Slide Show(s) was canceled..."));
        else
            status(QStringLiteral("Found a total of: ") + platform::Format(double(mFoundCount), QStringLiteral("###,###"))
                   + QStringLiteral(" slide shows on ") + driveText());
        ListFiles->setListIndex(0);
        ListFiles->setToolTipText(ListFiles->List(0));
    }
    // Cleared after the boxes and events above: up to here a Cancel or a close request only sets
    // the stop flag, and the form stays.
    mSearching = false;
    mCancelSearch = false;
    CmdCancel->setEnabled(true);
    unsetCursor();
}

void FindSlideFrm::SearchFolder(const QString& root, const QString& text)
{
    qint64 shown = 0;
    filetools::DriveWalk walk([this] { return mCancelSearch; },
                              [&] {
                                  // The status catches up with the count whenever events run.
                                  if (mFoundCount != shown) {
                                      shown = mFoundCount;
                                      status(QStringLiteral("Found: ") + platform::Format(double(mFoundCount), QStringLiteral("###,###"))
                                             + QStringLiteral(" slide shows..."));
                                  }
                              });
    walk.setMaxSubfolders(filetools::kFinderMaxSubfolders);
    walk.walk(root, QStringLiteral("*.cvq"), [&](const QString& folder, const QStringList& names) {
        for (const QString& name : names) {
            // Letter case counts: "Sun" finds "Sunset.cvq" but not "sunset.cvq".
            if (text.isEmpty() || name.contains(text, Qt::CaseSensitive)) {
                // Past the limit a match is counted but not kept, so the total shown can be higher
                // than the number of rows.
                if (mFoundCount < filetools::kFinderMaxFiles)
                    mFoundPath.append(folder + name);
                ++mFoundCount;
            }
        }
    });
}

// Loads the selected show and answers through gReturnText: "StartSlideShow" when there is
// something to play, empty when there is not. The form closes in both cases once loading has
// begun.
void FindSlideFrm::CmdOpen_Click()
{
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    if (ListFiles->ListCount() == 0) {
        msg(QStringLiteral("No valid slide show files were found, select a drive and press the \"Find\" button to search for files..."),
            ui::kInformation, kFindTitle);
        return;
    }
    if (ListFiles->ListIndex() < 0) {
        msg(QStringLiteral("Select a file to open and then try again..."), ui::kInformation, kFindTitle);
        return;
    }
    const QString path = ListFiles->List(ListFiles->ListIndex());
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    Hide();
    ui::DoEvents();
    ignoreErrors([&] { LoadSlideShowFile(path); });
    // Errors of the load are swallowed above, so slot 0 decides whether there is anything to play.
    if (gSlideFile[0].isEmpty()) {
        msg(QStringLiteral("This slide show file does not contain any images, nothing to show..."), ui::kInformation, kFindTitle);
        gReturnText.clear();
        Unload();
        return;
    }
    ignoreErrors([&] { platform::Drives::setCurrentDrive(path.at(0)); });
    // The backslash is kept: in "C:\Shows\a.cvq" the last one stands at 8, so left(9) gives
    // "C:\Shows\". A show in the root gives "C:\" and not "C:".
    ignoreErrors([&] { platform::Drives::setCurrentDir(path.left(path.lastIndexOf(QLatin1Char('\\')) + 1)); });
    gFullViewIsShow = platform::True;
    gShowStartedDirect = platform::True;
    gReturnText = QStringLiteral("StartSlideShow");
    Unload();
}

void FindSlideFrm::CmdCancel_Click()
{
    // Disabled first, so a second click cannot come in while events run. During a search
    // Form_QueryUnload turns the Unload down, and CmdFind_Click enables the button again at its
    // end.
    CmdCancel->setEnabled(false);
    mCancelSearch = true;
    ui::DoEvents();
    gMsgAnswer = 0;
    Unload();
}

void FindSlideFrm::Form_QueryUnload(int& Cancel, int)
{
    // The close box gets here without passing CmdCancel_Click, so the stop request is made here as
    // well.
    if (mSearching) {
        Cancel = 1;
        mCancelSearch = true;
        ui::DoEvents();
    }
}

void FindSlideFrm::Form_Unload(int&)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    mFoundPath.clear();
}

void FindSlideFrm::CmdHelp_Click() { ignoreErrors([] { folderpicker::showHelpTopic(840); }); }

void FindSlideFrm::ListFiles_MouseDown()
{
    const int i = ListFiles->ListIndex();
    if (i >= 0 && !ListFiles->List(i).isEmpty())
        ListFiles->setToolTipText(ListFiles->List(i));
    ui::DoEvents();
}

void FindSlideFrm::ListFiles_KeyDown(int& KeyCode, int)
{
    if (KeyCode != ui::kKeyDelete)
        return;
    const int i = ListFiles->ListIndex();
    if (ListFiles->ListCount() == 0 || i < 0) {
        msg(QStringLiteral("Unable to delete file by pressing the delete key, nothing is selected in the file list..."));
        return;
    }
    const QString path = ListFiles->List(i);
    // Asked first: once the file is gone its path may find a twin (X.CVQ for x.cvq).
    const showfiles::ShowFollowers followers(path);
    ShellDeleteFileExact(path, platform::True);
    // When the entry is gone, the recent shows and the screen saver setting that named it are
    // cleared. Otherwise, as with a path that named no entry from the start, only the recent list
    // is checked for a missing file.
    ignoreErrors([&] {
        if (followers.gone())
            followers.forget();
        else
            RemoveRecentShowIfMissing(path);
    });
    // Only a file that is really gone leaves the list and the count.
    if (platform::entryExists(path))
        return;
    // The selection keeps its row number, which now holds the next file. After the last of five
    // rows goes, min(4, 3) selects row 3.
    ignoreErrors([&] {
        ListFiles->RemoveItem(i);
        if (ListFiles->ListCount() > 0)
            ListFiles->setListIndex(std::min(i, ListFiles->ListCount() - 1));
        --mFoundCount;
        status(QStringLiteral("Found a total of: ") + platform::Format(double(mFoundCount), QStringLiteral("###,###"))
               + QStringLiteral(" slide shows on ") + driveText());
        ListFiles->setToolTipText(ListFiles->List(ListFiles->ListIndex()));
        ui::DoEvents();
    });
}
