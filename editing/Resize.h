#pragma once
// Resizing the current picture: the percent commands, the Resize Image dialog's resize and
// the size limits they share.
#include <QtGlobal>

// A size (twips) that is refused, with its message shown: smaller than 16 pixels both
// ways or a side below one pixel; larger than 10000 pixels both ways or beyond the size a
// picture may have. Callers test it before they take their undo step.
bool ResizeRefused(qint32 newWidth, qint32 newHeight);

namespace editing {
class PictureEdit;
}

// Stretches the whole picture to the new size (twips) and commits it as the edit's step. A
// refused size changes nothing; a failure while stretching leaves the picture as it was and
// is reported.
void ResizeImage(qint32 newWidth, qint32 newHeight, editing::PictureEdit& edit);
