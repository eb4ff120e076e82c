// Delete Images On Floppy.
#include "filetools/frmDeleteFloppy.h"

#include <QHash>
#include <algorithm>

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "filetools/DialogParts.h"
#include "filetools/FileChecks.h"
#include "filetools/FloppyAccess.h"
#include "folderpicker/FolderPicker.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/LongCommand.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;
namespace floppy = filetools::floppy;

namespace {
const QString kTitle = QStringLiteral("Corvala");
// companionsOf compares the box with exactly this text, so the other markers are turned into it as
// they are typed.
const QString kAnyExtension = QStringLiteral("?");
void defaultPointer() { ui::Screen::setMousePointer(ui::kDefault); }

// The result is dereferenced without a test, so the table must keep a row under this form's name.
// The button handlers look it up again at each click.
const folderpicker::SelectionSpec& selection() { return *folderpicker::selectionSpec(QStringLiteral("frmDeleteFloppy")); }

// Characters that make the extension box mean "any extension".
bool anyMarker(QChar c)
{
    return c == QLatin1Char('?') || c == QLatin1Char('*') || c == QLatin1Char('.') || c == QLatin1Char(' ') || c == QLatin1Char('\\');
}
} // namespace

// Makes its own file list and selection buttons and hands the list to the free functions of
// folderpicker, which do the selecting.
frmDeleteFloppy::frmDeleteFloppy() : ui::Form(QStringLiteral("frmDeleteFloppy"))
{
    setCaption(QStringLiteral("Delete Images On Floppy"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    const folderpicker::SelectionSpec& sel = selection();

    lblMsg = new ui::Label(this, QStringLiteral("Unable to show drive letter..."));
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setFontBold(true);
    lblMsg->Move(240, 120, 5415, 255);
    Label1 = new ui::Label(this, QStringLiteral("Select images to delete from floppy:"));
    Label1->Move(240, 480, 3855, 255);
    File1 = new ui::FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setMultiSelect(ui::kMultiSelectSimple);
    ignoreErrors([&] { File1->setPattern(floppy::pattern()); });
    File1->Move(240, 765, 3855, 3255);
    File1->MouseMove = [this](int b, int, float, float) { folderpicker::dragSelect(*File1, b); };

    CmdSelectAll = new ui::CommandButton(this, sel.allCaption);
    CmdSelectNone = new ui::CommandButton(this, sel.noneCaption);
    CmdInverse = new ui::CommandButton(this, QStringLiteral("&Inverse"));
    CmdSelectAll->setToolTipText(sel.allTip);
    CmdSelectNone->setToolTipText(sel.noneTip);
    CmdInverse->setToolTipText(QStringLiteral("Inverse selections."));
    CmdSelectAll->Move(240, 4110, 1260, 375);
    CmdSelectNone->Move(1545, 4110, 1260, 375);
    CmdInverse->Move(2850, 4110, 1245, 375);
    CmdSelectAll->Click = [this] { folderpicker::selectAll(*File1, selection()); };
    CmdSelectNone->Click = [this] { folderpicker::selectNone(*File1, selection()); };
    CmdInverse->Click = [this] { folderpicker::inverseSelection(*File1, selection()); };

    CmdRefresh = new ui::CommandButton(this, QStringLiteral("Read Another Dis&k"));
    CmdRefresh->setObjectName(QStringLiteral("CmdRefresh"));
    CmdRefresh->setToolTipText(QStringLiteral("Insert another floppy, then press this button."));
    CmdRefresh->Move(240, 4560, 3855, 375);
    CmdRefresh->Click = [this] { CmdRefresh_Click(); };

    Label2 = new ui::Label(this, QStringLiteral("Select images to delete from floppy:"));
    Label2->setVisible(false);
    CheckDelThumbnail = new ui::CheckBox(this, QStringLiteral("Delete thumbnail files with the following extension:"));
    CheckDelThumbnail->setObjectName(QStringLiteral("CheckDelThumbnail"));
    CheckDelThumbnail->Move(240, 5085, 4455, 285);
    CheckDelThumbnail->Click = [this] { CheckDelThumbnail_Click(); };
    txtExt = new ui::TextBox(this, kAnyExtension);
    txtExt->setObjectName(QStringLiteral("txtExt"));
    // Three characters match companionsOf, which cuts just as many off a picture's name to get the
    // base.
    txtExt->setMaxLength(3);
    txtExt->setToolTipText(QStringLiteral("Enter 3 character filename extension."));
    txtExt->Move(4755, 5055, 495, 315);
    txtExt->KeyPress = [this](int& k) { txtExt_KeyPress(k); };
    CmdAllThumbnails = new ui::CommandButton(this, QStringLiteral("All"));
    CmdAllThumbnails->setObjectName(QStringLiteral("CmdAllThumbnails"));
    CmdAllThumbnails->setToolTipText(QStringLiteral("Ignore file extensions when deleting files."));
    CmdAllThumbnails->Move(5310, 5055, 495, 315);
    CmdAllThumbnails->Click = [this] { CmdAllThumbnails_Click(); };

    Image1 = filetools::addPicture(this, QStyle::SP_TrashIcon, 4560, 765, QStringLiteral("Delete images on floppy."));
    CmdCopy = new ui::CommandButton(this, QStringLiteral("&Delete"));
    CmdCopy->setObjectName(QStringLiteral("CmdCopy"));
    CmdCopy->setToolTipText(QStringLiteral("Delete the selected file(s)."));
    CmdCopy->setDefault(true);
    CmdCopy->Move(4440, 1560, 1335, 495);
    CmdCopy->Click = [this] { CmdCopy_Click(); };
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setToolTipText(QStringLiteral("Don't delete any files."));
    CmdCancel->setCancel(true);
    CmdCancel->Move(4440, 2160, 1335, 495);
    CmdCancel->Click = [this] { CmdCancel_Click(); };

    // The inside becomes 6015 by 5580. The All button ends at 5310 + 495 = 5805 and 5055 + 315 =
    // 5370, so 210 remains at the right and at the bottom.
    setWidth(6015 + (Width() - ScaleWidth()));
    setHeight(5580 + (Height() - ScaleHeight()));
}

void frmDeleteFloppy::Form_Load()
{
    // Brings back the two settings CmdCopy_Click stored. The whole extension is selected, so the
    // first key typed replaces it, and an error here does not stop the disk from being read.
    ignoreErrors([&] {
        if (gThumbnailDelete)
            CheckDelThumbnail->setValue(1);
        txtExt->setText(gThumbnailExtension);
        txtExt->setSelStart(0);
        txtExt->setSelLength(txtExt->Text().size());
    });
    lblMsg->setCaption(platform::UCase(gDefaultFloppy) == QLatin1String("A:\\") ? QStringLiteral("Contents of Floppy Drive A:\\")
                                                                                 : QStringLiteral("Contents of Floppy Drive B:\\"));
    // Only the result is kept here; Form_Activate passes it on for reporting.
    mFloppyUnreadable = !floppy::listRoot(*File1);
    defaultPointer();
}

void frmDeleteFloppy::Form_Activate() { floppy::reportUnreadable(*this, mFloppyUnreadable, floppy::Kind::Delete); }

void frmDeleteFloppy::Form_Unload(int&) { floppy::unloading(); }

void frmDeleteFloppy::CmdCancel_Click() { Unload(); }

void frmDeleteFloppy::CmdRefresh_Click() { floppy::readAnotherDisk(*File1, floppy::Kind::Delete); }

void frmDeleteFloppy::CheckDelThumbnail_Click()
{
    // Unticking also raises Click, and then the focus should stay where it is. Ticking selects the
    // extension so that it can be typed over at once.
    if (CheckDelThumbnail->Value() != 1)
        return;
    txtExt->setSelStart(0);
    txtExt->setSelLength(txtExt->Text().size());
    ignoreErrors([&] { txtExt->SetFocus(); });
}

void frmDeleteFloppy::CmdAllThumbnails_Click()
{
    // Asking for all extensions also ticks the box, because CmdCopy_Click looks for companions
    // only when it is ticked.
    CheckDelThumbnail->setValue(1);
    txtExt->setText(kAnyExtension);
    txtExt->setSelStart(0);
    txtExt->setSelLength(1);
    ignoreErrors([&] { txtExt->SetFocus(); });
}

// KeyAscii is passed by reference, and setting it to 0 swallows the key once the handler has
// changed the box itself. With thm in the box, typing * leaves a selected ?; typing t then gives
// t, and h after it is added in the normal way to make th.
void frmDeleteFloppy::txtExt_KeyPress(int& KeyAscii)
{
    const QChar c(KeyAscii);
    if (anyMarker(c)) {
        KeyAscii = 0;
        txtExt->setText(kAnyExtension);
        txtExt->setSelStart(0);
        txtExt->setSelLength(1);
        return;
    }
    // Tab, Backspace, line feed and Return go on to the box untouched. Otherwise a Backspace
    // pressed on ? would be taken for a letter below and written into the box as text.
    if (KeyAscii == ui::kKeyTab || KeyAscii == ui::kKeyBack || KeyAscii == 10 || KeyAscii == ui::kKeyReturn)
        return;
    const QString text = txtExt->Text();
    // A marker stands for the whole extension and cannot be part of one, so the new letter
    // replaces it: ? followed by t gives t and not ?t.
    if (std::any_of(text.begin(), text.end(), anyMarker)) {
        txtExt->setText(QString(c));
        txtExt->setSelStart(1);
        // The letter is already in the box; letting the key through as well would enter it twice.
        KeyAscii = 0;
    }
}

// The base is the path less its last three characters, taken literally: with "?" every file
// of the root whose name starts with it and that is not a picture of the list, otherwise the
// one file base + extension. The extension is typed or stored, so each companion is looked up
// once in any case: DSC1.THM for "thm". Beside a case twin each picture has its own, the file
// whose base is spelled exactly as the picture's (A.THM for A.BMP, a.thm for a.bmp, whatever
// case the extension was typed in); only without one does the case-blind look-up choose.
QStringList frmDeleteFloppy::companionsOf(const QString& path, const QStringList& listed) const
{
    const QString name = platform::fileNamePart(path);
    // The dot stays with the base: DSC1.BMP gives DSC1. and only the extension is left to match.
    // The lower bound matters because left() with a negative count returns the whole name.
    const QString base = name.left(qMax(0, name.size() - 3));
    const QString ext = txtExt->Text();
    QStringList tails;
    if (ext == kAnyExtension) {
        // One look-up per extension, by the spelling that follows the base exactly when one does.
        QHash<QString, qsizetype> at;
        for (const QString& n : listed) {
            if (!n.startsWith(base, Qt::CaseInsensitive) || platform::matchesPattern(n, floppy::pattern()))
                continue;
            // The tail is whatever follows the base, of any length, so DSC1.INFO beside DSC1.BMP
            // gives INFO.
            const QString tail = n.mid(base.size());
            const auto seen = at.constFind(tail.toUpper());
            if (seen == at.cend()) {
                // The upper-case tail is the key and its place in tails the value, which lets a
                // better spelling found later replace the first one without adding a second entry.
                at.insert(tail.toUpper(), tails.size());
                tails << tail;
            } else if (n.startsWith(base)) {
                // For DSC1.BMP, dsc1.thm met first puts thm in the list; DSC1.THM met later has
                // the exact base, so the same entry becomes THM. In the opposite order THM stays,
                // since dsc1.thm does not start with DSC1. exactly.
                tails[*seen] = tail;
            }
        }
    } else {
        tails << ext;
    }
    QStringList out;
    for (const QString& tail : tails) {
        // A stored extension that holds a separator names nothing beside the picture.
        if (tail.contains(u'\\') || tail.contains(u'/'))
            continue;
        QString own;
        // The base must match in case but the tail need not. The first match is held until one
        // with the tail's exact spelling turns up: for the tail thm, A.THM is taken first and
        // A.thm then replaces it.
        for (const QString& n : listed)
            if (n.size() == base.size() + tail.size() && n.startsWith(base) && n.mid(base.size()).compare(tail, Qt::CaseInsensitive) == 0
                && (own.isEmpty() || n.endsWith(tail)))
                own = n;
        // Without an exact base the name is put together and looked up on the disk. This also
        // covers an empty listing when an extension was typed.
        const QString found = own.isEmpty() ? platform::spelledAsOnDisk(gDefaultFloppy, base + tail) : gDefaultFloppy + own;
        bool there = false;
        // The look-up can yield a name that no file has, so existence is tested separately, and an
        // error counts as not there.
        ignoreErrors([&] { there = platform::fileExists(found); });
        if (there && !out.contains(found))
            out << found;
    }
    return out;
}

// Deletes a picture or a companion. Errors from the first two steps go to the caller: for a
// picture they end the run, for a companion the callers ignore them.
void frmDeleteFloppy::deleteOne(const QString& path)
{
    // Attributes are cleared first so that a read-only mark does not keep the file from being
    // deleted.
    platform::SetAttr(path, platform::Normal);
    platform::KillExact(path);
    // Has to follow the deletion, because the entry is dropped only if the file is missing. By
    // then the file is gone, so trouble with the list is not reported as a failed delete.
    ignoreErrors([&] { RemoveRecentIfMissing(path); });
}

void frmDeleteFloppy::finish()
{
    // Both calls come while the LongCommand in CmdCopy_Click is still alive, so waiting clicks and
    // keys are read while the dialog is still busy and cannot start anything new.
    ui::DoEvents();
    defaultPointer();
    Unload();
}

// Despite its name this deletes the selected pictures and, when the box is ticked, their
// companions. It stores the settings, collects the selection, works out the companions, asks once
// and then deletes. An empty selection or a No leaves the dialog open; after a Yes it closes
// through finish(), even if a file could not be deleted.
void frmDeleteFloppy::CmdCopy_Click()
{
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    // The cleaned text goes back into the box because companionsOf reads it from there. An empty
    // box would match no extension, so it is made to mean any.
    txtExt->setText(txtExt->Text().trimmed());
    if (txtExt->Text().isEmpty())
        txtExt->setText(kAnyExtension);
    // Stored before the question, so both settings are kept even when the answer is No or nothing
    // is selected.
    gThumbnailExtension = txtExt->Text();
    gThumbnailDelete = platform::CBoolInt(CheckDelThumbnail->Value() == 1);
    if (File1->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("There are no files on this floppy to delete."), ui::kInformation, kTitle);
        return;
    }
    // From here the dialog is busy: only its Cancel acts, and that stops the run after the
    // file under way.
    ui::LongCommand run(*this, CmdCancel);
    ui::DoEvents();
    const QStringList names = floppy::selectedNames(*File1);
    // Held to the largest value a qint16 can take: 40000 names would otherwise wrap round to
    // -25536.
    gMsgAnswer = qint16(qMin<qsizetype>(names.size(), 32767));
    if (names.isEmpty()) {
        ui::MsgBox(QStringLiteral("Nothing was selected to delete.") + gCrLfCrLf +
                       QStringLiteral("Select the file(s) that you want to delete and then try again..."),
                   ui::kInformation, kTitle);
        defaultPointer();
        return;
    }
    const bool thumbnails = CheckDelThumbnail->Value() == 1;
    // What goes with the pictures is named before anything goes, and exactly what is named goes.
    QHash<QString, QStringList> companionsFor;
    // This flat list is for the question and names each file once, while companionsFor keeps them
    // by picture for the deleting. Two pictures that share DSC1.THM show it once; the second
    // attempt to delete it may fail, and that error is ignored.
    QStringList companions;
    if (thumbnails) {
        QStringList listed;
        // If the root cannot be listed the run goes on with an empty list. The any-extension
        // setting then finds no companions, while a typed extension is still looked up on the
        // disk.
        ignoreErrors([&] { listed = platform::listFiles(gDefaultFloppy, QStringLiteral("*")); });
        for (const QString& n : names) {
            const QStringList own = companionsOf(gDefaultFloppy + n, listed);
            companionsFor.insert(n, own);
            for (const QString& c : own)
                if (!companions.contains(c))
                    companions << c;
        }
    }
    // Empty when there are no companions, so both questions below can include it without a test of
    // their own.
    const QString withThem = companions.isEmpty() ? QString()
                                                  : gCrLfCrLf +
                                                        (names.size() == 1 ? QStringLiteral("Thumbnail files deleted with it:")
                                                                           : QStringLiteral("Thumbnail files deleted with them:")) +
                                                        gCrLf + companions.join(gCrLf);

    if (names.size() == 1) {
        gReturnText = gDefaultFloppy + names.first();
        // A single picture that is open is refused before any question. With several, the loop
        // below passes over it and goes on to the others.
        if (filetools::isCurrentPicture(gReturnText)) {
            ui::MsgBox(QStringLiteral("Unable to delete this file, image is currently open..."), ui::kInformation, kTitle);
            defaultPointer();
            return;
        }
        gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("You are about to delete the file:") + gCrLfCrLf + gReturnText + withThem +
                                           gCrLfCrLf + QStringLiteral("Are you sure?"),
                                       ui::kYesNo + ui::kQuestion, kTitle));
        if (gMsgAnswer == ui::kNo) {
            defaultPointer();
            return;
        }
        try {
            // The picture goes first: if that throws, the loop over its companions is not reached
            // and they stay beside it.
            deleteOne(gReturnText);
            for (const QString& c : companionsFor.value(names.first()))
                ignoreErrors([&] { deleteOne(c); });
        } catch (const platform::Error& e) {
            ui::MsgBox(QStringLiteral("Unable to delete the selected file.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                       ui::kCritical, kTitle);
        }
        finish();
        return;
    }

    gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("You are about to delete ") + QString::number(names.size()) +
                                       QStringLiteral(" files from Floppy Drive ") + gDefaultFloppy + withThem + gCrLfCrLf +
                                       QStringLiteral("Are you sure?"),
                                   ui::kYesNo + ui::kQuestion, kTitle));
    if (gMsgAnswer == ui::kNo) {
        defaultPointer();
        return;
    }
    try {
        for (const QString& n : names) {
            // A long delete repaints when a frame is due, not per file.
            ui::DoEventsWhenDue();
            // Asked straight after the events are read, which is when a click on Cancel can come
            // in. Files deleted so far stay deleted, and the dialog closes without a further
            // message.
            if (run.cancelled())
                break;
            const QString path = gDefaultFloppy + n;
            if (filetools::isCurrentPicture(path)) {
                ui::MsgBox(QStringLiteral("Unable to delete:") + gCrLfCrLf + path + gCrLfCrLf + QStringLiteral("Image is currently open..."),
                           ui::kInformation, kTitle);
                // Going on to the next name also leaves the open picture's companions on the disk.
                continue;
            }
            // An error here leaves the loop: if the third of five pictures fails, the fourth and
            // fifth are not tried. A companion that cannot be deleted does not stop the run.
            deleteOne(path);
            for (const QString& c : companionsFor.value(n))
                ignoreErrors([&] { deleteOne(c); });
        }
    } catch (const platform::Error& e) {
        ui::MsgBox(QStringLiteral("Unable to delete all of the selected files.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                   ui::kCritical, kTitle);
    }
    // Reached after a full run, a cancelled one and a failed one alike.
    finish();
}
