// New Folder in every real dialog that has the button, with a folder of the typed name in another
// letter case already there: the typed name is that folder, so nothing is made beside it.
#include <QDir>
#include <QTest>
#include <functional>

#include "ProgramFixture.h"
#include "UiSeams.h"
#include "editor/SlideFileDialogs.h"
#include "editor/frmSlideCopyImages.h"
#include "filetools/CopyImagesFrm.h"
#include "filetools/SaveCopyFrm.h"
#include "filetools/frmCopyFloppy.h"
#include "filetools/frmMoveCurrentImg.h"
#include "folderpicker/FolderPicker.h"
#include "folderpicker/frmBrowseQuick.h"
#include "folderpicker/frmFavFolder.h"
#include "imagefiles/ExportFrm.h"
#include "package/PackageFrm.h"
#include "platform/Error.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"

namespace {

using corvtest::UiSeams;

// Presses New Folder in real dialogs, first with a name that differs from an existing folder only
// in letter case, then with a new one. For each dialog the test rebuilds C:\Work, opens the
// window, takes the target list and the button from its host table row, and queues the answers
// before each click. Results are read from the list's path and from the disk itself, so that a
// second folder or a changed letter case would show.
class NewFolderHosts : public corvtest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The pointer is shared by the whole program and is compared with the default after the
        // click, so it has to start there.
        ui::Screen::setMousePointer(ui::kDefault);
        machine.writeFile("C:\\Pics\\sea.bmp", "picture");
        gCurrentImage = QStringLiteral("C:\\Pics\\sea.bmp");
        gDefaultFloppy = QStringLiteral("A:\\");
        // The package dialog copies these from the program folder.
        machine.writeFile("C:\\WINDOWS\\SYSTEM\\Corvala Screen Saver.SCR", "screen saver");
    }
    // The folders below C:\Work as they are on disk.
    QStringList work() const
    {
        // Read from the disk and not from the dialog's list, so the names come in their real
        // letter case. Hidden folders are included so that one made by mistake would be seen.
        return QDir(machine.host("C:\\Work")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
};

// Gives each window class a function of the same type, which lets the case table hold them side by
// side. The window is shown without blocking, and its pending events run before the test clicks in
// it.
template <class F>
ui::Form& open()
{
    F& f = F::instance();
    f.Show();
    QCoreApplication::processEvents();
    return f;
}

} // namespace

TEST_F(NewFolderHosts, ANameTypedInAnotherCaseIsTheFolderThatIsThere)
{
    struct Case {
        const char* host;
        std::function<ui::Form&()> open;
    } cases[] = {
        {"frmMoveCurrentImg", open<frmMoveCurrentImg>},
        {"SaveCopyFrm", open<SaveCopyFrm>},
        {"ExportBmpFrm", open<ExportBmpFrm>},
        {"ExportJpgFrm", open<ExportJpgFrm>},
        {"frmCopyImages", open<frmCopyImages>},
        {"frmMoveImages", open<frmMoveImages>},
        {"frmCopyFloppy", open<frmCopyFloppy>},
        {"PackageFrm", open<PackageFrm>},
        {"SaveSlideFile", open<SaveSlideFile>},
        {"frmSlideCopyImages", open<frmSlideCopyImages>},
        {"frmFavFolder", open<frmFavFolder>},
        {"frmBrowseQuick", open<frmBrowseQuick>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // The case before left both Dst and dst2 here; with dst2 still present, the second half of
        // the test would meet an existing folder.
        QDir(machine.host("C:\\Work")).removeRecursively();
        machine.makeDir("C:\\Work\\Dst");
        UiSeams::reset();
        ui::Form& form = c.open();
        auto* picker = dynamic_cast<FolderPicker*>(&form);
        ASSERT_NE(picker, nullptr);
        const folderpicker::HostRow& row = folderpicker::hostRow(QString::fromLatin1(c.host));
        ui::DirListBox* target = row.newFolder.pane == 2 ? picker->Dir2 : picker->Dir1;
        ui::CommandButton* button = row.newFolder.handler == QLatin1String("CmdNew") ? picker->CmdNew : picker->CmdNewFolder;
        ASSERT_NE(target, nullptr);
        ASSERT_NE(button, nullptr);
        // The typed name is taken relative to the open folder, so "dst" means C:\Work\dst.
        target->setPath("C:\\Work");

        UiSeams::answerInputBox(QStringLiteral("dst"));
        UiSeams::answerMsgBox(ui::kOK);
        QTest::mouseClick(button, Qt::LeftButton);

        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
                  "Unable to create folder.\r\n\r\n" + platform::errorText(platform::err::PathFileAccess) + "...");
        EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kOKOnly + ui::kCritical);
        EXPECT_EQ(UiSeams::msgBoxes()[0].title, row.newFolder.title);
        EXPECT_EQ(target->Path(), "C:\\Work");
        // One entry, still spelled Dst: the typed "dst" neither made a second folder nor renamed
        // the first.
        EXPECT_EQ(work(), QStringList{"Dst"});
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

        // A name that is not there is made as typed and opened.
        UiSeams::answerInputBox(QStringLiteral("dst2"));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(target->Path(), "C:\\Work\\dst2");
        EXPECT_EQ(work(), QStringList({"Dst", "dst2"}));
        UiSeams::verifyAllAnswered();
        form.Unload();
        // Lets events left by the unloaded window run before the next case removes C:\Work.
        QCoreApplication::processEvents();
    }
}
