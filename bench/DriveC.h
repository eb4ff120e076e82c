#pragma once
// The bench drivers' machine: one host folder as drive C:, the current drive, and the module
// variables fresh with the program folder at the root of C:.
#include "app/MainModule.h"
#include "platform/Paths.h"

inline void benchDriveC(const char* hostFolder)
{
    platform::DriveInfo c;
    c.letter = 'C';
    c.hostRoot = QString::fromLocal8Bit(hostFolder);
    platform::Drives::setTable({c});
    platform::Drives::setCurrentDrive('C');
    ResetModuleVariables();
    gAppPath = QStringLiteral("C:\\");
}
