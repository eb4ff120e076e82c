// Where each window opens its focus. A dialog that exists to take a typed name or text opens with
// the focus in that box and its text selected, so that a name typed at once replaces the text:
// it is neither lost nor taken by a drive list, whose first letter would change the drive. Every
// other window opens on the first control of its tab order (the layer's rule, tested there). A
// new window gets a row here.
#include "test_main_fixture.h"

#include "AllForms.h"
#include "ui/SaverPasswordDlg.h"
#include "ui/TextArea.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QSet>

namespace mwtest {
namespace {

class OpeningFocusTest : public MainWindowTest {};

QString selectedIn(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->selectedText();
    if (auto* area = qobject_cast<QPlainTextEdit*>(w))
        return area->textCursor().selectedText();
    return QStringLiteral("(no text box)");
}

QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

TEST_F(OpeningFocusTest, ADialogForATypedTextOpensInItsBoxWithTheTextSelected)
{
    gDefaultFloppy = QStringLiteral("A:\\");
    machine.makeHostDir(machine.hostDrive(QChar('A')));
    gCurrentImage = picture(QStringLiteral("C:\\Pics\\Sea.bmp"), 8, 8);
    machine.writeFile(QStringLiteral("C:\\Shows\\Trip.cvq"), QByteArray("\"Corvala Slide Show\"\r\n"));
    gLastSlideShow = QStringLiteral("C:\\Shows\\Trip.cvq");
    gSaveAsPath = gLastSlideShow;
    gSlideCount = 1;
    gSlideFile[0] = gCurrentImage;
    gSlideDescription[0] = QStringLiteral("Beach at noon");

    using Box = QWidget* (*)(ui::Form&);
    struct Typed {
        Box box;
        const char* selected;
    };
    // The box each such dialog exists for, and the text selected in it when it opens.
    const QMap<QString, Typed> typed = {
        {"ExportBmpFrm", {[](ui::Form& f) -> QWidget* { return static_cast<ExportFrmBase&>(f).txtFilename; }, "Sea.BMP"}},
        {"ExportJpgFrm", {[](ui::Form& f) -> QWidget* { return static_cast<ExportFrmBase&>(f).txtFilename; }, "Sea.JPG"}},
        {"SaveCopyFrm", {[](ui::Form& f) -> QWidget* { return static_cast<SaveCopyFrm&>(f).txtFilename; }, "Sea.bmp"}},
        {"FindImageFrm", {[](ui::Form& f) -> QWidget* { return static_cast<FindImageFrm&>(f).txtSearch; }, "*"}},
        {"FindSlideFrm", {[](ui::Form& f) -> QWidget* { return static_cast<FindSlideFrm&>(f).txtSearch; }, "*"}},
        // The name without its extension, as the dialog selects it.
        {"frmRenameShow", {[](ui::Form& f) -> QWidget* { return static_cast<frmRenameShow&>(f).txtFilename; }, "Trip"}},
        {"SaveSlideFile", {[](ui::Form& f) -> QWidget* { return static_cast<SaveSlideFile&>(f).txtFilename; }, "Trip.cvq"}},
        {"frmDescription", {[](ui::Form& f) -> QWidget* { return static_cast<frmDescription&>(f).Text1; }, "Beach at noon"}},
        // The package's stored name, none stored here.
        {"PackageFrm", {[](ui::Form& f) -> QWidget* { return static_cast<PackageFrm&>(f).txtName; }, "Untitled"}},
    };
    // The other windows: a choice of files, folders or options, a view, a progress window, or a
    // dialog whose text box comes first in the tab order anyway (the editing dialogs' numbers,
    // the quick folders' first name, the password boxes).
    const QSet<QString> others = {
        "frmAbout", "frmTip", "WaitFrm", "SysInfoFrm", "frmPreferences", "frmAdvanced", "frmQuickFolders",
        "frmFavFolder", "frmBrowseQuick", "WaitCopyFrm", "SlideOptionsFrm", "BrowseWavFrm", "frmToolbar",
        "SaverSetup", "DelPackageFrm", "frmCopyFloppy", "frmPutOnFloppy", "frmDeleteFloppy",
        "frmDiskcopy", "frmDuplicateFiles", "frmFavorites", "frmMoveCurrentImg", "frmImportImage",
        "OpenPaletteFrm", "frmSetWallpaper", "frmSlideDup", "DeleteSlideFrm", "frmSlideCopyImages",
        "SlideLoadFrm", "LoadSlideFile", "LoadRecentFile", "OpenFrm", "frmThumbFolder", "frmThumbSelect",
        "frmRotateImg", "NewImageFrm", "frmImageSize", "BackColorFrm", "DeleteImgFrm", "RenameImgFrm",
        "DeleteFolderFrm", "frmCopyImages", "frmMoveImages", "SaverPasswordDlg", "SaverPasswordChangeDlg",
    };
    std::vector<FormRow> rows = allForms();
    const std::vector<FormRow> more = moreForms();
    rows.insert(rows.end(), more.begin(), more.end());
    rows.erase(rows.begin()); // the main window
    rows.push_back({"SaverPasswordDlg", []() -> ui::Form& { return ui::SaverPasswordDlg::instance(); }});
    rows.push_back({"SaverPasswordChangeDlg", []() -> ui::Form& { return ui::SaverPasswordChangeDlg::instance(); }});
    for (const FormRow& row : rows) {
        SCOPED_TRACE(row.name);
        ui::Form& f = row.open();
        f.Show(ui::kModeless);
        QCoreApplication::processEvents();
        QWidget* focus = f.focusWidget();
        if (typed.contains(row.name)) {
            const Typed t = typed.value(row.name);
            EXPECT_EQ(focus, t.box(f)) << "the focus is in " << nameOf(focus).toStdString();
            EXPECT_EQ(selectedIn(t.box(f)), t.selected);
        } else {
            EXPECT_TRUE(others.contains(row.name)) << "a window with no row: does it exist to take a typed text?";
        }
        ui::destroyAllForms();
        QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace mwtest
