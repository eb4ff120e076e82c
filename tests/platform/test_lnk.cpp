// The shortcut reader: targets from the link info and string data, and damaged files.
#include "TestMachine.h"

#include "platform/Error.h"
#include "platform/Lnk.h"

#include <QtEndian>

using namespace platform;
using corvtest::MachineTest;

namespace {

void u16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void u32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
QByteArray utf16z(const QString& s)
{
    QByteArray b;
    for (QChar c : s)
        u16(b, c.unicode());
    u16(b, 0);
    return b;
}

// Builds a shortcut file as the shell writes one.
struct LnkBuilder {
    QByteArray idList;              // present when not empty
    QByteArray localBase;           // 8-bit, without NUL; link info present when set
    QString localBaseUnicode;       // adds the Unicode offsets
    QByteArray suffix;
    QString relativePath;           // string data, Unicode
    QString workingDir;

    QByteArray build() const
    {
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

using LnkTest = MachineTest;

TEST_F(LnkTest, TargetFromLinkInfoAndStringData)
{
    LnkBuilder plain;
    plain.localBase = "C:\\Pics\\a.bmp";
    EXPECT_EQ(parseShellLink(plain.build()).target, "C:\\Pics\\a.bmp");

    LnkBuilder split;
    split.idList = QByteArray(40, 'x'); // skipped by its size
    split.localBase = "C:\\Pics";
    split.suffix = "caf\xE9.jpg";
    split.workingDir = "C:\\Pics";
    const ShellLink l = parseShellLink(split.build());
    EXPECT_EQ(l.target, QString::fromUtf8("C:\\Pics\\café.jpg"));
    EXPECT_EQ(l.workingDir, "C:\\Pics");

    LnkBuilder uni;
    uni.localBase = "C:\\??\\b.gif";
    uni.localBaseUnicode = QString::fromUtf8("C:\\写真\\b.gif");
    EXPECT_EQ(parseShellLink(uni.build()).target, QString::fromUtf8("C:\\写真\\b.gif"));

    LnkBuilder relative;
    relative.relativePath = "..\\Pics\\c.bmp";
    EXPECT_EQ(parseShellLink(relative.build(), "C:\\Links\\").target, "C:\\Pics\\c.bmp");
}

TEST_F(LnkTest, ResolvesFilesByDrivePath)
{
    LnkBuilder b;
    b.localBase = "C:\\Pics\\a.bmp";
    machine.writeFile("C:\\Links\\a.bmp.lnk", b.build());
    EXPECT_EQ(resolveShortcut("C:\\LINKS\\A.BMP.LNK"), "C:\\Pics\\a.bmp");
    try {
        resolveShortcut("C:\\Links\\missing.lnk");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::FileNotFound);
    }
    machine.writeFile("C:\\Links\\empty.lnk", LnkBuilder().build()); // no target at all
    EXPECT_THROW(resolveShortcut("C:\\Links\\empty.lnk"), Error);
    machine.writeFile("C:\\Links\\text.lnk", "just some text, not a shortcut");
    EXPECT_THROW(resolveShortcut("C:\\Links\\text.lnk"), Error);
}

TEST_F(LnkTest, TruncatedFilesFailCleanly)
{
    LnkBuilder b;
    b.idList = QByteArray(20, 'i');
    b.localBase = "C:\\Pics";
    b.localBaseUnicode = "C:\\Pics";
    b.suffix = "a.bmp";
    b.relativePath = ".\\a.bmp";
    const QByteArray full = b.build();
    ASSERT_EQ(parseShellLink(full).target, "C:\\Pics\\a.bmp");
    // Every cut through the structures is an error; cuts in the trailing block still parse.
    const qsizetype structuresEnd = full.size() - 4;
    for (qsizetype n = 0; n < structuresEnd; ++n)
        EXPECT_THROW(parseShellLink(full.left(n)), Error) << "cut at " << n;
}

TEST_F(LnkTest, LyingSizesAndOffsetsFailCleanly)
{
    LnkBuilder b;
    b.idList = QByteArray(8, 'i');
    b.localBase = "C:\\Pics\\a.bmp";
    const QByteArray good = b.build();
    const qsizetype idAt = 0x4C, infoAt = idAt + 2 + 8;
    auto patched = [&](qsizetype at, quint32 v, int width) {
        QByteArray d = good;
        if (width == 2)
            qToLittleEndian(quint16(v), d.data() + at);
        else
            qToLittleEndian(v, d.data() + at);
        return d;
    };
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"header size", patched(0, 0x4D, 4)},
        {"class id", patched(4, 0, 4)},
        {"id list size", patched(idAt, 0xFFFF, 2)},
        {"link info size", patched(infoAt, 0x7FFFFFFF, 4)},
        {"link info header size", patched(infoAt + 4, 0x1000, 4)},
        {"local base offset", patched(infoAt + 16, 0xFFFFFFF0, 4)},
        {"suffix offset", patched(infoAt + 24, 0x10000, 4)},
        {"string without end", [&] {
             QByteArray d = good;
             d.truncate(infoAt + 4 + 0x1C + 16 + 4); // inside the local base path
             qToLittleEndian(quint32(d.size() - infoAt), d.data() + infoAt);
             return d;
         }()},
    };
    for (const auto& c : cases)
        EXPECT_THROW(parseShellLink(c.data), Error) << c.what;
}

} // namespace
