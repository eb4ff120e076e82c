/*
 * Hashes the saver password with crypt(3), keeps the hash in the per-user store and checks a typed
 * password by hashing it again with the stored hash as the setting. The two service calls get
 * their text from the installed dialogs and hand it to the check and set functions. An empty
 * stored hash means that no password is set, and every check then succeeds. The dialogs and the
 * last refusal text are statics shared by the whole process.
 */
#include "platform/SaverPassword.h"

#include <crypt.h>

#include <cstring>
#include <memory>

#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/System.h"

namespace platform {

namespace {

SaverPasswordDialogs& dialogs()
{
    static SaverPasswordDialogs d;
    return d;
}

// Overwrites a buffer that held a password or its hash input.
void wipe(void* p, size_t n)
{
    // volatile keeps the compiler from dropping these writes as useless on a buffer about to be
    // freed.
    volatile auto* b = static_cast<volatile unsigned char*>(p);
    while (n--)
        *b++ = 0;
}

struct WipedBytes {
    QByteArray bytes;
    explicit WipedBytes(const QString& text) : bytes(text.toUtf8()) {}
    ~WipedBytes() { wipe(bytes.data(), static_cast<size_t>(bytes.size())); }
};

QString storedHash()
{
    return registryRead(kDesktopKey, kScreenSaveData).value_or(QString()).trimmed();
}

QString cryptWith(const QByteArray& phrase, const QByteArray& setting)
{
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char* out = crypt_r(phrase.constData(), setting.constData(), data.get());
    QString result;
    // Failures come back as NULL or as a string starting with "*".
    if (out && out[0] != '*')
        result = QString::fromLatin1(out);
    // out points into this buffer, so the wipe has to wait until result holds its own copy.
    wipe(data.get(), sizeof(crypt_data));
    return result;
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Goes through all bytes wherever the first difference lies, so the time taken does not tell
    // how much of the hash matched.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

void setSaverPasswordDialogs(SaverPasswordDialogs d) { dialogs() = std::move(d); }

QString hashSaverPassword(const QString& password)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    const WipedBytes phrase(password);
    for (const char* prefix : {"$y$", "$6$"}) {
        // The zero count asks for the default cost, and the null random bytes let libcrypt draw
        // the salt itself. A method the library lacks fails here or in the hash, and the next
        // prefix is tried.
        if (!crypt_gensalt_rn(prefix, 0, nullptr, 0, setting, sizeof setting))
            continue;
        const QString hash = cryptWith(phrase.bytes, QByteArray(setting));
        if (!hash.isEmpty())
            return hash;
    }
    return {};
}

bool saverPasswordIsSet() { return !storedHash().isEmpty(); }

bool checkSaverPassword(const QString& password)
{
    const QString stored = storedHash();
    if (stored.isEmpty())
        return true;
    const WipedBytes phrase(password);
    // The stored hash begins with its method, cost and salt, so using it as the setting repeats
    // the same computation.
    const QString hash = cryptWith(phrase.bytes, stored.toLatin1());
    return !hash.isEmpty() && constantTimeEqual(hash.toLatin1(), stored.toLatin1());
}

namespace {
QString& refusal()
{
    static QString r;
    return r;
}
} // namespace

bool setSaverPassword(const QString& password)
{
    // Cleared first, so that a hashing failure does not show the reason of an earlier call.
    refusal().clear();
    // An empty password is stored as an empty hash, which storedHash() reads as none set.
    const QString hash = password.isEmpty() ? QString() : hashSaverPassword(password);
    if (!password.isEmpty() && hash.isEmpty())
        return false;
    if (registryWrite(kDesktopKey, kScreenSaveData, hash))
        return true;
    refusal() = profileWriteRefusal();
    return false;
}

QString saverPasswordRefusal() { return refusal(); }

int VerifyScreenSavePwd(qint64 ownerWindow)
{
    if (!saverPasswordIsSet())
        return 1;
    // A password is set but nothing can ask for it: this counts as a wrong password.
    if (!dialogs().askPassword)
        return 0;
    const std::optional<QString> typed = dialogs().askPassword(ownerWindow);
    if (!typed)
        return 0;
    QString text = *typed;
    const bool right = checkSaverPassword(text);
    text.fill(u'\0');
    return right ? 1 : 0;
}

int PwdChangePasswordA(const QString& provider, qint64 ownerWindow, int, int)
{
    // Here 0 means success, the reverse of VerifyScreenSavePwd().
    if (provider.compare(QLatin1String("SCRSAVE"), Qt::CaseInsensitive) != 0)
        return 1;
    if (!dialogs().changePassword)
        return 1;
    const std::optional<QString> chosen =
        dialogs().changePassword(ownerWindow, saverPasswordIsSet(), [](const QString& old) { return checkSaverPassword(old); });
    if (!chosen)
        return 1;
    QString text = *chosen;
    const bool stored = setSaverPassword(text);
    text.fill(u'\0');
    // Else the user would take the saver for locked.
    if (!stored && dialogs().notStored)
        dialogs().notStored(ownerWindow);
    return stored ? 0 : 1;
}

} // namespace platform
