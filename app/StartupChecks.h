#pragma once
// The checks that Main runs once at start: display colours, sound and CD devices, the program
// settings key, the system version, the screen saver password option and the single-instance
// test by caption. Results go to the module variables; problems are told in message boxes.
#include <QString>

#include "platform/WindowTable.h"

// Application and section of the program settings key, shared with the screen saver handler.
inline const QString ProgramKeyApp = QStringLiteral("CorvMain");
inline const QString ProgramKeySection = QStringLiteral("Settings");

// Caption of a running screen saver show: the single-instance marker of both programs.
inline const QString ScreenSaverCaption = QStringLiteral("Screen Saver Main Form");

// Refuses to run below 256 colours (ends the program), asks about the display settings at
// exactly 256 colours, and sets gShowDisplaySettings, gFrameWidth and gFrameHeight.
void CheckDisplayColors();
// Sets gHasWaveOut, gHasMidiOut and gHasCdRom; no wave device turns gSoundMode to 0; an empty
// gCdRomDriveLetter takes the CD-ROM root that was found.
void DetectMediaDevices();
// Root of the first CD-ROM drive ("E:\"), empty when there is none.
QString FindCdRomDrive();
// Compares and writes EXEPath (may end the program), reads and writes ProgramRun, sets gFirstRun.
void CheckRegistryPath();
// Fills gOsVersion and gPlatformId.
void ReadOsVersion();
// Sets gSaverUsesPassword from the desktop value ScreenSaveUsePassword.
void ReadSaverPasswordSetting();
// True when no top-level window of ours has this caption.
using platform::WindowNotFound;
