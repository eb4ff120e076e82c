#pragma once
// The settings file: section [Tessaly] of gAppPath & "corvala.ini".
#include <QString>

// Name of the settings file and of its program section.
inline const QString SettingsFileName = QStringLiteral("corvala.ini");
inline const QString SettingsSection = QStringLiteral("Tessaly");

// gAppPath & "corvala.ini".
QString SettingsFilePath();

// Reads every key of [Tessaly] into its module variable, checking each value; missing keys take
// their defaults. Creates gAppPath & "SLIDES" when missing. Shows no message, reports no failure.
// Needs gAppPath.
void LoadSettings();
