#pragma once
// Writers of the settings file's section [Tessaly], each for its own group of keys.
#include <QString>

// The Preferences dialog's keys (after its OK has set the variables), and the slide show
// options' keys (after the options or the description dialog's OK). False when the settings
// file does not hold them; *reason then gives the system's words.
bool SavePreferences(QString* reason = nullptr);
bool SaveSlideSettings(QString* reason = nullptr);
// Tells the person that the settings file refused `what` (a dialog's OK has put it in effect
// all the same): the file, the system's reason, and that the choices last until the end.
void TellSettingsNotSaved(const QString& what, const QString& reason);
// Everything the program keeps until it ends, plus the exit tasks: the undo copy and, with
// DeleteUntitled, the temporary pictures are deleted, deleted temporary pictures leave the
// recent list, and a picture on the clipboard may be kept or cleared. Called once, by the
// main window's unload, right before the program ends. Every error is ignored.
void SaveSettings();
