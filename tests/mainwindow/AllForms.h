/*
 * Lists windows as pairs of a name and a function that fetches the window, and runs a caller's
 * check over them one at a time. Building a list opens nothing: a window is fetched when the loop
 * in expectEveryForm calls its row, is then shown and checked, and is destroyed before the next
 * row. The windows come from shared instance() calls, so the loop clears them all between rows to
 * keep one window's state out of the next check. The lists don't overlap, and a test that wants
 * all the windows has to run both.
 */
#pragma once
// Every window of CorvMain that a test opens one by one: its name and how to get it. A new
// window gets a row here.
#include <QCoreApplication>
#include <QLatin1Char>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "app/AdvancedFrm.h"
#include "app/PreferencesFrm.h"
#include "browse/OpenFrm.h"
#include "browse/ThumbChoosers.h"
#include "editing/BackColorFrm.h"
#include "editing/NewImageFrm.h"
#include "editing/frmImageSize.h"
#include "editing/frmRotateImg.h"
#include "editor/SlideFileDialogs.h"
#include "editor/SlideLoadFrm.h"
#include "editor/frmDescription.h"
#include "editor/DeleteSlideFrm.h"
#include "editor/FindSlideFrm.h"
#include "editor/frmRenameShow.h"
#include "editor/frmSlideCopyImages.h"
#include "editor/frmSlideDup.h"
#include "filetools/CopyImagesFrm.h"
#include "filetools/DeleteFolderFrm.h"
#include "filetools/DeleteImgFrm.h"
#include "filetools/FindImageFrm.h"
#include "filetools/RenameImgFrm.h"
#include "filetools/SaveCopyFrm.h"
#include "filetools/WaitCopyFrm.h"
#include "filetools/frmCopyFloppy.h"
#include "filetools/frmDeleteFloppy.h"
#include "filetools/frmDiskcopy.h"
#include "filetools/frmDuplicateFiles.h"
#include "filetools/frmMoveCurrentImg.h"
#include "filetools/frmPutOnFloppy.h"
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
#include "ui/Core.h"
#include "ui/Form.h"

namespace mwtest {

// A row owns no window. The name is a plain pointer and must outlive the row, which the string
// literals below do. The reference that open returns is good until ui::destroyAllForms() runs, so
// don't keep it beyond one pass of the loop.
struct FormRow {
    const char* name;
    // The lambdas spell out their return type because a lambda without one returns by value, which
    // would try to copy the window instead of handing out the shared one.
    std::function<ui::Form&()> open;
};

inline std::vector<FormRow> allForms()
{
    // The rows are visited in this order. The last one does more than fetch its window: it calls
    // setMoveMode() first, so the check sees that window in its move mode. A window that needs
    // preparing before it is shown can do it the same way, inside its lambda.
    return {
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
}

// More windows, for the tests that look at every window: the editor and its dialogs, the editing
// dialogs, the Open Image dialog and the thumbnail choosers, the copy, move, rename and delete
// dialogs.
inline std::vector<FormRow> moreForms()
{
    // These rows are kept out of allForms(), so a test that uses that list alone doesn't open
    // them. A row added to both lists would be checked twice by a test that runs both.
    return {
        {"SlideLoadFrm", []() -> ui::Form& { return SlideLoadFrm::instance(); }},
        {"LoadSlideFile", []() -> ui::Form& { return LoadSlideFile::instance(); }},
        {"SaveSlideFile", []() -> ui::Form& { return SaveSlideFile::instance(); }},
        {"LoadRecentFile", []() -> ui::Form& { return LoadRecentFile::instance(); }},
        {"frmDescription", []() -> ui::Form& { return frmDescription::instance(); }},
        {"OpenFrm", []() -> ui::Form& { return OpenFrm::instance(); }},
        {"frmThumbFolder", []() -> ui::Form& { return frmThumbFolder::instance(); }},
        {"frmThumbSelect", []() -> ui::Form& { return frmThumbSelect::instance(); }},
        {"frmRotateImg", []() -> ui::Form& { return frmRotateImg::instance(); }},
        {"NewImageFrm", []() -> ui::Form& { return NewImageFrm::instance(); }},
        {"frmImageSize", []() -> ui::Form& { return frmImageSize::instance(); }},
        {"BackColorFrm", []() -> ui::Form& { return BackColorFrm::instance(); }},
        {"DeleteImgFrm", []() -> ui::Form& { return DeleteImgFrm::instance(); }},
        {"RenameImgFrm", []() -> ui::Form& { return RenameImgFrm::instance(); }},
        {"DeleteFolderFrm", []() -> ui::Form& { return DeleteFolderFrm::instance(); }},
        {"frmCopyImages", []() -> ui::Form& { return frmCopyImages::instance(); }},
        {"frmMoveImages", []() -> ui::Form& { return frmMoveImages::instance(); }},
    };
}

// Opens each window of the rows in turn, on the screen, and expects the check to find nothing
// wrong with it (it returns one line per fault); every window is gone afterwards.
inline void expectEveryForm(const std::vector<FormRow>& rows, const std::function<QStringList(ui::Form&)>& faults)
{
    for (const FormRow& row : rows) {
        // Puts the window's name into each failure reported during this pass, including failures
        // raised inside the caller's check, which doesn't get the name itself.
        SCOPED_TRACE(row.name);
        ui::Form& f = row.open();
        f.show();
        // Showing a window leaves events waiting, such as those for layout and painting. They are
        // handled here so that the check looks at the window as it stands on the screen.
        QCoreApplication::processEvents();
        const QStringList found = faults(f);
        // This must not become an ASSERT: that would leave the function at the first faulty
        // window, skip the remaining rows and leave the window open for the next test. As it is,
        // one run reports the faults of all the rows, one per line.
        EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
        // From here on f refers to a destroyed window. The faults were collected as strings
        // beforehand, so nothing after this needs it. Clearing all forms, not just f, also removes
        // others that opening this one may have created.
        ui::destroyAllForms();
        // Handles what the teardown left in the queue now, so it doesn't arrive while the next
        // window is being opened and checked.
        QCoreApplication::processEvents();
    }
}

} // namespace mwtest
