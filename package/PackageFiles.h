#pragma once
// What a slide show package is made of: the package variables kept in [Package] of the
// settings file, the package's own settings file and setup file, and the one table of the
// program files that building copies into a package and deleting removes from it.
#include <QString>
#include <vector>

// Reads the seven package variables from [Package] of gAppPath & "corvala.ini"; a missing or
// unreadable file leaves every variable at its default.
void LoadPackageSettings();
// Writes the seven keys back in one replacement of the file; reports nothing.
void SavePackageSettings();

// The package's settings file (section [Tessaly] of gPackageDestination & "corvala.ini") and
// setup file ([Corvala Setup] of gPackageDestination & "setup.ini"). Each file is replaced
// once with all its keys; false when it could not be written.
bool WritePackageSettingsFile();
bool WritePackageSetupIni(const QString& showFile);

namespace package {

// Where a program file of a package comes from when it is built.
enum class Origin {
    ProgramFolder,    // gAppPath
    SystemFolder,     // GetSystemDir
    SystemThenProgram,// GetSystemDir, else gAppPath when the System folder has none
    Written,          // written by the build itself (the two INI files)
    NotHere,          // has no counterpart on this system: neither copied nor deleted
};

struct ProgramFile {
    const char* name;        // its name in the package folder, as the program names it
    Origin origin;
    const char* sourceName;  // its name where it comes from, when that differs ("" = name)
    bool optional;           // copied and deleted only when present; missing is no failure
    int buildStep;           // its place among the copies of a build, 1.. ; 0 = not copied
};

// Every program file in the order in which the package deletion removes them.
const std::vector<ProgramFile>& programFiles();
// The copies of a build, in their order.
std::vector<ProgramFile> buildCopies();
// The entry that holds a program file in a folder (folder ends in "\"): the file of that
// name, or for "CORVMAIN.EXE" and the screen saver our executable of that role.
QString programFileEntry(const QString& folder, const QString& name);
// The name under which a program file lies in a package (our executable for CORVMAIN.EXE).
QString packageEntryName(const ProgramFile& file);

} // namespace package
