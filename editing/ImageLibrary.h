#pragma once
// The program's two routines over the image library (imaging/Kavrilib.h): importing a
// picture file the library reads into a picture box, and exporting the current picture as
// JPEG. The import and export commands of other folders reach the library only through
// these.
#include <QString>
#include <QtGlobal>

namespace ui {
class PictureBox;
}

// Loads a picture file (drive path) through the library and draws it one to one at the
// target's corner; the target takes the picture's size (pixels times twips per pixel).
// flag: 1 for a picture imported for display (PCX, TGA), 0 for a load that is only saved
// again. A file the library cannot load leaves the target untouched and throws
// platform::Error (53 file not found, 481 invalid picture, or the drive's error); the
// caller reports it.
void ImportImageFile(ui::PictureBox& target, const QString& path, qint16 flag);

// Writes the current picture (gCurrentImage) as a JPEG file at quality index 0..10 (the
// library gets index x 10). The target is redrawn from the current picture's file first.
// When the library cannot save that file directly, the target's picture as shown goes
// through the temporary bitmap GetTempDir() & "~temp.BMP", which is removed again in every
// case. The result is left in gMsgAnswer: nonzero when the JPEG was written, 0 when not, with
// the system's error number of the failed write in errorNumber. Shows no message and raises
// no error.
void SaveAsJpeg(ui::PictureBox& target, qint16 qualityIndex, const QString& jpegPath, int* errorNumber = nullptr);
