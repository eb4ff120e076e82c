// Write protection and folder identity in the file tools' dialogs: a write-protected floppy
// reached another way (a link on C:, its host path on Z:, another drive letter) takes nothing,
// folders are the same folder by identity alone, and a move whose source cannot go leaves no copy.
#include <optional>
#include <sys/stat.h>

#include "FileToolsTest.h"
#include "NoFileOverride.h"
#include "OtherVolume.h"
#include "filetools/CopyImagesFrm.h"
#include "filetools/RenameImgFrm.h"
#include "filetools/SaveCopyFrm.h"
#include "filetools/WaitCopyFrm.h"
#include "filetools/frmCopyFloppy.h"
#include "platform/Paths.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\"" << l.join("\", \"").toStdString() << "\"}"; }

using namespace filetest;

namespace {

const QString kB = QStringLiteral("\r\n\r\n");

class ProtectionTest : public FileToolsTest {
protected:
    void SetUp() override
    {
        FileToolsTest::SetUp();
        floppy = machine.hostDrive(QChar('A'));
        gDefaultFloppy = QStringLiteral("A:\\");
        pictures("C:\\src\\", {"a.jpg", "b.jpg"});
        pictures("A:\\", {"f.jpg"});
        pictures("A:\\sub\\", {"s.jpg"});
        QFile::link(floppy, machine.host("C:\\") + "/toA");
        QFile::link(floppy + "/sub", machine.host("C:\\") + "/toSub");
        QFile::link(floppy, machine.hostRoot() + "/d-link");
        machine.addDriveOn('Z', QStringLiteral("/"));
        machine.addDriveOn('D', machine.hostRoot() + "/d-link");
        gCurrentImage.clear();
        gLastCopyToPath.clear();
    }
    void TearDown() override
    {
        ::chmod(QFile::encodeName(floppy).constData(), 0755);
        FileToolsTest::TearDown();
    }
    // The folder on Z: that is the host folder of a drive path.
    QString onZ(const QString& winPath) const
    {
        QString h = machine.host(winPath);
        return "Z:" + h.replace('/', '\\');
    }
    // Points a pane at a folder: its drive first, as the user would.
    static void point(ui::DriveListBox* drive, ui::DirListBox* dir, const QString& folder)
    {
        drive->setDrive(folder.left(2));
        dir->setPath(folder);
    }
    template <class F>
    static F& open(F& f)
    {
        f.Show();
        QCoreApplication::processEvents();
        return f;
    }
    QString floppy;
};

} // namespace

// A folder of the write-protected disk (itself writable: only the tab keeps it) reached through
// a link on C:, a link on C: to the disk, its host path on Z: and a drive letter on a link to
// the disk: New Folder, Copy Image(s), Move Image(s), Copy From Floppy, Rename Image(s) and Save
// Copy are refused with the system's words, for the administrator and an ordinary user.
TEST_F(ProtectionTest, AWriteProtectedFloppyReachedAnotherWayTakesNothing)
{
    const QList<std::pair<QString, QString>> ways = {
        {"a link on C: into a folder of the disk", "C:\\toSub"},
        {"a folder through a link on C: to the disk", "C:\\toA\\sub"},
        {"its host path on Z:", onZ("A:\\sub")},
        {"another drive letter on a link to the disk", "D:\\sub"},
    };
    const QString denied = QStringLiteral("Permission denied...");
    struct Command {
        const char* what;
        std::function<QString(const QString& folder)> run; // returns the box that says why
    };
    // Copy or Move Image(s) of every file in C:\src into the folder.
    const auto copyOrMove = [&](CopyMoveImagesFrm& (*dialog)(), const QString& verb) {
        return [&, dialog, verb](const QString& folder) {
            CopyMoveImagesFrm& f = open<CopyMoveImagesFrm>(dialog());
            point(f.Drive1, f.Dir1, QStringLiteral("C:\\src"));
            point(f.Drive2, f.Dir2, folder);
            const QString destination = platform::withBackslash(f.Dir2->Path());
            click(f.CmdAll);
            UiSeams::answerMsgBox(ui::kYes);
            UiSeams::answerMsgBox(ui::kOK);
            click(f.CmdCopy);
            return "Aborting, unable to " + verb + " the file:" + kB + destination + "a.jpg" + kB + denied;
        };
    };
    const Command commands[] = {
        {"New Folder",
         [&](const QString& folder) {
             CopyMoveImagesFrm& f = open<CopyMoveImagesFrm>(frmCopyImages::instance());
             point(f.Drive2, f.Dir2, folder);
             UiSeams::answerInputBox(QStringLiteral("New"));
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdNewFolder);
             EXPECT_EQ(platform::withBackslash(f.Dir2->Path()).toUpper(), platform::withBackslash(folder).toUpper());
             f.Unload();
             return "Unable to create folder." + kB + denied;
         }},
        {"Copy Image(s)", copyOrMove([]() -> CopyMoveImagesFrm& { return frmCopyImages::instance(); }, "copy")},
        {"Move Image(s)", copyOrMove([]() -> CopyMoveImagesFrm& { return frmMoveImages::instance(); }, "move")},
        {"Copy From Floppy",
         [&](const QString& folder) {
             frmCopyFloppy& f = open(frmCopyFloppy::instance());
             point(f.Drive2, f.Dir2, folder);
             const QString destination = platform::withBackslash(f.Dir2->Path());
             click(f.CmdAll);
             UiSeams::answerMsgBox(ui::kYes);
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdCopy);
             return "Aborting, unable to copy the file:" + kB + destination + "f.jpg" + kB + denied;
         }},
        {"Rename Image(s)",
         [&](const QString& folder) {
             RenameImgFrm& f = open(RenameImgFrm::instance());
             point(f.Drive1, f.Dir1, folder);
             QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, {}, itemPoint(f.File1, 0));
             UiSeams::answerInputBox(QStringLiteral("t"));
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdRename);
             f.Unload();
             return "Unable to rename selected file to: t.jpg" + kB + denied;
         }},
        {"Save Copy",
         [&](const QString& folder) {
             gCurrentImage = QStringLiteral("C:\\src\\a.jpg");
             SaveCopyFrm& f = open(SaveCopyFrm::instance());
             point(f.Drive1, f.Dir1, folder);
             const QString target = platform::withBackslash(f.Dir1->Path()) + "a.jpg";
             UiSeams::answerMsgBox(ui::kYes); // About to save the image as
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdSave);
             gCurrentImage.clear();
             return "Unable to save a copy of the image:" + kB + target + kB + denied;
         }},
    };
    const QStringList before = corvtest::treeOf(floppy);
    ::chmod(QFile::encodeName(floppy).constData(), 0555);
    for (const bool asUser : {false, true}) {
        for (const auto& [way, folder] : ways) {
            for (const Command& c : commands) {
                SCOPED_TRACE(way.toStdString() + ", " + c.what + (asUser ? ", as a user" : ""));
                UiSeams::reset();
                std::optional<corvtest::NoFileOverride> user;
                if (asUser)
                    user.emplace();
                const QString why = c.run(folder);
                user.reset();
                settle();
                EXPECT_EQ(prompts().value(prompts().size() - 1), why);
                // The hourglass an unload leaves is the main window's to reset.
                ui::Screen::setMousePointer(ui::kDefault);
                EXPECT_FALSE(WaitCopyFrm::isLoaded());
                EXPECT_EQ(corvtest::treeOf(floppy), before);
                EXPECT_EQ(hostEntries("C:\\src\\"), QStringList({"a.jpg", "b.jpg"}));
            }
        }
    }
}

// Same folder means the same folder: "Pics" and "PICS" side by side are two, and the copy runs;
// a link to Pics, its host path on Z: and a drive on it are Pics, and are refused.
TEST_F(ProtectionTest, CopyAndMoveKnowTheSameFolderByIdentity)
{
    const QString c = machine.hostDrive(QChar('C'));
    machine.writeHostFile(c + "/Pics/a.jpg", "bytes of a.jpg");
    QDir().mkpath(c + "/PICS");
    QFile::link(c + "/Pics", c + "/PicsLink");
    machine.addDriveOn('E', c + "/Pics");
    struct Case {
        QString destination;
        bool same;
    } cases[] = {
        {"C:\\PICS", false},
        {"C:\\PicsLink", true},
        {"Z:" + QString(c + "/Pics").replace('/', '\\'), true},
        {"E:\\", true},
    };
    for (const bool move : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE((move ? "move to " : "copy to ") + k.destination.toStdString());
            QDir(c + "/PICS").removeRecursively();
            QDir().mkpath(c + "/PICS");
            machine.writeHostFile(c + "/Pics/a.jpg", "bytes of a.jpg");
            UiSeams::reset();
            CopyMoveImagesFrm& f = open<CopyMoveImagesFrm>(move ? static_cast<CopyMoveImagesFrm&>(frmMoveImages::instance())
                                                                : static_cast<CopyMoveImagesFrm&>(frmCopyImages::instance()));
            point(f.Drive1, f.Dir1, QStringLiteral("C:\\Pics"));
            point(f.Drive2, f.Dir2, k.destination);
            click(f.CmdAll);
            UiSeams::answerMsgBox(k.same ? ui::kOK : ui::kYes);
            click(f.CmdCopy);
            settle();
            const QString verb = move ? "move" : "copy";
            if (k.same) {
                EXPECT_EQ(prompts(), QStringList{"The source and destination paths are the same, no need to " + verb +
                                                 " images to selected destination..."});
                EXPECT_TRUE(f.isVisible());
                f.Unload();
                settle();
            } else {
                EXPECT_EQ(prompts().value(0), (move ? "Move" : "Copy") + QString(" the file:") + kB + "a.jpg" + kB +
                                                  "...to the following directory?" + kB + "C:\\PICS\\");
                EXPECT_EQ(machine.readHostFile(c + "/PICS/a.jpg"), QByteArray("bytes of a.jpg"));
                EXPECT_EQ(QFile::exists(c + "/Pics/a.jpg"), !move);
            }
            EXPECT_EQ(QDir(c + "/Pics").entryList(QDir::Files).size(), move && !k.same ? 0 : 1);
        }
    }
}

// Move Image(s) from a read-only medium (a read-only bind mount) or a read-only folder: the
// abort box gives the system's reason and nothing is left in the destination. Skipped where
// the machine allows no private mount.
TEST_F(ProtectionTest, AMoveWhoseSourceCannotGoLeavesNoCopy)
{
    const QString medium = machine.hostRoot() + "/medium";
    machine.writeHostFile(medium + "/a.jpg", "bytes of a.jpg");
    machine.makeDir("C:\\ro");
    machine.makeDir("C:\\dst");
    const corvtest::BindMount readOnly(medium, machine.host("C:\\ro"), true);
    if (!readOnly.ok())
        GTEST_SKIP() << "the machine allows no private mount";
    struct Case {
        const char* folder;
        QString reason;
    } cases[] = {
        {"C:\\ro", "Read-only file system"},
        {"C:\\src", "Permission denied"},
    };
    ::chmod(QFile::encodeName(machine.host("C:\\src")).constData(), 0555);
    for (const bool asUser : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.folder) + (asUser ? ", as a user" : ""));
            UiSeams::reset();
            CopyMoveImagesFrm& f = open<CopyMoveImagesFrm>(frmMoveImages::instance());
            point(f.Drive1, f.Dir1, QString::fromLatin1(k.folder));
            point(f.Drive2, f.Dir2, QStringLiteral("C:\\dst"));
            click(f.CmdAll);
            UiSeams::answerMsgBox(ui::kYes);
            UiSeams::answerMsgBox(ui::kOK);
            {
                std::optional<corvtest::NoFileOverride> user;
                if (asUser)
                    user.emplace();
                click(f.CmdCopy);
            }
            settle();
            EXPECT_EQ(prompts().back(), "Aborting, unable to move the file:" + kB + k.folder + "\\a.jpg" + kB + k.reason + "...");
            EXPECT_EQ(hostEntries("C:\\dst\\"), QStringList());
            EXPECT_TRUE(platform::fileExists(QString(k.folder) + "\\a.jpg"));
            EXPECT_FALSE(frmMoveImages::isLoaded());
        }
    }
    ::chmod(QFile::encodeName(machine.host("C:\\src")).constData(), 0755);
}
