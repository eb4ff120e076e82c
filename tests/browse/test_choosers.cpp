// The thumbnail choosers: the count, the limits, what OK puts in the browse list, Cancel.
#include "mainwindow/test_launch_support.h"

#include "browse/ThumbChoosers.h"
#include "platform/Paths.h"
#include "ui/FileControls.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

namespace {

using namespace mwtest;

// Works the two thumbnail choosers with simulated mouse clicks and checks the globals that hold
// the browse list afterwards: gThumbCount, gThumbFile, gThumbSource and gThumbsShown. The forms
// are modal, so a test first queues its message box answers and a script for the form with
// UiSeams, then shows the form; the script runs while the form is up and has to close it. The
// globals outlive a form, so tests seed them with marker values to tell a value left alone from
// one written.
class ChooserTest : public ShownWindowTest {
protected:
    // A folder of n empty picture-named files (the choosers only list names).
    QString folderOf(const QString& winFolder, int n)
    {
        const QString host = machine.makeDir(winFolder);
        for (int i = 0; i < n; ++i) {
            // Four padded digits keep name order equal to number order, so the 5,001st file is
            // p5000.jpg and sorts last. The QFile closes at the end of each pass, which keeps
            // thousands of handles from being open at once.
            QFile f(host + QStringLiteral("/p%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
        }
        return winFolder;
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static QString limitMessage(const char* count)
    {
        return QStringLiteral("There are %1 files in this folder, you may only browse 5,000 thumbnails at a time.\r\n\r\n"
                              "Select another folder and then try again...")
            .arg(QLatin1String(count));
    }
};

TEST_F(ChooserTest, FolderChooserCountsAndTakesUpToFiveThousand)
{
    // Both edges of the limit are here: 5,000 is the last count taken and 5,001 the first refused.
    // 0 and 1 have wordings of their own, and 1,234 shows the thousands separator in the label.
    struct Case {
        int n;
        const char* label;
        QString refusal;  // "" when OK takes the folder
    } cases[] = {
        {0, "There are no image files in this folder to browse...",
         "There are no images in the selected folder to browse.\r\n\r\nSelect another location and then try again..."},
        {1, "There is one image file in this folder to browse...", ""},
        {1234, "There are 1,234 image files in this folder to browse...", ""},
        {5000, "There are 5,000 image files in this folder to browse...", ""},
        {5001, "There are too many files in this folder to browse...", limitMessage("5,001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const QString folder = folderOf(QStringLiteral("c:\\N%1").arg(c.n), c.n);
        // No case has 77 files and a taken folder sets gThumbsShown to False, so finding 77 and
        // True afterwards proves that a refusal changed neither.
        gThumbsShown = True;
        gThumbCount = 77;
        gThumbSource.clear();
        if (!c.refusal.isEmpty())
            UiSeams::answerMsgBox(ui::kOK);
        QString label;
        bool openAfterRefusal = false;
        UiSeams::answerModalForm(QStringLiteral("frmThumbFolder"), [&](ui::Form& form) {
            auto& f = static_cast<frmThumbFolder&>(form);
            f.Dir1->setPath(folder);
            label = f.lblNumFiles->Caption();
            click(f.CmdOK);
            // After a refusal the form is still loaded, and the script must press Cancel or the
            // modal Show would not return.
            openAfterRefusal = frmThumbFolder::isLoaded();
            if (openAfterRefusal)
                click(f.CmdCancel);
        });
        frmThumbFolder::instance().Show(ui::kModal);
        EXPECT_EQ(label, QString::fromLatin1(c.label));
        if (c.refusal.isEmpty()) {
            EXPECT_FALSE(openAfterRefusal);
            EXPECT_EQ(gThumbCount, c.n);
            EXPECT_EQ(gThumbSource, QStringLiteral("C:\\N%1\\").arg(c.n));
            EXPECT_EQ(gThumbFile[0], gThumbSource + "p0000.jpg");
            EXPECT_EQ(gThumbFile[c.n - 1], gThumbSource + QStringLiteral("p%1.jpg").arg(c.n - 1, 4, 10, QLatin1Char('0')));
            // The entry after the last must be empty. For 5,000 files that is index 5000, so
            // gThumbFile needs room for one more than the limit.
            EXPECT_TRUE(gThumbFile[c.n].isEmpty());
            EXPECT_EQ(gThumbsShown, False);
        } else {
            EXPECT_TRUE(openAfterRefusal);
            EXPECT_EQ(UiSeams::msgBoxes().back().prompt, c.refusal);
            EXPECT_EQ(gThumbCount, 77);
            EXPECT_EQ(gThumbsShown, True);
        }
        // Every close makes the chooser's folder current.
        EXPECT_EQ(platform::Drives::currentDir(QChar('C')).toUpper(), folder.toUpper());
    }
}

TEST_F(ChooserTest, SelectChooserTakesTheSelectedFilesInListOrder)
{
    const QString folder = folderOf("C:\\Five", 5);
    gCurrentImage = folder + "\\p0000.jpg";
    // A leftover beyond the two files about to be chosen; OK must clear it, or an old name would
    // trail the new list.
    gThumbFile[3] = "C:\\old.jpg";
    UiSeams::answerMsgBox(ui::kOK);
    UiSeams::answerModalForm(QStringLiteral("frmThumbSelect"), [&](ui::Form& form) {
        auto& f = static_cast<frmThumbSelect&>(form);
        EXPECT_EQ(f.Dir1->Path(), folder);
        EXPECT_EQ(f.File1->SelCount(), 0); // the current picture's file is not selected
        click(f.CmdOK);                    // nothing selected
        QListWidget* list = f.File1;
        // Row 3 is clicked before row 1, yet p0001.jpg must come first in the result. Plain clicks
        // add to the selection here, without a modifier key.
        for (int row : {3, 1})
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        click(f.CmdOK);
    });
    gThumbSource.clear();
    frmThumbSelect::instance().Show(ui::kModal);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "No files were selected, nothing to show thumbnails of...");
    EXPECT_EQ(gThumbCount, 2);
    EXPECT_EQ(gThumbFile[0], "C:\\Five\\p0001.jpg");
    EXPECT_EQ(gThumbFile[1], "C:\\Five\\p0003.jpg");
    EXPECT_TRUE(gThumbFile[3].isEmpty());
    EXPECT_EQ(gThumbSource, "Selected");
    EXPECT_EQ(gThumbsShown, False);
}

TEST_F(ChooserTest, SelectChooserCountsASplitSelectionAndTakesUpToFiveThousand)
{
    const QString folder = folderOf("C:\\Many", 5001);
    UiSeams::answerMsgBox(ui::kOK);
    bool openAfterRefusal = false;
    UiSeams::answerModalForm(QStringLiteral("frmThumbSelect"), [&](ui::Form& form) {
        auto& f = static_cast<frmThumbSelect&>(form);
        f.Dir1->setPath(folder);
        click(f.CmdAll);
        click(f.CmdOK);
        openAfterRefusal = frmThumbSelect::isLoaded();
        // Three clicks split the selection into three runs of 4,998 entries.
        QListWidget* list = f.File1;
        for (int row : {1, 2, 4999}) {
            // A row outside the viewport cannot be hit by a click, so row 4999 has to be scrolled
            // into view first.
            list->scrollToItem(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        }
        click(f.CmdOK);
    });
    gThumbSource.clear();
    frmThumbSelect::instance().Show(ui::kModal);
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "There are 5,001 files selected, you may only browse 5,000 thumbnails at a time.\r\n\r\n"
                                             "Select less files at one time and then try again...");
    EXPECT_EQ(gThumbCount, 4998);
    EXPECT_EQ(gThumbFile[0], "C:\\Many\\p0000.jpg");
    // Rows 1 and 2 are gone, so from row 3 on the index is the row less 2: row 4998 lands at 4996.
    // Row 4999 is gone too, which puts row 5000 at 4997.
    EXPECT_EQ(gThumbFile[1], "C:\\Many\\p0003.jpg");
    EXPECT_EQ(gThumbFile[4996], "C:\\Many\\p4998.jpg");
    EXPECT_EQ(gThumbFile[4997], "C:\\Many\\p5000.jpg");
    EXPECT_TRUE(gThumbFile[4998].isEmpty());
    EXPECT_EQ(gThumbSource, "Selected");
}

TEST_F(ChooserTest, CancelKeepsTheListAndTheMainWindow)
{
    folderOf("C:\\Two", 2);
    gThumbCount = 3;
    gThumbFile[0] = "C:\\x.jpg";
    gThumbsShown = True;
    for (const char* form : {"frmThumbFolder", "frmThumbSelect"}) {
        SCOPED_TRACE(form);
        UiSeams::answerModalForm(QString::fromLatin1(form), [&](ui::Form& f) {
            if (auto* c = dynamic_cast<frmThumbFolder*>(&f))
                click(c->CmdCancel);
            else
                click(static_cast<frmThumbSelect&>(f).CmdCancel);
        });
        // The menu handlers are called in place of Show, so the checks also cover the state of the
        // main window and the mouse pointer once they return.
        if (QString::fromLatin1(form) == "frmThumbFolder")
            frm().mnuThumbnailBrowse_Click();
        else
            frm().mnuThumbnailSelect_Click();
        EXPECT_EQ(gThumbCount, 3);
        EXPECT_EQ(gThumbFile[0], "C:\\x.jpg");
        EXPECT_EQ(gThumbsShown, True);
        EXPECT_TRUE(frm().Visible());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
}

TEST_F(ChooserTest, TheRootFolderKeepsOneBackslash)
{
    machine.writeFile("C:\\r.bmp", "x");
    UiSeams::answerModalForm(QStringLiteral("frmThumbFolder"), [&](ui::Form& form) {
        auto& f = static_cast<frmThumbFolder&>(form);
        f.Dir1->setPath("c:\\");
        click(f.CmdOK);
    });
    frmThumbFolder::instance().Show(ui::kModal);
    // A root path already ends in a backslash, unlike the folders in the other tests; adding
    // another would spoil both the source and the file path.
    EXPECT_EQ(gThumbSource, "C:\\");
    EXPECT_EQ(gThumbFile[0], "C:\\r.bmp");
}

} // namespace
