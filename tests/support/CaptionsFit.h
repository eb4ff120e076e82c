#pragma once
// The captions of a window that do not fit their controls in the default font: labels, check
// and option boxes, buttons, frames and the menu bar. One line each, naming the control.
#include <QStringList>

#include "ui/Form.h"

namespace corvtest {

QStringList clippedCaptions(ui::Form& f);

} // namespace corvtest
