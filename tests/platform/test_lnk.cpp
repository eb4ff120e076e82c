// The shortcut reader: targets from the link info and string data, and damaged files.
#include "LnkBuilder.h"
#include "TestMachine.h"

#include "platform/Error.h"
#include "platform/Lnk.h"

#include <QtEndian>

using namespace platform;
using corvtest::LnkBuilder;
using corvtest::MachineTest;

namespace {

using LnkTest = MachineTest;

TEST_F(LnkTest, TargetFromLinkInfoAndStringData)
{
    LnkBuilder plain;
    plain.localBase = "C:\\Pics\\a.bmp";
    EXPECT_EQ(parseShellLink(plain.build()).target, "C:\\Pics\\a.bmp");

    LnkBuilder split;
    split.idList = QByteArray(40, 'x'); // skipped by its size
    split.localBase = "C:\\Pics";
    // The base has no trailing backslash, so one is expected between the two parts; the single
    // byte 0xE9 is é in Windows-1252, which gives C:\Pics\café.jpg.
    split.suffix = "caf\xE9.jpg";
    split.workingDir = "C:\\Pics";
    const ShellLink l = parseShellLink(split.build());
    EXPECT_EQ(l.target, QString::fromUtf8("C:\\Pics\\café.jpg"));
    EXPECT_EQ(l.workingDir, "C:\\Pics");

    LnkBuilder uni;
    uni.localBase = "C:\\??\\b.gif";
    // The byte string holds only question marks for these two characters, so the Unicode base has
    // to win when both are present.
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
    EXPECT_EQ(resolveShortcut("c:\\Links\\a.bmp.lnk"), "C:\\Pics\\a.bmp");
    // Caught by hand because the error number matters too, which EXPECT_THROW cannot check; FAIL
    // covers a call that returns normally.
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
    // The uncut file must parse first, or the errors below could come from a badly built file
    // instead of the cuts.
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
    // The 0x4C-byte header is followed by a 2-byte list size and 8 bytes of list, so the link info
    // starts at 76 + 10 = 86. Changing the length of idList above moves every patch aimed at the
    // link info.
    const qsizetype idAt = 0x4C, infoAt = idAt + 2 + 8;
    auto patched = [&](qsizetype at, quint32 v, int width) {
        QByteArray d = good;
        if (width == 2)
            qToLittleEndian(quint16(v), d.data() + at);
        else
            qToLittleEndian(v, d.data() + at);
        return d;
    };
    // Apart from the cut string, each case spoils one field of a fresh copy. The offset 0xFFFFFFF0
    // also probes overflow: added to 86 in 32 bits it would wrap to 70, back inside the file.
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
             // The size is rewritten to the 4 + 28 + 16 + 4 = 52 bytes that remain, so it agrees
             // with the cut file and the error has to come from the strings inside.
             qToLittleEndian(quint32(d.size() - infoAt), d.data() + infoAt);
             return d;
         }()},
    };
    for (const auto& c : cases)
        EXPECT_THROW(parseShellLink(c.data), Error) << c.what;
}

} // namespace
