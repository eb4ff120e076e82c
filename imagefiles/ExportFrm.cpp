// Export JPG and Export BMP, and the two menu commands that open them.
#include "imagefiles/ExportFrm.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "editing/EditFrame.h"
#include "editing/ImageLibrary.h"
#include "editor/SlideFileDialogs.h"
#include "filetools/DialogParts.h"
#include "filetools/FileChecks.h"
#include "imaging/Picture.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"

#include <QFileInfo>
#include <QFrame>

using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");
const QString kFailure = QStringLiteral("Unable to export image:");

// A real folder (not a link, which the write replaces) stands at the target.
bool folderInTheWay(const QString& target)
{
    // A path that toHost can't convert counts as no folder, so the export goes on to the
    // confirmation and the write.
    QString host;
    if (ignoreErrors([&] { host = platform::toHost(target); }))
        return false;
    const QFileInfo entry(host);
    // QFileInfo::isDir follows links and is also true for a link to a folder, so the link test has
    // to stand beside it.
    return entry.isDir() && !entry.isSymLink();
}

void inform(const QString& text) { ui::MsgBox(text, ui::kOKOnly + ui::kInformation, kTitle); }

// The menu command: refusals by the current picture's ending, then the dialog.
template <class Dialog>
void exportCommand(MainViewFrm& f, const std::vector<std::pair<QStringList, QString>>& refusals)
{
    // While the editor is busy the command ends without a message, before the window's topmost
    // state is touched.
    if (editing::busy())
        return;
    // From here on each way out has to call TakeTopmost again, the refusals below included.
    launch::LeaveTopmost(f);
    if (gCurrentImage.isEmpty()) {
        inform(QStringLiteral("An image has not been opened yet, nothing to export..."));
        launch::TakeTopmost(f);
        return;
    }
    // The last four characters are compared in capitals, so just a dot and three letters can
    // match. "Sea.jpg" gives ".JPG" and is refused by the JPG command, while "Sea.jpeg" gives
    // "JPEG" and goes on to the dialog.
    const QString ending = platform::UCase(platform::Right(gCurrentImage, 4));
    for (const auto& [endings, text] : refusals) {
        if (endings.contains(ending)) {
            inform(text);
            launch::TakeTopmost(f);
            return;
        }
    }
    // Form_Load ends this hourglass once the dialog is ready. The reset after Show covers a dialog
    // that failed before it got that far.
    ui::Screen::setMousePointer(ui::kHourglass);
    slideload::drivePrime();
    // An error from the dialog is dropped here, so that the topmost state and the pointer are
    // still restored below.
    ignoreErrors([] { Dialog::instance().Show(ui::kModal); });
    launch::TakeTopmost(f);
    ui::Screen::setMousePointer(ui::kDefault);
}

// The position in this list is what gQualityJPG stores and what SaveAsJpeg receives: 8 stands for
// "80 (Default)". Entries may not be reordered or inserted without changing the meaning of a
// stored value and of the default in Form_Load.
const char* const kQualities[] = {"0 (Small File)", "10", "20", "30", "40", "50", "60", "70", "80 (Default)", "90", "100 (Big File)"};

} // namespace

QString ExportProposal(const QString& currentImage, const QString& extension)
{
    // Without a backslash lastIndexOf gives -1, so mid starts at 0 and keeps the whole text.
    const QString name = currentImage.mid(currentImage.lastIndexOf(QLatin1Char('\\')) + 1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // For "C:\Pics\Sea.old.bmp" the name is "Sea.old.bmp" with its last dot at 7, so left(8) keeps
    // "Sea.old." and the result is "Sea.old.JPG". A name without a dot gets one: "Sea" gives
    // "Sea.JPG".
    return (dot < 0 ? name + QLatin1Char('.') : name.left(dot + 1)) + extension;
}

void MainViewFrm::mnuExportJPG_Click()
{
    const QString q = QStringLiteral("\"");
    // Each pair holds the endings that share one refusal and its text. An ending that isn't
    // listed, such as .BMP or .GIF, opens the dialog.
    exportCommand<ExportJpgFrm>(
        *this, {{{QStringLiteral(".JPG")}, QStringLiteral("The current image is already in the JPEG (.JPG) format, unable to export file...")},
                {{QStringLiteral(".ICO")}, QStringLiteral("Icon (.ICO) files can't be directly converted to JPEG (.JPG) files.") + gCrLfCrLf +
                                               QStringLiteral("Export the icon as a Bitmap (.BMP) and then try again...")},
                {{QStringLiteral(".WMF"), QStringLiteral(".EMF")},
                 QStringLiteral("Metafiles (.WMF and .EMF) can't be directly converted to JPEG (.JPG) files.") + gCrLfCrLf +
                     QStringLiteral("Export the Metafile as a Bitmap (.BMP) and then try again...")}});
}

void MainViewFrm::mnuExportBMP_Click()
{
    const QString q = QStringLiteral("\"");
    // Icons and metafiles aren't refused here, because the JPG command sends the user to this one
    // for them.
    exportCommand<ExportBmpFrm>(
        *this, {{{QStringLiteral(".BMP")}, QStringLiteral("The current image is already in the bitmap (.BMP) format, unable to export file.") +
                                               gCrLfCrLf + QStringLiteral("Use the ") + q + QStringLiteral("Copy / Current Image") + q +
                                               QStringLiteral(" option to save this file...")}});
}

// ---- The dialogs ---------------------------------------------------------------------------

ExportFrmBase::ExportFrmBase(const QString& name, bool jpeg)
    : ui::Form(name), FolderPicker(this, folderpicker::hostRow(name)), jpeg_(jpeg)
{
    setCaption(jpeg ? QStringLiteral("Export JPG") : QStringLiteral("Export BMP"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    lblBack = filetools::addSunkenPanel(this, 120, 480, 4095, 4260, QStringLiteral("lblBack"));

    filetools::addCurrentPathLine(this, QString());

    Label2 = new ui::Label(this, QStringLiteral("Select Drive:"));
    Label2->Move(240, 600, 3855, 255);
    layoutPane(1, 240, 870, 3855, 1800);
    Drive1->setToolTipText(QStringLiteral("Click to select drive."));
    CmdFF->setToolTipText(QStringLiteral("Change directory to your Favorite Folder."));
    Label3 = new ui::Label(this, QStringLiteral("Select Directory:"));
    Label3->Move(240, 1260, 3855, 255);
    Dir1->Move(240, 1530, 3855, 1800);
    Label4 = new ui::Label(this, QStringLiteral("Enter a name for the file to export:"));
    Label4->Move(240, 3420, 3855, 255);
    txtFilename = new ui::TextBox(this);
    txtFilename->setToolTipText(QStringLiteral("Enter a filename."));
    txtFilename->Move(240, 3690, 3855, 315);
    // The BMP dialog leaves Label1 and ComboQuality null. The later methods test ComboQuality
    // before they use it, and new code has to do the same.
    if (jpeg) {
        Label1 = new ui::Label(this, QStringLiteral("Image quality:"));
        Label1->Move(240, 4110, 1500, 255);
        // A list: the stored position must name an entry.
        ComboQuality = new ui::ComboBox(this, 2);
        ComboQuality->setToolTipText(QStringLiteral("Click here to select image quality."));
        ComboQuality->Move(1800, 4065, 2295, 315);
    }

    CmdExport = new ui::CommandButton(this, QStringLiteral("&Export"));
    CmdExport->setDefault(true);
    CmdExport->Move(4440, 600, 1335, 495);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setCancel(true);
    CmdCancel->Move(4440, 1200, 1335, 495);
    if (!jpeg) {
        CmdExport->setToolTipText(QStringLiteral("Export the current image as a BMP."));
        CmdCancel->setToolTipText(QStringLiteral("Don't export BMP file."));
    }
    CmdNew->Move(4440, 1800, 1335, 495);
    Image1 = filetools::addPicture(this, QStyle::SP_DialogSaveButton, 4860, 4140, {});

    CmdExport->Click = [this] { CmdExport_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };

    // A name typed at once replaces the selected proposal instead of choosing a drive.
    setTypedTextBox(txtFilename);
    // Two lists are needed because ComboQuality is null in the BMP dialog. Both start with the
    // file name, the field most likely to be changed.
    if (ComboQuality)
        setTabOrder({txtFilename, ComboQuality, CmdExport, CmdCancel, Drive1, CmdFF, Dir1, CmdNew});
    else
        setTabOrder({txtFilename, CmdExport, CmdCancel, Drive1, CmdFF, Dir1, CmdNew});

    setWidth(6000);
    setHeight(5340);
}

ExportJpgFrm::ExportJpgFrm() : ExportFrmBase(QStringLiteral("ExportJpgFrm"), true) {}
ExportBmpFrm::ExportBmpFrm() : ExportFrmBase(QStringLiteral("ExportBmpFrm"), false) {}

// The capitals matter: CmdExport_Click compares this text with the upper-cased end of the typed
// name, and a lower-case value would never match.
QString ExportFrmBase::extension() const { return jpeg_ ? QStringLiteral("JPG") : QStringLiteral("BMP"); }

void ExportFrmBase::Form_Load()
{
    // The steps of this method ignore their errors one by one, so that a drive or folder that
    // can't be selected still leaves a proposed name and a quality.
    ignoreErrors([&] { lblCurrent->setCaption(gCurrentImage); });
    QString temp;
    ignoreErrors([&] { temp = GetTempDir(); });
    // For the temporary picture the drive and folder are left as the picker has them, so the
    // export isn't proposed into the temporary folder. The name is appended directly, so the
    // comparison relies on GetTempDir ending in a backslash.
    if (gCurrentImage != temp + QStringLiteral("Untitled.BMP")) {
        ignoreErrors([&] { Drive1->setDrive(platform::Left(gCurrentImage, 2)); });
        // The closing backslash is kept: "C:\Pics\Sea.bmp" gives "C:\Pics\", and "C:\Sea.bmp"
        // gives the root "C:\" instead of a bare "C:".
        ignoreErrors([&] { Dir1->setPath(platform::Left(gCurrentImage, int(gCurrentImage.lastIndexOf(QLatin1Char('\\')) + 1))); });
    }
    ignoreErrors([&] {
        txtFilename->setText(ExportProposal(gCurrentImage, extension()));
        txtFilename->setSelStart(0);
        txtFilename->setSelLength(int(txtFilename->Text().size()));
    });
    if (ComboQuality) {
        for (const char* q : kQualities)
            ComboQuality->AddItem(QString::fromLatin1(q));
        // Position 8 goes in first as a fallback. If the list refuses the stored position with an
        // error, "80 (Default)" stays selected.
        ComboQuality->setListIndex(8);
        ignoreErrors([&] { ComboQuality->setListIndex(gQualityJPG); });
    }
    ui::Screen::setMousePointer(ui::kDefault);
}

void ExportFrmBase::Form_Unload(int& /*Cancel*/)
{
    // Cancel unloads the form too, so a quality picked before cancelling is remembered. The test
    // against 0 keeps -1, a list without a selection, out of gQualityJPG.
    if (ComboQuality && ComboQuality->ListIndex() >= 0)
        gQualityJPG = static_cast<qint16>(ComboQuality->ListIndex());
}

// The checks run from the cheapest to the one that asks the user, and nothing is written before
// the last has passed. A failed check returns with the dialog still open, so the name can be
// corrected.
void ExportFrmBase::CmdExport_Click()
{
    QString folder = Dir1->Path();
    // A drive root such as "C:\" already ends in a backslash; other folders need one before the
    // name is joined on.
    if (!folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    // The trimmed text goes back into the box so that positions found in name are also positions
    // in the box, which the caret placement below depends on.
    txtFilename->setText(platform::Trim(txtFilename->Text()));
    const QString name = txtFilename->Text();
    if (name.isEmpty()) {
        inform(QStringLiteral("A filename was not entered, unable to export image..."));
        txtFilename->setFocus();
        return;
    }
    // The order of the table decides which message appears, not the order in the name: "a/b:c" is
    // refused for its colon.
    const std::pair<QChar, const char*> refused[] = {
        {QLatin1Char(':'), "A filename may not contain a colon (:), unable to export image..."},
        {QLatin1Char('\\'), "A filename may not contain a backslash (\\), unable to export image..."},
        // A slash names a folder here as the backslash does.
        {QLatin1Char('/'), "A filename may not contain a slash (/), unable to export image..."},
    };
    for (const auto& [ch, text] : refused) {
        const int at = int(name.indexOf(ch));
        if (at >= 0) {
            inform(QString::fromLatin1(text));
            // The caret lands just behind the refused character. In "a:b" the colon is at 1 and
            // the caret goes to 2, so Backspace removes it.
            txtFilename->setSelStart(at + 1);
            txtFilename->setFocus();
            return;
        }
    }
    // What is left: a hidden name, a pattern, control characters.
    if (const auto problem = filetools::newNameProblem(name); problem != filetools::NameProblem::None) {
        inform(filetools::nameProblemText(problem, QStringLiteral("A filename")) + QStringLiteral(", unable to export image..."));
        txtFilename->setFocus();
        return;
    }
    // "Sea" becomes "Sea.JPG" and "Sea.jpg" stays, but "Sea.jpeg" becomes "Sea.jpeg.JPG". From
    // here on the box holds the full file name and name is out of date, so the target is built
    // from the box.
    if (platform::UCase(platform::Right(name, 4)) != QLatin1Char('.') + extension())
        txtFilename->setText(name + QLatin1Char('.') + extension());
    // A typed name in another letter case names the file the folder holds.
    const QString target = platform::spelledAsOnDisk(folder, txtFilename->Text());
    // A folder of that name is no file to replace: said at once, and another name may be typed.
    if (folderInTheWay(target)) {
        // No call has failed at this point, so the error is made by hand to give the same kind of
        // report as a failed write.
        filetools::reportWriteFailure(kFailure, target, platform::Error(platform::err::PathFileAccess, target));
        txtFilename->setFocus();
        return;
    }
    // Declining the confirmation leaves the dialog open with the name as it stands.
    if (!filetools::confirmTarget(target, QStringLiteral("About to export the image as:")))
        return;

    // The function that writes reports failure by throwing a platform::Error; returning normally
    // means that the file was written.
    filetools::writeAndUnload(
        *this, target,
        [&] {
            // The choice has to be stored before the write, because SaveAsJpeg is given
            // gQualityJPG and Form_Unload would store it too late for this file.
            if (ComboQuality)
                gQualityJPG = static_cast<qint16>(ComboQuality->ListIndex());
            MainViewFrm& f = MainViewFrm::instance();
            if (jpeg_) {
                int number = 0;
                // The outcome arrives in the global gMsgAnswer, so nothing that sets it may come
                // between this call and the test.
                SaveAsJpeg(*f.MainImage, gQualityJPG, target, &number);
                // The library's 0: no file was written, for the system's reason.
                if (gMsgAnswer == 0)
                    throw platform::Error(number ? number : platform::err::PathFileAccess, target, number ? imaging::lastWriteReason() : QString());
            } else {
                int number = 0;
                // saveBmp answers directly. A failure without an error number is raised as
                // PathFileAccess with no reason text, since the library's last reason is used just
                // when it gave a number.
                if (!imaging::saveBmp(target, editing::persistentImage(f), nullptr, &number))
                    throw platform::Error(number ? number : platform::err::PathFileAccess, target, number ? imaging::lastWriteReason() : QString());
            }
        },
        kFailure, target,
        [] { ignoreErrors([] { MainViewFrm::instance().mnuAnimatedGIF->setEnabled(false); }); });
}

void ExportFrmBase::CmdCancel_Click() { Unload(); }
