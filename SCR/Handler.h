#pragma once
// The screen saver handler's start-up: the command line the system gives, the install-folder
// check, finding CorvMain and starting it with the chosen show or the settings dialog.
#include <QString>
#include <QStringList>

// The handler's entry. commandLine is the process's arguments joined by blanks; appFolder is
// the handler's own folder as a drive path. Ends the program itself (through ui::End) in
// every case but "/P", where it returns and the preview keeps the program alive.
void HandleSaverCommand(const QString& commandLine, const QString& appFolder);

// Returns only when the handler lies in the Windows or the System folder; otherwise it tells
// the user and ends the program.
void CheckInstallFolder();

// Starts a program (drive path) with an argument vector and waits until it has ended.
// A TERM, INT or HUP signal while it waits ends that program and this one.
void RunAndWait(const QString& program, const QStringList& args);

// Sets gQuitting, unloads the hidden preview window and ends the program.
[[noreturn]] void QuitHandler();

// Installs the signal handlers that RunAndWait watches (the process entry calls it once).
void InstallHandlerSignals();
