// Open Image: opening, the "already open" question, the preview, Delete and drops.
#include "mainwindow/test_launch_support.h"

#include "LnkBuilder.h"
#include "browse/OpenFrm.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "ui/FileControls.h"
#include "ui/PictureBox.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QListWidget>
#include <QTest>

namespace {

using namespace mwtest;

// Plays the user of the Open Image dialog, from the menu item to the closing click, and checks the
// main window, the current-picture globals and the files on disk. SetUp lays out C:\Pics,
// makeCurrent pretends a picture is open, and openDialog queues a script before it fires the menu
// item. The script runs while the modal dialog is up and must end by closing it, so code after
// openDialog sees the finished result. Message box answers are queued ahead as well, in the order
// the boxes will come.
class OpenFrmTest : public ShownWindowTest {
protected:
    void SetUp() override
    {
        ShownWindowTest::SetUp();
        gOpenPreviewTimer = 500;
        // The three sizes differ, so the size of the shown picture tells which file was read. In
        // the dialog the files take rows 0, 1 and 2; notes.txt is not listed.
        a = picture("C:\\Pics\\a.bmp", 200, 100);
        b = picture("C:\\Pics\\b.bmp", 100, 300);
        c = picture("C:\\Pics\\c.bmp", 80, 60);
        machine.writeFile("C:\\Pics\\notes.txt", "text");
    }
    void TearDown() override
    {
        // The Delete test's handler refers to that test's local counter, so it must be gone before
        // another test can set it off.
        platform::setDeleteConfirmHandler({});
        ShownWindowTest::TearDown();
    }
    // Runs Open Image with `user` playing the dialog.
    void openDialog(std::function<void(OpenFrm&)> user)
    {
        UiSeams::answerModalForm(QStringLiteral("OpenFrm"), [user](ui::Form& f) { user(static_cast<OpenFrm&>(f)); });
        frm().mnuOpen->fireClick(); // File, Open Image
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void clickEntry(OpenFrm& f, int row)
    {
        QListWidget* list = f.File1;
        const QRect r = list->visualItemRect(list->item(row));
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list. Nothing scrolls here, so the row must already be in view.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    static QRect previewRect(OpenFrm& f)
    {
        return QRect(int(f.picPreview->Left()), int(f.picPreview->Top()), int(f.picPreview->Width()), int(f.picPreview->Height()));
    }
    // A file dropped from the desktop, delivered as the window's drag handling delivers it.
    void dropOn(QWidget* w, const QString& drivePath)
    {
        QMimeData mime;
        // A real drag carries host file URLs, so the drive path is turned into one; the dialog has
        // to find its way back to the drive path.
        mime.setUrls({QUrl::fromLocalFile(machine.host(drivePath))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // event() is protected in QWidget but public in QObject, hence the cast. The enter event
        // comes first because a drop follows only where the drag was accepted.
        static_cast<QObject*>(w)->event(&enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(w)->event(&drop);
    }
    void makeCurrent(const QString& path)
    {
        // Sets just the name and the title; no file is read, so MainImage keeps whatever it held.
        gCurrentImage = path;
        frm().setCaption("Corvala - [" + path + "]");
    }
    QString a, b, c;
};

TEST_F(OpenFrmTest, OpenShowsTheChosenPictureAndTheDialogCloses)
{
    makeCurrent(b);
    int preselected = -1;
    openDialog([&](OpenFrm& f) {
        EXPECT_EQ(f.Caption(), "Open Image");
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        preselected = f.File1->ListIndex();
        clickEntry(f, 2);
        click(f.CmdOpen);
    });
    EXPECT_EQ(preselected, 1); // the current picture
    EXPECT_EQ(gCurrentImageName, "B.BMP");
    EXPECT_EQ(frm().Caption(), "Corvala - [C:\\Pics\\c.bmp]");
    EXPECT_EQ(gSelectedFolder, "C:\\Pics\\");
    EXPECT_EQ(frm().MainImage->Picture().size(), QSize(80, 60));
    EXPECT_FALSE(OpenFrm::isLoaded());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(OpenFrmTest, AlreadyOpenNoShowsTheDialogAgainYesReadsItAgain)
{
    makeCurrent(a);
    // No file in C:\Pics is 7 x 7, so this size surviving proves that No read nothing, and 200 x
    // 100 at the end that Yes did read a.bmp.
    frm().MainImage->setPicture(QImage(7, 7, QImage::Format_RGB32));
    UiSeams::answerMsgBox(ui::kNo);
    int againIndex = -1;
    bool frameShown = false;
    int pointer = -1;
    // Answering No brings the dialog back within the same menu call, so this first script has to
    // be queued before openDialog adds the second and fires the menu item.
    UiSeams::answerModalForm(QStringLiteral("OpenFrm"), [&](ui::Form& f) { click(static_cast<OpenFrm&>(f).CmdOpen); });
    // The dialog again, with its lists as they were.
    openDialog([&](OpenFrm& f) {
        againIndex = f.File1->ListIndex();
        frameShown = frm().picFrame->Visible();
        pointer = ui::Screen::MousePointer();
        click(f.CmdCancel);
    });
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "This image is already open.\r\n\r\nRead selected file again?");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kQuestion + ui::kYesNo);
    EXPECT_EQ(againIndex, 0);
    EXPECT_TRUE(frameShown);
    EXPECT_EQ(pointer, ui::kDefault);
    EXPECT_EQ(frm().MainImage->Picture().size(), QSize(7, 7));
    EXPECT_FALSE(OpenFrm::isLoaded());

    UiSeams::answerMsgBox(ui::kYes);
    openDialog([&](OpenFrm& f) { click(f.CmdOpen); });
    EXPECT_EQ(frm().MainImage->Picture().size(), QSize(200, 100));
}

TEST_F(OpenFrmTest, RefusedOpensAndATextFileNamedJpg)
{
    machine.makeDir("C:\\Empty");
    machine.writeFile("C:\\Bad\\bad.jpg", "this is text");
    // gone.bmp does not exist; its path just makes the dialog start in the empty folder.
    makeCurrent("C:\\Empty\\gone.bmp");
    UiSeams::answerMsgBox(ui::kOK);
    openDialog([&](OpenFrm& f) { click(f.CmdOpen); click(f.CmdCancel); });
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "There are no files in the selected directory to open...");

    makeCurrent("C:\\Bad\\bad.jpg");
    // Two boxes come in this order: the question, because bad.jpg counts as already open, then the
    // failure once its text content cannot be read.
    UiSeams::answerMsgBox(ui::kYes);
    UiSeams::answerMsgBox(ui::kOK);
    openDialog([&](OpenFrm& f) { click(f.CmdOpen); });
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Unable to open the selected file.\r\n\r\nInvalid picture...");
    EXPECT_EQ(frm().Caption(), "Corvala");
    EXPECT_TRUE(gCurrentImage.isEmpty());
    // The dialog's unload still made its folder current.
    EXPECT_EQ(platform::Drives::currentDir(QChar('C')), "C:\\Bad");
}

TEST_F(OpenFrmTest, CancelMakesTheBrowsedFolderCurrentAndStoresTheOption)
{
    machine.makeDir("C:\\Other");
    makeCurrent(a);
    gOpenShowPreview = False;
    openDialog([&](OpenFrm& f) {
        f.Dir1->setPath("C:\\Other");
        // One click turns the unchecked box on, and the option must be stored even though the
        // dialog ends with Cancel.
        click(f.ChkPreview);
        click(f.CmdCancel);
    });
    EXPECT_EQ(platform::Drives::currentDir(QChar('C')), "C:\\Other");
    EXPECT_EQ(gOpenShowPreview, True);
    EXPECT_EQ(frm().Caption(), "Corvala - [" + a + "]");
}

TEST_F(OpenFrmTest, PreviewFitsTheFrame)
{
    const QString d = picture("C:\\Pics\\d.bmp", 400, 300);
    makeCurrent(a);
    // The rectangles follow from a 165 x 125 frame. A 200 x 100 picture shrinks to 160 x 80, and
    // its edges are (165 - 160) / 2 = 2.5 and (125 - 80) / 2 = 22.5, cut to 2 and 22. Stretch is
    // off only where the picture keeps its own size.
    struct Case {
        int row;
        QRect rect;   // in the frame's pixels
        bool stretch;
    } cases[] = {
        {0, QRect(2, 22, 160, 80), true},   // 200 x 100
        {1, QRect(62, 2, 40, 120), true},   // 100 x 300
        {2, QRect(42, 32, 80, 60), false},  // 80 x 60, never enlarged
        {3, QRect(2, 2, 160, 120), true},   // 400 x 300
    };
    openDialog([&](OpenFrm& f) {
        EXPECT_FALSE(f.picPreview->Visible());
        EXPECT_FALSE(f.CmdNext->Visible());
        for (const Case& k : cases) {
            SCOPED_TRACE(k.row);
            clickEntry(f, k.row);
            click(f.CmdPreview);
            EXPECT_TRUE(f.picPreview->Visible());
            EXPECT_EQ(previewRect(f), k.rect);
            EXPECT_EQ(f.picPreview->Stretch(), k.stretch);
            EXPECT_EQ(f.picPreview->ToolTipText(), f.File1->List(k.row));
            // The hint sits on the holder while the preview is empty and is removed while a
            // picture is shown.
            EXPECT_TRUE(f.picHoldPreview->ToolTipText().isEmpty());
            EXPECT_TRUE(f.CmdNext->Visible());
            EXPECT_TRUE(f.CmdPrevious->Visible());
            EXPECT_FALSE(f.lblMsg->Visible());
        }
        // A folder change empties it.
        machine.makeDir("C:\\Other");
        f.Dir1->setPath("C:\\Other");
        EXPECT_FALSE(f.picPreview->Visible());
        EXPECT_FALSE(f.CmdNext->Visible());
        EXPECT_EQ(f.picHoldPreview->ToolTipText(), "Click the Preview button to view the currently selected image here.");
        click(f.CmdCancel);
    });
}

TEST_F(OpenFrmTest, NextAndPreviousWrapAndAClickOnThePreviewMovesOn)
{
    makeCurrent(a);
    openDialog([&](OpenFrm& f) {
        click(f.CmdNext);                       // from a.bmp
        EXPECT_EQ(f.File1->ListIndex(), 1);
        EXPECT_EQ(f.picPreview->ToolTipText(), "b.bmp");
        click(f.CmdNext);
        click(f.CmdNext);                       // last -> first
        EXPECT_EQ(f.File1->ListIndex(), 0);
        click(f.CmdPrevious);                   // first -> last
        EXPECT_EQ(f.File1->ListIndex(), 2);
        QTest::mouseClick(f.picPreview, Qt::LeftButton);
        EXPECT_EQ(f.File1->ListIndex(), 0);
        EXPECT_EQ(f.picPreview->ToolTipText(), "a.bmp");
        // With no selection the index is -1, and Previous goes to row 0, not to the last row as it
        // does from row 0.
        f.File1->setListIndex(-1);
        click(f.CmdPrevious);                   // nothing selected -> first
        EXPECT_EQ(f.File1->ListIndex(), 0);
        click(f.CmdCancel);
    });
}

TEST_F(OpenFrmTest, AutomaticPreviewShowsOnlyWhereTheSelectionRests)
{
    makeCurrent(a);
    gOpenShowPreview = True;
    gOpenPreviewTimer = 1;
    openDialog([&](OpenFrm& f) {
        // Activation checked the box and previewed the preselected file once.
        EXPECT_EQ(f.ChkPreview->Value(), ui::kChecked);
        EXPECT_EQ(f.picPreview->ToolTipText(), "a.bmp");
        // The selection passes rows 1 and 2 and rests on row 1, so b.bmp is what the timer must
        // preview.
        clickEntry(f, 1);
        clickEntry(f, 2);
        clickEntry(f, 1);
        EXPECT_TRUE(f.TimerPreview->Enabled());
        // The wait runs the event loop, without which the timer could not fire; a timer turned off
        // means the preview has been made. The wait gives up after a time limit, so a stuck timer
        // fails the test and does not hang it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.TimerPreview->Enabled(); }));
        EXPECT_EQ(f.picPreview->ToolTipText(), "b.bmp");
        click(f.ChkPreview);                    // unchecked: empty
        EXPECT_FALSE(f.picPreview->Visible());
        click(f.CmdCancel);
    });
    EXPECT_EQ(gOpenShowPreview, False);
}

TEST_F(OpenFrmTest, ActivationPreviewsOnceAndAFailedPreviewEmptiesIt)
{
    // The .jpg name gets the file listed, and reading it fails when the preview is tried.
    machine.writeFile("C:\\Bad\\broken.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(20, 'x'));
    makeCurrent("C:\\Bad\\broken.jpg");
    gOpenShowPreview = True;
    UiSeams::answerMsgBox(ui::kOK); // exactly one failure box: one preview
    openDialog([&](OpenFrm& f) {
        EXPECT_FALSE(f.picPreview->Visible());
        EXPECT_FALSE(f.CmdNext->Visible());
        EXPECT_FALSE(f.lblMsg->Visible());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        click(f.CmdCancel);
    });
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_TRUE(UiSeams::msgBoxes()[0].prompt.startsWith("Unable to preview the selected file.\r\n\r\n"));
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kInformation);
}

TEST_F(OpenFrmTest, DeleteKeySendsAnotherFileToTheTrash)
{
    makeCurrent(a);
    gUseRecycleBin = True;
    int asked = 0;
    platform::setDeleteConfirmHandler([&](const QString&, bool toTrash) {
        ++asked;
        EXPECT_TRUE(toTrash);
        return true;
    });
    UiSeams::answerMsgBox(ui::kOK);
    openDialog([&](OpenFrm& f) {
        // Row 0 is preselected as the open picture, so this key press uses up the queued OK and
        // must not reach the confirm handler.
        QTest::keyClick(f.File1, Qt::Key_Delete); // a.bmp is open
        clickEntry(f, 1);
        QTest::keyClick(f.File1, Qt::Key_Delete);
        EXPECT_EQ(f.File1->ListCount(), 2);
        // Row 1 is gone, leaving a.bmp and c.bmp, and the selection falls back to row 0.
        EXPECT_EQ(f.File1->ListIndex(), 0);
        click(f.CmdCancel);
    });
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Unable to delete this file, image is currently open...");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(platform::fileExists(a));
    EXPECT_FALSE(platform::fileExists(b));
    EXPECT_TRUE(platform::fileExists(c));
    const QDir trash(machine.hostDataDir() + "/Trash/files");
    EXPECT_TRUE(trash.exists("b.bmp"));
}

TEST_F(OpenFrmTest, DropsNavigateOrRefuse)
{
    corvtest::LnkBuilder lnk;
    // Dropping the link must lead to its target: the dialog ends up in C:\Pics on row 2, though
    // the link lies in C:\Desk.
    lnk.localBase = "C:\\Pics\\c.bmp";
    machine.writeFile("C:\\Desk\\c.lnk", lnk.build());
    // This file and show.cvq hold the same single x, so their different messages can come only
    // from the extension.
    machine.writeFile("C:\\Desk\\pic.pcx", "x");
    machine.writeFile("C:\\Desk\\show.cvq", "x");
    machine.makeDir("C:\\Desk\\Sub");
    struct Case {
        // The cases share one dialog and so its state. The notes.txt case has to stay last because
        // it unchecks the box, which the cases before it expect checked.
        QString dropped;
        QString message;   // "" none
        int selected;      // in C:\Pics, -1 when the lists stay
        bool checked;
    } cases[] = {
        {"C:\\Desk\\c.lnk", "", 2, true},
        {"C:\\Pics\\b.bmp", "", 1, true},
        {"C:\\Desk\\Sub", "You may not drop a folder here, unable to show preview...", -1, true},
        {"C:\\Desk\\pic.pcx",
         ".PCX files must be imported into Corvala and then saved as a supported format first, unable to open:\r\n\r\nC:\\Desk\\pic.pcx", -1, true},
        {"C:\\Desk\\show.cvq", "The Corvala slide show file type (.CVQ) is not an image file, unable to open:\r\n\r\nC:\\Desk\\show.cvq", -1, true},
        {"C:\\Pics\\notes.txt", "This file can't be opened by Corvala, it may not be a valid image.\r\n\r\nUnable to show preview...", -1, false},
    };
    makeCurrent(a);
    gOpenShowPreview = True;
    // Long enough that the timer is still running when a case checks it; at 1, as in the automatic
    // preview test, it could already have fired.
    gOpenPreviewTimer = 5000;
    openDialog([&](OpenFrm& f) {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.dropped.toStdString());
            const size_t boxes = UiSeams::msgBoxes().size();
            if (!k.message.isEmpty())
                UiSeams::answerMsgBox(ui::kOK);
            dropOn(f.picHoldPreview, k.dropped);
            if (k.message.isEmpty()) {
                EXPECT_EQ(UiSeams::msgBoxes().size(), boxes);
            } else {
                ASSERT_EQ(UiSeams::msgBoxes().size(), boxes + 1);
                EXPECT_EQ(UiSeams::msgBoxes().back().prompt, k.message);
            }
            if (k.selected >= 0) {
                EXPECT_EQ(f.Dir1->Path(), "C:\\Pics");
                EXPECT_EQ(f.File1->ListIndex(), k.selected);
                EXPECT_TRUE(f.TimerPreview->Enabled()); // the preview follows after the delay
            }
            EXPECT_EQ(f.ChkPreview->Value() == ui::kChecked, k.checked);
            EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        }
        click(f.CmdCancel);
    });
}

// C:\Pics holds CUR.BMP and cur.bmp, each shown in its turn: the dialog starts on the shown
// picture's own row, a drop of it selects that row, and Yes to "already open" reads it again,
// never its twin.
TEST_F(OpenFrmTest, TheShownPicturesOwnRowNeverItsCaseTwin)
{
    // The twins are written through the host path and need a file system that tells case apart.
    // Their sizes, 30 x 30 and 40 x 20, show which one was read.
    const QString folder = machine.hostDrive('C') + "/Pics/";
    const struct Twin {
        const char* name;
        QSize size;
    } twins[] = {{"CUR.BMP", QSize(30, 30)}, {"cur.bmp", QSize(40, 20)}};
    for (const Twin& t : twins) {
        QImage img(t.size, QImage::Format_RGB32);
        img.fill(Qt::white);
        ASSERT_TRUE(img.save(folder + t.name, "BMP"));
    }
    for (const Twin& shown : twins) {
        const QString path = "C:\\Pics\\" + QString::fromLatin1(shown.name);
        SCOPED_TRACE(path.toStdString());
        makeCurrent(path);
        frm().MainImage->setPicture(QImage(7, 7, QImage::Format_RGB32));
        QString preselected, dropped;
        const size_t boxes = UiSeams::msgBoxes().size();
        UiSeams::answerMsgBox(ui::kYes);
        openDialog([&](OpenFrm& f) {
            preselected = f.File1->List(f.File1->ListIndex());
            // Moves the selection off to a.bmp, so that the drop has to select the row itself;
            // otherwise the preselection would satisfy the check.
            clickEntry(f, 0);
            dropOn(f.picHoldPreview, path);
            dropped = f.File1->List(f.File1->ListIndex());
            click(f.CmdOpen);
        });
        EXPECT_EQ(preselected, QString::fromLatin1(shown.name));
        EXPECT_EQ(dropped, QString::fromLatin1(shown.name));
        ASSERT_EQ(UiSeams::msgBoxes().size(), boxes + 1);
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "This image is already open.\r\n\r\nRead selected file again?");
        EXPECT_EQ(gCurrentImage, path);
        EXPECT_EQ(frm().MainImage->Picture().size(), shown.size);
    }
}

// CUR.BMP shown, cur.bmp beside it: opening cur.bmp is opening another picture, no question.
TEST_F(OpenFrmTest, OpeningTheShownPicturesCaseTwinAsksNothing)
{
    const QString folder = machine.hostDrive('C') + "/Twin/";
    QImage upper(30, 30, QImage::Format_RGB32), lower(40, 20, QImage::Format_RGB32);
    upper.fill(Qt::white);
    lower.fill(Qt::black);
    machine.makeHostDir(folder);
    ASSERT_TRUE(upper.save(folder + "CUR.BMP", "BMP"));
    ASSERT_TRUE(lower.save(folder + "cur.bmp", "BMP"));
    makeCurrent("C:\\Twin\\CUR.BMP");
    openDialog([&](OpenFrm& f) {
        // The click below goes by row number, so a list in another order would open the wrong
        // twin.
        ASSERT_EQ(f.File1->Items(), QStringList({"CUR.BMP", "cur.bmp"}));
        clickEntry(f, 1);
        click(f.CmdOpen);
    });
    // The names differ by case alone, and a comparison that ignored case would have raised the
    // already open question here.
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
    EXPECT_EQ(gCurrentImage, "C:\\Twin\\cur.bmp");
    EXPECT_EQ(frm().MainImage->Picture().size(), QSize(40, 20));
}

} // namespace
