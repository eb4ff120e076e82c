// Every window of CorvMain has captions that fit their controls in the default font (labels,
// check and option boxes, buttons, frames and the menu bar). A new window gets a row in the
// table below; CorvSCR's windows are in tests/SCR.
#include <gtest/gtest.h>

#include <functional>

#include "CaptionsFit.h"
#include "test_main_fixture.h"
#include "app/AdvancedFrm.h"
#include "app/PreferencesFrm.h"
#include "filetools/FindImageFrm.h"
#include "editor/DeleteSlideFrm.h"
#include "editor/FindSlideFrm.h"
#include "editor/frmRenameShow.h"
#include "editor/frmSlideCopyImages.h"
#include "editor/frmSlideDup.h"
#include "filetools/WaitCopyFrm.h"
#include "filetools/frmCopyFloppy.h"
#include "filetools/frmDeleteFloppy.h"
#include "filetools/frmDiskcopy.h"
#include "filetools/frmDuplicateFiles.h"
#include "filetools/frmMoveCurrentImg.h"
#include "filetools/frmPutOnFloppy.h"
#include "filetools/SaveCopyFrm.h"
#include "filetools/WaitCopyFrm.h"
#include "folderpicker/frmBrowseQuick.h"
#include "folderpicker/frmFavFolder.h"
#include "folderpicker/frmQuickFolders.h"
#include "imagefiles/ExportFrm.h"
#include "imagefiles/Favorites.h"
#include "imagefiles/OpenPaletteFrm.h"
#include "imagefiles/frmImportImage.h"
#include "imagefiles/frmSetWallpaper.h"
#include "mainwindow/MainViewFrm.h"
#include "mainwindow/SysInfoFrm.h"
#include "mainwindow/WaitFrm.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmTip.h"
#include "package/DelPackageFrm.h"
#include "package/PackageFrm.h"
#include "slideshow/BrowseWavFrm.h"
#include "slideshow/SaverSetup.h"
#include "slideshow/SlideOptionsFrm.h"
#include "slideshow/frmToolbar.h"
#include "ui/Controls.h"

namespace {

using corvtest::UiSeams;
using corvtest::clippedCaptions;

class CaptionsFitTest : public mwtest::MainWindowTest {};

TEST_F(CaptionsFitTest, EveryWindowsCaptionsFitTheirControls)
{
    // The floppy windows read a disk in the floppy drive.
    gDefaultFloppy = QStringLiteral("A:\\");
    machine.makeHostDir(machine.hostDrive(QChar('A')));
    struct Row {
        const char* name;
        std::function<ui::Form&()> open;
    } rows[] = {
        {"MainViewFrm", [] () -> ui::Form& { return MainViewFrm::instance(); }},
        {"frmAbout", [] () -> ui::Form& { return frmAbout::instance(); }},
        {"frmTip", [] () -> ui::Form& { return frmTip::instance(); }},
        {"WaitFrm", [] () -> ui::Form& { return WaitFrm::instance(); }},
        {"SysInfoFrm", [] () -> ui::Form& { return SysInfoFrm::instance(); }},
        {"frmPreferences", [] () -> ui::Form& { return frmPreferences::instance(); }},
        {"frmAdvanced", [] () -> ui::Form& { return frmAdvanced::instance(); }},
        {"frmQuickFolders", [] () -> ui::Form& { return frmQuickFolders::instance(); }},
        {"frmFavFolder", [] () -> ui::Form& { return frmFavFolder::instance(); }},
        {"frmBrowseQuick", [] () -> ui::Form& { return frmBrowseQuick::instance(); }},
        {"WaitCopyFrm", [] () -> ui::Form& { return WaitCopyFrm::instance(); }},
        {"SlideOptionsFrm", [] () -> ui::Form& { return SlideOptionsFrm::instance(); }},
        {"BrowseWavFrm", [] () -> ui::Form& { return BrowseWavFrm::instance(); }},
        {"frmToolbar", [] () -> ui::Form& { return frmToolbar::instance(); }},
        {"SaverSetup", [] () -> ui::Form& { return SaverSetup::instance(); }},
        {"PackageFrm", [] () -> ui::Form& { return PackageFrm::instance(); }},
        {"DelPackageFrm", [] () -> ui::Form& { return DelPackageFrm::instance(); }},
        {"frmCopyFloppy", [] () -> ui::Form& { return frmCopyFloppy::instance(); }},
        {"frmPutOnFloppy", [] () -> ui::Form& { return frmPutOnFloppy::instance(); }},
        {"frmDeleteFloppy", [] () -> ui::Form& { return frmDeleteFloppy::instance(); }},
        {"frmDiskcopy", [] () -> ui::Form& { return frmDiskcopy::instance(); }},
        {"FindImageFrm", [] () -> ui::Form& { return FindImageFrm::instance(); }},
        {"frmDuplicateFiles", [] () -> ui::Form& { return frmDuplicateFiles::instance(); }},
        {"frmFavorites", [] () -> ui::Form& { return frmFavorites::instance(); }},
        {"SaveCopyFrm", [] () -> ui::Form& { return SaveCopyFrm::instance(); }},
        {"frmMoveCurrentImg", [] () -> ui::Form& { return frmMoveCurrentImg::instance(); }},
        {"ExportJpgFrm", [] () -> ui::Form& { return ExportJpgFrm::instance(); }},
        {"ExportBmpFrm", [] () -> ui::Form& { return ExportBmpFrm::instance(); }},
        {"frmImportImage", [] () -> ui::Form& { return frmImportImage::instance(); }},
        {"OpenPaletteFrm", [] () -> ui::Form& { return OpenPaletteFrm::instance(); }},
        {"frmSetWallpaper", [] () -> ui::Form& { return frmSetWallpaper::instance(); }},
        {"frmSlideDup", [] () -> ui::Form& { return frmSlideDup::instance(); }},
        {"frmRenameShow", [] () -> ui::Form& { return frmRenameShow::instance(); }},
        {"DeleteSlideFrm", [] () -> ui::Form& { return DeleteSlideFrm::instance(); }},
        {"FindSlideFrm", [] () -> ui::Form& { return FindSlideFrm::instance(); }},
        {"frmSlideCopyImages", [] () -> ui::Form& { auto& f = frmSlideCopyImages::instance(); f.setMoveMode(); return f; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui::Form& f = row.open();
        f.show();
        QCoreApplication::processEvents();
        const QStringList clipped = clippedCaptions(f);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
        ui::destroyAllForms();
        QCoreApplication::processEvents();
    }
}

} // namespace
