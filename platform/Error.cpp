/*
 * Turns failures into Error objects that carry a number, a path and sometimes a reason of their
 * own. A failed system call enters through errnoError, which picks the number; a missing entry may
 * go on to notFoundError, which looks at the disk to see whether the folder or just the last name
 * is absent. The constructor and description() then take the text from errorText unless a reason
 * was given. Callers can therefore branch on the number while the user reads the more exact
 * wording.
 */
#include "platform/Error.h"

#include <cerrno>

#include "platform/Files.h"
#include "platform/Paths.h"

namespace platform {

QString errorText(int number)
{
    switch (number) {
    // Empty text for 0, the value ignoreErrors returns when nothing was thrown.
    case err::None: return {};
    case 3: return QStringLiteral("Return without GoSub");
    case err::InvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case err::Overflow: return QStringLiteral("Overflow");
    case err::OutOfMemory: return QStringLiteral("Out of memory");
    case err::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case err::TypeMismatch: return QStringLiteral("Type mismatch");
    case 28: return QStringLiteral("Out of stack space");
    case 48: return QStringLiteral("Error in loading DLL");
    case 51: return QStringLiteral("Internal error");
    case err::BadFileName: return QStringLiteral("Bad file name or number");
    case err::FileNotFound: return QStringLiteral("File not found");
    case err::BadFileMode: return QStringLiteral("Bad file mode");
    case err::FileAlreadyOpen: return QStringLiteral("File already open");
    case err::DeviceIO: return QStringLiteral("Device I/O error");
    case err::FileAlreadyExists: return QStringLiteral("File already exists");
    case 59: return QStringLiteral("Bad record length");
    case err::DiskFull: return QStringLiteral("Disk full");
    case err::InputPastEnd: return QStringLiteral("Input past end of file");
    case 63: return QStringLiteral("Bad record number");
    case 64: return QStringLiteral("Bad file name");
    case err::TooManyFiles: return QStringLiteral("Too many files");
    case err::DeviceUnavailable: return QStringLiteral("Device unavailable");
    case err::PermissionDenied: return QStringLiteral("Permission denied");
    case err::DiskNotReady: return QStringLiteral("Disk not ready");
    case 74: return QStringLiteral("Can't rename with different drive");
    case err::PathFileAccess: return QStringLiteral("Path/File access error");
    case err::PathNotFound: return QStringLiteral("Path not found");
    case err::NotAFile: return QStringLiteral("Not a regular file (a device, pipe or socket)");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 94: return QStringLiteral("Invalid use of Null");
    case err::InvalidPropertyValue: return QStringLiteral("Invalid property value");
    case err::CannotCreateObject: return QStringLiteral("ActiveX component can't create object");
    case err::InvalidPicture: return QStringLiteral("Invalid picture");
    // Numbers without a row share this text, so a new constant in err needs its own case above to
    // be named properly.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

Error::Error(int number, QString detail, QString reason)
    : number_(number), detail_(std::move(detail)), reason_(std::move(reason))
{
    // Built once, after the members that description() reads are set, because what() is noexcept
    // and returns a pointer into this string. FileNotFound with detail C:\A.BMP gives "File not
    // found (C:\A.BMP)".
    QString w = description();
    if (!detail_.isEmpty())
        w += QStringLiteral(" (") + detail_ + QLatin1Char(')');
    what_ = w.toStdString();
}

Error notFoundError(const QString& path)
{
    // The folder that holds the last name, as written: another spelling of it is another folder.
    QString full = path.startsWith(QLatin1String("\\\\")) ? QString() : fullPath(path);
    while (full.size() > 3 && full.endsWith(QLatin1Char('\\')))
        full.chop(1);
    const qsizetype cut = full.lastIndexOf(QLatin1Char('\\'));
    if (cut >= 2 && !folderExists(full.left(cut == 2 ? 3 : cut)))
        return Error(err::PathNotFound, path);
    return Error(err::FileNotFound, path);
}

// errno -> the program's number; the system's own words where the number's text would mislead
// (a read-only medium or an immutable file is not a matter of permission).
Error errnoError(int e, const QString& detail, int notFound)
{
    // The errno comes in by value, so the file look-ups that notFoundError makes cannot change the
    // case chosen here.
    switch (e) {
    case ENOENT: return notFound == err::FileNotFound ? notFoundError(detail) : Error(notFound, detail);
    // A name on the way is not a folder, so this is PathNotFound whatever notFound asks for.
    case ENOTDIR: return Error(err::PathNotFound, detail);
    // The reason replaces only the shown text; number() is still PermissionDenied for callers that
    // test it.
    case EROFS: return Error(err::PermissionDenied, detail, QStringLiteral("Read-only file system"));
    case EBUSY: return Error(err::PermissionDenied, detail, QStringLiteral("Device or resource busy"));
    case EPERM: return Error(err::PermissionDenied, detail, QStringLiteral("Operation not permitted"));
    case ELOOP: return Error(err::PathFileAccess, detail, QStringLiteral("Too many levels of symbolic links"));
    case EACCES:
    case ETXTBSY: return Error(err::PermissionDenied, detail);
    case EEXIST: return Error(err::FileAlreadyExists, detail);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Error(err::DiskFull, detail);
    case EIO: return Error(err::DeviceIO, detail);
    case EMFILE:
    case ENFILE: return Error(err::TooManyFiles, detail);
    case ENAMETOOLONG:
    case EILSEQ: return Error(err::BadFileName, detail);
    case ENOMEM: return Error(err::OutOfMemory, detail);
    // FileMove and Name copy a regular file across file systems instead of reporting this, so from
    // them it arrives for a link or a folder.
    case EXDEV: return Error(err::RenameAcrossDrives, detail);
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return Error(err::DeviceUnavailable, detail);
    // An errno without a case still becomes an Error, with the general access number and the path
    // as detail.
    default: return Error(err::PathFileAccess, detail);
    }
}

} // namespace platform
