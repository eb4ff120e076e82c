// The editor's slides are kept names: a show's entries take their spelling once, when the show
// is read (or the slide added), and from then on every window takes them exactly. A slide whose
// file went outside the program is missing, whatever a case twin beside it (A.BMP for a.bmp)
// holds; the show the editor keeps is that very file; a slide is written relative only when it
// lies in the show's folder as that folder is spelled.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <functional>

#include "EditorTest.h"

#include "editor/frmSlideCopyImages.h"
#include "platform/Shell.h"

namespace editortest {
namespace {

const QString kB = QStringLiteral("\r\n\r\n");

class KeptSlidesTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        gUseRecycleBin = platform::False;
        gSaveSlides = platform::False;
        platform::setDeleteConfirmHandler([](const QString&, bool) { return true; });
    }
    void TearDown() override
    {
        platform::setDeleteConfirmHandler({});
        EditorTest::TearDown();
    }

public:
    void picture(const QString& path, int w, int h)
    {
        machine.makeDir(platform::parentFolder(path));
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(machine.host(path), "BMP"));
    }
    // Loads a show through the Load dialog, as a person does.
    void load(const QString& folder, const QString& name)
    {
        gSlideShowChanged = platform::False;
        UiSeams::answerModalForm("LoadSlideFile", [folder, name](ui::Form& form) {
            auto& f = static_cast<LoadSlideFile&>(form);
            f.Dir1->setPath(folder);
            f.File1->setListIndex(f.File1->Items().indexOf(name));
            QTest::keyClick(f.File1, Qt::Key_Return);
        });
        click(ed().CmdLoad);
    }
    void select(ui::ListBox* list, const QString& name)
    {
        const int row = list->Items().indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        clickItem(list, row);
    }
    QStringList prompts() const
    {
        QStringList out;
        for (const auto& b : boxes())
            out << b.prompt;
        return out;
    }
    corvtest::TestMachine& m() { return machine; }
    bool has(const QString& path) const { return QFileInfo::exists(machine.host(path)); }
};

// With the slide's picture a.bmp deleted outside beside A.BMP, every window that reads the
// slide finds it missing, and no command takes A.BMP for it.
TEST_F(KeptSlidesTest, ASlideWhoseFileWentIsMissingWhateverItsTwinHolds)
{
    struct Row {
        const char* window;
        std::function<void(KeptSlidesTest&)> act;
        QStringList prompts;
        std::function<void(KeptSlidesTest&)> check;
    };
    const QString gone = "C:\\Pics\\a.bmp";
    const Row rows[] = {
        {"View Show",
         [](KeptSlidesTest& t) {
             UiSeams::answerMsgBox(ui::kOK);
             t.click(t.ed().CmdOK);
             QTRY_VERIFY(!FullViewFrm::isLoaded());
         },
         {}, // checked below: the box names the gone slide
         [&](KeptSlidesTest& t) {
             ASSERT_EQ(t.prompts().size(), 1);
             EXPECT_TRUE(t.prompts()[0].startsWith("Unable to view image:" + kB + gone + kB)) << t.prompts()[0].toStdString();
         }},
        {"View Image",
         [](KeptSlidesTest& t) {
             UiSeams::answerMsgBox(ui::kOK);
             t.clickItem(t.ed().ListView, 0);
             t.key(t.ed().ListView, Qt::Key_F12);
         },
         {},
         [&](KeptSlidesTest& t) {
             EXPECT_FALSE(FullViewFrm::isLoaded());
             ASSERT_EQ(t.prompts().size(), 1);
             EXPECT_TRUE(t.prompts()[0].startsWith("Unable to view image:" + kB + gone + kB)) << t.prompts()[0].toStdString();
         }},
        {"Image Information",
         [](KeptSlidesTest& t) {
             UiSeams::answerMsgBox(ui::kOK);
             t.clickItem(t.ed().ListView, 0);
             t.key(t.ed().ListView, Qt::Key_F11);
         },
         {"Complete path to image file:" + kB + gone + "\r\n_____________________" + kB
          + "File size = Unknown\r\nFile date and time = Unknown\r\nFile type = Windows Bitmap (.BMP)"},
         {}},
        {"Remove Missing",
         [](KeptSlidesTest& t) {
             UiSeams::answerMsgBox(ui::kYes);
             UiSeams::answerMsgBox(ui::kOK);
             t.key(t.ed().ListView, Qt::Key_F2, Qt::ControlModifier);
         },
         {"Check current slide show to see if all files still exist?",
          "One missing slide show file was removed from the View List..."},
         [](KeptSlidesTest& t) { EXPECT_EQ(t.entries(), QStringList{"C:\\Pics\\b.jpg"}); }},
        {"Slide Show Information",
         [](KeptSlidesTest& t) {
             UiSeams::answerMsgBox(ui::kOK);
             t.click(t.ed().lblNumSlides);
         },
         {},
         [](KeptSlidesTest& t) {
             ASSERT_EQ(t.prompts().size(), 1);
             EXPECT_TRUE(t.prompts()[0].contains("2 slides (images) total...\r\n(One slide is missing.)\r\n"))
                 << t.prompts()[0].toStdString();
         }},
        {"Save",
         [](KeptSlidesTest& t) {
             gSlideShowChanged = platform::True;
             UiSeams::answerMsgBox(ui::kYes);
             t.click(t.ed().CmdSave);
         },
         {"About to update the slide show file:" + kB + "C:\\Shows\\trip.cvq" + kB + "Are you sure?"},
         [](KeptSlidesTest& t) {
             const QByteArray written = t.m().readFile("C:\\Shows\\trip.cvq");
             EXPECT_TRUE(written.contains("\"C:\\Pics\\a.bmp\"")) << written.toStdString();
             EXPECT_FALSE(written.contains("A.BMP")) << written.toStdString();
         }},
        {"Rename File",
         [](KeptSlidesTest& t) {
             t.source("C:\\Pics");
             t.select(t.ed().File1, "A.BMP");
             UiSeams::answerInputBox("Z");
             t.key(t.ed().File1, Qt::Key_F11, Qt::AltModifier);
         },
         {},
         [](KeptSlidesTest& t) {
             EXPECT_TRUE(t.has("C:\\Pics\\Z.BMP"));
             EXPECT_EQ(t.entries(), (QStringList{"C:\\Pics\\a.bmp", "C:\\Pics\\b.jpg"}));
         }},
        {"Move File(s)",
         [](KeptSlidesTest& t) {
             t.m().makeDir("C:\\Dest");
             t.source("C:\\Pics");
             t.select(t.ed().File1, "A.BMP");
             UiSeams::answerModalForm("frmSlideCopyImages", [](ui::Form& f) {
                 auto& d = static_cast<frmSlideCopyImages&>(f);
                 d.Dir1->setPath("C:\\Dest");
                 UiSeams::answerMsgBox(ui::kYes);
                 QTest::mouseClick(d.CmdCopy, Qt::LeftButton);
             });
             t.ed().mnuMenu1->find("mnuMoveFiles")->Click();
         },
         {"OK to move the file:" + kB + "A.BMP" + kB + "...to the following directory?" + kB + "C:\\Dest\\"},
         [](KeptSlidesTest& t) {
             EXPECT_TRUE(t.has("C:\\Dest\\A.BMP"));
             EXPECT_EQ(t.entries(), (QStringList{"C:\\Pics\\a.bmp", "C:\\Pics\\b.jpg"}));
         }},
        {"Delete File(s)",
         [](KeptSlidesTest& t) {
             t.source("C:\\Pics");
             t.select(t.ed().File1, "A.BMP");
             t.key(t.ed().File1, Qt::Key_Delete);
         },
         {},
         [](KeptSlidesTest& t) { EXPECT_FALSE(t.has("C:\\Pics\\A.BMP")); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.window);
        UiSeams::reset();
        QDir(machine.host("C:\\Dest")).removeRecursively();
        QDir(machine.host("C:\\Pics")).removeRecursively();
        picture(gone, 7, 5);
        picture("C:\\Pics\\A.BMP", 9, 4);
        machine.writeFile("C:\\Pics\\b.jpg", "x");
        writeShow("C:\\Shows\\trip.cvq", {gone, "C:\\Pics\\b.jpg"});
        load("C:\\Shows", "trip.cvq");
        ASSERT_EQ(entries(), (QStringList{gone, "C:\\Pics\\b.jpg"}));
        ASSERT_TRUE(QFile::remove(machine.host(gone)));
        r.act(*this);
        if (!r.prompts.isEmpty())
            EXPECT_EQ(prompts(), r.prompts) << prompts().join("\n--\n").toStdString();
        if (r.check)
            r.check(*this);
        UiSeams::verifyAllAnswered();
        if (FullViewFrm::isLoaded())
            FullViewFrm::instance().Unload();
    }
}

// The entries of a show written elsewhere take the folders' spelling as it is read, and keep
// their form: a relative entry stays relative to the show's folder.
TEST_F(KeptSlidesTest, AShowsEntriesTakeTheirSpellingOnceAsTheShowIsRead)
{
    machine.writeFile("C:\\Shows\\Sub\\here.jpg", "x");
    writeShow("C:\\Shows\\trip.cvq", {"SUB/HERE.JPG", "c:\\pics\\A.JPG", "..\\PICS\\b.JPG", "gone.jpg"});
    load("C:\\Shows", "trip.cvq");
    EXPECT_EQ(entries(), (QStringList{"Sub\\here.jpg", "C:\\Pics\\a.jpg", "C:\\Pics\\b.jpg", "gone.jpg"}));
}

// Save As on the editor's own show proposes the name the editor keeps, and takes it exactly:
// with the show deleted outside while the dialog is open, Enter saves it anew beside its twin.
TEST_F(KeptSlidesTest, SaveAsTakesTheProposedNameExactly)
{
    writeShow("C:\\S\\trip.cvq", {"C:\\Pics\\a.jpg"});
    writeShow("C:\\S\\TRIP.CVQ", {"C:\\Pics\\b.jpg", "C:\\Pics\\c.jpg"});
    const QByteArray twin = machine.readFile("C:\\S\\TRIP.CVQ");
    load("C:\\S", "trip.cvq");
    ASSERT_EQ(ed().lblFilename->Caption(), "C:\\S\\trip.cvq");
    UiSeams::answerModalForm("SaveSlideFile", [this](ui::Form& form) {
        auto& d = static_cast<SaveSlideFile&>(form);
        EXPECT_EQ(d.txtFilename->Text(), "trip.cvq");
        ASSERT_TRUE(QFile::remove(machine.host("C:\\S\\trip.cvq")));
        UiSeams::answerMsgBox(ui::kYes);
        QTest::keyClick(d.txtFilename, Qt::Key_Return);
    });
    click(ed().CmdSaveAs);
    EXPECT_EQ(prompts(), QStringList{"About to save the slide show as:" + kB + "C:\\S\\trip.cvq" + kB + "Is this filename OK?"});
    EXPECT_EQ(machine.readFile("C:\\S\\TRIP.CVQ"), twin);
    EXPECT_TRUE(machine.readFile("C:\\S\\trip.cvq").contains("\"C:\\Pics\\a.jpg\""));
    EXPECT_EQ(ed().lblFilename->Caption(), "C:\\S\\trip.cvq");
}

// A slide is written relative only when it lies in the show's folder as that folder is spelled:
// one from C:\Tf\PICS saved in C:\Tf\Pics keeps its folder, so it never plays Pics' own x.bmp.
TEST_F(KeptSlidesTest, ASlideIsWrittenRelativeOnlyFromTheShowsOwnFolder)
{
    machine.writeFile("C:\\Tf\\Pics\\x.bmp", "pics");
    machine.writeFile("C:\\Tf\\PICS\\x.bmp", "upper");
    machine.writeFile("C:\\Tf\\Pics\\Sub\\y.bmp", "sub");
    source("C:\\Tf\\PICS");
    click(ed().CmdAddAll);
    source("C:\\Tf\\Pics\\Sub");
    click(ed().CmdAddAll);
    source("C:\\Tf\\Pics");
    click(ed().CmdAddAll);
    ASSERT_EQ(entries(), (QStringList{"C:\\Tf\\PICS\\x.bmp", "C:\\Tf\\Pics\\Sub\\y.bmp", "C:\\Tf\\Pics\\x.bmp"}));
    UiSeams::answerModalForm("SaveSlideFile", [](ui::Form& form) {
        auto& d = static_cast<SaveSlideFile&>(form);
        d.Dir1->setPath("C:\\Tf\\Pics");
        d.txtFilename->selectAll();
        QTest::keyClicks(d.txtFilename, "show");
        UiSeams::answerMsgBox(ui::kYes);
        QTest::keyClick(d.txtFilename, Qt::Key_Return);
    });
    click(ed().CmdSaveAs);
    const QByteArray written = machine.readFile("C:\\Tf\\Pics\\show.cvq");
    EXPECT_TRUE(written.contains("\"C:\\Tf\\PICS\\x.bmp\"\r\n\"\"\r\n\"Sub\\y.bmp\"\r\n\"\"\r\n\"x.bmp\"")) << written.toStdString();
    EXPECT_EQ(entries(), (QStringList{"C:\\Tf\\PICS\\x.bmp", "Sub\\y.bmp", "x.bmp"}));
}

} // namespace
} // namespace editortest
