/*
 * Keeps typed values as text in one INI file, with the key path as the section and the value name
 * as the key. Writes encode the value and go through store(), which makes the folder first; reads
 * go through stored(), which tells a missing value from an empty one, and then decode(). The
 * application settings calls sit on the same functions and throw Error where a save or delete
 * fails. Nothing is cached, so a read sees what the file holds at that moment.
 */
#include "platform/Registry.h"

#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

const QLatin1String kDwordPrefix("dword:");
const QLatin1String kTextPrefix("sz:");

QString appSection(const QString& appName, const QString& section)
{
    return platform::appSettingsKey(appName, section);
}

// Stored form: text as it is, numbers as "dword:0000000a"; text that itself begins with one
// of the two prefixes is kept apart by "sz:".
QString encodeText(const QString& value)
{
    // The text "dword:5" is stored as "sz:dword:5", so decode() gives back text and not the number
    // 5. "sz:a" becomes "sz:sz:a", and only the outer prefix comes off on reading.
    if (value.startsWith(kDwordPrefix, Qt::CaseInsensitive) || value.startsWith(kTextPrefix, Qt::CaseInsensitive))
        return kTextPrefix + value;
    return value;
}

std::optional<RegValue> decode(const QString& stored)
{
    RegValue v;
    if (stored.startsWith(kTextPrefix, Qt::CaseInsensitive)) {
        v.text = stored.mid(kTextPrefix.size());
        return v;
    }
    if (stored.startsWith(kDwordPrefix, Qt::CaseInsensitive)) {
        bool ok = false;
        // "dword:0000000a" gives 10. Digits that do not fit 32 bits fail the conversion just as a
        // bad digit does.
        const quint32 n = stored.mid(kDwordPrefix.size()).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt; // damaged number: as if the value were missing
        v.type = REG_DWORD;
        v.number = n;
        return v;
    }
    v.text = stored;
    return v;
}

// A reserved default no stored value can equal (stored values never hold a NUL).
const QString kMissing = QString(QChar(0));

std::optional<QString> stored(const QString& section, const QString& name)
{
    const QString s = hostProfileRead(section, name, kMissing, registryFile());
    if (s == kMissing)
        return std::nullopt;
    return s;
}

bool store(const QString& section, const QString& name, const QString& value)
{
    // A profile write creates the file but not its folder, so the first save needs this. Its
    // result is not looked at: without the folder the write below fails and reports it.
    QDir().mkpath(QFileInfo(registryFile()).absolutePath());
    return hostProfileWrite(section, name, value, registryFile());
}

} // namespace

QString registryFile() { return configHome() + QStringLiteral("/corvala/registry.ini"); }

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& def)
{
    const auto v = registryQuery(appSection(appName, section), key);
    // A number comes back as decimal text, "dword:0000000a" as "10"; def is used for a missing or
    // damaged value.
    if (!v || v->type != REG_SZ)
        return v ? QString::number(v->number) : def;
    return v->text;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    if (!registryWrite(appSection(appName, section), key, value))
        throw Error(err::InvalidCall, QStringLiteral("settings store: ") + key);
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    const QString sec = appSection(appName, section);
    // Deleting a missing key counts as success in the profile functions, so its absence has to be
    // found before the delete.
    if (!stored(sec, key))
        throw Error(err::InvalidCall, QStringLiteral("settings store: no value ") + key);
    if (!hostProfileDelete(sec, key, registryFile()))
        throw Error(err::InvalidCall, QStringLiteral("settings store: ") + key);
}

std::optional<RegValue> registryQuery(const QString& keyPath, const QString& valueName)
{
    const auto s = stored(keyPath, valueName);
    if (!s)
        return std::nullopt;
    return decode(*s);
}

std::optional<QString> registryRead(const QString& keyPath, const QString& valueName)
{
    const auto v = registryQuery(keyPath, valueName);
    if (!v || v->type != REG_SZ)
        return std::nullopt;
    return v->text;
}

bool registryWrite(const QString& keyPath, const QString& valueName, const QString& value)
{
    return store(keyPath, valueName, encodeText(value));
}

bool registryWriteDword(const QString& keyPath, const QString& valueName, quint32 value)
{
    // Padded to 8 hex digits. It must not pass through encodeText(), which would mark it as text.
    return store(keyPath, valueName, kDwordPrefix + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')));
}

bool registryDelete(const QString& keyPath, const QString& valueName)
{
    return hostProfileDelete(keyPath, valueName, registryFile());
}

} // namespace platform

QString platform::appSettingsKey(const QString& appName, const QString& section)
{
    return QStringLiteral("Software\\Corvala Program Settings\\") + appName + QLatin1Char('\\') + section;
}
