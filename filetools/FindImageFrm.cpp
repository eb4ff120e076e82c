// Find Image(s).
#include "filetools/FindImageFrm.h"

#include <QFrame>
#include <algorithm>
#include <future>

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "filetools/DialogParts.h"
#include "filetools/DriveWalk.h"
#include "filetools/FileChecks.h"
#include "filetools/FoundPicture.h"
#include "filetools/ResultList.h"
#include "folderpicker/FolderCommands.h"
#include "folderpicker/FolderPicker.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/LongCommand.h"
#include "ui/LongList.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace {
// Searches one drive for pictures whose names contain a typed text, lists them sorted, and opens
// or deletes the one selected. CmdFind_Click does the whole search in a single call and keeps the
// window alive by running events, so other handlers can run in the middle of it. Two flags
// coordinate them: mSearching marks a search in progress, and mCancelSearch, set by Cancel or by
// closing the window, is what the walk polls to stop. The mouse pointer is a second lock: Find and
// Open do nothing unless it is the default one.
const QString kTitle = QStringLiteral("Corvala");
const QString kFindTitle = QStringLiteral("Corvala - [Find Image(s)]");
const QString kQuote = QStringLiteral("\"");

QString prompt() { return QStringLiteral("Enter part of a filename and press the ") + kQuote + "Find" + kQuote + " button..."; }
QString counted(qint64 n) { return platform::Format(double(n), QStringLiteral("###,###")); }
} // namespace

// Builds the controls at fixed positions and binds their events to this form's methods. The
// starting drive, search text and status line are set in Form_Load.
FindImageFrm::FindImageFrm() : ui::Form(QStringLiteral("FindImageFrm"))
{
    setCaption(QStringLiteral("Find Image(s)"));
    setHelpContextID(570);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Label2 = new ui::Label(this, QStringLiteral("Select drive to search:"));
    Label2->Move(240, 180, 4935, 255);
    Drive1 = new ui::DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setToolTipText(QStringLiteral("Click to select drive."));
    Drive1->Move(240, 450, 4935, 315);
    Label4 = new ui::Label(this, QStringLiteral("Enter filename pattern to search for or enter * to find ALL image files:"));
    Label4->setWordWrap(true);
    Label4->Move(240, 900, 4935, 495);
    txtSearch = new ui::TextBox(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    setTypedTextBox(txtSearch);
    txtSearch->setToolTipText(QStringLiteral("Enter * or part of a filename and press the ") + kQuote + "Find" + kQuote +
                              " button to search for images...");
    txtSearch->Move(240, 1410, 4935, 315);
    txtSearch->Change = [this] { txtSearch_Change(); };
    Label1 = new ui::Label(this, QStringLiteral("File(s) Found:"));
    Label1->Move(240, 1860, 4935, 255);
    ListFiles = new ui::LongListBox(this);
    ListFiles->setObjectName(QStringLiteral("ListFiles"));
    ListFiles->Move(240, 2130, 4935, 3015);
    ListFiles->DblClick = [this] { ListFiles_DblClick(); };
    ListFiles->KeyDown = [this](int& k, int s) { ListFiles_KeyDown(k, s); };
    ListFiles->MouseDown = [this](int b, int s, float x, float y) { ListFiles_MouseDown(b, s, x, y); };
    PicFound = new ui::Label(this);
    PicFound->setObjectName(QStringLiteral("PicFound"));
    PicFound->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PicFound->Move(240, 5280, 6675, 315);

    Image1 = filetools::addPicture(this, QStyle::SP_FileDialogContentsView, 5880, 240, QString());
    // Each row holds the address of the member that receives the new button, so the members are
    // unset until the loop has run and may be used only after it.
    const struct {
        ui::CommandButton** button;
        const char* caption;
        const char* tip;
    } buttons[] = {
        {&CmdFind, "&Find File(s)", "Click here to find images matching the specified pattern."},
        {&CmdOpen, "&Open", "Click here to open the selected file."},
        {&CmdCancel, "&Cancel", "Don't open file."},
        {&CmdHelp, "Help", ""},
    };
    // The buttons stand 600 apart, at 1410, 2010, 2610 and 3210; with a height of 495 that leaves
    // a gap of 105 between them.
    double y = 1410;
    for (const auto& b : buttons) {
        *b.button = new ui::CommandButton(this, QString::fromLatin1(b.caption));
        (*b.button)->setToolTipText(QString::fromLatin1(b.tip));
        (*b.button)->Move(5400, y, 1515, 495);
        y += 600;
    }
    CmdFind->setObjectName(QStringLiteral("CmdFind"));
    CmdOpen->setObjectName(QStringLiteral("CmdOpen"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdFind->setDefault(true);
    // Esc acts as this button, which is how it reaches a running search.
    CmdCancel->setCancel(true);
    CmdFind->Click = [this] { CmdFind_Click(); };
    CmdOpen->Click = [this] { CmdOpen_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };
    Drive1->Change = [this] { Drive1_Change(); };

    setClientArea(7155, 5835);
}

void FindImageFrm::status(const QString& text) { PicFound->setCaption(text); }

QString FindImageFrm::driveText() const { return Drive1->Drive(); }

// Selects the whole text so that the next typing replaces it. A focus that cannot be given is
// ignored, and the selection stands.
void FindImageFrm::selectSearchText()
{
    txtSearch->setSelStart(0);
    txtSearch->setSelLength(txtSearch->Text().size());
    ignoreErrors([&] { txtSearch->SetFocus(); });
}

void FindImageFrm::Form_Load()
{
    mSearching = false;
    mCancelSearch = false;
    ignoreErrors([&] {
        // A path of fewer than two characters has no drive letter. The throw only leaves this
        // block, and the current drive stays as it was.
        if (gCurrentImage.size() < 2)
            throw platform::Error(platform::err::DeviceUnavailable);
        platform::Drives::setCurrentDrive(gCurrentImage.at(0));
    });
    // The first two characters of the current folder are its drive: C:\Pictures gives C:.
    ignoreErrors([&] { Drive1->setDrive(platform::Left(platform::Drives::currentDir(), 2)); });
    txtSearch->setText(QStringLiteral("*"));
    txtSearch->setSelStart(0);
    txtSearch->setSelLength(1);
    status(prompt());
    // The default pointer marks the dialog as ready; under any other, Find and Open return at
    // once.
    ui::Screen::setMousePointer(ui::kDefault);
}

// Closing the window during a search only asks the search to stop: the unload is refused,
// CmdFind_Click runs to its end with what was found, and a later close goes through.
void FindImageFrm::Form_QueryUnload(int& Cancel, int)
{
    if (!mSearching)
        return;
    Cancel = 1;
    mCancelSearch = true;
    ui::DoEvents();
}

void FindImageFrm::Form_Unload(int&)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void FindImageFrm::Drive1_Change()
{
    // The hourglass makes Find and Open return at once, so the events run below cannot start a
    // search on a drive that is still being tried.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    try {
        const QString drive = Drive1->Drive();
        if (drive.isEmpty())
            throw platform::Error(platform::err::DeviceUnavailable);
        // Making the drive current is the test of whether it can be used; an error here leads to
        // the message and the way back.
        platform::Drives::setCurrentDrive(drive.at(0));
        ui::DoEvents();
    } catch (const platform::Error&) {
        ui::MsgBox(QStringLiteral("The selected drive is currently not available..."), ui::kExclamation, kTitle);
        // Falls back to the drive the program lies on: a gAppPath starting with C gives C:\.
        ignoreErrors([&] { Drive1->setDrive(gAppPath.left(1) + QStringLiteral(":\\")); });
    }
    // Runs after a good change and after a refused one, so the dialog is ready for typing either
    // way.
    ignoreErrors([&] {
        status(prompt());
        ui::DoEvents();
        selectSearchText();
    });
    ui::Screen::setMousePointer(ui::kDefault);
}

void FindImageFrm::txtSearch_Change()
{
    // Text changed under another pointer, such as the hourglass, leaves the status line alone.
    if (ui::Screen::MousePointer() == ui::kDefault)
        status(prompt());
}

// Checks the text, walks the drive, sorts the finds and fills the list. A canceled search takes
// the same path to the end, so the pictures found before the stop are still listed.
void FindImageFrm::CmdFind_Click()
{
    // Events run inside this method, so a second click can arrive before the first has finished;
    // mSearching turns it away.
    if (ui::Screen::MousePointer() != ui::kDefault || mSearching)
        return;
    // Esc, Cancel and the close box stop the search while it runs.
    const ui::TakesInputWhileRunning input(*this);
    // The search counts as running from the click: a Cancel or Esc that comes while the old
    // results are cleared stops it instead of closing the dialog.
    mSearching = true;
    // Undoes the click before an early return: a stop asked for meanwhile is dropped, and Cancel,
    // which its own click disables, works again.
    const auto refused = [this] {
        mSearching = false;
        mCancelSearch = false;
        CmdCancel->setEnabled(true);
    };
    ListFiles->Clear();
    status(QStringLiteral("Searching for images..."));
    ui::DoEvents();
    txtSearch->setText(txtSearch->Text().trimmed());
    QString text = txtSearch->Text();
    if (text.isEmpty()) {
        gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("Nothing was entered...") + gCrLfCrLf + QStringLiteral("Find ALL image files on ") +
                                           driveText() + QStringLiteral("?"),
                                       ui::kYesNo + ui::kQuestion, kFindTitle));
        if (gMsgAnswer == ui::kNo) {
            ignoreErrors([&] { txtSearch->SetFocus(); });
            refused();
            return;
        }
        txtSearch->setText(QStringLiteral("*"));
        txtSearch->setSelStart(0);
        txtSearch->setSelLength(1);
        text = txtSearch->Text();
    }
    // The colon is looked for first, so for C:\cat the box names the colon, and the character at
    // position 1 is selected for correction.
    for (const QString& bad : {QStringLiteral(":"), QStringLiteral("\\")}) {
        const int at = text.indexOf(bad);
        if (at < 0)
            continue;
        ui::MsgBox(bad == QLatin1String(":") ? QStringLiteral("You may not use a colon (:) in the file pattern to find...")
                                             : QStringLiteral("You may not use a backslash (\\) in the file pattern to find..."),
                   ui::kInformation, kFindTitle);
        txtSearch->setSelStart(at);
        txtSearch->setSelLength(1);
        ignoreErrors([&] { txtSearch->SetFocus(); });
        refused();
        return;
    }
    // Wildcards never reach the walk: "*" alone matches every name.
    txtSearch->setText(txtSearch->Text().remove(QLatin1Char('*')).remove(QLatin1Char('?')));
    // Read back after the removal, so "*cat?.jpg" searches for the plain text cat.jpg.
    const QString searchText = txtSearch->Text();

    setFormMousePointer(ui::kArrowHourglass);
    ui::DoEvents();
    // CmdCancel is left out of this list because it has to stay usable to stop the search.
    for (ui::Control* c : std::initializer_list<ui::Control*>{CmdFind, CmdOpen, ListFiles, Drive1, txtSearch})
        c->widget()->setEnabled(false);
    mFoundCount = 0;
    mFound = {};

    qint64 shown = 0;
    // The first function is polled to learn whether to stop, the second reports progress. shown
    // holds the count last displayed, so the status line is rewritten only when the count has
    // changed.
    filetools::DriveWalk walk([this] { return mCancelSearch; },
                              [&] {
                                  if (mFoundCount != shown) {
                                      shown = mFoundCount;
                                      status(QStringLiteral("Found: ") + counted(shown) + QStringLiteral(" images..."));
                                  }
                              });
    walk.setMaxSubfolders(filetools::kFinderMaxSubfolders);
    // Two characters drop whatever follows the colon: a drive text such as "D: [Data]" starts the
    // walk at D:\.
    walk.walk(platform::Left(driveText(), 2) + QStringLiteral("\\"), folderpicker::allPictureTypes(),
              [&](const QString& folder, const QStringList& names) {
                  if (searchText.isEmpty()) {
                      mFoundCount += names.size();
                      mFound.add(folder, names);
                  } else {
                      // The text may stand anywhere in the name but must match in letter case: cat
                      // finds mycat.jpg and not Cat.jpg.
                      QStringList matched;
                      for (const QString& n : names)
                          if (n.contains(searchText, Qt::CaseSensitive))
                              matched.append(n);
                      // mFoundCount and mFound must grow by the same names, since the status line
                      // shows the one and the list is filled from the other.
                      mFoundCount += matched.size();
                      mFound.add(folder, matched);
                  }
              });

    // The list keeps its entries in alphabetical order, without regard to case. Sorting a
    // drive's worth of paths is longer than the window may stall, so it runs on a worker while
    // events run.
    auto sorting = std::async(std::launch::async, [this] { return mFound.sorted(); });
    // The worker reads mFound while events run here, so no handler may change it until the future
    // is ready. mSearching and the disabled Find button keep a second search from resetting it.
    while (sorting.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        ui::DoEvents();
    // get() may be called only once; it hands over the sorted list, or throws here whatever the
    // worker threw.
    ListFiles->setItems(sorting.get());
    ui::DoEvents();
    // The controls must be enabled before selectSearchText, because a disabled text box cannot
    // take the focus.
    for (ui::Control* c : std::initializer_list<ui::Control*>{CmdFind, CmdOpen, ListFiles, Drive1, txtSearch})
        c->widget()->setEnabled(true);
    // The removal of wildcards left the box empty for "*"; putting it back keeps the next Find
    // from asking whether nothing was meant.
    if (txtSearch->Text().isEmpty())
        txtSearch->setText(QStringLiteral("*"));
    selectSearchText();
    if (ListFiles->ListCount() == 0) {
        status(QStringLiteral("Unable to find filenames matching the specified file pattern..."));
        ui::DoEvents();
        ui::MsgBox(QStringLiteral("Unable to find filenames matching the specified file pattern..."), ui::kInformation, kFindTitle);
    } else {
        if (mCancelSearch)
            status(QStringLiteral("Find Image(s) was canceled..."));
        else
            status(QStringLiteral("Found a total of: ") + counted(mFoundCount) + QStringLiteral(" images on ") + driveText());
        ui::DoEvents();
        ListFiles->setListIndex(0);
        ListFiles->setToolTipText(ListFiles->List(0));
    }
    // Cleared only now because the events and the message box above can still deliver a Cancel or
    // a close, which must find the search running rather than unload the form while this method
    // uses it.
    mSearching = false;
    mCancelSearch = false;
    CmdCancel->setEnabled(true);
    setFormMousePointer(ui::kDefault);
}

void FindImageFrm::CmdCancel_Click()
{
    // Blocks a second press while the search winds down; CmdFind_Click enables the button again at
    // its end.
    CmdCancel->setEnabled(false);
    mCancelSearch = true;
    ui::DoEvents();
    // Refused while a search runs: the search stops and the dialog stays.
    if (!mSearching)
        Unload();
}

void FindImageFrm::CmdOpen_Click()
{
    // A double click in the list comes through here too, so it is held back in the same way while
    // the dialog is busy.
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    if (ListFiles->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No valid image files were found, select a drive and press the ") + kQuote + "Find" + kQuote +
                       " button to search for files...",
                   ui::kInformation, kFindTitle);
        return;
    }
    if (ListFiles->ListIndex() < 0) {
        ui::MsgBox(QStringLiteral("Select a file to open and then try again..."), ui::kInformation, kFindTitle);
        return;
    }
    filetools::openFoundPicture(this, ListFiles->List(ListFiles->ListIndex()), kFindTitle);
}

void FindImageFrm::CmdHelp_Click() { folderpicker::showHelpTopic(570); }

void FindImageFrm::ListFiles_DblClick() { CmdOpen_Click(); }

// The tip carries the whole entry, because a long path may not fit the width of the list. With no
// entry selected the old tip stays.
void FindImageFrm::ListFiles_MouseDown(int, int, float, float)
{
    const QString text = ListFiles->ListIndex() >= 0 ? ListFiles->List(ListFiles->ListIndex()) : QString();
    if (!text.isEmpty())
        ListFiles->setToolTipText(text);
    ui::DoEvents();
}

// Deletes the selected file, and takes its entry out of the list only once the file is really
// gone. The list is edited in place, because reading it anew would mean another walk of the drive.
void FindImageFrm::ListFiles_KeyDown(int& KeyCode, int)
{
    if (KeyCode != ui::kKeyDelete)
        return;
    // Declared outside the try because the steps after the deletion need it as well.
    QString path;
    try {
        if (ListFiles->ListCount() == 0 || ListFiles->ListIndex() < 0) {
            ui::MsgBox(QStringLiteral("Unable to delete file by pressing the delete key, nothing is selected in the file list..."),
                       ui::kInformation, kTitle);
            return;
        }
        path = ListFiles->List(ListFiles->ListIndex());
        if (filetools::isCurrentPicture(path)) {
            ui::MsgBox(QStringLiteral("Unable to delete this file, image is currently open..."), ui::kInformation, kTitle);
            ui::Screen::setMousePointer(ui::kDefault);
            return;
        }
        ShellDeleteFileExact(path, platform::True);
    } catch (const platform::Error& e) {
        ui::MsgBox(QStringLiteral("Unable to delete the selected file.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                   ui::kExclamation, kTitle);
        return;
    }
    ignoreErrors([&] { RemoveRecentIfMissing(path); });
    // A file the user kept (No in the confirmation) keeps its entry.
    if (platform::entryExists(path))
        return;
    ignoreErrors([&] {
        // Taken before the removal so that the selection stays in place. Of five entries, deleting
        // index 2 selects the one that was at 3; deleting the last, index 4, gives the smaller of
        // 4 and 3.
        const int index = ListFiles->ListIndex();
        ListFiles->RemoveItem(index);
        if (ListFiles->ListCount() > 0)
            ListFiles->setListIndex(qMin(index, ListFiles->ListCount() - 1));
        // Keeps the total in step with the list, which has just lost one entry.
        --mFoundCount;
        status(QStringLiteral("Found a total of: ") + counted(mFoundCount) + QStringLiteral(" images on ") + driveText());
        // After the last entry is gone the index is negative, and the tip is emptied instead of
        // naming the deleted file.
        ListFiles->setToolTipText(ListFiles->ListIndex() >= 0 ? ListFiles->List(ListFiles->ListIndex()) : QString());
        ui::DoEvents();
    });
}
