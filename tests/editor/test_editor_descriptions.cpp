// The description editor: walking the slides, Cancel and the close box restoring, and a box
// that takes no double quote or line break, typed or pasted.
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <sys/stat.h>

#include "EditorTest.h"

#include "editor/frmDescription.h"
#include "platform/Paths.h"
#include "slideshow/SlideImage.h"
#include "ui/TextArea.h"

namespace editortest {
namespace {

// Drives the editor's description dialog as a person would and then checks the global description
// array, the show flags and the files of the test machine. SetUp loads a show of three slides
// described as one, two and three, and edit() queues an action for the dialog before it presses
// F3. The action therefore runs while the dialog is open, and the checks after edit() run once it
// has closed. Message boxes raised on the way are answered in advance too, before the click or key
// that brings them up.
class DescriptionTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        open();
        // The caption supplies the folder from which bare entries are found: with this one, b.jpg
        // becomes C:\Shows\b.jpg.
        ed().lblFilename->setCaption(QStringLiteral("C:\\Shows\\trip.cvq"));
        show({"C:\\Pics\\a.jpg", "b.jpg", "C:\\Pics\\c.jpg"}, {"one", "two", "three"});
    }
    // Opens the dialog with F3 and lets the action play the user.
    void edit(std::function<void(frmDescription&)> action)
    {
        // The answer has to be queued before the key press, because F3 does not return until the
        // modal form closes. An action must end by closing the dialog, with OK, Cancel or the
        // close box.
        UiSeams::answerModalForm(QStringLiteral("frmDescription"), [action](ui::Form& f) { action(static_cast<frmDescription&>(f)); });
        key(ed().ListView, Qt::Key_F3);
    }
};

TEST_F(DescriptionTest, WalksTheSlidesAndKeepsEditsOnOK)
{
    // Cleared after the show is loaded, so that the True expected at the end can only come from
    // the edit.
    gSlideShowChanged = platform::False;
    // Rows count from 0 and the dialog's caption from 1, so row 1 opens on slide 2.
    clickItem(ed().ListView, 1);
    edit([](frmDescription& d) {
        EXPECT_EQ(d.FrameDesc->Caption(), "Editing description for slide 2:");
        EXPECT_EQ(d.lblFilename->Caption(), "C:\\Shows\\b.jpg");  // a bare name lies in the show's folder
        EXPECT_EQ(d.Text1->Text(), "two");
        // The outer spaces are dropped on storing: the array ends up with "second".
        d.Text1->setText(QStringLiteral("  second  "));
        QTest::mouseClick(d.CmdNext, Qt::LeftButton);
        EXPECT_EQ(d.lblFilename->Caption(), "C:\\Pics\\c.jpg");
        QTest::mouseClick(d.CmdNext, Qt::LeftButton);             // after the last comes the first
        EXPECT_EQ(d.FrameDesc->Caption(), "Editing description for slide 1:");
        QTest::mouseClick(d.CmdPrevious, Qt::LeftButton);         // before the first, the last
        EXPECT_EQ(d.Text1->Text(), "three");
        // A click flips the box rather than setting it, so the True values expected below depend
        // on its starting unchecked.
        QTest::mouseClick(d.CheckDescriptions, Qt::LeftButton);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(descriptions(3), (QStringList{"one", "second", "three"}));
    EXPECT_EQ(gSlideShowChanged, platform::True);
    EXPECT_EQ(gShowDescription, platform::True);
    EXPECT_TRUE(machine.readFile(gAppPath + "corvala.ini").contains("ShowDescription=True"));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// A settings file that takes nothing: OK says so, and the descriptions and the choice still
// hold for the show.
TEST_F(DescriptionTest, OkTellsWhenTheSettingsFileCannotTakeTheChoice)
{
    const QString ini = machine.hostProgramDir() + "/corvala.ini";
    // Kept to compare byte for byte at the end: a failed save must not leave the file cut short or
    // half written.
    const QByteArray before = "[Tessaly]\r\nShowDescription=False\r\n";
    machine.writeHostFile(ini, before);
    ::chmod(QFile::encodeName(ini).constData(), 0444);
    // Starts the choice at False, so that the click on the box turns it to True.
    gShowDescription = platform::False;
    UiSeams::answerMsgBox(ui::kOK);
    edit([](frmDescription& d) {
        d.Text1->setText(QStringLiteral("first"));
        QTest::mouseClick(d.CheckDescriptions, Qt::LeftButton);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    });
    ASSERT_FALSE(UiSeams::msgBoxes().empty());
    EXPECT_TRUE(UiSeams::msgBoxes().back().prompt.startsWith("The slide show options could not be saved in the settings file:"));
    // The read-only mode makes the write fail with the system's own wording, which the box has to
    // pass on as the cause.
    EXPECT_TRUE(UiSeams::msgBoxes().back().prompt.contains("Permission denied"));
    // The failed save does not hold the dialog open; the edits stay in memory and the show counts
    // as changed.
    EXPECT_FALSE(frmDescription::isLoaded());
    EXPECT_EQ(descriptions(3), (QStringList{"first", "two", "three"}));
    EXPECT_EQ(gShowDescription, platform::True);
    EXPECT_EQ(gSlideShowChanged, platform::True);
    EXPECT_EQ(machine.readHostFile(ini), before);
    ::chmod(QFile::encodeName(ini).constData(), 0644);
}

TEST_F(DescriptionTest, CancelAndTheCloseBoxRestoreEveryDescription)
{
    // The second pass starts from what the first one restored, so a text lost in the first would
    // show up in both.
    for (bool byFrame : {false, true}) {
        SCOPED_TRACE(byFrame);
        edit([byFrame](frmDescription& d) {
            d.Text1->setText(QStringLiteral("changed"));
            QTest::mouseClick(d.CmdNext, Qt::LeftButton);
            // Queued inside the action, since the question comes up from Clear All while the
            // dialog is already open.
            UiSeams::answerMsgBox(ui::kYes);
            QTest::mouseClick(d.CmdClearAll, Qt::LeftButton);
            // Clear All empties the live array at once, not on OK, so leaving the dialog has to
            // put back texts kept from before the edits.
            EXPECT_TRUE(gSlideDescription[0].isEmpty());
            if (byFrame)
                d.closeByUser();
            else
                QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
        });
        EXPECT_EQ(descriptions(3), (QStringList{"one", "two", "three"}));
        EXPECT_FALSE(frmDescription::isLoaded());
    }
}

TEST_F(DescriptionTest, TheBoxTakesNoQuoteOrLineBreak)
{
    edit([](frmDescription& d) {
        d.Text1->setText({});
        d.Text1->setFocus();
        // Only the quotes are lost; the letters around them still go in, giving: say hi.
        QTest::keyClicks(d.Text1, "say \"hi\"");
        QTest::keyClick(d.Text1, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(d.Text1->Text(), "say hi");
        // Pasting drops the quotes and turns each line break into one space, with \r\n counting as
        // a single break. The leading space stays, so " x next line" is added to "say hi".
        QApplication::clipboard()->setText(QStringLiteral(" \"x\"\nnext\r\nline"));
        d.Text1->paste();
        EXPECT_EQ(d.Text1->Text(), "say hi x next line");
        // 200 characters at most, typed or inserted.
        d.Text1->setText(QString(199, 'a'));
        // Puts the caret at the end, so b is added as character 200 and c finds the box full.
        d.Text1->setSelStart(199);
        QTest::keyClicks(d.Text1, "bc");
        EXPECT_EQ(d.Text1->Text().size(), 200);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(gSlideDescription[0], QString(199, 'a') + "b");
}

TEST_F(DescriptionTest, FromARunningShowItWalksTheSlidesTheListHoldsNow)
{
    // A stale count: the dialog must count the list again, or Previous from the first slide would
    // go to slide 10 instead of 3.
    gSlideCount = 10; // as counted when the show started
    UiSeams::answerModalForm(QStringLiteral("frmDescription"), [](ui::Form& f) {
        auto& d = static_cast<frmDescription&>(f);
        EXPECT_EQ(gSlideCount, 3);
        QTest::mouseClick(d.CmdPrevious, Qt::LeftButton);
        EXPECT_EQ(d.FrameDesc->Caption(), "Editing description for slide 3:");
        QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    });
    // The first slide is made current so that Previous has to wrap round to the last.
    slideEditorLink()->setListIndex(0);
    slideEditorLink()->showDescriptionEditor();
}

// The dialog finds a slide's file where the player finds it: from the show's folder, whatever
// folder the load and save dialogs left current.
TEST_F(DescriptionTest, PreviewAndFileInfoFindEachEntryFromTheShowsFolder)
{
    // Each picture gets a size of its own, so the size seen in the preview tells which file was
    // really opened.
    const auto picture = [this](const QString& path, int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        // QImage does not create folders when saving, so the parent folder is made first.
        machine.makeHostDir(QFileInfo(machine.host(path)).absolutePath());
        EXPECT_TRUE(img.save(machine.host(path), "BMP"));
    };
    picture(QStringLiteral("C:\\Shows\\Pics\\a.bmp"), 7, 5);
    picture(QStringLiteral("C:\\Small\\b.bmp"), 9, 4);
    picture(QStringLiteral("C:\\Elsewhere\\c.bmp"), 11, 6);
    // What a look-up from the current folder would find instead.
    picture(gAppPath + QStringLiteral("SLIDES\\Pics\\a.bmp"), 3, 3);
    // The show's folder has no gone.bmp, so a look-up from the current folder would find this one
    // and the missing case would fail.
    picture(gAppPath + QStringLiteral("SLIDES\\gone.bmp"), 3, 3);

    struct Case {
        const char* entry;
        const char* path;
        QSize size; // empty: no such file
    };
    // An entry that starts with a backslash keeps its folder and takes the show's drive, while one
    // with a forward slash is read as if it had a backslash. Both Pics entries thus lead to the 7
    // by 5 picture.
    const std::vector<Case> cases = {
        {"Pics\\a.bmp", "C:\\Shows\\Pics\\a.bmp", {7, 5}},
        {"\\Small\\b.bmp", "C:\\Small\\b.bmp", {9, 4}},
        {"Pics/a.bmp", "C:\\Shows\\Pics\\a.bmp", {7, 5}},
        {"C:\\Elsewhere\\c.bmp", "C:\\Elsewhere\\c.bmp", {11, 6}},
        {"gone.bmp", "C:\\Shows\\gone.bmp", {}},
    };
    QStringList entries;
    for (const Case& c : cases)
        entries << QString::fromLatin1(c.entry);
    show(entries);
    // Moves the current folder away from C:\Shows, to where the 3 by 3 pictures lie; otherwise the
    // two ways of looking up could not be told apart.
    platform::Drives::setCurrentDrive(gAppPath.at(0));
    platform::Drives::setCurrentDir(gAppPath + QStringLiteral("SLIDES\\"));

    for (int i = 0; i < int(cases.size()); ++i) {
        const Case& c = cases[size_t(i)];
        SCOPED_TRACE(c.entry);
        const QString path = QString::fromLatin1(c.path);
        // A QSize made from {} is -1 by -1, which counts as empty and marks the missing file.
        const bool present = !c.size.isEmpty();
        clickItem(ed().ListView, i);
        edit([&](frmDescription& d) {
            EXPECT_EQ(d.lblFilename->Caption(), path);
            if (present) {
                // A second modal form inside the first: its answer is queued before Preview is
                // clicked, and the click on the picture ends it so that the Preview click can
                // return.
                UiSeams::answerModalForm(QStringLiteral("FullViewFrm"), [&](ui::Form& f) {
                    auto& v = static_cast<FullViewFrm&>(f);
                    EXPECT_TRUE(v.Image1->hasPicture());
                    EXPECT_EQ(v.Image1->ownSize(), c.size);
                    QTest::mouseClick(v.Image1, Qt::LeftButton, {}, QPoint(1, 1)); // any button ends the view
                });
            } else {
                UiSeams::answerMsgBox(ui::kOK);
            }
            QTest::mouseClick(d.CmdPreview, Qt::LeftButton);
            EXPECT_FALSE(FullViewFrm::isLoaded());
            if (!present)
                EXPECT_TRUE(lastPrompt().startsWith("Unable to view image:\r\n\r\n" + path + "\r\n\r\n")) << lastPrompt().toStdString();

            QTest::mouseClick(d.CmdFileInfo, Qt::LeftButton);
            if (present) {
                // Taken from the host file, because the length of a saved BMP also depends on its
                // header and row padding.
                const qint64 size = QFileInfo(machine.host(path)).size();
                EXPECT_TRUE(d.Text1->Text().startsWith("File Date: ")) << d.Text1->Text().toStdString();
                EXPECT_TRUE(d.Text1->Text().contains(" - File Size: " + platform::Format(double(size), "###,###") + " bytes."))
                    << d.Text1->Text().toStdString();
            } else {
                EXPECT_EQ(d.Text1->Text(), "Selected file could not be found, unable to get information...  ");
            }
            // File Info wrote its text into the description box; Cancel keeps it out of the show.
            QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
        });
        // Checked for each entry, so that an answer left over is reported under the entry that
        // caused it and cannot serve the next one.
        UiSeams::verifyAllAnswered();
    }
}

TEST_F(DescriptionTest, ClearDescriptionsAsksOnceThereAreAny)
{
    // The same key is pressed three times: No keeps the texts, Yes clears them, and with nothing
    // left to clear a plain notice takes the place of the question.
    UiSeams::answerMsgBox(ui::kNo);
    key(ed().ListView, Qt::Key_F4);
    EXPECT_EQ(lastPrompt(), "You are about to clear ALL of the image descriptions for this slide show.\r\n\r\nAre you sure?");
    EXPECT_EQ(descriptions(1), QStringList{"one"});
    UiSeams::answerMsgBox(ui::kYes);
    key(ed().File1, Qt::Key_F4); // works whichever control has the focus
    EXPECT_EQ(descriptions(3), (QStringList{"", "", ""}));
    UiSeams::answerMsgBox(ui::kOK);
    key(ed().CmdOK, Qt::Key_F4);
    EXPECT_EQ(lastPrompt(), "There are no descriptions to clear...");
}

} // namespace
} // namespace editortest
