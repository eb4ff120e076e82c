// Every window of CorvMain has captions that fit their controls in the default font (labels,
// check and option boxes, buttons, frames and the menu bar). A new window gets a row in the
// table below; CorvSCR's windows are in tests/SCR.
#include <gtest/gtest.h>

#include <functional>

#include "AllForms.h"
#include "CaptionsFit.h"
#include "test_main_fixture.h"
#include "ui/Controls.h"

namespace {

using corvtest::UiSeams;
using corvtest::clippedCaptions;

class CaptionsFitTest : public mwtest::MainWindowTest {};

TEST_F(CaptionsFitTest, EveryWindowsCaptionsFitTheirControls)
{
    // The floppy windows read a disk in the floppy drive.
    gDefaultFloppy = QStringLiteral("A:\\");
    machine.makeHostDir(machine.hostDrive(QChar('A')));
    mwtest::expectEveryForm(mwtest::allForms(), clippedCaptions);
}

} // namespace
