// Edit Slide Descriptions.
#include "editor/frmDescription.h"

#include <QLocale>
#include <algorithm>
#include <QTextCursor>

#include "app/MainModule.h"
#include "app/SaveSettings.h"
#include "editor/EditorUi.h"
#include "editor/SlideLoadFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "ui/Controls.h"
#include "ui/ListControls.h"
#include "ui/MsgBox.h"
#include "ui/TextArea.h"

using editorui::button;
using editorui::msg;
using platform::ignoreErrors;

namespace {

// Sets both the length limit of the text box and the cap on the selection made after File Info
// puts its text in.
constexpr int kMaxDescription = 200;

// Limits the global count to what the slide arrays can hold, so loops and index checks built on it
// stay in range. A negative gSlideCount gives 0, and one above SlideListLast + 1 gives
// SlideListLast + 1.
int slideCount() { return std::clamp(int(gSlideCount), 0, SlideListLast + 1); }

} // namespace

// Builds the controls and routes their events to the private handlers. No slide data is read here;
// Form_Load fills the controls.
frmDescription::frmDescription() : ui::Form(QStringLiteral("frmDescription"))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setCaption(QStringLiteral("Edit Slide Descriptions"));
    setHelpContextID(220);
    FrameDesc = new ui::Frame(this);
    FrameDesc->setObjectName(QStringLiteral("FrameDesc"));
    FrameDesc->Move(120, 60, 6240, 660);
    lblFilename = new ui::Label(this);
    lblFilename->setObjectName(QStringLiteral("lblFilename"));
    lblFilename->setToolTipText(QStringLiteral("Click here if full path is not visible..."));
    lblFilename->setCursor(Qt::PointingHandCursor);
    // Without this an & in a path would be taken as a shortcut mark and vanish from the label, and
    // the caption is also what Preview and File Info use as the path.
    lblFilename->setUseMnemonic(false);
    lblFilename->Move(240, 345, 6000, 255);
    Frame1 = new ui::Frame(this, QStringLiteral("Current &Description:"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->Move(120, 810, 6240, 1620);
    Text1 = new ui::MultiLineTextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(kMaxDescription);
    Text1->Move(240, 1095, 6000, 1200);
    setTypedTextBox(Text1);
    CheckDescriptions = new ui::CheckBox(this, QStringLiteral("&Show descriptions during slide show."));
    CheckDescriptions->setObjectName(QStringLiteral("CheckDescriptions"));
    CheckDescriptions->Move(120, 2520, 4500, 300);
    CmdPrevious = button(this, "CmdPrevious", "&Previous", "Edit the previous image description.");
    CmdNext = button(this, "CmdNext", "&Next", "Edit the next image description.");
    CmdPreview = button(this, "CmdPreview", "Pre&view", "Preview this image file.");
    CmdFileInfo = button(this, "CmdFileInfo", "&File Info", "Insert file information into description.");
    CmdClear = button(this, "CmdClear", "C&lear", "Clear this description.");
    CmdClearAll = button(this, "CmdClearAll", "Clear &All", "Clear all of the descriptions.");
    CmdOK = button(this, "CmdOK", "&OK", "Keep image description changes.");
    CmdCancel = button(this, "CmdCancel", "&Cancel", "Don't change description.");
    CmdHelp = button(this, "CmdHelp", "Help", "");
    CmdOK->setDefault(true);
    CmdCancel->setCancel(true);
    // Positions advance by width plus gap, 1155 + 116 = 1271, so the five buttons start at 120,
    // 1391, 2662, 3933 and 5204. The last one ends at 6359, level with the right edge of the
    // frames at 120 + 6240 = 6360.
    double x = 120;
    for (ui::CommandButton* b : {CmdPrevious, CmdNext, CmdPreview, CmdFileInfo, CmdClear}) {
        b->Move(x, 2940, 1155, 405);
        x += 1155 + 116;
    }
    x = 120;
    for (ui::CommandButton* b : {CmdClearAll, CmdOK, CmdCancel, CmdHelp}) {
        b->Move(x, 3435, 1155, 405);
        x += 1155 + 116;
    }
    CmdPrevious->Click = [this] { CmdPrevious_Click(); };
    CmdNext->Click = [this] { CmdNext_Click(); };
    CmdPreview->Click = [this] { CmdPreview_Click(); };
    CmdFileInfo->Click = [this] { CmdFileInfo_Click(); };
    CmdClear->Click = [this] { CmdClear_Click(); };
    CmdClearAll->Click = [this] { CmdClearAll_Click(); };
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };
    lblFilename->Click = [this] { lblFilename_Click(); };
    CheckDescriptions->Click = [this] { CheckDescriptions_Click(); };
    CheckDescriptions->KeyPress = [this](int&) { CheckDescriptions_Click(); };
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Text1->Change = [this] { Text1_Change(); };
    setClientArea(6480, 3960);
    // Has to follow setClientArea, because it freezes whatever size the form has at that moment.
    setFixedSize(size());
}

// Gives the text box the focus with its whole content selected, so that typing replaces the old
// description. The length is read from the box at call time, so call this after setText, not
// before.
void frmDescription::selectAllText()
{
    ignoreErrors([this] {
        Text1->setSelStart(0);
        Text1->setSelLength(Text1->Text().size());
        Text1->SetFocus();
    });
}

// Writes the box back to the current slide's entry, trimmed, so a description of blanks only is
// stored as empty. Handlers that leave the slide or judge all descriptions call it first, since
// typing alone does not touch gSlideDescription. An index outside the list is ignored.
void frmDescription::storeText()
{
    if (mSlideIndex >= 0 && mSlideIndex <= SlideListLast)
        gSlideDescription[mSlideIndex] = platform::Trim(Text1->Text());
}

// Shows the slide at mSlideIndex without storing the previous one; callers run storeText before
// they change the index. Each part has its own guard, so a failure in the heading does not keep
// the text or the file name from being shown.
void frmDescription::ShowFormData()
{
    ignoreErrors([this] {
        // The index counts from 0 and the heading from 1: index 0 reads "slide 1".
        FrameDesc->setCaption(QStringLiteral("Editing description for slide ") + platform::Format(mSlideIndex + 1, QStringLiteral("###,###"))
                              + QStringLiteral(":"));
    });
    ignoreErrors([this] {
        Text1->setText(gSlideDescription[mSlideIndex]);
        selectAllText();
    });
    ignoreErrors([this] {
        // The file the editor and the player find for this entry: Preview and File Info
        // look up this caption, never the entry against whatever folder is current.
        const QString entry = gSlideFile[mSlideIndex];
        lblFilename->setCaption(SlideLoadFrm::isLoaded() ? SlideLoadFrm::instance().ResolveSlideEntry(entry) : entry);
    });
}

void frmDescription::Form_Load()
{
    // Cleared on each load, since a true value left from an earlier OK or Cancel would make
    // Form_Unload skip the restore when the close box is used.
    mClosing = false;
    Text1->setMaxLength(kMaxDescription);
    if (gShowDescription)
        CheckDescriptions->setValue(1);
    mSlideIndex = 0;
    // Starts on the slide selected in the editor. A list without a selection reports a negative
    // index, which becomes 0, and an index past the last slide also falls back to 0.
    if (SlideLoadFrm::isLoaded())
        mSlideIndex = std::max(SlideLoadFrm::instance().ListView->ListIndex(), 0);
    if (mSlideIndex >= slideCount())
        mSlideIndex = 0;
    ShowFormData();
    // The snapshot behind Cancel and the close box. It must be complete before the first
    // storeText; ShowFormData above only reads the array, so the entries are still as they were
    // when the form opened.
    mSavedDescription.clear();
    for (int i = 0; i < slideCount(); ++i)
        mSavedDescription.append(gSlideDescription[i]);
    // With a single slide, Next and Previous would only come back to the same entry, and Clear is
    // enough to empty it.
    if (gSlideCount == 1) {
        CmdClearAll->setEnabled(false);
        CmdNext->setEnabled(false);
        CmdPrevious->setEnabled(false);
    }
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmDescription::CmdNext_Click()
{
    storeText();
    // Wraps around at the end: with 5 slides, index 3 goes to 4, and index 4 goes to 0 because 5
    // is greater than 4.
    mSlideIndex = mSlideIndex + 1 <= slideCount() - 1 ? mSlideIndex + 1 : 0;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    ShowFormData();
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmDescription::CmdPrevious_Click()
{
    storeText();
    // Wraps the other way: with 5 slides, index 0 goes to 4. The text was stored above under the
    // old index, so that order must stay.
    mSlideIndex = mSlideIndex - 1 >= 0 ? mSlideIndex - 1 : slideCount() - 1;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    ShowFormData();
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmDescription::CmdFileInfo_Click()
{
    const QString path = lblFilename->Caption();
    QString info;
    bool found = false;
    // Hidden and system files count as not found, and so does a path whose check raises an error,
    // because found then keeps its false.
    ignoreErrors([&] { found = platform::fileExists(path) && !(platform::GetAttr(path) & (platform::Hidden | platform::System)); });
    if (found) {
        // This text stays if the date cannot be read. Date and size are guarded separately, so a
        // failed size still leaves the date in place.
        info = QStringLiteral("Error getting file information...");
        ignoreErrors([&] { info = QStringLiteral("File Date: ") + QLocale::system().toString(platform::FileDateTime(path), QLocale::ShortFormat); });
        ignoreErrors([&] {
            info += QStringLiteral(" - File Size: ") + platform::Format(double(platform::FileLen(path)), QStringLiteral("###,###"))
                    + QStringLiteral(" bytes.");
        });
    } else {
        info = QStringLiteral("Selected file could not be found, unable to get information...");
    }
    ignoreErrors([&] {
        const QString text = Text1->Text();
        const int at = int(text.indexOf(info));
        // The same information is not inserted twice: if the box already contains it, it is only
        // selected. Otherwise it goes in front of the existing text, separated by two blanks.
        if (at >= 0) {
            Text1->setSelStart(at);
            Text1->setSelLength(info.size());
        } else {
            Text1->setText(info + QStringLiteral("  ") + text);
            Text1->setSelStart(0);
            // A long message could exceed the 200 characters the box takes, so the selection is
            // limited to that.
            Text1->setSelLength(std::min(int(info.size()), kMaxDescription));
        }
        Text1->SetFocus();
    });
}

void frmDescription::CmdClear_Click()
{
    if (Text1->Text().isEmpty()) {
        msg(QStringLiteral("This description is already blank..."));
        return;
    }
    ignoreErrors([this] {
        // The entry is emptied at once rather than at the next storeText. Cancel can still bring
        // it back from mSavedDescription.
        gSlideDescription[mSlideIndex].clear();
        Text1->setText({});
        Text1->SetFocus();
    });
}

void frmDescription::CmdClearAll_Click()
{
    // The pointer serves as a busy mark: while it is not the default one, a click is ignored.
    // DoEvents below lets further clicks arrive, so each way out has to set the pointer back.
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // Brings the text now in the box into the array, so that a description just typed counts in
    // the test below.
    storeText();
    const auto end = gSlideDescription.begin() + slideCount();
    if (std::all_of(gSlideDescription.begin(), end, [](const QString& d) { return d.isEmpty(); })) {
        msg(QStringLiteral("There are no descriptions to clear..."));
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    if (msg(QStringLiteral("You are about to clear ALL of the image descriptions for this slide show.") + gCrLfCrLf + QStringLiteral("Are you sure?"),
            ui::kYesNo + ui::kQuestion)
        == ui::kYes) {
        // Empties the whole array, not just the first slideCount() entries the test looked at. The
        // snapshot is left alone, so Cancel still undoes this.
        for (auto& d : gSlideDescription)
            d.clear();
        // The box must be emptied as well, or the next storeText would write its old text back to
        // the current slide.
        Text1->setText({});
    }
    selectAllText();
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmDescription::CmdPreview_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // The viewer takes its picture from these globals, so they are set before the modal Show. The
    // text is selected again once the viewer has closed.
    gFullViewImage = lblFilename->Caption();
    gFullViewIsShow = platform::False;
    ignoreErrors([] { FullViewFrm::instance().Show(ui::kModal); });
    selectAllText();
}

void frmDescription::lblFilename_Click() { msg(FrameDesc->Caption() + gCrLfCrLf + lblFilename->Caption()); }

void frmDescription::CheckDescriptions_Click() { selectAllText(); }

void frmDescription::Text1_KeyPress(int& KeyAscii)
{
    // The slide show file cannot hold a double quote or a line break.
    if (KeyAscii == 34 || KeyAscii == 13 || KeyAscii == 10)
        KeyAscii = 0;
}

void frmDescription::Text1_Change()
{
    // Pasted text goes by the same rule as typed text: no double quote, line breaks become blanks.
    if (mCleaning)
        return;
    const QString text = Text1->Text();
    if (!text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r') && !text.contains(QChar(0x2029)))
        return;
    // setText below changes the box from inside its own change handler; the flag makes a nested
    // call return at once.
    mCleaning = true;
    const int at = Text1->SelStart();
    QString clean = text;
    // The pair goes first so that one line break becomes one blank. Replacing the single
    // characters first would leave two.
    clean.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    clean.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(0x2029), u' ');
    // Only quotes and line break pairs shorten the text, by one character each; a lone break is
    // swapped for one blank. For a"b with the cursor at 3, one quote lies before it, so the cursor
    // ends at 2, behind the b of ab.
    const int removedBefore = int(text.left(at).count(u'"')) + int(text.left(at).count(QStringLiteral("\r\n")));
    clean.remove(u'"');
    Text1->setText(clean);
    Text1->setSelStart(std::max(0, at - removedBefore));
    mCleaning = false;
}

void frmDescription::CmdHelp_Click()
{
    ignoreErrors([] { gApiResult = platform::WinHelp(gMainHwnd, gAppHelpFile, platform::HELP_CONTEXT, 220); });
}

void frmDescription::CmdOK_Click()
{
    // The text of the slide on screen is only in the box until now, so it is stored before
    // anything is saved or closed.
    storeText();
    gShowDescription = CheckDescriptions->Value() == 1 ? platform::True : platform::False;
    QString reason;
    // A failed save is reported but does not stop the closing; the edited descriptions stay in
    // gSlideDescription.
    if (!SaveSlideSettings(&reason))
        TellSettingsNotSaved(QStringLiteral("slide show options"), reason);
    gSlideShowChanged = platform::True;
    // Must be set before Unload. Otherwise Form_Unload would take this for the close box and put
    // the old descriptions back over the accepted ones.
    mClosing = true;
    Unload();
}

// Writes the snapshot back entry by entry. The second bound matters if the slide count has grown
// past the number of saved entries; an empty snapshot restores nothing.
void frmDescription::restore()
{
    for (int i = 0; i < slideCount() && i < mSavedDescription.size(); ++i)
        gSlideDescription[i] = mSavedDescription[i];
}

void frmDescription::CmdCancel_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // Tells Form_Unload that the restore is done here, so it is not repeated there.
    mClosing = true;
    restore();
    Unload();
}

void frmDescription::Form_Unload(int&)
{
    // Reached with mClosing false when the form goes away without OK or Cancel, which counts as
    // Cancel. The restore has to come before the snapshot is cleared at the end.
    if (!mClosing) {
        mClosing = true;
        ui::Screen::setMousePointer(ui::kHourglass);
        ui::DoEvents();
        restore();
    }
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    mSavedDescription.clear();
}
