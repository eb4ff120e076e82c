// The Package Slide Show dialog: opening, choosing, deleting and dropping a show, options,
// the size estimate, help and closing.
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "LnkBuilder.h"
#include "PackageTest.h"
#include "RecordingHelp.h"
#include "mainwindow/MainViewFrm.h"
#include "package/PackageFrm.h"
#include "platform/Help.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

using namespace packagetest;

namespace {

// These tests work the package dialog through clicks, keys and drop events, then check its panes,
// its boxes, the messages shown and the settings written back. SetUp lays two folders with shows
// and pictures of known size. A test that needs stored settings writes them to corvala.ini before
// open(), because the form reads them as it opens and writes them back when the user closes it.
// The selected show ties the parts together: choosing one names the package, and the size estimate
// is worked out from its pictures.
class PackageDialogTest : public PackageTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since the files below are written to the machine it
        // prepares.
        PackageTest::SetUp();
        // Round sizes of 1,000,000 and 2,500,000 bytes let the estimates be worked out by hand in
        // the tests below.
        picture("C:\\Shows\\sun.jpg", QByteArray(1000000, 's'));
        picture("C:\\Other\\sea.jpg", QByteArray(2500000, 'e'));
        // One picture is listed by its bare name and one by its full path in another folder, so
        // both ways of finding a picture are covered.
        writeShow("C:\\Shows\\beach.cvq", {{"sun.jpg", "Sun"}, {"C:\\Other\\sea.jpg", "Sea"}});
        writeShow("C:\\Shows\\alps.cvq", {{"sun.jpg", ""}});
        writeShow(machine.programDir() + "SLIDES\\demo.cvq", {{"x.jpg", ""}});
    }
    // Writes corvala.ini with this section as its content. Keys left out take the dialog's
    // defaults. It has to run before open() to have an effect.
    void storePackage(const QByteArray& section)
    {
        machine.writeFile(machine.programDir() + "corvala.ini", "[Package]\r\n" + section);
    }
    PackageFrm& open()
    {
        PackageFrm& f = PackageFrm::instance();
        f.Show();
        QCoreApplication::processEvents();
        return f;
    }
    // An index below zero means that nothing is selected. The null string returned then compares
    // equal to "" in the expectations.
    static QString selected(PackageFrm& f) { return f.File1->ListIndex() < 0 ? QString() : f.File1->List(f.File1->ListIndex()); }
    // Sends the enter and drop events straight to the target, without QApplication passing them on
    // to a parent. The widget named must therefore handle the drop itself.
    void drop(QWidget* target, const QStringList& files)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(machine.host(f));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // event() is protected in QWidget but public in QObject. The call through the base is
        // virtual and still reaches the widget's own handler.
        static_cast<QObject*>(target)->event(&enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(target)->event(&event);
    }
};

TEST_F(PackageDialogTest, OpensOnTheStoredShowWithTheStoredNameAndSize)
{
    // The source is stored as BEACH.CVQ while the file is beach.cvq, so selecting it on opening
    // must ignore letter case.
    storePackage("PackageName=Holiday\r\nPackageSource=C:\\Shows\\BEACH.CVQ\r\nPackageDestination=C:\\Gone\\\r\n"
                 "PackageSize=12.0\r\nPackageScreenSaver=True\r\nPackageDefaultSaver=False\r\nPackageShortcut=True\r\n");
    PackageFrm& f = open();
    EXPECT_EQ(f.Caption(), "Corvala - [Package Slide Show]");
    EXPECT_EQ(f.Dir1->Path(), "C:\\Shows");
    EXPECT_EQ(selected(f), "beach.cvq");
    // The boxes keep what was stored, not the selected file's name.
    EXPECT_EQ(f.txtName->Text(), "Holiday");
    EXPECT_EQ(f.txtSize->Text(), "12.0");
    // "Holiday" has seven letters, so the whole name is selected and typing replaces it.
    EXPECT_EQ(f.txtName->SelLength(), 7);
    EXPECT_EQ(f.CheckScreenSaver->Value(), ui::kChecked);
    EXPECT_TRUE(f.CheckMakeDefault->isEnabled());
    EXPECT_EQ(f.CheckMakeDefault->Value(), ui::kUnchecked);
    EXPECT_EQ(f.CheckShortcut->Value(), ui::kChecked);
    // A package folder that is gone: the program folder, without a message.
    EXPECT_EQ(platform::withBackslash(f.Dir2->Path()), machine.programDir());
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    // A click on another show names the package after it and empties the size.
    QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, {}, f.File1->visualItemRect(f.File1->item(0)).center());
    EXPECT_EQ(selected(f), "alps.cvq");
    EXPECT_EQ(f.txtName->Text(), "alps");
    EXPECT_EQ(f.txtSize->Text(), "");
}

TEST_F(PackageDialogTest, StoredFoldersInAnotherCaseOpenAsTheirFoldersSpellThem)
{
    // Both levels are created with their real spelling, so the second case has to correct each
    // part of the path and not just the last.
    machine.makeDir("C:\\Pack\\Out\\");
    struct Case {
        QByteArray stored;
        QString pane;
    } cases[] = {
        {"C:\\PACK\\", "C:\\Pack"},
        {"C:\\pack\\OUT\\", "C:\\Pack\\Out"},
        {"C:\\Pack\\", "C:\\Pack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        storePackage("PackageSource=C:\\SHOWS\\Beach.cvq\r\nPackageDestination=" + c.stored + "\r\n");
        PackageFrm& f = open();
        EXPECT_EQ(f.Dir1->Path(), "C:\\Shows");
        EXPECT_EQ(selected(f), "beach.cvq");
        EXPECT_EQ(f.Dir2->Path(), c.pane);
        EXPECT_TRUE(UiSeams::msgBoxes().empty());
        // Closing keeps the folder as it is spelled.
        f.closeByUser();
        settle();
        EXPECT_EQ(platform::GetPrivateProfileString("Package", "PackageDestination", "?", machine.programDir() + "corvala.ini"),
                  c.pane + "\\");
    }
}

// The stored source folder does not exist in either case. The last show's folder is tried next,
// with that show selected, and without a last show the program folder opens with nothing selected.
TEST_F(PackageDialogTest, AVanishedSourceFolderFallsBackToTheLastShowThenTheProgramFolder)
{
    struct Case {
        QString lastShow;
        QString folder;
        QString selected;
    } cases[] = {
        {"C:\\Shows\\alps.cvq", "C:\\Shows", "alps.cvq"},
        {"", machine.programDir().chopped(1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastShow.toStdString());
        storePackage("PackageSource=C:\\Gone\\beach.cvq\r\n");
        // Set before open(), since the fallback is chosen while the form is opening.
        gLastSlideShow = c.lastShow;
        PackageFrm& f = open();
        EXPECT_EQ(f.Dir1->Path(), c.folder);
        EXPECT_EQ(selected(f), c.selected);
        // With no destination stored, the package pane starts in the same folder as the source
        // pane.
        EXPECT_EQ(platform::withBackslash(f.Dir2->Path()), platform::withBackslash(c.folder));
        EXPECT_EQ(gPackageSource, "");
        // Closing writes back what was read, with the vanished source emptied.
        f.closeByUser();
        settle();
        // The default "?" tells a key that was written empty from one that is missing.
        EXPECT_EQ(platform::GetPrivateProfileString("Package", "PackageSource", "?", machine.programDir() + "corvala.ini"), "");
        EXPECT_EQ(platform::GetPrivateProfileString("Package", "PackageName", "?", machine.programDir() + "corvala.ini"), "Untitled");
    }
}

TEST_F(PackageDialogTest, ClosingShowsTheMainWindowOnTopAgain)
{
    // Turns the startup tips off before the main window is created.
    platform::SaveSetting("CorvMain", "Settings", "Show Tips at Startup", "0");
    MainViewFrm& m = MainViewFrm::instance();
    // Hidden beforehand, so its being visible at the end can only come from closing the dialog.
    m.Hide();
    gTopMostWindow = platform::True;
    PackageFrm& f = open();
    f.closeByUser();
    settle();
    EXPECT_FALSE(PackageFrm::isLoaded());
    EXPECT_TRUE(m.Visible());
    EXPECT_TRUE(m.TopMost());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(PackageDialogTest, SizeEstimate)
{
    const QString unknown = "Unknown";
    struct Case {
        const char* what;
        // The slides are written into beach.cvq for each case. An empty message below means that
        // no box may appear.
        QList<QPair<QString, QString>> slides;
        QString size;
        QString message;
    } cases[] = {
        // 1,000,000 + 2,500,000 + 6,000,000 + the show file.
        {"example", {{"sun.jpg", ""}, {"C:\\Other\\sea.jpg", ""}}, "9.5", ""},
        // Found by its bare name in the show's folder.
        {"bare name", {{"C:\\Moved\\sun.jpg", ""}}, "7.0", ""},
        // Entries are written in any letter case: the bare name too.
        {"bare name in another case", {{"C:\\Moved\\SUN.JPG", ""}}, "7.0", ""},
        {"entries in another case", {{"Sun.Jpg", ""}, {"c:\\OTHER\\SEA.jpg", ""}}, "9.5", ""},
        {"missing", {{"sun.jpg", ""}, {"C:\\Nowhere\\lost.jpg", ""}}, unknown,
         "The selected slide show is missing an image, unable to calculate package size...\r\n\r\nFile not found: lost.jpg"},
        {"empty", {}, unknown, "The selected slide show does not contain any images, unable to calculate package size..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeShow("C:\\Shows\\beach.cvq", c.slides);
        storePackage("PackageSource=C:\\Shows\\beach.cvq\r\n");
        PackageFrm& f = open();
        // Recorded boxes pile up over the cases, as nothing resets them here. The mark limits the
        // comparison to those shown after this point.
        const size_t mark = shownSoFar();
        if (!c.message.isEmpty())
            UiSeams::answerMsgBox(ui::kOK);
        // A number already in the box must give way to the result, also when the result is
        // Unknown.
        f.txtSize->setText("42");
        click(f.CmdSize);
        EXPECT_EQ(f.txtSize->Text(), c.size);
        EXPECT_EQ(prompts(mark), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        // The result is left selected in full: 3 characters for "9.5", 7 for "Unknown".
        EXPECT_EQ(f.txtSize->SelLength(), f.txtSize->Text().size());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        f.Unload();
        settle();
    }
}

TEST_F(PackageDialogTest, SizeEstimateOfAShowBeyondTwoGigabytes)
{
    QFile big(machine.host("C:\\Shows\\big.jpg"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(3000000000LL)); // sparse
    big.close();
    writeShow("C:\\Shows\\beach.cvq", {{"big.jpg", ""}, {"sun.jpg", ""}});
    storePackage("PackageSource=C:\\Shows\\beach.cvq\r\n");
    PackageFrm& f = open();
    click(f.CmdSize);
    // 3,000,000,000 + 1,000,000 + 6,000,000 bytes make 3,007.0 with a thousands separator. The sum
    // is beyond the 2,147,483,647 a signed 32-bit number can hold, so the total needs a wider
    // type.
    EXPECT_EQ(f.txtSize->Text(), "3,007.0");
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

TEST_F(PackageDialogTest, AShowThatCannotBeReadHasNoSize)
{
    // Replaces the valid show from SetUp with text that the reader rejects.
    machine.writeFile("C:\\Shows\\beach.cvq", "not a show\r\n");
    storePackage("PackageSource=C:\\Shows\\beach.cvq\r\n");
    PackageFrm& f = open();
    // The reader's own message about the file, then the box says Unknown.
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdSize);
    EXPECT_EQ(f.txtSize->Text(), "Unknown");
    // Exactly one box: the estimate adds no message of its own to the reader's.
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
}

TEST_F(PackageDialogTest, NoShowOrNoSelectionRefusesTheEstimate)
{
    storePackage("PackageSource=C:\\Empty\\x.cvq\r\n");
    // The folder has to exist but hold no show, which leads to the first of the two messages.
    machine.makeDir("C:\\Empty\\");
    PackageFrm& f = open();
    f.Drive1->setDrive("C:");
    f.Dir1->setPath("C:\\Empty");
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdSize);
    f.Dir1->setPath("C:\\Shows");
    // C:\Shows does hold shows, so clearing the selection is what leads to the second message.
    f.File1->setListIndex(-1);
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdSize);
    EXPECT_EQ(prompts(), QStringList({"No slide show files could be found in the source directory, unable to estimate size of "
                                      "package.\r\n\r\nCreate and/or select a slide show file and then try again...",
                                      "A slide show file has not be selected, unable to estimate size of package.\r\n\r\nCreate "
                                      "and/or select a slide show file and then try again..."}));
    EXPECT_EQ(UiSeams::msgBoxes().at(0).title, "Corvala - [Package Slide Show]");
    EXPECT_EQ(UiSeams::msgBoxes().at(0).icon(), ui::kInformation);
}

TEST_F(PackageDialogTest, OptionsAndHelp)
{
    PackageFrm& f = open();
    EXPECT_FALSE(f.CheckMakeDefault->isEnabled());
    EXPECT_EQ(f.CheckMakeDefault->Value(), ui::kChecked); // the default saver is on by default
    // Clicks 6 pixels from the left edge at mid height, where the check box itself is drawn.
    const auto tick = [&] { QTest::mouseClick(f.CheckScreenSaver, Qt::LeftButton, {}, QPoint(6, f.CheckScreenSaver->height() / 2)); };
    tick();
    EXPECT_TRUE(f.CheckMakeDefault->isEnabled());
    tick();
    EXPECT_FALSE(f.CheckMakeDefault->isEnabled());
    // Unticking the screen saver disables the dependent option but leaves its tick, so the choice
    // is there again when it is enabled.
    EXPECT_EQ(f.CheckMakeDefault->Value(), ui::kChecked);

    // Drops calls recorded earlier, so that the count of one belongs to this click.
    corvtest::RecordingHelp::clear();
    click(f.CmdHelp);
    const auto calls = corvtest::RecordingHelp::calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].command, platform::HELP_CONTEXT);
    EXPECT_EQ(calls[0].data, 860);
}

TEST_F(PackageDialogTest, DeleteKeyDeletesTheSelectedShow)
{
    gRecentShow[1] = "C:\\Shows\\alps.cvq";
    // Answers yes to the delete confirmation in place of a prompt. The handler is global and is
    // taken out again right after the key press, or it would confirm deletions in later tests too.
    platform::setDeleteConfirmHandler([](const QString&, bool) { return true; });
    storePackage("PackageSource=C:\\Shows\\alps.cvq\r\n");
    PackageFrm& f = open();
    ASSERT_EQ(selected(f), "alps.cvq");
    QTest::keyClick(f.File1, Qt::Key_Delete);
    platform::setDeleteConfirmHandler({});
    EXPECT_FALSE(platform::fileExists("C:\\Shows\\alps.cvq"));
    EXPECT_EQ(gRecentShow[1], "");
    // The selection moves on to the remaining show, and the package name follows it as it does
    // after a click.
    EXPECT_EQ(selected(f), "beach.cvq");
    EXPECT_EQ(f.txtName->Text(), "beach");

    // Nothing selected: the message, nothing deleted.
    f.File1->setListIndex(-1);
    UiSeams::answerMsgBox(ui::kOK);
    // No confirm handler is installed any more: with nothing selected, the key must end at the
    // message before a deletion starts.
    QTest::keyClick(f.File1, Qt::Key_Delete);
    EXPECT_EQ(prompts().back(), "Unable to delete file by pressing the delete key, nothing is selected in the file list...");
    EXPECT_TRUE(platform::fileExists("C:\\Shows\\beach.cvq"));
}

TEST_F(PackageDialogTest, DroppedShowsShortcutsAndOtherFiles)
{
    corvtest::LnkBuilder lnk;
    lnk.localBase = "C:\\Shows\\alps.cvq";
    machine.writeFile("C:\\Desk\\alps.LNK", lnk.build());
    // The folder holds a show, but not the b.cvq that is dropped later. This separates a missing
    // file from an empty folder.
    machine.writeFile("C:\\Mixed\\a.cvq", "x");
    PackageFrm& f = open();
    // The dialog starts in the program folder, so the later C:\Shows can only come from the drop.
    ASSERT_EQ(f.Dir1->Path(), machine.programDir().chopped(1));

    // A shortcut to a show, on the name box: the show is selected in its folder.
    drop(f.txtName, {"C:\\Desk\\alps.LNK"});
    EXPECT_EQ(f.Dir1->Path(), "C:\\Shows");
    EXPECT_EQ(selected(f), "alps.cvq");
    EXPECT_EQ(f.txtName->Text(), "alps");

    // A show named in another letter case than its file: that show.
    drop(f.Frame1, {"C:\\SHOWS\\Beach.CVQ"});
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(f.Dir1->Path(), "C:\\Shows");
    EXPECT_EQ(selected(f), "beach.cvq");
    // Goes back to alps.cvq, so that the refused picture below can be seen to leave the selection
    // alone.
    drop(f.txtName, {"C:\\Desk\\alps.LNK"});

    // A picture: not a show, nothing changes.
    UiSeams::answerMsgBox(ui::kOK);
    drop(f.Frame1, {"C:\\Shows\\sun.jpg"});
    EXPECT_EQ(prompts(), QStringList{"The file that was dropped here is not a valid Corvala slide show (.CVQ) file."});
    EXPECT_EQ(selected(f), "alps.cvq");

    // A show whose folder holds other shows but not that one.
    UiSeams::answerMsgBox(ui::kOK);
    drop(f.Label5, {"C:\\Mixed\\b.cvq"});
    EXPECT_EQ(prompts().back(), "The file that was dropped here may have been deleted, unable to locate specified slide show file...");
    EXPECT_EQ(UiSeams::msgBoxes().back().icon(), ui::kCritical);
    // The source pane has already moved to the dropped file's folder when the show turns out to be
    // missing, and it stays there.
    EXPECT_EQ(f.Dir1->Path(), "C:\\Mixed");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

} // namespace
