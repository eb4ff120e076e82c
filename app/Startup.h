#pragma once
// CorvMain's own start-up: the command line and Main.
#include <QString>
#include <QStringList>

// The command line exactly as the program received it (the system's Command$).
QString Command();
void setCommandLine(const QString& rawCommandLine);

// Builds the raw command line from the process arguments (without the program name): the
// arguments joined by blanks, as the system hands a command line over. An argument that is a
// host path (absolute, or a file or folder that exists relative to the working folder) becomes
// a drive path; a relative slide show name (".CVQ") is made absolute against the working folder
// first, because the program's current folder is not the process's.
QString buildCommandLine(const QStringList& args, const QString& hostWorkingDir);

// The program's entry routine: checks, settings, and the hand-over to the window that the
// command line asks for. It may end the program (ui::End).
void Main();
