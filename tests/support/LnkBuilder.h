#pragma once
// Builds shortcut (.LNK) files as the shell writes them, for tests of their readers.
#include <QByteArray>
#include <QString>
#include <QtEndian>

namespace corvtest {

namespace lnkbytes {
inline void u16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
inline void u32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
inline QByteArray utf16z(const QString& s)
{
    QByteArray b;
    for (QChar c : s)
        u16(b, c.unicode());
    u16(b, 0);
    return b;
}
} // namespace lnkbytes

// A shortcut file: fill in the parts it should hold, then build().
struct LnkBuilder {
    QByteArray idList;              // present when not empty
    QByteArray localBase;           // 8-bit, without NUL; link info present when set
    QString localBaseUnicode;       // adds the Unicode offsets
    QByteArray suffix;
    QString relativePath;           // string data, Unicode
    QString workingDir;

    QByteArray build() const
    {
        using namespace lnkbytes;
        quint32 flags = 0x80; // IsUnicode
        if (!idList.isEmpty())
            flags |= 0x1;
        if (!localBase.isEmpty())
            flags |= 0x2;
        if (!relativePath.isEmpty())
            flags |= 0x8;
        if (!workingDir.isEmpty())
            flags |= 0x10;
        QByteArray b;
        u32(b, 0x4C);
        b.append(QByteArray::fromHex("0114020000000000c000000000000046"));
        u32(b, flags);
        u32(b, 0x20); // archive
        b.append(QByteArray(24, '\0')); // times
        u32(b, 1234);                   // size
        u32(b, 0);                      // icon index
        u32(b, 1);                      // show command
        b.append(QByteArray(12, '\0')); // hot key and reserved
        if (!idList.isEmpty()) {
            u16(b, quint16(idList.size()));
            b.append(idList);
        }
        if (!localBase.isEmpty()) {
            const bool uni = !localBaseUnicode.isEmpty();
            const quint32 header = uni ? 0x24 : 0x1C;
            QByteArray volume;
            u32(volume, 0x11);
            u32(volume, 3);
            u32(volume, 0x12345678);
            u32(volume, 0x10);
            volume.append("C\0", 2);
            const quint32 volOff = header, baseOff = volOff + volume.size();
            const quint32 suffixOff = baseOff + localBase.size() + 1;
            const quint32 uniOff = suffixOff + suffix.size() + 1;
            const QByteArray uniBase = uni ? utf16z(localBaseUnicode) : QByteArray();
            QByteArray body;
            u32(body, header);
            u32(body, 0x1);
            u32(body, volOff);
            u32(body, baseOff);
            u32(body, 0);
            u32(body, suffixOff);
            if (uni) {
                u32(body, uniOff);
                u32(body, 0);
            }
            body += volume + localBase + '\0' + suffix + '\0' + uniBase;
            u32(b, quint32(body.size() + 4));
            b.append(body);
        }
        for (const QString& s : {relativePath, workingDir}) {
            if (s.isEmpty())
                continue;
            u16(b, quint16(s.size()));
            b.append(utf16z(s).chopped(2));
        }
        u32(b, 0); // terminal block
        return b;
    }
};

} // namespace corvtest
