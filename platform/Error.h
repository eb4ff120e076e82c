#pragma once
// Errors of the platform layer: a number and the system's text, as the program expects them.
#include <QString>
#include <exception>
#include <string>
#include <utility>

namespace platform {

namespace err {
enum : int {
    None = 0,
    InvalidCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    TypeMismatch = 13,
    BadFileName = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIO = 57,
    FileAlreadyExists = 58,
    DiskFull = 61,
    InputPastEnd = 62,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    RenameAcrossDrives = 74,
    PathFileAccess = 75,
    PathNotFound = 76,
    NotAFile = 321,
    InvalidPropertyValue = 380,
    CannotCreateObject = 429,
    InvalidPicture = 481,
};
}

// The system's text for an error number (one table for the whole program).
QString errorText(int number);

class Error : public std::exception {
public:
    explicit Error(int number, QString detail = {}, QString reason = {});
    int number() const { return number_; }
    // The system's text: the number's own ("File not found"), or the system's reason where the
    // number's text would misname the cause ("Read-only file system").
    QString description() const { return reason_.isEmpty() ? errorText(number_) : reason_; }
    // Extra context for logs and tests (a path); never shown in place of description().
    QString detail() const { return detail_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    QString detail_;
    QString reason_;
    std::string what_;
};

// The error of a path that names nothing, told apart as the system tells it: "Path not found" when a
// folder on its way is missing, "File not found" when only its last name is.
Error notFoundError(const QString& path);

// The error of a failed system call (errno e) about detail (a path); notFound is the number for a
// missing entry: FileNotFound lets notFoundError tell a missing folder on the way from a missing
// file, PathNotFound is for a path that names a folder itself.
Error errnoError(int e, const QString& detail, int notFound = err::FileNotFound);

// Runs one statement with errors ignored; returns the error number it raised, 0 when none.
template <class F>
int ignoreErrors(F&& f)
{
    try {
        std::forward<F>(f)();
        return 0;
    } catch (const Error& e) {
        return e.number();
    } catch (const std::exception&) {
        return err::InvalidCall;
    }
}

} // namespace platform
