// A folder list's row whose folder went outside the program, opened by the person with a
// double-click in each kind of window that carries a folder list (Enter there is the default
// button's): the list's own box names the folder, and the list then shows what is there.
#include <QDir>
#include <QTest>
#include <functional>

#include "ProgramFixture.h"
#include "UiSeams.h"
#include "browse/OpenFrm.h"
#include "browse/ThumbChoosers.h"
#include "editor/DeleteSlideFrm.h"
#include "editor/SlideFileDialogs.h"
#include "filetools/CopyImagesFrm.h"
#include "folderpicker/FolderPicker.h"
#include "folderpicker/frmFavFolder.h"
#include "package/PackageFrm.h"
#include "slideshow/BrowseWavFrm.h"
#include "ui/FileControls.h"
#include "ui/Form.h"

namespace {

using corvtest::UiSeams;

const QString kB = QStringLiteral("\r\n\r\n");

QString goneBox(const QString& folder) { return "Unable to open the folder:" + kB + folder + kB + "Path not found..."; }

class GoneFolders : public corvtest::ProgramTest {
protected:
    QString hostC() const { return machine.hostDrive('C'); }
    static QListWidgetItem* row(ui::DirListBox* list, const QString& name)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().trimmed() == name)
                return list->item(i);
        return nullptr;
    }
    static QStringList rows(ui::DirListBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text().trimmed();
        return out;
    }
};

// One window with a folder list: how it opens, and which of its lists is tried.
struct Window {
    const char* form;
    std::function<void()> open;
    int pane; // 1: Dir1, 2: Dir2
};

const Window kWindows[] = {
    {"BrowseWavFrm", [] { BrowseWavFrm::instance().Show(ui::kModal); }, 1},          // the sound chooser
    {"LoadSlideFile", [] { LoadSlideFile::instance().Show(ui::kModal); }, 1},        // Load, also of Screen Saver Settings
    {"SaveSlideFile", [] { SaveSlideFile::instance().Show(ui::kModal); }, 1},
    {"DeleteSlideFrm", [] { DeleteSlideFrm::instance().Show(ui::kModal); }, 1},
    {"OpenFrm", [] { OpenFrm::instance().Show(ui::kModal); }, 1},
    {"frmThumbFolder", [] { frmThumbFolder::instance().Show(ui::kModal); }, 1},
    {"frmCopyImages", [] { frmCopyImages::instance().Show(ui::kModal); }, 1},
    {"frmCopyImages", [] { frmCopyImages::instance().Show(ui::kModal); }, 2},
    {"frmMoveImages", [] { frmMoveImages::instance().Show(ui::kModal); }, 2},
    {"PackageFrm", [] { PackageFrm::instance().Show(ui::kModal); }, 2},
    {"frmFavFolder", [] { frmFavFolder::instance().Show(ui::kModal); }, 1},
};

void openRow(ui::DirListBox* list, QListWidgetItem* item)
{
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// The row's folder went: one box of the list's own, naming the folder; the list stays on its
// folder and no longer shows the row; the host's file list is where it was.
TEST_F(GoneFolders, ARowWhoseFolderWentIsNamedAndTheListShowsWhatIsLeft)
{
    for (const Window& w : kWindows) {
        SCOPED_TRACE(std::string(w.form) + " pane " + std::to_string(w.pane));
        UiSeams::reset();
        machine.makeDir("C:\\Trip\\Gone");
        machine.makeDir("C:\\Trip\\Kept");
        UiSeams::answerModalForm(w.form, [&](ui::Form& f) {
            auto* picker = dynamic_cast<FolderPicker*>(&f);
            ASSERT_NE(picker, nullptr);
            ui::DirListBox* list = w.pane == 1 ? picker->Dir1 : picker->Dir2;
            ASSERT_NE(list, nullptr);
            list->setPath("C:\\Trip");
            ASSERT_NE(row(list, "Gone"), nullptr) << rows(list).join("|").toStdString();
            const QString filesBefore = picker->File1 ? picker->File1->Path() : QString();
            ASSERT_TRUE(QDir(hostC() + "/Trip/Gone").removeRecursively());

            UiSeams::answerMsgBox(ui::kOK);
            openRow(list, row(list, "Gone"));

            ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
            EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, goneBox("C:\\Trip\\Gone"));
            EXPECT_EQ(UiSeams::msgBoxes()[0].title, "Corvala");
            EXPECT_EQ(UiSeams::msgBoxes()[0].icon(), ui::kExclamation);
            EXPECT_EQ(list->Path(), "C:\\Trip");
            EXPECT_EQ(row(list, "Gone"), nullptr);
            EXPECT_NE(row(list, "Kept"), nullptr);
            if (picker->File1 && w.pane == 1) {
                EXPECT_EQ(picker->File1->Path(), filesBefore);
            }

            // A row still there opens as ever.
            openRow(list, row(list, "Kept"));
            EXPECT_EQ(list->Path(), "C:\\Trip\\Kept");
            EXPECT_EQ(UiSeams::msgBoxes().size(), 1u);
            f.Unload();
        });
        w.open();
        EXPECT_EQ(UiSeams::pending(), 0);
        ui::destroyAllForms();
        QDir(hostC() + "/Trip").removeRecursively();
    }
}

// The open folder went with the row: the list moves up to the nearest folder still there, and a
// first pane's file list follows it.
TEST_F(GoneFolders, WhenTheOpenFolderWentTooTheListMovesUpToWhatIsLeft)
{
    for (const Window& w : kWindows) {
        SCOPED_TRACE(std::string(w.form) + " pane " + std::to_string(w.pane));
        UiSeams::reset();
        machine.makeDir("C:\\Trip\\Day\\Gone");
        UiSeams::answerModalForm(w.form, [&](ui::Form& f) {
            auto* picker = dynamic_cast<FolderPicker*>(&f);
            ASSERT_NE(picker, nullptr);
            ui::DirListBox* list = w.pane == 1 ? picker->Dir1 : picker->Dir2;
            list->setPath("C:\\Trip\\Day");
            ASSERT_TRUE(QDir(hostC() + "/Trip/Day").removeRecursively());

            UiSeams::answerMsgBox(ui::kOK);
            openRow(list, row(list, "Gone"));

            ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
            EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, goneBox("C:\\Trip\\Day\\Gone"));
            EXPECT_EQ(list->Path(), "C:\\Trip");
            EXPECT_EQ(rows(list), QStringList({"C:\\", "Trip"}));
            if (picker->File1 && w.pane == 1) {
                EXPECT_EQ(picker->File1->Path(), "C:\\Trip");
            }
            f.Unload();
        });
        w.open();
        EXPECT_EQ(UiSeams::pending(), 0);
        ui::destroyAllForms();
        QDir(hostC() + "/Trip").removeRecursively();
    }
}
