#pragma once
// Profile (INI) files with the system's semantics: sections and keys without regard to case,
// a value replaced in place, a missing key appended at the end of its section, other lines
// (comments, unknown keys) kept, CRLF line ends. Every write replaces the file atomically
// under a lock, so neither a crash nor a second process corrupts it.
#include <QString>
#include <QStringList>

namespace platform {

// Paths are drive paths ("Z:\...\corvala.ini"); hostProfile* take host paths (the layer's own files).
// Returns the value (text after "=", surrounding blanks removed) or def when the key is missing.
// bufferChars > 0 cuts the result to bufferChars - 1 characters, as a fixed buffer would.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file, int bufferChars = 0);
// value == nullptr (std::nullopt) deletes the key. Returns false when the file cannot be written.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file);
bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& file);
QStringList profileSectionKeys(const QString& section, const QString& file);

QString hostProfileRead(const QString& section, const QString& key, const QString& def, const QString& hostFile);
bool hostProfileWrite(const QString& section, const QString& key, const QString& value, const QString& hostFile);
bool hostProfileDelete(const QString& section, const QString& key, const QString& hostFile);

} // namespace platform
