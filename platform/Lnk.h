#pragma once
// Reader of ".LNK" shortcut files (the shell link binary format): the target as a
// drive path. Every size and offset is checked against the data; a truncated or
// inconsistent file throws Error, never reads outside the data.
#include <QByteArray>
#include <QString>

namespace platform {

struct ShellLink {
    quint32 linkFlags = 0;
    quint32 fileAttributes = 0;
    QString localBasePath;       // LinkInfo: LocalBasePath (Unicode form when present)
    QString commonPathSuffix;    // LinkInfo: CommonPathSuffix (Unicode form when present)
    QString networkPath;         // LinkInfo: net name of a network share, when present
    QString name;                // StringData: NAME_STRING
    QString relativePath;        // StringData: RELATIVE_PATH
    QString workingDir;          // StringData: WORKING_DIR
    QString arguments;           // StringData: COMMAND_LINE_ARGUMENTS
    QString iconLocation;        // StringData: ICON_LOCATION
    // The target: LocalBasePath + CommonPathSuffix, else the network path + suffix,
    // else RELATIVE_PATH resolved against the shortcut's own folder (when known). Empty when none.
    QString target;
};

// Parses the bytes of a shortcut. linkFolder (a drive path with "\" at the end) resolves
// a relative target; may be empty. Throws Error(InvalidCall) with a detail for data that is not
// a valid shortcut.
ShellLink parseShellLink(const QByteArray& data, const QString& linkFolder = {});
// Reads a shortcut file by drive path and returns its target (drive path).
// Throws Error(FileNotFound) for a missing file, Error(InvalidCall) for a damaged one or
// one without a target.
QString resolveShortcut(const QString& winLinkPath);

} // namespace platform
