// The host table against a table of its own, written from the windows' descriptions: which
// panes, which button and menu serve each, the file list and its pattern, the drive and folder
// changes, the drive tips and the steps of the current-image preselection. A wrong row fails
// here, where the wiring test that loops over the rows themselves would still pass.
#include <QStringList>
#include <gtest/gtest.h>

#include "folderpicker/FolderPicker.h"

using namespace folderpicker;

namespace {

// Holds a second, hand-written statement of the host table and compares the real one with it. Each
// expected row is looked up by host name; its panes go through checkPane, its file list and change
// kinds are compared directly, and its step string is read by looking for single characters. The
// sizes are compared too, so a row added on one side only is noticed. An intended change to the
// real table has to be repeated in kRows by hand, because deriving one from the other would make
// the comparison empty.
enum Tip { Any, Source, Destination };
// How closely a pattern is compared. Literal wants the exact text, AllPictures wants seven
// extensions to be present, NoPcxTga wants *.jpg and forbids two others, and Editor wants just
// *.jpg.
enum Types { Literal, AllPictures, NoPcxTga, Editor };

// The rows fill this by position, so a field added or moved here means changing every row of kRows
// in step. For a pane that does not exist, the menu number and tip are fillers that are never
// compared.
struct Expected {
    const char* host;
    const char* button1; // serves pane 1; "" when there is no such pane
    int menu1;
    Tip tip1;
    const char* button2; // serves pane 2
    int menu2;
    Tip tip2;
    FileList fileList;
    // Compared only when fileList is Panel. In other rows it is not checked, as with the NoPcxTga
    // of frmThumbFolder, whose list is HostOnly.
    Types types;
    const char* pattern; // the design pattern when types is Literal ("" for none)
    bool multi;
    DriveChange drive;
    FolderChange folder;
    // Preselection steps: 1 name, 2 open folder, 3 search, c current, m marked, 4 fallback;
    // "n" step 1 only with step 2, "s" step 3 only with step 2 and without re-reading,
    // "w" step 4 only while the list has entries and no current item.
    const char* steps;
};

// The tips are compared character for character, including the quotation marks around "source" and
// "destination" in the next two.
const QString kAnyTip = QStringLiteral("Click to select drive.");
const QString kSourceTip = QStringLiteral("Click here to select the \"source\" drive.");
const QString kDestinationTip = QStringLiteral("Click here to select the \"destination\" drive.");

constexpr auto N = FileList::None;
constexpr auto P = FileList::Panel;
constexpr auto H = FileList::HostOnly;
constexpr auto dPlain = DriveChange::Plain;
constexpr auto dBusy = DriveChange::Busy;
constexpr auto dPackage = DriveChange::Package;

// The order of the rows does not matter, since each is found by name. As an example of the steps,
// "123cm4" for frmCopyImages expects name, openFolder, search, makeCurrent, mark and fallback to
// be true and the three restricting flags to be false, with searchRereads true because there is no
// "s".
const Expected kRows[] = {
    {"BrowseWavFrm", "CmdFF", 1, Any, "", 0, Any, P, Literal, "*.wav;*.mid", false, dPlain, FolderChange::FirstEntry, ""},
    {"SlideLoadFrm", "CmdFF", 1, Any, "", 0, Any, P, Editor, "", true, dBusy, FolderChange::Busy, ""},
    {"LoadSlideFile", "CmdFF", 1, Any, "", 0, Any, P, Literal, "*.cvq", false, dPlain, FolderChange::FirstEntry, ""},
    {"SaveSlideFile", "CmdFF", 1, Any, "", 0, Any, P, Literal, "*.cvq", false, dPlain, FolderChange::Plain, ""},
    {"DeleteSlideFrm", "CmdFF", 1, Any, "", 0, Any, P, Literal, "*.cvq", false, dPlain, FolderChange::FirstEntry, ""},
    {"frmRenameShow", "CmdFF", 1, Any, "", 0, Any, P, Literal, "*.cvq", false, dPlain, FolderChange::Plain, ""},
    {"frmSlideCopyImages", "CmdFF2", 1, Destination, "", 0, Any, N, Literal, "", false, dBusy, FolderChange::None, ""},
    {"OpenPaletteFrm", "CmdFF", 1, Any, "", 0, Any, P, Literal, "*.dib;*.bmp;*.gif", false, dPlain,
     FolderChange::FirstEntry, "123c4"},
    {"ExportBmpFrm", "CmdFF", 1, Any, "", 0, Any, N, Literal, "", false, dPlain, FolderChange::None, "2"},
    {"ExportJpgFrm", "CmdFF", 1, Any, "", 0, Any, N, Literal, "", false, dPlain, FolderChange::None, "2"},
    {"frmImportImage", "CmdFF", 1, Any, "", 0, Any, P, Literal, "*.tga", false, dPlain, FolderChange::Plain, ""},
    {"OpenFrm", "CmdFF", 1, Any, "", 0, Any, P, NoPcxTga, "", false, dPlain, FolderChange::FirstEntry, "123c4"},
    {"frmThumbFolder", "CmdFF", 1, Any, "", 0, Any, H, NoPcxTga, "", false, dPlain, FolderChange::Plain, "12"},
    {"frmThumbSelect", "CmdFF", 1, Any, "", 0, Any, P, NoPcxTga, "", true, dPlain, FolderChange::Plain, "12"},
    {"PackageFrm", "CmdFF", 1, Source, "CmdFF2", 2, Destination, P, Literal, "*.cvq", false, dPackage,
     FolderChange::Package, ""},
    {"DelPackageFrm", "CmdFF", 1, Any, "", 0, Any, H, Literal, "", false, dPlain, FolderChange::HostOwn, ""},
    {"frmCopyImages", "CmdFF", 1, Source, "CmdFF2", 2, Destination, P, AllPictures, "", true, dBusy,
     FolderChange::YieldFirstEntry, "123cm4"},
    {"frmMoveImages", "CmdFF2", 1, Source, "CmdFF", 2, Destination, P, AllPictures, "", true, dBusy,
     FolderChange::YieldFirstEntry, "123cm4"},
    {"frmCopyFloppy", "", 0, Any, "CmdFF", 1, Destination, H, Literal, "", false, dBusy, FolderChange::None, ""},
    {"frmPutOnFloppy", "CmdFF", 1, Any, "", 0, Any, P, AllPictures, "", true, dPlain, FolderChange::FirstEntry, "123m"},
    {"DeleteImgFrm", "CmdFF", 1, Any, "", 0, Any, P, AllPictures, "", true, dPlain, FolderChange::Plain, "12n"},
    {"DeleteFolderFrm", "CmdFF", 1, Any, "", 0, Any, H, Literal, "", false, dPlain, FolderChange::Plain, "12n"},
    {"RenameImgFrm", "CmdFF", 1, Any, "", 0, Any, P, AllPictures, "", false, dPlain, FolderChange::Plain, "123cs4w"},
    {"SaveCopyFrm", "CmdFF", 1, Any, "", 0, Any, N, Literal, "", false, dPlain, FolderChange::None, "2"},
    {"frmMoveCurrentImg", "CmdFF2", 1, Any, "", 0, Any, N, Literal, "", false, dPlain, FolderChange::None, "2"},
    {"frmFavFolder", "CmdFF2", 1, Any, "", 0, Any, N, Literal, "", false, dPlain, FolderChange::None, ""},
    {"frmBrowseQuick", "CmdFF2", 1, Any, "", 0, Any, N, Literal, "", false, dPlain, FolderChange::None, ""},
};

const QString& tipText(Tip t) { return t == Source ? kSourceTip : t == Destination ? kDestinationTip : kAnyTip; }

// An empty button name stands for a missing pane, and then nothing else is compared. For
// frmCopyFloppy, button1 is "" so pane 1 must be absent, while pane 2 must have CmdFF with menu 1,
// which shows that the menu number need not equal the pane number.
void checkPane(const Pane& pane, const char* button, int menu, Tip tip)
{
    EXPECT_EQ(pane.present, *button != '\0');
    if (!pane.present)
        return;
    EXPECT_EQ(pane.button, QString::fromLatin1(button));
    EXPECT_EQ(pane.menu, menu);
    EXPECT_EQ(pane.driveTip, tipText(tip));
}

} // namespace

TEST(HostTableExpected, EveryRowAsTheWindowsAreDescribed)
{
    // Equal sizes, together with the lookup of each expected name below, leave no room for an
    // extra row in the real table, given that host names are unique there.
    EXPECT_EQ(hostTable().size(), std::size(kRows));
    for (const Expected& e : kRows) {
        SCOPED_TRACE(e.host);
        // A name missing from the real table throws here and ends the test, so the rows after it
        // are not compared in that run.
        const HostRow& row = hostRow(QString::fromLatin1(e.host));
        checkPane(row.pane1, e.button1, e.menu1, e.tip1);
        checkPane(row.pane2, e.button2, e.menu2, e.tip2);
        EXPECT_EQ(row.fileList, e.fileList);
        EXPECT_EQ(row.multiSelect, e.multi);
        EXPECT_EQ(row.driveChange, e.drive);
        EXPECT_EQ(row.folderChange, e.folder);
        if (e.fileList == FileList::Panel) {
            // Lower case makes the picture checks ignore letter case. The Literal case uses
            // row.pattern itself, so there the case counts.
            const QString pattern = row.pattern.toLower();
            switch (e.types) {
            case Literal:
                EXPECT_EQ(row.pattern, QString::fromLatin1(e.pattern));
                break;
            case AllPictures:
                // Splitting at the semicolons compares whole entries, so *.jpg is not satisfied by
                // a longer entry that merely begins with it. Further extensions in the pattern are
                // allowed.
                for (const char* ext : {"*.bmp", "*.jpg", "*.gif", "*.pcx", "*.tga", "*.wmf", "*.ico"})
                    EXPECT_TRUE(pattern.split(';').contains(QLatin1String(ext))) << ext;
                break;
            case NoPcxTga:
                EXPECT_TRUE(pattern.split(';').contains(QLatin1String("*.jpg")));
                // Unlike the check above, this searches the whole text, so an entry with pcx
                // anywhere in it fails.
                EXPECT_FALSE(pattern.contains(QLatin1String("pcx")));
                EXPECT_FALSE(pattern.contains(QLatin1String("tga")));
                break;
            case Editor:
                EXPECT_TRUE(pattern.split(';').contains(QLatin1String("*.jpg")));
                break;
            }
        }
        const QString steps = QString::fromLatin1(e.steps);
        const Preselection& p = row.preselection;
        // Only the presence of a character counts, not its place, so "12n" and "n12" would mean
        // the same.
        EXPECT_EQ(p.name, steps.contains('1'));
        EXPECT_EQ(p.openFolder, steps.contains('2'));
        EXPECT_EQ(p.search, steps.contains('3'));
        EXPECT_EQ(p.makeCurrent, steps.contains('c'));
        EXPECT_EQ(p.mark, steps.contains('m'));
        EXPECT_EQ(p.fallback, steps.contains('4'));
        EXPECT_EQ(p.nameOnlyWithFolder, steps.contains('n'));
        // The two search flags are compared only for rows that search, and there they must be
        // opposites: "123cs4w" of RenameImgFrm expects searchOnlyWithFolder true and searchRereads
        // false, "123c4" of OpenFrm the reverse.
        if (p.search) {
            EXPECT_EQ(p.searchOnlyWithFolder, steps.contains('s'));
            EXPECT_EQ(p.searchRereads, !steps.contains('s'));
        }
        // Compared for every row, so a row without a fallback step must have this flag false.
        EXPECT_EQ(p.fallbackOnlyWithoutCurrent, steps.contains('w'));
    }
}
