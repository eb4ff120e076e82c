// The launchers' table against a table of its own, written from the commands' descriptions:
// the window each menu item opens, its steps (busy guard, hourglass, topmost bracket, hiding
// the main window, drive prime, default pointer) and its pre-check. A wrong row fails here,
// where the tests that loop over the rows themselves would still pass.
#include <gtest/gtest.h>

#include "mainwindow/Launchers.h"

namespace {

using namespace launch;

struct Expected {
    const char* item;
    const char* window;
    // G guard, H hourglass, T leave and take topmost, L leave topmost only, X hide the main
    // window, K hide it only once the window taking its place shows, handing that the keyboard,
    // P drive prime, D default pointer after the window.
    const char* steps;
    PreCheck check;
};

const Expected kRows[] = {
    {"mnuAbout", "frmAbout", "GHT", PreCheck::None},
    {"mnuPref", "frmPreferences", "GHT", PreCheck::None},
    {"mnuSysInfo", "SysInfoFrm", "GHT", PreCheck::None},
    {"mnuTipOfDay", "frmTip", "GT", PreCheck::None},
    {"mnuAdvancedSettings", "frmAdvanced", "GHTD", PreCheck::None},
    {"mnuFavoriteFolder", "frmFavFolder", "GHTD", PreCheck::None},
    {"mnuQuickFolders", "frmQuickFolders", "GHTD", PreCheck::None},
    {"mnuFavoritesRemove", "frmFavorites", "GHTD", PreCheck::None},
    {"mnuDelEmptyFolder", "DeleteFolderFrm", "GHTPD", PreCheck::None},
    {"mnuFileCopyImages", "frmCopyImages", "GHTPD", PreCheck::None},
    {"mnuMoveImages", "frmMoveImages", "GHTPD", PreCheck::None},
    {"mnuRenameImg", "RenameImgFrm", "GHTPD", PreCheck::None},
    {"mnuDeleteImages", "DeleteImgFrm", "GHTP", PreCheck::None},
    {"mnuDeletePackage", "DelPackageFrm", "HTPD", PreCheck::None},
    {"mnuDeleteSlideShow", "DeleteSlideFrm", "HTPD", PreCheck::None},
    {"mnuRenameShow", "frmRenameShow", "HTPD", PreCheck::None},
    {"mnuFindImage", "FindImageFrm", "HTPD", PreCheck::UnsavedPicture},
    {"mnuSearchDuplicate", "frmDuplicateFiles", "HTPD", PreCheck::UnsavedPicture},
    // Takes the topmost state and the default pointer back unless a show starts.
    {"mnuFindSlideShow", "FindSlideFrm", "HTPD", PreCheck::None},
    {"mnuCopyFromFloppy", "frmCopyFloppy", "GHTD", PreCheck::FloppyHasFiles},
    {"mnuDiskcopyFloppy", "frmDiskcopy", "GHTD", PreCheck::FloppyHasFiles},
    {"mnuDelImgOnFloppy", "frmDeleteFloppy", "HTD", PreCheck::FloppyHasFiles},
    {"mnuCopyImgToFloppy", "frmPutOnFloppy", "GHTD", PreCheck::FloppyReadable},
    {"mnuSlideShow", "SlideLoadFrm", "GHLXKP", PreCheck::None},
    {"mnuPackage", "PackageFrm", "GHLXKP", PreCheck::None},
    {"mnuOpenSlideShow", "SlideLoadFrm", "GHLXK", PreCheck::None},
    {"mnuThumbnailBrowse", "frmThumbFolder", "GHL", PreCheck::None},
    {"mnuThumbnailSelect", "frmThumbSelect", "GHL", PreCheck::None},
    // Open Image: the topmost bracket around the dialog, after the unsaved-picture question.
    {"mnuOpen", "OpenFrm", "GHTPD", PreCheck::UnsavedPicture},
};

unsigned stepsOf(const char* letters)
{
    unsigned s = 0;
    for (const char* c = letters; *c; ++c) {
        switch (*c) {
        case 'G': s |= Guard; break;
        case 'H': s |= Hourglass; break;
        case 'T': s |= LeaveTop | TakeTop; break;
        case 'L': s |= LeaveTop; break;
        case 'X': s |= HideMain; break;
        case 'K': s |= HandOver; break;
        case 'P': s |= DrivePrime; break;
        case 'D': s |= DefaultPointer; break;
        default: ADD_FAILURE() << "unknown step " << *c;
        }
    }
    return s;
}

} // namespace

TEST(LaunchTableExpected, EveryLauncherAsTheCommandsAreDescribed)
{
    EXPECT_EQ(AllSpecs().size(), std::size(kRows));
    for (const Expected& e : kRows) {
        SCOPED_TRACE(e.item);
        const Spec* spec = FindSpec(QString::fromLatin1(e.item));
        ASSERT_NE(spec, nullptr);
        EXPECT_STREQ(spec->window, e.window);
        EXPECT_EQ(spec->steps, stepsOf(e.steps)) << e.steps;
        EXPECT_EQ(spec->check, e.check);
    }
}
