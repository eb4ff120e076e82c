#pragma once
// The per-user settings store: one file $XDG_CONFIG_HOME/corvala/registry.ini shared by
// CorvMain and CorvSCR, written through the profile engine. A key path is a section:
// the application settings live under appSettingsKey(app, section),
// the desktop values under "Control Panel\desktop".
#include <QString>
#include <optional>

namespace platform {

// The toolkit's application settings (application, section, key -> text).
QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& def = {});
// Throws Error(InvalidCall) when the store cannot be written or the value holds a line break.
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// Throws Error(InvalidCall) when the value does not exist, as the toolkit does.
void DeleteSetting(const QString& appName, const QString& section, const QString& key);

// Value types with the system's numbers.
enum : int { REG_NONE = 0, REG_SZ = 1, REG_DWORD = 4 };
struct RegValue {
    int type = REG_SZ;
    QString text;        // REG_SZ
    quint32 number = 0;  // REG_DWORD
};

// Values under a per-user key path such as "Control Panel\desktop". A missing value is nullopt.
// registryRead gives text values only (a number value reads as nullopt, as a text query of it fails).
std::optional<QString> registryRead(const QString& keyPath, const QString& valueName);
bool registryWrite(const QString& keyPath, const QString& valueName, const QString& value);
std::optional<RegValue> registryQuery(const QString& keyPath, const QString& valueName);
bool registryWriteDword(const QString& keyPath, const QString& valueName, quint32 value);
bool registryDelete(const QString& keyPath, const QString& valueName);

// The key path that holds an application's settings section.
QString appSettingsKey(const QString& appName, const QString& section);

// The store's file (host path).
QString registryFile();

} // namespace platform
