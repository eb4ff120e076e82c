// Saving and loading the editor's show through its dialogs, and what a failed load or a
// refused name leaves behind.
#include "EditorTest.h"

#include <QCloseEvent>
#include <QDir>

#include "editor/DeleteSlideFrm.h"
#include "slideshow/SlideShowFile.h"

namespace editortest {
namespace {

class FilesTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        machine.makeDir(QStringLiteral("C:\\Shows"));
        open();
    }
    // Save As with a typed name into a folder, answering the dialog's questions.
    void saveAs(const QString& folder, const QString& name, std::vector<int> answers = {ui::kYes})
    {
        UiSeams::answerModalForm(QStringLiteral("SaveSlideFile"), [folder, name, answers](ui::Form& f) {
            auto& d = static_cast<SaveSlideFile&>(f);
            d.Dir1->setPath(folder);
            d.txtFilename->setText(name);
            for (int a : answers)
                UiSeams::answerMsgBox(a);
            QTest::mouseClick(d.CmdOK, Qt::LeftButton);
        });
        click(ed().CmdSaveAs);
    }
    // Load through the browse dialog, choosing the file of that name.
    void load(const QString& folder, const QString& name)
    {
        UiSeams::answerModalForm(QStringLiteral("LoadSlideFile"), [folder, name](ui::Form& f) {
            auto& d = static_cast<LoadSlideFile&>(f);
            d.Dir1->setPath(folder);
            for (int i = 0; i < d.File1->ListCount(); ++i)
                if (d.File1->List(i) == name)
                    d.File1->setListIndex(i);
            QTest::mouseClick(d.CmdOK, Qt::LeftButton);
        });
        click(ed().CmdLoad);
    }
};

TEST_F(FilesTest, SaveThenLoadGivesTheSameShow)
{
    show({"C:\\Pics\\a.jpg", "C:\\Pics\\b.jpg", "C:\\Pics\\c.jpg"}, {"first", "", "third, with a comma"});
    gSlideShowChanged = platform::True;
    gSlideInterval = 9;
    gRandomSlides = platform::True;
    gShowDescription = platform::True;
    saveAs(QStringLiteral("C:\\Shows"), QStringLiteral("Trip"));
    EXPECT_FALSE(SaveSlideFile::isLoaded());
    EXPECT_EQ(ed().lblFilename->Caption(), "C:\\Shows\\Trip.cvq");
    EXPECT_EQ(gLastSlideShow, "C:\\Shows\\Trip.cvq");
    EXPECT_EQ(gSlideShowChanged, platform::False);
    EXPECT_EQ(gRecentShow[1], "C:\\Shows\\Trip.cvq");

    // A fresh editor, other settings, then Load.
    ed().Unload();
    gSlideInterval = 1;
    gRandomSlides = platform::False;
    gShowDescription = platform::False;
    open();
    load(QStringLiteral("C:\\Shows"), QStringLiteral("Trip.cvq"));
    EXPECT_EQ(entries(), (QStringList{"C:\\Pics\\a.jpg", "C:\\Pics\\b.jpg", "C:\\Pics\\c.jpg"}));
    EXPECT_EQ(descriptions(3), (QStringList{"first", "", "third, with a comma"}));
    EXPECT_EQ(gSlideInterval, 9);
    EXPECT_EQ(gRandomSlides, platform::True);
    EXPECT_EQ(gShowDescription, platform::True);
    EXPECT_EQ(ed().lblFilename->Caption(), "C:\\Shows\\Trip.cvq");
    EXPECT_EQ(ed().lblNumSlides->Caption(), "3 slides (images) total...");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// The close box pressed while the save copies the pictures: the Save dialog has hidden and
// the editor is active again, but its save is not over. The editor stays, the save is whole.
TEST_F(FilesTest, CloseBoxWhileTheSaveCopiesKeepsTheEditorAndTheSaveWhole)
{
    show({"C:\\Pics\\a.jpg", "C:\\Pics\\b.jpg", "C:\\Pics\\c.jpg"}, {"one", "two", "three"});
    gSlideShowChanged = platform::True;
    gSaveSlides = platform::True;
    const auto closeBox = [] {
        // What the window system sends once the dialog is gone: the editor's activation, then
        // the close request of its frame.
        QCoreApplication::postEvent(&SlideLoadFrm::instance(), new QEvent(QEvent::WindowActivate));
        QCoreApplication::postEvent(&SlideLoadFrm::instance(), new QCloseEvent);
    };
    UiSeams::answerModalForm(QStringLiteral("SaveSlideFile"), [closeBox](ui::Form& f) {
        auto& d = static_cast<SaveSlideFile&>(f);
        d.Dir1->setPath(QStringLiteral("C:\\Shows"));
        d.txtFilename->setText(QStringLiteral("Trip"));
        UiSeams::answerMsgBox(ui::kYes);           // the name is right
        UiSeams::answerMsgBox(ui::kYes, closeBox); // copy the pictures
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    });
    click(ed().CmdSaveAs);
    QCoreApplication::processEvents();

    ASSERT_TRUE(SlideLoadFrm::isLoaded());
    EXPECT_TRUE(ed().isVisible());
    EXPECT_EQ(ed().lblFilename->Caption(), "C:\\Shows\\Trip.cvq");
    EXPECT_EQ(entries(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(gSlideShowChanged, platform::False);
    const QString written = QString::fromLatin1(machine.readFile(QStringLiteral("C:\\Shows\\Trip.cvq")));
    EXPECT_TRUE(written.contains(QStringLiteral("\"c.jpg\"\r\n\"three\"")));
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Shows\\") + name), "x") << name;
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// What Esc answers in Save As' questions: No to the name (nothing is written, the dialog
// stays); nothing in the copy question, where both answers write the show and No also turns
// copying off for good.
TEST_F(FilesTest, EscInSaveAsQuestionsWritesNothing)
{
    machine.writeFile(QStringLiteral("C:\\Shows\\Trip.cvq"), "old");
    show({"C:\\Pics\\a.jpg"}, {"one"});
    gSlideShowChanged = platform::True;
    gSaveSlides = platform::True;
    saveAs(QStringLiteral("C:\\Shows"), QStringLiteral("Trip"), {ui::kYes, ui::kNo});
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].prompt.endsWith("Replace this file?")) << shown[0].prompt.toStdString();
    EXPECT_EQ(shown[0].escape, ui::kNo);
    EXPECT_EQ(shown[1].prompt, "Save a copy of all images in the slide show directory?");
    EXPECT_EQ(shown[1].buttons, ui::kYesNo + ui::kQuestion);
    EXPECT_EQ(shown[1].escape, 0) << "Esc leaves the copy question open";
}

TEST_F(FilesTest, ANameThatCannotNameAVisibleFileIsRefused)
{
    show({"C:\\Pics\\a.jpg"});
    gSlideShowChanged = platform::True;
    const QString path = "The filename may not include a path (\\, / or :).";
    const QString hidden = "The filename may not start with a period (.).";
    const QString pattern = "The filename may not contain an asterisk (*) or a question mark (?).";
    const struct {
        const char* name;
        QString why;
    } cases[] = {
        {"..\\evil", path}, {"sub/x", path}, {"D:x", path}, {"..", hidden}, {".", hidden}, {".cvq", hidden}, {".Trip", hidden},
        {"a\tb", "The filename may not hold control characters."}, {"star*?", pattern}, {"what?.cvq", pattern},
    };
    for (const auto& c : cases) {
        const char* name = c.name;
        SCOPED_TRACE(name);
        UiSeams::answerModalForm(QStringLiteral("SaveSlideFile"), [&c, name](ui::Form& f) {
            auto& d = static_cast<SaveSlideFile&>(f);
            d.Dir1->setPath(QStringLiteral("C:\\Shows"));
            d.txtFilename->setText(QString::fromLatin1(name));
            UiSeams::answerMsgBox(ui::kOK);
            QTest::mouseClick(d.CmdOK, Qt::LeftButton);
            EXPECT_TRUE(d.Loaded()); // stays open with the name
            EXPECT_EQ(corvtest::UiSeams::msgBoxes().back().prompt, "Unable to save the slide show as:\r\n\r\n" + QString::fromLatin1(name) +
                                                                       "\r\n\r\n" + c.why + "\r\n\r\nEnter another filename and then try again...");
            d.Unload();
        });
        click(ed().CmdSaveAs);
    }
    EXPECT_TRUE(platform::listFiles(QStringLiteral("C:\\Shows\\"), QStringLiteral("*")).isEmpty());
    EXPECT_TRUE(platform::listFiles(QStringLiteral("C:\\"), QStringLiteral("*.cvq")).isEmpty());
    EXPECT_EQ(gSlideShowChanged, platform::True);
}

TEST_F(FilesTest, AFailedLoadLeavesTheEditorAsItWas)
{
    machine.writeFile(QStringLiteral("C:\\Shows\\bad.cvq"), "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n0\r\n\"\"\r\n0\r\n0\r\n3\r\n");
    ed().lblFilename->setCaption(QStringLiteral("C:\\Shows\\mine.cvq"));
    show({"C:\\Pics\\a.jpg", "C:\\Pics\\b.jpg"}, {"one", "two"});
    gSlideShowChanged = platform::True;
    gSlideInterval = 11;
    UiSeams::answerMsgBox(ui::kYes);  // load anyway
    UiSeams::answerMsgBox(ui::kOK);   // the reader's message
    load(QStringLiteral("C:\\Shows"), QStringLiteral("bad.cvq"));
    EXPECT_TRUE(lastPrompt().startsWith("An error occurred while reading the Slide Show file header."));
    EXPECT_EQ(entries(), (QStringList{"C:\\Pics\\a.jpg", "C:\\Pics\\b.jpg"}));
    EXPECT_EQ(descriptions(2), (QStringList{"one", "two"}));
    EXPECT_EQ(ed().lblFilename->Caption(), "C:\\Shows\\mine.cvq");
    EXPECT_EQ(gSlideShowChanged, platform::True);
    EXPECT_EQ(gSlideInterval, 11);
}

TEST_F(FilesTest, RelativeSlidesKeepTheirPicturesWhenSavedElsewhere)
{
    machine.writeFile(QStringLiteral("C:\\Old\\p.jpg"), "x");
    ed().lblFilename->setCaption(QStringLiteral("C:\\Old\\show.cvq"));
    show({"p.jpg"}, {"d"});
    gSlideShowChanged = platform::True;
    gSaveSlides = platform::False;
    saveAs(QStringLiteral("C:\\Shows"), QStringLiteral("moved.cvq"));
    EXPECT_EQ(entries(), QStringList{"C:\\Old\\p.jpg"});
    EXPECT_TRUE(machine.readFile(QStringLiteral("C:\\Shows\\moved.cvq")).contains("\"C:\\Old\\p.jpg\""));
}

TEST_F(FilesTest, SaveQuestionsAndMessages)
{
    // Empty list, unchanged show, then the update question answered No.
    UiSeams::answerMsgBox(ui::kOK);
    click(ed().CmdSave);
    EXPECT_EQ(lastPrompt(), "There are no slides in the View List to save.\r\n\r\nAdd files to the list and then try again...");
    show({"C:\\Pics\\a.jpg"});
    gSlideShowChanged = platform::False;
    UiSeams::answerMsgBox(ui::kOK);
    click(ed().CmdSave);
    EXPECT_EQ(lastPrompt(), "The current slide show has not changed, nothing to save...");
    ed().lblFilename->setCaption(QStringLiteral("C:\\Shows\\t.cvq"));
    gSlideShowChanged = platform::True;
    UiSeams::answerMsgBox(ui::kNo);
    click(ed().CmdSave);
    EXPECT_EQ(lastPrompt(), "About to update the slide show file:\r\n\r\nC:\\Shows\\t.cvq\r\n\r\nAre you sure?");
    EXPECT_EQ(boxes().back().buttons, ui::kYesNo + ui::kQuestion);
    EXPECT_FALSE(machine.readFile(QStringLiteral("C:\\Shows\\t.cvq")).size() > 0);
    // Yes writes it.
    UiSeams::answerMsgBox(ui::kYes);
    click(ed().CmdSave);
    EXPECT_TRUE(machine.readFile(QStringLiteral("C:\\Shows\\t.cvq")).startsWith("\"Corvala Slide Show\""));
    EXPECT_EQ(gSlideShowChanged, platform::False);
}

TEST_F(FilesTest, RecentDialogAsksForTheFloppyAndSwitchesBack)
{
    gRecentShow[1] = QStringLiteral("A:\\trip.cvq");
    UiSeams::answerModalForm(QStringLiteral("LoadSlideFile"), [](ui::Form& f) {
        QTest::mouseClick(static_cast<LoadSlideFile&>(f).CmdRecent, Qt::LeftButton);
    });
    UiSeams::answerModalForm(QStringLiteral("LoadRecentFile"), [](ui::Form& f) {
        auto& d = static_cast<LoadRecentFile&>(f);
        EXPECT_EQ(d.ListRecent->List(0), "A:\\trip.cvq");
        UiSeams::answerMsgBox(ui::kCancel);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
        EXPECT_EQ(corvtest::UiSeams::msgBoxes().back().prompt,
                  "Insert the disk that contains the file:\r\n\r\ntrip.cvq\r\n\r\n...into Floppy Drive A:\\\r\n\r\n"
                  "Press the \"OK\" button to continue.");
        EXPECT_TRUE(d.Loaded());
        QTest::mouseClick(d.CmdBrowse, Qt::LeftButton);
    });
    UiSeams::answerModalForm(QStringLiteral("LoadSlideFile"), [](ui::Form& f) {
        QTest::mouseClick(static_cast<LoadSlideFile&>(f).CmdCancel, Qt::LeftButton);
    });
    click(ed().CmdLoad);
    EXPECT_EQ(UiSeams::modalForms(), (QStringList{"LoadSlideFile", "LoadRecentFile", "LoadSlideFile"}));
}

// The load dialogs' own OK-only messages answer 1 (OK), as the switch button's request does:
// Cancel afterwards ends the Load command without opening the other dialog.
TEST_F(FilesTest, CancelAfterADialogsOwnMessageOpensNothingElse)
{
    machine.makeDir(QStringLiteral("C:\\Empty"));
    struct Case {
        const char* name;
        QStringList recent;
        bool viaRecent; // the message is the recent dialog's
        QString message;
        QStringList forms;
    };
    const std::vector<Case> cases = {
        {"no show files in the folder", {}, false, "There are no slide show files in the selected directory to load...", {"LoadSlideFile"}},
        {"nothing selected in the folder", {}, false, "Select a slide show file to load first...", {"LoadSlideFile"}},
        {"no recent shows", {}, true, "There are no slide shows in the recent files list to load...", {"LoadSlideFile", "LoadRecentFile"}},
        {"no recent show selected", {"C:\\Shows\\a.cvq"}, true, "Select a slide show file to load first...",
         {"LoadSlideFile", "LoadRecentFile"}},
    };
    machine.writeFile(QStringLiteral("C:\\Shows\\a.cvq"), "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype formsBefore = UiSeams::modalForms().size();
        for (int i = 1; i <= RecentShowCount; ++i)
            gRecentShow[i] = c.recent.value(i - 1);
        const bool emptyFolder = QString::fromLatin1(c.name).startsWith("no show");
        const auto tryOkThenCancel = [](QWidget* ok, QWidget* cancel) {
            UiSeams::answerMsgBox(ui::kOK);
            QTest::mouseClick(ok, Qt::LeftButton);
            QTest::mouseClick(cancel, Qt::LeftButton);
        };
        UiSeams::answerModalForm(QStringLiteral("LoadSlideFile"), [&](ui::Form& f) {
            auto& d = static_cast<LoadSlideFile&>(f);
            d.Dir1->setPath(emptyFolder ? QStringLiteral("C:\\Empty") : QStringLiteral("C:\\Shows"));
            if (c.viaRecent) {
                QTest::mouseClick(d.CmdRecent, Qt::LeftButton);
                return;
            }
            d.File1->setListIndex(-1);
            tryOkThenCancel(d.CmdOK, d.CmdCancel);
        });
        if (c.viaRecent)
            UiSeams::answerModalForm(QStringLiteral("LoadRecentFile"), [&](ui::Form& f) {
                auto& d = static_cast<LoadRecentFile&>(f);
                d.ListRecent->setListIndex(-1);
                tryOkThenCancel(d.CmdOK, d.CmdCancel);
            });
        click(ed().CmdLoad);
        EXPECT_EQ(lastPrompt(), c.message);
        EXPECT_EQ(UiSeams::modalForms().mid(formsBefore), c.forms);
        EXPECT_EQ(ed().lblFilename->Caption(), "Untitled.cvq");
        UiSeams::verifyAllAnswered();
    }
}

// C:\RS2 holds saver.cvq and SAVER.CVQ, two shows. Load, Save As and Delete Slide Show start on
// the editor's or the last show with the entry of that very name selected; a spelling of neither
// selects the first that differs only in letter case.
TEST_F(FilesTest, DialogsStartOnTheEntryOfThatVeryName)
{
    // By host path: a drive path would find the first file again in any letter case.
    const QString folder = machine.makeDir(QStringLiteral("C:\\RS2"));
    for (const char* n : {"SAVER.CVQ", "saver.cvq", "aaa.cvq"})
        machine.writeHostFile(folder + "/" + n, "x");
    const struct {
        const char* dialog;
        std::function<void()> open;
        std::function<ui::FileListBox*(ui::Form&)> list;
        std::function<ui::CommandButton*(ui::Form&)> cancel;
    } dialogs[] = {
        {"LoadSlideFile", [this] { click(ed().CmdLoad); }, [](ui::Form& f) { return static_cast<LoadSlideFile&>(f).File1; },
         [](ui::Form& f) { return static_cast<LoadSlideFile&>(f).CmdCancel; }},
        {"SaveSlideFile", [this] { click(ed().CmdSaveAs); }, [](ui::Form& f) { return static_cast<SaveSlideFile&>(f).File1; },
         [](ui::Form& f) { return static_cast<SaveSlideFile&>(f).CmdCancel; }},
        {"DeleteSlideFrm", [this] { key(ed().ListView, Qt::Key_Delete, Qt::ShiftModifier); },
         [](ui::Form& f) { return static_cast<DeleteSlideFrm&>(f).File1; }, [](ui::Form& f) { return static_cast<DeleteSlideFrm&>(f).CmdCancel; }},
    };
    for (const char* name : {"saver.cvq", "SAVER.CVQ", "Saver.cvq"}) {
        const QString path = QStringLiteral("C:\\RS2\\") + name;
        show({"C:\\Pics\\a.jpg"});
        ed().setFilenameCaption(path);
        gLastSlideShow = path;
        gSlideShowChanged = platform::False;
        for (const auto& d : dialogs) {
            SCOPED_TRACE(std::string(d.dialog) + " on " + name);
            QString selected, typed;
            UiSeams::answerModalForm(QString::fromLatin1(d.dialog), [&](ui::Form& f) {
                ui::FileListBox* list = d.list(f);
                selected = list->List(list->ListIndex());
                if (auto* save = dynamic_cast<SaveSlideFile*>(&f))
                    typed = save->txtFilename->text();
                QTest::mouseClick(d.cancel(f), Qt::LeftButton);
            });
            d.open();
            const bool save = QString::fromLatin1(d.dialog) == "SaveSlideFile";
            // A show that is gone is not found again in a twin: Load and Delete select the
            // first show, Save none, with the show's own name in the box.
            if (QString::fromLatin1(name) == "Saver.cvq")
                EXPECT_EQ(selected, save ? "" : "aaa.cvq");
            else
                EXPECT_EQ(selected, name);
            if (save)
                EXPECT_EQ(typed, name); // the name a save would write
        }
    }
    EXPECT_TRUE(boxes().empty()) << lastPrompt().toStdString();
}

// A drive whose current folder was removed (Delete Slide Show of the folder the editor's show
// was in) opens at its root when it is chosen in the Load dialog.
TEST_F(FilesTest, ChoosingADriveWhoseCurrentFolderIsGoneOpensItsRoot)
{
    machine.writeFile(QStringLiteral("A:\\root.cvq"), "x");
    machine.makeDir(QStringLiteral("A:\\Trip"));
    platform::Drives::setCurrentDir(QStringLiteral("A:\\Trip"));
    QDir(machine.host(QStringLiteral("A:\\Trip"))).removeRecursively();
    UiSeams::answerModalForm(QStringLiteral("LoadSlideFile"), [](ui::Form& f) {
        auto& d = static_cast<LoadSlideFile&>(f);
        ASSERT_EQ(d.Drive1->Drive().left(2).toUpper(), "C:");
        // The drive list holds A: before C:; the arrow key chooses it as a person would.
        d.Drive1->setFocus();
        QTest::keyClick(d.Drive1, Qt::Key_Up);
        EXPECT_EQ(d.Drive1->Drive().left(2).toUpper(), "A:");
        EXPECT_EQ(d.Dir1->Path(), "A:\\");
        EXPECT_EQ(d.File1->List(0), "root.cvq");
        QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    });
    click(ed().CmdLoad);
    EXPECT_TRUE(boxes().empty()) << lastPrompt().toStdString();
}

} // namespace
} // namespace editortest
