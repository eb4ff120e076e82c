#pragma once
// The per-user settings store: one file $XDG_CONFIG_HOME/corvala/registry.ini shared by
// CorvMain and CorvSCR, written through the profile engine.
#include <QString>
#include <optional>

namespace platform {

// The toolkit's application settings (application, section, key -> text).
QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& def = {});
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& appName, const QString& section, const QString& key);

// Values under a per-user key path such as "Control Panel\desktop". A missing value is nullopt.
std::optional<QString> registryRead(const QString& keyPath, const QString& valueName);
bool registryWrite(const QString& keyPath, const QString& valueName, const QString& value);

} // namespace platform
