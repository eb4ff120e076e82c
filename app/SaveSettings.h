#pragma once
// Writers of the settings file's section [Tessaly], each for its own group of keys.
#include <QString>

// The Preferences dialog's keys (after its OK has set the variables), and the slide show
// options' keys (after the options or the description dialog's OK). False when the settings
// file does not hold them; *reason then gives the system's words.
bool SavePreferences(QString* reason = nullptr);
bool SaveSlideSettings(QString* reason = nullptr);
// The Screen Saver Settings dialog's keys (after its OK has set the variables): the show as
// the last slide show, the recent shows when they are kept, background colour, resume and
// password delay. False when the settings file does not hold them, with *reason as above.
bool SaveSaverSettings(const QString& show, int passwordDelay, QString* reason = nullptr);
// Tells the person that a settings file refused `what`: the file, the system's reason, and
// `outcome`, what the choices come to now; by default that a dialog's OK has put them in
// effect all the same until the end. The file is the settings file unless `hostFile` names
// another (as the host spells it).
void TellSettingsNotSaved(const QString& what, const QString& reason, const QString& outcome = {},
                          const QString& hostFile = {});
// Everything the program keeps until it ends, plus the exit tasks: the undo copy and, with
// DeleteUntitled, the temporary pictures are deleted, deleted temporary pictures leave the
// recent list, and a picture on the clipboard may be kept or cleared. Called once, by the
// main window's unload, right before the program ends. Every error is ignored.
void SaveSettings();
