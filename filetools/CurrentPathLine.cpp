// The click handlers of the current picture's path line.
#include "filetools/CurrentPathLine.h"

#include "filetools/DialogParts.h"

namespace filetools {

void CurrentPathLine::lblCurrent_Click() { showCompletePath(lblCurrent->Caption()); }

void CurrentPathLine::lblCurMsg_Click() { lblCurrent_Click(); }

} // namespace filetools
