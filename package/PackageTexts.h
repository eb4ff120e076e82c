#pragma once
// Titles and messages that the package dialog's opening, checks and build share.
#include <QString>

namespace platform {
class Error;
}

namespace package {

// The title of the package dialog's messages.
inline const QString kDialogTitle = QStringLiteral("Corvala - [Package Slide Show]");

// "An unexpected error occurred, unable to package ...": closes the copy progress window when
// it is loaded and resets the pointer; the caller unloads the dialog.
void unexpectedFailure(const QString& kind, const platform::Error& e);

} // namespace package
