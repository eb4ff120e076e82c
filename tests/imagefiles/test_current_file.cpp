// Rename, move, delete and save a copy of the current picture.
#include "QStringPrint.h"
#include "editing/EditTest.h"
#include "Immutable.h"
#include "NoFileOverride.h"
#include "OtherVolume.h"

#include "app/RecentLists.h"
#include "filetools/SaveCopyFrm.h"
#include "filetools/frmMoveCurrentImg.h"
#include "imagefiles/ExportFrm.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"

#include <QDir>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <QFile>

namespace {

using corvtest::UiSeams;
using edittest::pattern;
using edittest::rgb32;

// Fixture for the commands that act on the current picture. A test opens a picture, queues the
// answers for the boxes or dialogs the command will raise, fires the menu item or key, then
// compares the globals, the caption and the files on disk. The answers have to be queued first,
// because the boxes come up while the command is still running inside the click.
class CurrentFile : public edittest::EditTest {
protected:
    // The confirmation handler holds `this` and one test's failure handler refers to a local list,
    // so both are replaced by empty ones before the base class takes its part down. Without that,
    // a later test could call into a fixture that no longer exists.
    void TearDown() override
    {
        platform::setDeleteConfirmHandler({});
        platform::setDeleteFailureHandler({});
        EditTest::TearDown();
    }
    // The shell's confirmation answers `yes`; counts its questions.
    int asked = 0;
    // Installs a confirmation handler that replaces any earlier one. The counter is not reset
    // here, so a test that calls this twice or loops over cases sets `asked` to 0 itself before it
    // expects an exact number.
    void shellAnswers(bool yes)
    {
        platform::setDeleteConfirmHandler([this, yes](const QString&, bool) {
            ++asked;
            return yes;
        });
    }
    // Takes a path as the program writes it and checks the host file behind it. Tests in which two
    // names differ only in letter case mostly build the path from hostDrive() instead, which
    // spells the name on disk exactly.
    bool exists(const QString& path) { return QFileInfo::exists(machine.host(path)); }
    // Answers the name box with the given text and fires Rename. A test that expects a refusal
    // must also queue an answer for the message box before calling this, since the refusal appears
    // during the same click.
    void rename(const QString& answer)
    {
        UiSeams::answerInputBox(answer);
        frm().mnuRenameCurrentImg->fireClick();
    }
    // The Move dialog on a folder, closed by Move.
    void moveTo(const QString& folder)
    {
        // The handler runs while the dialog is open, which is within the click below. It sets the
        // folder list and not the drive list, so it serves folders on the drive the dialog opens
        // on; the test that moves to other drives sets Drive1 itself.
        UiSeams::answerModalForm("frmMoveCurrentImg", [folder](ui::Form& f) {
            auto& d = static_cast<frmMoveCurrentImg&>(f);
            d.Dir1->setPath(folder);
            QTest::mouseClick(d.CmdMove, Qt::LeftButton);
        });
        frm().mnuMoveCurrentImg->fireClick();
    }
};

// Follows one rename through every place that holds the path. The answer "holiday" has no
// extension, so the old one is added in capitals: photo.jpg becomes holiday.JPG.
TEST_F(CurrentFile, RenameKeepsCaptionListsAndFavoritesInStep)
{
    open(pattern(4, 4), "C:\\Pics\\photo.jpg", "JPG");
    gRecent1 = "C:\\Pics\\photo.jpg";
    UpdateRecentMenu();
    // The favorite is stored with a small drive letter, unlike the current picture. It still has
    // to be recognized as the same file and is rewritten with the new path, spelled "C:".
    gFavoriteFile[4] = "c:\\Pics\\photo.jpg";
    UpdateFavoritesMenu();
    rename("holiday");
    ASSERT_EQ(UiSeams::inputBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::inputBoxes()[0].prompt, "Enter a new name for the file:\r\n\r\nC:\\Pics\\photo.jpg");
    EXPECT_EQ(UiSeams::inputBoxes()[0].title, "Corvala - [Rename Current Image]");
    EXPECT_EQ(UiSeams::inputBoxes()[0].defaultText, "photo.jpg");
    EXPECT_EQ(gCurrentImage, "C:\\Pics\\holiday.JPG");
    EXPECT_TRUE(exists("C:\\Pics\\holiday.JPG"));
    EXPECT_FALSE(exists("C:\\Pics\\photo.jpg"));
    EXPECT_EQ(frm().Caption(), "Corvala - [C:\\Pics\\holiday.JPG]");
    EXPECT_EQ(gRecent1, "C:\\Pics\\holiday.JPG");
    // An empty second slot shows that the recent entry was changed in place. Had the new name been
    // added as a further entry, the old path would have moved down to here.
    EXPECT_EQ(gRecent2, "");
    EXPECT_EQ(gFavoriteFile[4], "C:\\Pics\\holiday.JPG");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// The extension is whatever follows the dot, not a fixed three letters: pic.jpeg renamed to "new"
// gives new.JPEG. The second answer, "other.jpeg", already ends in that extension apart from
// letter case, so it is taken as typed and does not become other.jpeg.JPEG.
TEST_F(CurrentFile, RenameAppendsTheWholeOldExtension)
{
    open(pattern(4, 4), "C:\\Pics\\pic.jpeg", "JPG");
    rename("new");
    EXPECT_EQ(gCurrentImage, "C:\\Pics\\new.JPEG");
    rename("other.jpeg");
    EXPECT_EQ(gCurrentImage, "C:\\Pics\\other.jpeg");
}

// Each answer must give one message and leave the picture and its file alone. The cases also fix
// the order of the checks: .hidden.jpg is on disk, yet the answer gets the path message and not
// the one about an existing file, so the leading period is judged first. "seen" collides only once
// its extension is added, as seen.JPG.
TEST_F(CurrentFile, RenameRefusals)
{
    struct Case {
        const char* answer;
        const char* prompt;
    } cases[] = {
        {"Photo.JPG", "The new filename is the same as the current one, unable to rename file..."},
        {"sub\\new.jpg", "You may not include a path in the filename, unable to rename file..."},
        {"c:new.jpg", "You may not include a path in the filename, unable to rename file..."},
        {"sub/new.jpg", "You may not include a path in the filename, unable to rename file..."},
        {"a\tb.jpg", "You may not include a path in the filename, unable to rename file..."},
        {"..", "You may not include a path in the filename, unable to rename file..."},
        {"taken.jpg", "The filename that was specified already exists, unable to rename file..."},
        {".hidden.jpg", "You may not include a path in the filename, unable to rename file..."},
        {"seen", "The filename that was specified already exists, unable to rename file..."},
    };
    open(pattern(4, 4), "C:\\Pics\\photo.jpg", "JPG");
    machine.writeFile("C:\\Pics\\taken.jpg", "x");
    machine.writeFile("C:\\Pics\\.hidden.jpg", "x");
    machine.writeFile("C:\\Pics\\seen.JPG", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // One answer is queued for the one expected box, and the reset at the end of the loop
        // clears the record, so a count of 1 holds for every case and not just the first.
        UiSeams::answerMsgBox(ui::kOK);
        rename(QString::fromLatin1(c.answer));
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, c.prompt);
        EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kOKOnly + ui::kInformation);
        EXPECT_EQ(UiSeams::msgBoxes()[0].title, "Corvala - [Rename Current Image]");
        EXPECT_EQ(gCurrentImage, "C:\\Pics\\photo.jpg");
        EXPECT_TRUE(exists("C:\\Pics\\photo.jpg"));
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        UiSeams::reset();
    }
    // Cancel: nothing at all.
    UiSeams::answerInputBox(std::nullopt);
    // An empty optional stands for Cancel. No message box answer is queued, because Cancel must
    // end the command without a word and leave the mouse pointer at its default.
    frm().mnuRenameCurrentImg->fireClick();
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// The plain successful move: the file keeps its name, only the folder changes, and the caption,
// the favorite and the first recent entry all follow to C:\Dest.
TEST_F(CurrentFile, MoveToAnotherFolder)
{
    open(pattern(4, 4), "C:\\Pics\\photo.bmp");
    gFavoriteFile[1] = "C:\\Pics\\photo.bmp";
    machine.makeDir("C:\\Dest");
    moveTo("C:\\Dest");
    EXPECT_EQ(gCurrentImage, "C:\\Dest\\photo.bmp");
    EXPECT_TRUE(exists("C:\\Dest\\photo.bmp"));
    EXPECT_FALSE(exists("C:\\Pics\\photo.bmp"));
    EXPECT_EQ(frm().Caption(), "Corvala - [C:\\Dest\\photo.bmp]");
    EXPECT_EQ(gFavoriteFile[1], "C:\\Dest\\photo.bmp");
    EXPECT_EQ(gRecent1, "C:\\Dest\\photo.bmp");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// The same location is the same folder by identity: PICS beside Pics is another folder and
// takes the picture; Pics on Z: by its host path, or a drive on it, is Pics.
TEST_F(CurrentFile, MoveKnowsTheSameLocationByIdentity)
{
    // The host folder behind C: is needed in its real spelling, both to build the second and third
    // routes to Pics and to check the files without going through the program's own path handling.
    const QString c = machine.hostDrive(QChar('C'));
    // Z: covers the whole host file system and E: starts at Pics itself. A host path such as
    // /a/b/Pics is therefore written Z:\a\b\Pics, while the same folder is simply the root of E:.
    // A comparison of path texts would see three different folders.
    machine.addDriveOn('Z', "/");
    machine.addDriveOn('E', c + "/Pics");
    struct Case {
        QString folder;
        // The case that moves stands last on purpose. After it the picture lies in PICS, so a
        // refusal case following it would no longer be naming the picture's own folder.
        bool moves;
    } cases[] = {
        {"Z:" + QString(c + "/Pics").replace('/', '\\'), false},
        {"E:\\", false},
        {"C:\\PICS", true},
    };
    open(pattern(4, 4), "C:\\Pics\\photo.bmp");
    // Made through the host path so that a second folder, PICS, really exists beside Pics.
    QDir().mkpath(c + "/PICS");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.folder.toStdString());
        UiSeams::reset();
        // Only the refusals raise a box. The moving case gets no queued answer and is checked
        // below for having shown none.
        if (!k.moves)
            UiSeams::answerMsgBox(ui::kOK);
        UiSeams::answerModalForm("frmMoveCurrentImg", [&](ui::Form& f) {
            auto& d = static_cast<frmMoveCurrentImg&>(f);
            // The drive is chosen before the folder because these folders lie on different drives;
            // the first two characters, such as "Z:", are the drive.
            d.Drive1->setDrive(k.folder.left(2));
            d.Dir1->setPath(k.folder);
            QTest::mouseClick(d.CmdMove, Qt::LeftButton);
        });
        frm().mnuMoveCurrentImg->fireClick();
        if (k.moves) {
            EXPECT_TRUE(UiSeams::msgBoxes().empty());
            EXPECT_EQ(gCurrentImage, "C:\\PICS\\photo.bmp");
            // Both spellings are checked on the host, since the two folders differ only in letter
            // case and the test must know which of them holds the file.
            EXPECT_TRUE(QFile::exists(c + "/PICS/photo.bmp"));
            EXPECT_FALSE(QFile::exists(c + "/Pics/photo.bmp"));
        } else {
            ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
            EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "The new file location is the same as the current one, unable to move file...");
            EXPECT_EQ(gCurrentImage, "C:\\Pics\\photo.bmp");
            EXPECT_TRUE(QFile::exists(c + "/Pics/photo.bmp"));
        }
    }
}

// A picture on a read-only medium (a read-only bind mount) or in a read-only folder cannot leave
// it: the move is refused with the system's reason before anything is copied, for the
// administrator and an ordinary user. Skipped where the machine allows no private mount.
TEST_F(CurrentFile, MoveOffAMediumThatKeepsThePictureLeavesNoCopy)
{
    // Two places that will not give the picture up are prepared: a copy of it on a folder mounted
    // read-only at C:\ro, and the original in Pics, whose write permission is taken away around
    // each move.
    open(pattern(4, 4), "C:\\Pics\\photo.bmp");
    const QString medium = machine.hostRoot() + "/medium";
    machine.writeHostFile(medium + "/photo.bmp", machine.readFile("C:\\Pics\\photo.bmp"));
    machine.makeDir("C:\\ro");
    machine.makeDir("C:\\Dest");
    // The mount lasts as long as this object, so it is declared at test level and stays in place
    // for all four combinations of user and case.
    const corvtest::BindMount readOnly(medium, machine.host("C:\\ro"), true);
    if (!readOnly.ok())
        GTEST_SKIP() << "the machine allows no private mount";
    // The encoded name is kept in a variable because chmod receives a bare pointer into it, and it
    // is used again on every pass.
    const QByteArray pics = QFile::encodeName(machine.host("C:\\Pics"));
    struct Case {
        const char* current;
        QString reason;
    } cases[] = {
        {"C:\\ro\\photo.bmp", "Read-only file system"},
        {"C:\\Pics\\photo.bmp", "Permission denied"},
    };
    // Each picture is tried twice, first with the rights the test runs with and then without the
    // right to override file permissions. The same reason is expected both times, so the outcome
    // does not depend on who runs the program.
    for (const bool asUser : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.current) + (asUser ? ", as a user" : ""));
            UiSeams::reset();
            // The window's start-up request names the picture too.
            gCurrentImage = gCommandLine = QString::fromLatin1(k.current);
            UiSeams::answerMsgBox(ui::kOK);
            ::chmod(pics.constData(), 0555);
            {
                // The optional creates the restriction only for the user pass, and the inner block
                // ends it right after the move, before the folder's permissions are put back.
                std::optional<corvtest::NoFileOverride> user;
                if (asUser)
                    user.emplace();
                moveTo("C:\\Dest");
            }
            ::chmod(pics.constData(), 0755);
            // The folder is writable again before the first assertion. A failing ASSERT leaves the
            // test at once and would otherwise leave Pics read-only behind it.
            ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
            EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
                      "Unable to move current file to:\r\n\r\nC:\\Dest\\photo.bmp\r\n\r\n" + k.reason + "...");
            EXPECT_EQ(gCurrentImage, k.current);
            EXPECT_TRUE(exists(k.current));
            // An empty target folder is the point of the test: a move done as copy and then delete
            // would have left the copy here when the delete failed.
            EXPECT_TRUE(QDir(machine.host("C:\\Dest")).isEmpty());
            EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        }
    }
}

// cur.bmp is shown while CUR.BMP, another picture, lies beside it and both are favourites:
// renaming or moving the current picture carries its own slot only.
TEST_F(CurrentFile, RenameAndMoveLeaveAFavouriteOfAnotherLetterCase)
{
    // Rename and move go through the same checks; only the expected new path differs. "now" takes
    // the extension in capitals and becomes now.BMP, while the move keeps the name cur.bmp.
    struct Case {
        const char* what;
        bool move;
        const char* now; // the current picture's new path
    } cases[] = {
        {"rename", false, "C:\\Cur\\now.BMP"},
        {"move", true, "C:\\Cur2\\cur.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are removed first, so the second case does not find now.BMP or the old twin
        // from the first one.
        QDir(machine.host("C:\\Cur")).removeRecursively();
        QDir(machine.host("C:\\Cur2")).removeRecursively();
        machine.makeDir("C:\\Cur2");
        open(pattern(4, 4), "C:\\Cur\\cur.bmp");
        machine.writeHostFile(machine.hostDrive('C') + "/Cur/CUR.BMP", "the yellow one");
        // Slot 1 holds the twin and slot 2 the current picture. A comparison that ignores letter
        // case would rewrite slot 1 as well, or stop at it and leave slot 2 with a path that is
        // gone.
        gFavoriteFile[1] = "C:\\Cur\\CUR.BMP";
        gFavoriteFile[2] = "C:\\Cur\\cur.bmp";
        UpdateFavoritesMenu();
        if (c.move)
            moveTo("C:\\Cur2");
        else
            rename("now");
        EXPECT_EQ(gCurrentImage, c.now);
        EXPECT_EQ(frm().Caption(), QString("Corvala - [") + c.now + "]");
        EXPECT_EQ(gFavoriteFile[1], "C:\\Cur\\CUR.BMP");
        EXPECT_EQ(gFavoriteFile[2], c.now);
        EXPECT_EQ(machine.readHostFile(machine.hostDrive('C') + "/Cur/CUR.BMP"), "the yellow one");
        EXPECT_FALSE(QFileInfo::exists(machine.hostDrive('C') + "/Cur/cur.bmp"));
        EXPECT_TRUE(exists(c.now));
        UiSeams::reset();
    }
}

// Three refusals, then two ways of leaving the dialog. The file already in C:\Dest has content of
// its own, so that each pass can show it was not overwritten.
TEST_F(CurrentFile, MoveRefusalsAndCancel)
{
    open(pattern(4, 4), "C:\\Pics\\photo.bmp");
    machine.makeDir("C:\\Dest");
    machine.writeFile("C:\\Dest\\photo.bmp", "other");
    // The same folder under a drive letter in lower case, or through a link, is the same location.
    QFile::link(machine.host("C:\\Pics"), machine.host("C:\\") + "/PicLink");
    struct Case {
        const char* folder;
        const char* prompt;
    } cases[] = {
        {"c:\\Pics", "The new file location is the same as the current one, unable to move file..."},
        {"C:\\PicLink", "The new file location is the same as the current one, unable to move file..."},
        {"C:\\Dest", "The path and filename that was specified already exists, unable to move file..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        UiSeams::answerMsgBox(ui::kOK);
        moveTo(QString::fromLatin1(c.folder));
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, c.prompt);
        EXPECT_EQ(UiSeams::msgBoxes()[0].title, "Corvala - [Move Current Image]");
        EXPECT_EQ(gCurrentImage, "C:\\Pics\\photo.bmp");
        EXPECT_EQ(machine.readFile("C:\\Dest\\photo.bmp"), "other");
        UiSeams::reset();
    }
    // New Folder, then Cancel or the close box: nothing moves, nothing is said.
    for (bool closeBox : {false, true}) {
        UiSeams::answerModalForm("frmMoveCurrentImg", [closeBox](ui::Form& f) {
            auto& d = static_cast<frmMoveCurrentImg&>(f);
            EXPECT_EQ(d.lblCurrent->Caption(), "C:\\Pics\\photo.bmp");
            // The dialog opens on the current picture's folder. Both sides are compared in
            // capitals because the letter case of the path is not what is tested here.
            EXPECT_EQ(d.Dir1->Path().toUpper(), "C:\\PICS");
            // Leaves a value in the shared return text, as making a new folder does. Move must not
            // mistake this leftover for a confirmed choice when the dialog is cancelled or closed.
            gReturnText = "NewOne";
            if (closeBox)
                d.closeByUser();
            else
                QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
        });
        frm().mnuMoveCurrentImg->fireClick();
        EXPECT_TRUE(UiSeams::msgBoxes().empty());
        EXPECT_EQ(gCurrentImage, "C:\\Pics\\photo.bmp");
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
}

// A name given for the file in another letter case than a file that is there names that file:
// Ctrl+R to "B.BMP" or "B" beside b.bmp, and Shift+F11 into a folder holding B.bmp, are
// refused as existing, and nothing is made beside it.
TEST_F(CurrentFile, ANameInAnotherCaseIsTheFileThatIsThere)
{
    // The three cases reach an existing file by different roads: typed whole, completed by the
    // added extension ("B" becomes B.BMP beside b.bmp), and through the folder of a move, where
    // a.bmp meets A.bmp.
    struct Case {
        const char* what;
        const char* twin;   // the file in the way, on disk
        const char* answer; // typed into Ctrl+R's box; "" moves to the twin's folder instead
        const char* prompt;
    } cases[] = {
        {"rename, the name typed whole", "C:\\Pics\\b.bmp", "B.BMP",
         "The filename that was specified already exists, unable to rename file..."},
        {"rename, the extension added", "C:\\Pics\\b.bmp", "B",
         "The filename that was specified already exists, unable to rename file..."},
        {"move", "C:\\Dest\\A.bmp", "",
         "The path and filename that was specified already exists, unable to move file..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(machine.host("C:\\Pics")).removeRecursively();
        QDir(machine.host("C:\\Dest")).removeRecursively();
        machine.makeDir("C:\\Dest");
        open(pattern(4, 4), "C:\\Pics\\a.bmp");
        machine.writeFile(QString::fromLatin1(c.twin), "the twin");
        const QString answer = QString::fromLatin1(c.answer);
        UiSeams::answerMsgBox(ui::kOK);
        // An empty answer marks the move case. The commands are sent as key presses here, so the
        // shortcuts are exercised along with the name check.
        if (answer.isEmpty()) {
            UiSeams::answerModalForm("frmMoveCurrentImg", [](ui::Form& f) {
                auto& d = static_cast<frmMoveCurrentImg&>(f);
                d.Dir1->setPath("C:\\Dest");
                QTest::mouseClick(d.CmdMove, Qt::LeftButton);
            });
            key(Qt::Key_F11, Qt::ShiftModifier);
        } else {
            UiSeams::answerInputBox(answer);
            key(Qt::Key_R, Qt::ControlModifier);
        }
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, c.prompt);
        EXPECT_EQ(gCurrentImage, "C:\\Pics\\a.bmp");
        EXPECT_EQ(machine.readFile(QString::fromLatin1(c.twin)), "the twin");
        const QString twinFolder = machine.host(platform::parentFolder(QString::fromLatin1(c.twin)));
        // Counts the files so that one made under the typed spelling would show. Pics properly
        // holds a.bmp and b.bmp, which is 2; Dest holds only A.bmp, which is 1. Hidden files are
        // included, so a leftover under a hidden name would count too.
        EXPECT_EQ(QDir(twinFolder).entryList(QDir::Files | QDir::Hidden).size(), twinFolder.endsWith("Pics") ? 2 : 1);
        EXPECT_TRUE(exists("C:\\Pics\\a.bmp"));
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        UiSeams::reset();
    }
}

// Runs one picture through No, Yes and a further Delete with nothing open. The order matters,
// since each step starts from the state the one before left behind.
TEST_F(CurrentFile, DeleteAsksTheShellAndKeepsWhatSurvives)
{
    open(pattern(4, 4), "C:\\Pics\\photo.bmp");
    gRecent1 = "C:\\Pics\\photo.bmp";
    gFavoriteFile[2] = "C:\\Pics\\photo.bmp";
    gUseRecycleBin = platform::False;
    // No to the shell: nothing changes.
    shellAnswers(false);
    frm().mnuDeleteCurrentImage->fireClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(gCurrentImage, "C:\\Pics\\photo.bmp");
    EXPECT_TRUE(frm().mnuSaveCopy->Enabled());
    // Yes: the picture is cleared, the recent entry goes, the favorite stays.
    shellAnswers(true);
    frm().mnuDeleteCurrentImage->fireClick();
    EXPECT_FALSE(exists("C:\\Pics\\photo.bmp"));
    EXPECT_EQ(gCurrentImage, "");
    EXPECT_EQ(frm().Caption(), "Corvala");
    EXPECT_FALSE(frm().mnuSaveCopy->Enabled());
    EXPECT_EQ(gRecent1, "");
    // Recent entries and favorites differ here on purpose: deletion removes the path from the
    // recent list, but a favorite is kept even though its file is gone.
    EXPECT_EQ(gFavoriteFile[2], "C:\\Pics\\photo.bmp");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    // Nothing open.
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuDeleteCurrentImage->fireClick();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "A file has not been opened, nothing to delete...");
}

// C:\Cur holds the yellow CUR.BMP, shown, and the cyan cur.bmp beside it. Shift+Del with Yes
// takes the shown file only, whichever way it goes, and clears the picture: no second Shift+Del
// can reach the twin. A shown file gone behind the program's back is gone for every command:
// nothing acts on its twin.
TEST_F(CurrentFile, CommandsOnThePictureNeverReachItsCaseTwin)
{
    QImage yellow(4, 4, QImage::Format_RGB32), cyan(4, 4, QImage::Format_RGB32);
    yellow.fill(qRgb(255, 255, 0));
    cyan.fill(qRgb(0, 255, 255));
    const QString twin = machine.hostDrive('C') + "/Cur/cur.bmp";
    // Rebuilds the starting state for each case. The shown file is opened first and the twin is
    // then written straight to the host under its exact name. A failed ASSERT in here leaves only
    // this lambda, not the whole test.
    const auto openBoth = [&] {
        QDir(machine.host("C:\\Cur")).removeRecursively();
        open(yellow, "C:\\Cur\\CUR.BMP");
        ASSERT_TRUE(cyan.save(twin, "BMP"));
        gRecent1 = "C:\\Cur\\CUR.BMP";
        gRecent2 = "C:\\Cur\\cur.bmp";
    };
    // Deletion for good and deletion to the recycle bin are both run, because each must pick the
    // file by its exact spelling and each must ask once.
    for (const qint16 recycle : {platform::False, platform::True}) {
        SCOPED_TRACE(recycle ? "to the recycle bin" : "for good");
        gUseRecycleBin = recycle;
        openBoth();
        shellAnswers(true);
        asked = 0;
        key(Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(QFileInfo::exists(machine.hostDrive('C') + "/Cur/CUR.BMP"));
        EXPECT_EQ(gCurrentImage, "");
        EXPECT_EQ(frm().Caption(), "Corvala");
        EXPECT_NE(shown().pixel(0, 0), yellow.pixel(0, 0));
        EXPECT_EQ(gRecent1, "C:\\Cur\\cur.bmp"); // the deleted file's entry goes, its twin's stays
        // The second key press comes with no picture open. The count staying at 1 shows that the
        // shell was not asked again, and the twin's pixels show that it was not deleted in the
        // first one's place.
        key(Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(rgb32(QImage(twin)), cyan);
        UiSeams::reset();
    }

    gUseRecycleBin = platform::False;
    QStringList failures; // the shell's own boxes
    // Delete reports its failure through this handler and not through a message box. The texts are
    // gathered in a local list so that they can be checked together with the boxes of the other
    // two commands.
    platform::setDeleteFailureHandler([&](const QString&, const QString& text) { failures << text; });
    struct Case {
        const char* what;
        std::function<void()> command;
        const char* failure; // the box's first words
    } cases[] = {
        {"delete", [&] { key(Qt::Key_Delete, Qt::ShiftModifier); }, "Cannot delete 'C:\\Cur\\CUR.BMP': File not found."},
        {"rename", [&] { rename("other"); }, "Unable to rename current file to: other.BMP"},
        {"move", [&] { moveTo("C:\\Dest"); }, "Unable to move current file to:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(machine.host("C:\\Dest")).removeRecursively();
        machine.makeDir("C:\\Dest");
        openBoth();
        // Only the exact spelling CUR.BMP is removed, leaving cur.bmp as the tempting near match
        // for a lookup that ignores letter case.
        ASSERT_TRUE(QFile::remove(machine.hostDrive('C') + "/Cur/CUR.BMP"));
        asked = 0;
        failures.clear();
        // Rename and move show a message box and need an answer for it; delete speaks through the
        // failure handler, so an answer queued for it would go unused.
        if (!QString::fromLatin1(c.failure).startsWith("Cannot delete"))
            UiSeams::answerMsgBox(ui::kOK);
        c.command();
        // Even delete asks nothing here: the missing file is noticed before the question, so the
        // user never confirms the deletion of something that is not there.
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(rgb32(QImage(twin)), cyan);
        EXPECT_TRUE(QDir(machine.host("C:\\Dest")).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(machine.hostDrive('C') + "/Cur/other.BMP"));
        // Said, and nothing changed: the picture is not taken for deleted or moved.
        const QStringList said = failures + (UiSeams::msgBoxes().empty() ? QStringList() : QStringList{UiSeams::msgBoxes()[0].prompt});
        // Each command must speak exactly once, through whichever of the two ways it uses. An
        // empty list would mean a silent failure, two entries a doubled message.
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].startsWith(c.failure)) << said[0].toStdString();
        EXPECT_EQ(gCurrentImage, "C:\\Cur\\CUR.BMP");
        EXPECT_EQ(frm().Caption(), "Corvala - [C:\\Cur\\CUR.BMP]");
        EXPECT_EQ(shown().pixel(0, 0), yellow.pixel(0, 0));
        UiSeams::reset();
    }
}

// Saved over a file whose name differs only in case (lower-case names are the common case
// here), the picture is current under the name that file has: the commands on the picture
// then reach it, never a file of the typed spelling that is not there.
TEST_F(CurrentFile, APictureSavedOverItsCaseTwinIsCurrentUnderTheTwinsName)
{
    // In each case the save lands on a file that already exists in small letters. For the copy,
    // COPY.gif is typed and copy.gif is on disk, so the current picture must become
    // C:\Pics\copy.gif.
    struct Case {
        const char* what;
        const char* form;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* onDisk; // in C:\Pics, before the save
        const char* typed;  // "" keeps the proposal
    } cases[] = {
        {"Export BMP", "ExportBmpFrm", Qt::Key_F3, Qt::NoModifier, "sea.bmp", ""},
        {"Export JPG", "ExportJpgFrm", Qt::Key_G, Qt::ControlModifier, "sea.jpg", ""},
        {"Save Copy", "SaveCopyFrm", Qt::Key_U, Qt::ControlModifier, "copy.gif", "COPY.gif"},
    };
    // The export dialogs share a base class that has the name box, but the copy dialog has its
    // own. The pointer cast quietly gives null for the copy dialog; the reference cast after it
    // throws if the form is neither kind.
    const auto nameBox = [](ui::Form& f) {
        if (auto* e = dynamic_cast<ExportFrmBase*>(&f))
            return e->txtFilename;
        return dynamic_cast<SaveCopyFrm&>(f).txtFilename;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(machine.host("C:\\Pics")).removeRecursively();
        open(pattern(4, 4), "C:\\Pics\\sea.gif");
        const QString twin = machine.hostDrive('C') + "/Pics/" + c.onDisk;
        machine.writeHostFile(twin, "old");
        const QString typed = QString::fromLatin1(c.typed);
        UiSeams::answerModalForm(QString::fromLatin1(c.form), [typed, nameBox](ui::Form& f) {
            ui::TextBox* name = nameBox(f);
            if (!typed.isEmpty())
                name->setText(typed);
            UiSeams::answerMsgBox(ui::kYes); // replace the file that is there
            QTest::keyClick(name, Qt::Key_Return);
        });
        key(c.key, c.modifiers);
        const QString expected = "C:\\Pics\\" + QString::fromLatin1(c.onDisk);
        EXPECT_EQ(gCurrentImage, expected);
        EXPECT_EQ(frm().Caption(), "Corvala - [" + expected + "]");
        // The old content must be gone from the twin itself, which shows that the save replaced
        // that file and did not create a second one beside it.
        EXPECT_NE(machine.readHostFile(twin), "old");
        shellAnswers(true);
        asked = 0;
        // Delete proves that the adopted name is usable: it must ask once and remove the very file
        // that was saved over, checked by its exact host path.
        key(Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(QFileInfo::exists(twin));
        EXPECT_EQ(gCurrentImage, "");
        UiSeams::reset();
    }
}

// The path line of the three dialogs on the current picture: a click on either label shows the
// complete path, one box a click.
TEST_F(CurrentFile, PathLineShowsTheCompletePath)
{
    open(pattern(4, 4), "C:\\Pics\\photo.jpg", "JPG");
    const struct {
        const char* form;
        std::function<void()> open;
    } dialogs[] = {
        {"SaveCopyFrm", [this] { frm().mnuSaveCopy->fireClick(); }},
        {"ExportBmpFrm", [this] { frm().mnuExportBMP->fireClick(); }},
        {"frmMoveCurrentImg", [this] { frm().mnuMoveCurrentImg->fireClick(); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.form);
        UiSeams::reset();
        UiSeams::answerModalForm(QString::fromLatin1(d.form), [](ui::Form& f) {
            // The label pair is reached through a type the three dialogs have in common, so one
            // handler serves them all. A dialog without it gives null, and the assertion then ends
            // the handler.
            auto* line = dynamic_cast<filetools::CurrentPathLine*>(&f);
            ASSERT_NE(line, nullptr);
            for (ui::Label* label : {line->lblCurrent, line->lblCurMsg}) {
                UiSeams::answerMsgBox(ui::kOK);
                QTest::mouseClick(label, Qt::LeftButton);
            }
            // Nothing else in the handler closes the dialog, so it is unloaded here to let the
            // menu command finish.
            f.Unload();
        });
        d.open();
        ASSERT_EQ(UiSeams::msgBoxes().size(), 2u);
        for (const auto& box : UiSeams::msgBoxes()) {
            EXPECT_EQ(box.prompt, "Complete path to current image file:\r\n\r\nC:\\Pics\\photo.jpg");
            EXPECT_EQ(box.title, "Corvala");
            EXPECT_EQ(box.buttons, ui::kOKOnly + ui::kInformation);
        }
    }
}

// Adds a driver for the copy dialog to the fixture above, with the same window, answers and
// clean-up.
class SaveCopy : public CurrentFile {
protected:
    // The dialog with a folder and a name; the answers queued before Save is pressed.
    void saveAs(const QString& folder, const QString& name, std::vector<int> answers, bool staysOpen = false)
    {
        // The answers are used in the order given, so {Yes, OK} means Yes to the question about
        // the name and OK to the failure box that follows. A refusal leaves the dialog loaded;
        // `staysOpen` states that expectation, and the dialog is then unloaded so that the menu
        // command can return.
        UiSeams::answerModalForm("SaveCopyFrm", [=](ui::Form& f) {
            auto& d = static_cast<SaveCopyFrm&>(f);
            d.Dir1->setPath(folder);
            d.txtFilename->setText(name);
            for (int a : answers)
                UiSeams::answerMsgBox(a);
            QTest::mouseClick(d.CmdSave, Qt::LeftButton);
            EXPECT_EQ(SaveCopyFrm::isLoaded(), staysOpen);
            if (staysOpen)
                d.Unload();
        });
        frm().mnuSaveCopy->fireClick();
    }
};

// Checks what the dialog proposes as well as what it writes. The typed name loses its outer
// spaces, and since ".JPG" is not the picture's ".jpg" letter for letter, the extension is added
// again: "  holiday.JPG " becomes holiday.JPG.jpg.
TEST_F(SaveCopy, CopiesAndTheCopyBecomesCurrent)
{
    open(pattern(4, 4), "C:\\Pics\\photo.jpg", "JPG");
    machine.makeDir("C:\\Out");
    UiSeams::answerModalForm("SaveCopyFrm", [](ui::Form& f) {
        auto& d = static_cast<SaveCopyFrm&>(f);
        EXPECT_EQ(d.lblCurrent->Caption(), "C:\\Pics\\photo.jpg");
        EXPECT_EQ(d.txtFilename->Text(), "photo.jpg");
        // "photo.jpg" has 9 characters, so the whole proposal is selected and typing replaces it.
        EXPECT_EQ(d.txtFilename->SelLength(), 9);
        EXPECT_EQ(d.Dir1->Path().toUpper(), "C:\\PICS");
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        d.Dir1->setPath("C:\\Out");
        d.txtFilename->setText("  holiday.JPG ");
        UiSeams::answerMsgBox(ui::kYes);
        QTest::mouseClick(d.CmdSave, Qt::LeftButton);
    });
    frm().mnuSaveCopy->fireClick();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "About to save the image as:\r\n\r\nC:\\Out\\holiday.JPG.jpg\r\n\r\nIs this filename OK?");
    EXPECT_EQ(gCurrentImage, "C:\\Out\\holiday.JPG.jpg");
    // The two files are compared byte for byte: a copy must not be a JPEG encoded anew, which
    // could change the picture.
    EXPECT_EQ(machine.readFile("C:\\Out\\holiday.JPG.jpg"), machine.readFile("C:\\Pics\\photo.jpg"));
    EXPECT_EQ(frm().Caption(), "Corvala - [C:\\Out\\holiday.JPG.jpg]");
    EXPECT_EQ(gRecent1, "C:\\Out\\holiday.JPG.jpg");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// Every refusal gives one box and keeps the dialog open for another try. Three spaces count as an
// empty name. The last two cases name the original itself, once by other letter case and once
// through a link to its folder, so comparing the path texts would not be enough.
TEST_F(SaveCopy, RefusalsKeepTheDialogOpen)
{
    open(pattern(4, 4), "C:\\Pics\\photo.jpg", "JPG");
    QFile::link(machine.host("C:\\Pics"), machine.host("C:\\") + "/PicLink");
    struct Case {
        const char* folder;
        const char* name;
        const char* prompt;
    } cases[] = {
        {"C:\\Pics", "   ", "You forgot to enter a filename, unable to save a copy of the current image..."},
        {"C:\\Pics", "a:b.jpg", "A filename may not contain a colon (:), unable to export image..."},
        {"C:\\Pics", "a\\b.jpg", "A filename may not contain a backslash (\\), unable to export image..."},
        {"C:\\Pics", "a/b.jpg", "You may not include a path in the filename, unable to save a copy of the current image..."},
        {"C:\\Pics", ".hidden.jpg", "The filename may not start with a period (.), unable to save a copy of the current image..."},
        {"C:\\Pics", "star*?.jpg",
         "The filename may not contain an asterisk (*) or a question mark (?), unable to save a copy of the current image..."},
        {"c:\\Pics", "PHOTO.jpg", "The filename and selected path are the same as the original image file, nothing to copy..."},
        {"C:\\PicLink", "photo.jpg", "The filename and selected path are the same as the original image file, nothing to copy..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saveAs(QString::fromLatin1(c.folder), QString::fromLatin1(c.name), {ui::kOK}, true);
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, c.prompt);
        EXPECT_EQ(gCurrentImage, "C:\\Pics\\photo.jpg");
        UiSeams::reset();
    }
}

// One target is tried with No and then with Yes. After No the dialog stays open and the file keeps
// its content; after Yes it holds the picture and becomes current. The boxes of both tries pile up
// in the record, so the last one is read.
TEST_F(SaveCopy, ReplacesOnlyAfterYesAndSeesHiddenFiles)
{
    open(pattern(4, 4), "C:\\Pics\\photo.jpg", "JPG");
    machine.writeFile("C:\\Out\\.keep.jpg", "hidden");
    saveAs("C:\\Out", ".keep.jpg", {ui::kOK}, true); // a leading dot is refused outright
    EXPECT_EQ(machine.readFile("C:\\Out\\.keep.jpg"), "hidden");
    UiSeams::reset();
    machine.writeFile("C:\\Out\\old.jpg", "old");
    saveAs("C:\\Out", "old.jpg", {ui::kNo}, true);
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt,
              "The following filename already exists:\r\n\r\nC:\\Out\\old.jpg\r\n\r\nReplace this file?");
    EXPECT_EQ(machine.readFile("C:\\Out\\old.jpg"), "old");
    saveAs("C:\\Out", "old.jpg", {ui::kYes});
    EXPECT_EQ(machine.readFile("C:\\Out\\old.jpg"), machine.readFile("C:\\Pics\\photo.jpg"));
    EXPECT_EQ(gCurrentImage, "C:\\Out\\old.jpg");
}

TEST_F(SaveCopy, AFailedCopyLeavesTheCurrentPicture)
{
    open(pattern(4, 4));
    // Rotating leaves the picture in the temporary file, which is then the current one. The failed
    // copy must not take that path away, as it is where the unsaved work lies.
    frm().mnu90CW_Click(); // the unsaved temporary picture
    ASSERT_EQ(gCurrentImage, tempUntitled());
    machine.makeDir("C:\\RO");
    // Read and enter, but not write: the folder can be chosen in the dialog, yet no file can be
    // made in it.
    QFile::setPermissions(machine.host("C:\\RO"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        const corvtest::NoFileOverride asUser;
        // "copy" gets the temporary picture's extension and becomes copy.BMP. The failure comes
        // after the name has been confirmed, and by then the dialog closes, unlike after a refused
        // name.
        saveAs("C:\\RO", "copy", {ui::kYes, ui::kOK});
    }
    QFile::setPermissions(machine.host("C:\\RO"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(UiSeams::msgBoxes().size(), 2u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "About to save the image as:\r\n\r\nC:\\RO\\copy.BMP\r\n\r\nIs this filename OK?");
    EXPECT_EQ(UiSeams::msgBoxes()[1].prompt, "Unable to save a copy of the image:\r\n\r\nC:\\RO\\copy.BMP\r\n\r\nPermission denied...");
    EXPECT_EQ(gCurrentImage, tempUntitled());
    EXPECT_EQ(frm().Caption(), "Corvala - [" + tempUntitled() + "]");
    EXPECT_FALSE(exists("C:\\RO\\copy.BMP"));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// The failure box names the file the failure is about, with the system's reason: the target
// that may not be replaced, or a folder in the way (said before any question).
TEST_F(SaveCopy, FailureBoxesNameTheFileAndTheReason)
{
    open(pattern(4, 4), "C:\\Pics\\photo.jpg", "JPG");
    machine.makeDir("C:\\Out");
    // The two cases differ in when the failure is known. A read-only file shows itself only after
    // Yes to replacing it, so there are two boxes and the dialog closes; a folder of that name is
    // seen at once, so there is one box and the dialog stays open.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* name;
        std::vector<int> answers;
        bool staysOpen;
        QStringList prompts;
    } cases[] = {
        {"read-only target", [] { platform::SetAttr("C:\\Out\\old.jpg", platform::ReadOnly); }, "old.jpg", {ui::kYes, ui::kOK},
         false,
         {"The following filename already exists:\r\n\r\nC:\\Out\\old.jpg\r\n\r\nReplace this file?",
          "Unable to save a copy of the image:\r\n\r\nC:\\Out\\old.jpg\r\n\r\nPath/File access error..."}},
        {"folder in the way", [this] { machine.makeDir("C:\\Out\\dir.jpg"); }, "dir.jpg", {ui::kOK}, true,
         {"Unable to save a copy of the image:\r\n\r\nC:\\Out\\dir.jpg\r\n\r\nA folder of this name is in the way "
          "(Path/File access error)..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        machine.writeFile("C:\\Out\\old.jpg", "old");
        // Has to follow the writing of old.jpg, because the first case sets the read-only
        // attribute on that file.
        c.prepare();
        UiSeams::reset();
        saveAs("C:\\Out", QString::fromLatin1(c.name), c.answers, c.staysOpen);
        QStringList shown;
        for (const auto& b : UiSeams::msgBoxes())
            shown << b.prompt;
        EXPECT_EQ(shown, c.prompts);
        EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kOKOnly + ui::kCritical);
        EXPECT_EQ(gCurrentImage, "C:\\Pics\\photo.jpg");
        // The attribute is taken off again so that the next case can write old.jpg anew.
        platform::SetAttr("C:\\Out\\old.jpg", platform::Normal);
        EXPECT_EQ(machine.readFile("C:\\Out\\old.jpg"), "old");
    }
}

// A folder that takes no new file (the administrator's immutable folder, an ordinary user's
// read-only one) holding a file the user may write: the copy replaces it in place, as Export
// does.
TEST_F(SaveCopy, AWritableFileInAFolderThatTakesNoNewFileIsReplacedInPlace)
{
    // A copy that first writes a new file beside the target and then renames it cannot work in
    // such a folder, so the existing file has to be written directly.
    open(pattern(4, 4), "C:\\Pics\\photo.jpg", "JPG");
    for (bool immutable : {true, false}) {
        SCOPED_TRACE(immutable ? "immutable folder" : "read-only folder, ordinary user");
        UiSeams::reset();
        const QString folder = machine.makeDir("C:\\Locked");
        const QString target = machine.writeFile("C:\\Locked\\old.jpg", "old");
        // Both are optionals so that a pass sets up only its own lock and can release it before
        // the checks, while the dialog call between stays the same for both.
        std::optional<corvtest::Immutable> lock;
        std::optional<corvtest::NoFileOverride> user;
        if (immutable) {
            lock.emplace(folder);
            // Where the immutable mark cannot be set, this pass is left out and the read-only
            // folder is still tested.
            if (!lock->ok())
                continue;
        } else {
            ::chmod(QFile::encodeName(folder).constData(), 0555);
            user.emplace();
        }
        saveAs("C:\\Locked", "old.jpg", {ui::kYes});
        user.reset();
        // The locks go before the assertions, so a failing check does not leave a folder behind
        // that cannot be cleaned up or used by the next pass.
        lock.reset();
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u) << UiSeams::msgBoxes().back().prompt.toStdString();
        EXPECT_EQ(machine.readHostFile(target), machine.readFile("C:\\Pics\\photo.jpg"));
        // The target must be the folder's only entry, hidden ones included: a leftover temporary
        // file would appear here.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"old.jpg"});
        EXPECT_EQ(gCurrentImage, "C:\\Locked\\old.jpg");
        // The copy has become the current picture, so the original is opened again; otherwise the
        // next pass would start from the file it is meant to replace.
        open(pattern(4, 4), "C:\\Pics\\photo.jpg", "JPG");
    }
}

TEST_F(SaveCopy, NothingOpen)
{
    open(pattern(4, 4));
    // Only the path is cleared, with the window still up. The command must go by the path, say so
    // in one box and never open the dialog.
    gCurrentImage.clear();
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuSaveCopy->fireClick();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "An image has not been opened yet, nothing to copy...");
    EXPECT_TRUE(UiSeams::modalForms().isEmpty());
}

// The recent list holds cur.bmp, cyan, and CUR.BMP, yellow, is shown: CUR.BMP gets an entry of
// its own, and deleting, renaming or moving it takes that entry only; cur.bmp's stays.
TEST_F(CurrentFile, TheRecentListKeepsTheEntryOfTheCaseTwin)
{
    QImage yellow(4, 4, QImage::Format_RGB32), cyan(4, 4, QImage::Format_RGB32);
    yellow.fill(qRgb(255, 255, 0));
    cyan.fill(qRgb(0, 255, 255));
    const QString folder = machine.hostDrive('C') + "/Cur/";
    gUseRecycleBin = platform::False;
    shellAnswers(true);
    struct Case {
        const char* what;
        std::function<void()> command;
        // The first two recent slots after the command. Delete drops the first entry and the twin
        // moves up; rename and move change the first entry and leave the twin second.
        QStringList recent;
    } cases[] = {
        {"delete", [&] { key(Qt::Key_Delete, Qt::ShiftModifier); }, {"C:\\Cur\\cur.bmp", ""}},
        {"rename", [&] { rename("other"); }, {"C:\\Cur\\other.BMP", "C:\\Cur\\cur.bmp"}},
        {"move", [&] { moveTo("C:\\Dest"); }, {"C:\\Dest\\CUR.BMP", "C:\\Cur\\cur.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(machine.host("C:\\Dest")).removeRecursively();
        machine.makeDir("C:\\Dest");
        QDir(folder).removeRecursively();
        machine.makeHostDir(folder);
        ASSERT_TRUE(yellow.save(folder + "CUR.BMP", "BMP"));
        ASSERT_TRUE(cyan.save(folder + "cur.bmp", "BMP"));
        // The list is emptied and given the twin alone, so the entry for the shown picture must
        // come from opening it.
        ClearRecentFiles();
        gRecent1 = "C:\\Cur\\cur.bmp";
        // Shown from the command line, as a person starts the program on it.
        if (ui::isLoaded<MainViewFrm>())
            ui::destroyAllForms();
        // A window left from the case before has been destroyed by now, so the program starts
        // afresh with this path as its command line.
        gCommandLine = "C:\\Cur\\CUR.BMP";
        ASSERT_TRUE(loads());
        // One of the commands is a key press, which needs the new window to be the active one.
        frm().activateWindow();
        (void)QTest::qWaitForWindowActive(&frm());
        ASSERT_EQ(gCurrentImage, "C:\\Cur\\CUR.BMP");
        // Checked before the command: opening CUR.BMP must put a new entry on top and push cur.bmp
        // down, not take the existing entry for its own.
        EXPECT_EQ(QStringList({gRecent1, gRecent2}), QStringList({"C:\\Cur\\CUR.BMP", "C:\\Cur\\cur.bmp"}));
        c.command();
        EXPECT_EQ(QStringList({gRecent1, gRecent2}), c.recent);
        EXPECT_EQ(rgb32(QImage(folder + "cur.bmp")), cyan);
        UiSeams::reset();
    }
}

} // namespace
