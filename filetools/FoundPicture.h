#pragma once
// Opening a picture that a finder listed (Find Image(s), Search For Duplicate Files): the
// picture opening, with PCX and TGA pictures imported through the image library and kept as
// the temporary picture "Untitled.BMP".
#include <QString>

namespace ui {
class Form;
}

namespace filetools {

// A path ending in ".PCX" or ".TGA" (any case): a picture that is imported, not loaded.
bool needsImport(const QString& path);

// Opens the path in the main window; `loadFailureTitle` titles the message of a failed load.
// The chooser is hidden at the start and unloaded at the end, whatever the outcome.
void openFoundPicture(ui::Form* chooser, const QString& path, const QString& loadFailureTitle);

} // namespace filetools
