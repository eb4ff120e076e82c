// Delete Slide Show Package: the package test, the refusals, the deletion and its reports.
#include "PackageTest.h"
#include "package/DelPackageFrm.h"

#include <functional>
#include <sys/stat.h>

using namespace packagetest;

namespace {

// These tests drive the delete dialog with real clicks on a simulated machine and then look at two
// results: the message boxes shown and what is left on disk. A test lays a package, opens the
// dialog on its folder, queues the answers to the boxes, clicks CmdDelete and lets the events
// settle. The answers have to be queued before the click, because the boxes come up while it is
// being handled. The form instance, the recorded boxes and the recent-file globals outlive a
// single case, so the loops reset the boxes and close the form between cases.
const QString kB = "\r\n\r\n";
const QString kTitle = "Corvala - [Delete Package]";

class PackageDeleteTest : public PackageTest {
protected:
    // A package as a build leaves it, named "Holiday".
    void layPackage(const QString& P, const QString& name = "Holiday")
    {
        // The show lists sun.jpg alone, while SEA.JpEg merely lies in the folder. A full deletion
        // therefore has to go by what SLIDES holds, in any letter case, and not by the show's
        // list.
        writeShow(P + "SLIDES\\beach.cvq", {{"sun.jpg", ""}});
        picture(P + "SLIDES\\sun.jpg", "sun");
        picture(P + "SLIDES\\SEA.JpEg", "sea");
        // One byte is enough, since the tests depend on these files being present and not on their
        // content. Taking one away brings up the "File not found" box.
        for (const char* f : {"CorvMain", "CORVMAIN.HLP", "README.TXT", "TIPOFDAY.DAT", "CVQ.ICO", "CORVMAIN.ICO", "CorvSCR.SCR",
                              "CORVSCR.DAT", "corvala.ini"})
            machine.writeFile(P + f, "x");
        // The name written here is the one quoted in the question and in the final message. Laying
        // the package again also repairs a setup.ini that an earlier case removed or blanked.
        machine.writeFile(P + "setup.ini", ("[Corvala Setup]\r\nSlideShowFile=beach.cvq\r\nSlideShowName=" + name + "\r\n").toUtf8());
    }
    // The folder must end in a backslash, as "SLIDES\\beach.cvq" is appended directly.
    DelPackageFrm& openOn(const QString& folder)
    {
        // Set before instance(), because a new form takes its starting folder from this global. It
        // would open on C:\Pack\SLIDES, so the path is then moved up to the package folder itself.
        gLastSlideShow = folder + "SLIDES\\beach.cvq";
        DelPackageFrm& f = DelPackageFrm::instance();
        f.Dir1->setPath(folder);
        return f;
    }
    QString question(const QString& P, const QString& name = "Holiday") const
    {
        return "You are about to remove the slide show package \"" + name + "\" from the directory:" + kB + P + kB + "WARNING:\r\n" +
               "ALL files will be deleted from:" + kB + P + "SLIDES\\" + kB + "Are you sure?";
    }
};

TEST_F(PackageDeleteTest, ThePackageTest)
{
    const QString prog = machine.programDir();
    // With a show in its SLIDES folder, the program folder cannot be turned down for lacking one.
    // The "Select location" status then shows that it was refused for being the program folder.
    writeShow(prog + "SLIDES\\demo.cvq", {{"a.jpg", ""}});
    layPackage("C:\\Pack\\");
    // Half a package: the program file and a SLIDES folder are there, but no show, which gives a
    // status text of its own.
    machine.writeFile("C:\\Half\\CorvMain", "x");
    machine.makeDir("C:\\Half\\SLIDES\\");
    // The program folder reached under another name must be refused in the same way, so comparing
    // the path text would not be enough.
    QFile::link(machine.hostProgramDir(), machine.host("C:\\") + "/ProgLink");
    struct Case {
        QString folder;
        bool enabled;
        QString status;
    } cases[] = {
        {prog, false, "Select location of the package to delete..."},
        {"C:\\ProgLink\\", false, "Select location of the package to delete..."},
        {"C:\\Half\\", false, "Unable to locate slide show file in selected package directory..."},
        {"C:\\Shows\\", false, "Select location of the package to delete..."},
        {"C:\\Pack\\", true, "Package directory located!"},
    };
    machine.makeDir("C:\\Shows\\");
    DelPackageFrm& f = DelPackageFrm::instance();
    EXPECT_EQ(f.Caption(), "Delete Slide Show Package");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        f.Dir1->setPath(c.folder);
        EXPECT_EQ(f.CmdDelete->isEnabled(), c.enabled);
        EXPECT_EQ(f.lblMsg->Caption(), c.status);
        // The status is bold just when the folder is accepted, so the one flag serves for both the
        // button and the font.
        EXPECT_EQ(f.lblMsg->FontBold(), c.enabled);
    }
    // Opening on the last slide show's folder.
    f.Unload();
    // The old form has to be gone before instance() is called again. Otherwise the changed
    // gLastSlideShow would not be read.
    settle();
    gLastSlideShow = "C:\\Pack\\SLIDES\\beach.cvq";
    DelPackageFrm& g = DelPackageFrm::instance();
    EXPECT_EQ(g.Dir1->Path(), "C:\\Pack\\SLIDES");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(PackageDeleteTest, DeletesThePackageAndItsRecentEntries)
{
    layPackage("C:\\Pack\\");
    // Entry 1 lies in the package and entry 2 does not. After the deletion the kept show has moved
    // up from 2 to 1.
    gRecentShow[1] = "C:\\Pack\\SLIDES\\beach.cvq";
    gRecentShow[2] = "C:\\Other\\keep.cvq";
    // Written in lower case while the file is SEA.JpEg, so the entry is cleared only if paths are
    // matched without regard to case.
    gRecent1 = "c:\\pack\\slides\\sea.jpeg";
    gRecent2 = "C:\\Pack\\SLIDES\\sun.jpg";
    DelPackageFrm& f = openOn("C:\\Pack\\");
    ASSERT_TRUE(f.CmdDelete->isEnabled());
    // Answers are used in the order queued: Yes to the question, then OK to the final message.
    UiSeams::answerMsgBox(ui::kYes);
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdDelete);
    settle();
    // Comparing the whole list also catches a box too many, such as a report about a file that was
    // deleted properly.
    EXPECT_EQ(prompts(), QStringList({question("C:\\Pack\\"), "The slide show package \"Holiday\" has been deleted..."}));
    EXPECT_EQ(UiSeams::msgBoxes().at(0).buttons, ui::kQuestion + ui::kYesNo);
    EXPECT_EQ(UiSeams::msgBoxes().at(0).title, kTitle);
    EXPECT_FALSE(platform::pathExists("C:\\Pack"));
    EXPECT_EQ(gRecentShow[1], "C:\\Other\\keep.cvq");
    EXPECT_EQ(gRecent1, "");
    // A finished deletion closes the dialog by itself, unlike the refusals below.
    EXPECT_FALSE(DelPackageFrm::isLoaded());
}

// In each case the folder passes the package test and the button is enabled, so the refusal comes
// from the click. One box appears, the entries of the folder stay, and the dialog remains open
// with the normal pointer.
TEST_F(PackageDeleteTest, RefusalsLeaveThePackageAndTheDialog)
{
    struct Case {
        const char* what;
        QString P;
        // Damages the freshly laid package. An empty function means that it is left whole.
        std::function<void(PackageDeleteTest&)> setUp;
        // An empty message stands for the confirmation question, which is built from the folder
        // when the box is compared.
        QString message;
        int style;
        int answer;
    } cases[] = {
        {"Windows folder", "C:\\WINDOWS\\", {},
         "You may not delete any packages from:" + kB + "C:\\WINDOWS\\\r\nor\r\nC:\\WINDOWS\\SYSTEM\\" + kB + "Unable to continue...",
         ui::kExclamation, ui::kOK},
        {"no setup file", "C:\\Pack\\", [](PackageDeleteTest& t) { QFile::remove(t.m().host("C:\\Pack\\setup.ini")); },
         "The selected folder is not a complete package directory, SETUP.INI could not be found." + kB +
             "Unable to delete selected package...",
         ui::kInformation, ui::kOK},
        {"blank name", "C:\\Pack\\",
         [](PackageDeleteTest& t) { t.m().writeFile("C:\\Pack\\setup.ini", "[Corvala Setup]\r\nSlideShowName=   \r\n"); },
         "The selected folder is not a complete package directory, the package name could not be found." + kB +
             "Unable to delete selected package...",
         ui::kInformation, ui::kOK},
        {"No to the question", "C:\\Pack\\", {}, "", ui::kQuestion + ui::kYesNo, ui::kNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Laid anew for each case, which puts back the setup.ini that the previous case spoiled.
        layPackage(c.P);
        if (c.setUp)
            c.setUp(*this);
        // Taken after setUp, so a difference can come only from the dialog and not from the damage
        // done on purpose.
        const QStringList before = hostEntries(c.P);
        UiSeams::reset();
        DelPackageFrm& f = openOn(c.P);
        ASSERT_TRUE(f.CmdDelete->isEnabled());
        UiSeams::answerMsgBox(c.answer);
        click(f.CmdDelete);
        // Stops the test here if no box came up, since the lines below read the first one.
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(prompt(0), c.message.isEmpty() ? question(c.P) : c.message);
        EXPECT_EQ(UiSeams::msgBoxes().at(0).buttons, c.style);
        EXPECT_EQ(hostEntries(c.P), before);
        EXPECT_TRUE(DelPackageFrm::isLoaded());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        // A refused dialog is still loaded. It is closed here so that the next case opens a new
        // one.
        f.Unload();
        settle();
    }
}

TEST_F(PackageDeleteTest, AMissingProgramFileAsksToGoOn)
{
    // OK carries on without the missing file and ends with the final message. Cancel stops the
    // deletion at that point.
    for (int answer : {ui::kOK, ui::kCancel}) {
        SCOPED_TRACE(answer);
        layPackage("C:\\Pack\\");
        QFile::remove(machine.host("C:\\Pack\\CVQ.ICO"));
        UiSeams::reset();
        DelPackageFrm& f = openOn("C:\\Pack\\");
        UiSeams::answerMsgBox(ui::kYes);
        UiSeams::answerMsgBox(answer);
        // The third answer is queued just for OK, because after Cancel no further box appears to
        // use it.
        if (answer == ui::kOK)
            UiSeams::answerMsgBox(ui::kOK);
        click(f.CmdDelete);
        settle();
        ASSERT_GE(prompts().size(), 2);
        // The files without a counterpart here (run-time library, DLLs) are not reported.
        EXPECT_EQ(prompt(1), "Unable to delete program file:" + kB + "C:\\Pack\\CVQ.ICO" + kB + "File not found...");
        EXPECT_EQ(UiSeams::msgBoxes().at(1).buttons, ui::kExclamation + ui::kOKCancel);
        if (answer == ui::kOK) {
            EXPECT_EQ(prompts().size(), 3);
            EXPECT_FALSE(platform::pathExists("C:\\Pack"));
        } else {
            EXPECT_EQ(prompts().size(), 2); // no final message
            // CORVMAIN.ICO comes after CVQ.ICO in the deletion, so stopping at the missing file
            // leaves it in place.
            EXPECT_TRUE(platform::fileExists("C:\\Pack\\CORVMAIN.ICO"));
        }
        EXPECT_FALSE(DelPackageFrm::isLoaded());
        // Cancel leaves a half-deleted package behind. After OK the folder is already gone and
        // this does nothing.
        QDir(machine.host("C:\\Pack")).removeRecursively();
    }
}

TEST_F(PackageDeleteTest, FilesAndFoldersItDoesNotKnowStayAndAreReported)
{
    layPackage("C:\\Pack\\");
    machine.writeFile("C:\\Pack\\my letter.doc", "mine");
    machine.writeFile("C:\\Pack\\SLIDES\\Extra\\keep.jpg", "keep");
    DelPackageFrm& f = openOn("C:\\Pack\\");
    // Yes to the question, OK to the report on SLIDES, OK to the report on the package folder, OK
    // to the final message.
    for (int a : {ui::kYes, ui::kOK, ui::kOK, ui::kOK})
        UiSeams::answerMsgBox(a);
    click(f.CmdDelete);
    settle();
    // Extra keeps SLIDES from being removed, and SLIDES in turn keeps the package folder. The
    // letter gets no box of its own here, because the folder report is the one given when both
    // files and folders remain.
    EXPECT_EQ(prompts(), QStringList({question("C:\\Pack\\"),
                                      "There are other folders in C:\\Pack\\SLIDES\\ that could not be removed by this command, you "
                                      "may want to delete these later...",
                                      "There are other folders in C:\\Pack\\ that could not be removed by this command, you may want "
                                      "to delete these later...",
                                      "The slide show package \"Holiday\" has been deleted..."}));
    EXPECT_EQ(hostEntries("C:\\Pack\\"), QStringList({"my letter.doc", "SLIDES"}));
    EXPECT_EQ(hostEntries("C:\\Pack\\SLIDES\\"), QStringList({"Extra"}));

    // Only the document left: the other-files report.
    layPackage("C:\\Pack2\\");
    machine.writeFile("C:\\Pack2\\my letter.doc", "mine");
    UiSeams::reset();
    DelPackageFrm& g = openOn("C:\\Pack2\\");
    for (int a : {ui::kYes, ui::kOK, ui::kOK})
        UiSeams::answerMsgBox(a);
    click(g.CmdDelete);
    settle();
    EXPECT_EQ(prompt(1), "There are other files in C:\\Pack2\\ that could not be removed by this command, you may want to "
                               "delete these later...");
    // Without a foreign subfolder SLIDES itself goes, and the letter is what keeps the package
    // folder.
    EXPECT_EQ(hostEntries("C:\\Pack2\\"), QStringList({"my letter.doc"}));
}

TEST_F(PackageDeleteTest, LinksAreRemovedNeverFollowed)
{
    // The user's pictures, reached from the package through links.
    picture("C:\\Mine\\holiday.jpg", "my picture");
    picture("C:\\Mine2\\own.jpg", "my own");
    struct Case {
        const char* what;
        std::function<void(PackageDeleteTest&)> link;
    } cases[] = {
        {"SLIDES is a link",
         [](PackageDeleteTest& t) {
             // The show is written into the link's target so that the dialog still finds beach.cvq
             // through SLIDES and enables the button.
             t.writeShow("C:\\Mine\\beach.cvq", {{"holiday.jpg", ""}});
             // The real folder has to go first, since QFile::link does not replace an existing
             // entry.
             QDir(t.m().host("C:\\Pack\\SLIDES")).removeRecursively();
             QFile::link(t.m().host("C:\\Mine"), t.m().host("C:\\Pack") + "/SLIDES");
         }},
        {"an entry is a link",
         [](PackageDeleteTest& t) { QFile::link(t.m().host("C:\\Mine2\\own.jpg"), t.m().host("C:\\Pack\\SLIDES") + "/own.jpg"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layPackage("C:\\Pack\\");
        c.link(*this);
        UiSeams::reset();
        DelPackageFrm& f = openOn("C:\\Pack\\");
        ASSERT_TRUE(f.CmdDelete->isEnabled());
        UiSeams::answerMsgBox(ui::kYes);
        UiSeams::answerMsgBox(ui::kOK);
        click(f.CmdDelete);
        settle();
        EXPECT_EQ(prompts().back(), "The slide show package \"Holiday\" has been deleted...");
        EXPECT_FALSE(platform::entryExists("C:\\Pack"));
        // Both pictures are checked in both cases: the first would be lost by emptying SLIDES
        // through the link, the second by deleting a link's target.
        EXPECT_EQ(machine.readFile("C:\\Mine\\holiday.jpg"), "my picture");
        EXPECT_EQ(machine.readFile("C:\\Mine2\\own.jpg"), "my own");
        // The target must keep its permissions as well as its content.
        EXPECT_TRUE(QFileInfo(machine.host("C:\\Mine2\\own.jpg")).isWritable());
    }
}

TEST_F(PackageDeleteTest, AFolderWithAProgramFilesNameStaysWithItsContent)
{
    layPackage("C:\\Pack\\");
    // The user's folder that happens to carry a program file's name, and a program file that
    // is a link to the user's own file.
    QFile::remove(machine.host("C:\\Pack\\CORVSCR.DAT"));
    // Writing the document creates CORVSCR.DAT as a folder, which is why the file of that name was
    // removed first.
    machine.writeFile("C:\\Pack\\CORVSCR.DAT\\important.doc", "important");
    picture("C:\\Mine\\logo.ico", "my icon");
    QFile::remove(machine.host("C:\\Pack\\CVQ.ICO"));
    QFile::link(machine.host("C:\\Mine\\logo.ico"), machine.host("C:\\Pack") + "/CVQ.ICO");
    DelPackageFrm& f = openOn("C:\\Pack\\");
    // Yes to the question, OK to go on after the program file that turned out to be a folder, then
    // OK to the report and to the final message.
    for (int a : {ui::kYes, ui::kOK, ui::kOK, ui::kOK})
        UiSeams::answerMsgBox(a);
    click(f.CmdDelete);
    settle();
    // A folder in a program file's place gives "Path/File access error" and not "File not found".
    // The linked CVQ.ICO gives no box, as the link itself is removed.
    EXPECT_EQ(prompts(), QStringList({question("C:\\Pack\\"),
                                      "Unable to delete program file:" + kB + "C:\\Pack\\CORVSCR.DAT" + kB + "Path/File access error...",
                                      "There are other folders in C:\\Pack\\ that could not be removed by this command, you may want "
                                      "to delete these later...",
                                      "The slide show package \"Holiday\" has been deleted..."}));
    EXPECT_EQ(machine.readFile("C:\\Pack\\CORVSCR.DAT\\important.doc"), "important");
    EXPECT_EQ(hostEntries("C:\\Pack\\"), QStringList({"CORVSCR.DAT"}));
    EXPECT_EQ(machine.readFile("C:\\Mine\\logo.ico"), "my icon");
}

TEST_F(PackageDeleteTest, AFolderOnAProtectedDiskIsRefusedWithOneBox)
{
    // The package lies in a read-only folder: its files go, while the removal of its folder is
    // refused by the delete routine's protection check, even for root, and said once.
    layPackage("C:\\Pack\\");
    const QByteArray root = QFile::encodeName(machine.host("C:\\"));
    ASSERT_EQ(::chmod(root.constData(), 0555), 0);
    DelPackageFrm& f = openOn("C:\\Pack\\");
    for (int a : {ui::kYes, ui::kOK, ui::kOK})
        UiSeams::answerMsgBox(a);
    click(f.CmdDelete);
    settle();
    ::chmod(root.constData(), 0755);
    EXPECT_EQ(prompts(), QStringList({question("C:\\Pack\\"), "Unable to remove the folder C:\\Pack\\" + kB + "Permission denied...",
                                      "The slide show package \"Holiday\" has been deleted..."}));
    // This box has no Cancel button: it informs, and the deletion carries on to its final message.
    EXPECT_EQ(UiSeams::msgBoxes().at(1).buttons, ui::kExclamation);
    EXPECT_TRUE(platform::folderExists("C:\\Pack"));
    EXPECT_EQ(hostEntries("C:\\Pack\\"), QStringList());
}

} // namespace
