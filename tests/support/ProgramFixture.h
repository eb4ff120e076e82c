#pragma once
// A fresh machine with the program's module variables as Main leaves them before anything
// else runs: reset, the program folder as gAppPath, the line-break texts set.
// Header only: the support library does not link the program's own modules.
#include <QCoreApplication>

#include "TestMachine.h"
#include "app/MainModule.h"
#include "ui/Core.h"

namespace corvtest {

class ProgramTest : public MachineTest {
protected:
    void SetUp() override
    {
        ResetModuleVariables();
        gAppPath = machine.programDir();
        gCrLf = QStringLiteral("\r\n");
        gCrLfCrLf = gCrLf + gCrLf;
    }
    // Every form gone (with its posted events), the pointer back to default, variables reset.
    void TearDown() override
    {
        ui::Screen::setMousePointer(ui::kDefault);
        ui::destroyAllForms();
        QCoreApplication::processEvents();
        ResetModuleVariables();
    }
};

} // namespace corvtest
