// Opening a found picture, importing PCX and TGA pictures.
#include "filetools/FoundPicture.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "browse/PictureOpening.h"
#include "editing/ImageLibrary.h"
#include "imaging/Picture.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

namespace filetools {

// Opens a found picture by filling in a PictureOpening and handing it to browse::OpenPicture. The
// last four characters of the path choose the route: PCX and TGA pictures are imported into the
// main window's MainImage and saved as a BMP file, others are read with LoadPicture.
bool needsImport(const QString& path)
{
    const QString ext = platform::UCase(platform::Right(path, 4));
    return ext == QLatin1String(".PCX") || ext == QLatin1String(".TGA");
}

void openFoundPicture(ui::Form* chooser, const QString& path, const QString& loadFailureTitle)
{
    const bool import = needsImport(path);
    browse::PictureOpening o;
    o.path = path;
    o.chooser = chooser;
    o.drive = platform::Left(path, 2);
    // The backslash stays: "C:\Pics\a.pcx" gives "C:\Pics\". Without a backslash lastIndexOf
    // returns -1 and the folder is empty.
    o.folder = path.left(path.lastIndexOf(QLatin1Char('\\')) + 1);
    o.failureTitle = loadFailureTitle;
    // A failed import is a failed load: nothing of it is shown or saved.
    o.loader = [import](const QString& p) {
        QImage picture;
        if (import) {
            ui::PictureBox& box = *MainViewFrm::instance().MainImage;
            ImportImageFile(box, p, 1);
            picture = box.Image();
        } else {
            picture = ui::LoadPicture(p);
        }
        ui::DoEvents();
        return picture;
    };
    if (import) {
        o.keepFailureText = QStringLiteral("Unable to write imported image to a temporary file.");
        o.makeCurrent = [](const QString&) {
            QString current = GetTempDir() + QStringLiteral("Untitled.BMP");
            // A read-only file of that name in the temporary folder cannot be overwritten, so the
            // picture goes to the program's folder instead, with the "BMP" ending kept.
            if (platform::fileExists(current) && (platform::GetAttr(current) & platform::ReadOnly))
                current = gAppPath + QStringLiteral("Untitled.") + platform::Right(current, 3);
            QString errorText;
            int errorNumber = 0;
            // A failed save is thrown with its own error number, or with PathFileAccess if it left
            // 0.
            if (!imaging::saveBmp(current, MainViewFrm::instance().MainImage->Picture(), &errorText, &errorNumber))
                throw platform::Error(errorNumber ? errorNumber : platform::err::PathFileAccess, current);
            return current;
        };
    }
    browse::OpenPicture(o);
}

} // namespace filetools
