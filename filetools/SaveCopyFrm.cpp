/*
 * Copies the file named in the current-path line to a folder and filename chosen here. Loading
 * fills that line from gCurrentImage, proposes the picture's own name and points the drive and
 * folder lists at its folder. Saving reads the source back from the line, the name from
 * txtFilename and the folder from Dir1, so the controls carry the state between the two steps. It
 * then runs a chain of checks, any of which can end the attempt, and hands the copy to
 * filetools::writeAndUnload once all have passed.
 */
#include "filetools/SaveCopyFrm.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "filetools/DialogParts.h"
#include "filetools/FileChecks.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");
const QString kFailure = QStringLiteral("Unable to save a copy of the image:");

void inform(const QString& text) { ui::MsgBox(text, ui::kOKOnly + ui::kInformation, kTitle); }

} // namespace

SaveCopyFrm::SaveCopyFrm()
    : ui::Form(QStringLiteral("SaveCopyFrm")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("SaveCopyFrm")))
{
    setCaption(QStringLiteral("Save Copy"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    filetools::addCurrentPathLine(this, QStringLiteral("Unable to get filename..."));
    Label2 = new ui::Label(this, QStringLiteral("&Enter a filename:"));
    Label2->Move(240, 480, 3855, 255);
    txtFilename = new ui::TextBox(this);
    txtFilename->setToolTipText(QStringLiteral("Enter a filename."));
    txtFilename->Move(240, 750, 3855, 315);
    Label4 = new ui::Label(this, QStringLiteral("Select Drive:"));
    Label4->Move(240, 1200, 3855, 255);
    layoutPane(1, 240, 1470, 3855, 2100);
    Label5 = new ui::Label(this, QStringLiteral("Select Directory"));
    Label5->Move(240, 1875, 3855, 255);
    // Set after layoutPane so that this position stands. It leaves room for Label5, which ends at
    // 1875 + 255 = 2130, just above the list's top at 2145.
    Dir1->Move(240, 2145, 3855, 2100);

    CmdSave = new ui::CommandButton(this, QStringLiteral("&Save"));
    CmdSave->setToolTipText(QStringLiteral("Click here to save a copy of the file."));
    CmdSave->setDefault(true);
    CmdSave->Move(4320, 690, 1335, 495);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setToolTipText(QStringLiteral("Don't save copy of file."));
    CmdCancel->setCancel(true);
    CmdCancel->Move(4320, 1290, 1335, 495);
    CmdNew->Move(4320, 2145, 1335, 495);
    Image1 = filetools::addPicture(this, QStyle::SP_DialogSaveButton, 4740, 3600, QStringLiteral("Save a copy of a file."));

    CmdSave->Click = [this] { CmdSave_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };

    // A name typed at once replaces the selected proposal instead of choosing a drive.
    setTypedTextBox(txtFilename);
    setTabOrder({txtFilename, CmdSave, CmdCancel, Drive1, CmdFF, Dir1, CmdNew});

    setWidth(5940);
    setHeight(4860);
}

void SaveCopyFrm::Form_Load()
{
    ignoreErrors([&] { lblCurrent->setCaption(gCurrentImage); });
    // Without a backslash lastIndexOf gives -1 and mid(0) keeps the whole text, so a bare name or
    // an empty path comes through unchanged.
    gCurrentImageName = gCurrentImage.mid(gCurrentImage.lastIndexOf(QLatin1Char('\\')) + 1);
    ignoreErrors([&] {
        txtFilename->setText(gCurrentImageName);
        txtFilename->setSelStart(0);
        txtFilename->setSelLength(int(gCurrentImageName.size()));
    });
    QString temp;
    ignoreErrors([&] { temp = GetTempDir(); });
    // With no picture, or with Untitled.BMP in the temporary folder, the lists stay where they
    // opened. The test for an empty path also protects at(0) below, which needs at least one
    // character.
    if (gCurrentImage != temp + QStringLiteral("Untitled.BMP") && !gCurrentImage.isEmpty()) {
        // The folder keeps its trailing backslash: C:\Pics\a.bmp has 13 characters, less 5 for the
        // name leaves the 8 of C:\Pics\.
        const QString folder = platform::Left(gCurrentImage, int(gCurrentImage.size() - gCurrentImageName.size()));
        // Each step ignores its own errors, so a drive that cannot be selected does not keep the
        // folder from being tried.
        ignoreErrors([&] { Drive1->setDrive(platform::Left(gCurrentImage, 2)); });
        ignoreErrors([&] { platform::Drives::setCurrentDrive(gCurrentImage.at(0)); });
        ignoreErrors([&] { Dir1->setPath(folder); });
        ignoreErrors([&] { platform::Drives::setCurrentDir(folder); });
    }
}

void SaveCopyFrm::Form_Activate() { ui::Screen::setMousePointer(ui::kDefault); }

void SaveCopyFrm::CmdSave_Click()
{
    const QString source = lblCurrent->Caption();
    // Declared outside the try because the catch needs it: while it is empty no target path has
    // been built, and the failure box names the source instead.
    QString target;
    try {
        gSelectedFolder = Dir1->Path();
        if (!gSelectedFolder.endsWith(QLatin1Char('\\')))
            gSelectedFolder += QLatin1Char('\\');
        // The trimmed name goes back into the box, so the caret position set below fits the text
        // on view. A name of blanks alone becomes empty and is caught next.
        txtFilename->setText(platform::Trim(txtFilename->Text()));
        const QString name = txtFilename->Text();
        if (name.isEmpty()) {
            inform(QStringLiteral("You forgot to enter a filename, unable to save a copy of the current image..."));
            return;
        }
        // The colon comes first, so C:\a.bmp is reported for its colon. The caret lands just
        // behind the character found: in a:b it is at index 1 and the caret goes to 2.
        for (const auto& [ch, text] : {std::pair{QLatin1Char(':'), "A filename may not contain a colon (:), unable to export image..."},
                                       std::pair{QLatin1Char('\\'), "A filename may not contain a backslash (\\), unable to export image..."}}) {
            const int at = int(name.indexOf(ch));
            if (at >= 0) {
                inform(QString::fromLatin1(text));
                txtFilename->setSelStart(at + 1);
                txtFilename->setFocus();
                return;
            }
        }
        // A slash names a folder; a hidden name, a pattern or control characters no file to keep.
        if (const auto problem = filetools::newNameProblem(name); problem != filetools::NameProblem::None) {
            inform(problem == filetools::NameProblem::Path
                       ? QStringLiteral("You may not include a path in the filename, unable to save a copy of the current image...")
                       : filetools::nameProblemText(problem) + QStringLiteral(", unable to save a copy of the current image..."));
            txtFilename->setFocus();
            return;
        }
        // The copy keeps the source's last four characters, since nothing is converted. Beside
        // x.bmp, photo becomes photo.bmp and photo.jpg becomes photo.jpg.bmp. The variable name
        // still holds the text without the addition, so the target is built from the box.
        if (platform::Right(name, 4) != platform::Right(source, 4))
            txtFilename->setText(name + platform::Right(source, 4));
        // A typed name in another letter case names the file the folder holds.
        target = platform::spelledAsOnDisk(gSelectedFolder, txtFilename->Text());
        // The same file by any spelling or link is no copy; a file whose folder differs only in
        // letter case is another file here.
        if (platform::entryExists(source) ? platform::sameEntry(target, source) : target.toUpper() == source.toUpper()) {
            inform(QStringLiteral("The filename and selected path are the same as the original image file, nothing to copy..."));
            return;
        }
        // A folder cannot be replaced by the copy: said before any question.
        if (filetools::reportFolderInTheWay(kFailure, target))
            return;
        if (!filetools::confirmTarget(target, QStringLiteral("About to save the image as:")))
            return;
    } catch (const platform::Error& e) {
        filetools::reportWriteFailure(kFailure, target.isEmpty() ? source : target, e);
        return;
    }
    // The failure box names the file the error is about: the target that could not be
    // written, or the source that could not be read.
    filetools::writeAndUnload(*this, target, [&] { filetools::copyReplacing(source, target); }, kFailure, target);
}

void SaveCopyFrm::CmdCancel_Click() { Unload(); }
