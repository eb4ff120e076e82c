#pragma once
// Writers of the settings file's section [Tessaly], each for its own group of keys.
#include <QString>

// The Preferences dialog's keys (after its OK has set the variables).
void SavePreferences();
// The slide show options' keys (after the options or the description dialog's OK). False
// when the settings file does not hold them; *reason then gives the system's words.
bool SaveSlideSettings(QString* reason = nullptr);
// Everything the program keeps until it ends, plus the exit tasks: the undo copy and, with
// DeleteUntitled, the temporary pictures are deleted, deleted temporary pictures leave the
// recent list, and a picture on the clipboard may be kept or cleared. Called once, by the
// main window's unload, right before the program ends. Every error is ignored.
void SaveSettings();
