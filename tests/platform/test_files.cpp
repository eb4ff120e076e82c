#include "support/NoFileOverride.h"
#include "support/OtherVolume.h"
#include "support/TestMachine.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "platform/Mounts.h"
#include "platform/Lnk.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <functional>
#include <optional>
#include <utime.h>
#include <vector>

using namespace platform;

namespace {

class FilesTest : public corvtest::MachineTest {
protected:
    QString hostC(const QString& rel) const { return machine.hostDrive('C') + "/" + rel; }
    QStringList dirAll(const QString& pattern, int attrs = Normal)
    {
        QStringList out;
        for (QString n = Dir(pattern, attrs); !n.isEmpty(); n = Dir())
            out << n;
        return out;
    }
    // Files in a host folder, hidden ones included (leftover temporaries show here).
    QStringList hostEntries(const QString& hostDir)
    {
        return QDir(hostDir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

} // namespace

TEST_F(FilesTest, DirSearchesWithPatternsAndAttributes)
{
    for (const char* n : {"b.JPG", "a.bmp", "C.jpeg", "notes.txt", ".hidden.jpg", "noext"})
        machine.writeFile(QString("C:\\Pics\\") + n, "x");
    machine.makeDir("C:\\Pics\\Sub.jpg");
    machine.makeDir("C:\\Pics\\.cache");

    EXPECT_EQ(dirAll("C:\\Pics\\*.bmp;*.jpg"), QStringList({"a.bmp", "b.JPG"}));
    EXPECT_EQ(dirAll("c:\\Pics\\?.*"), QStringList({"a.bmp", "b.JPG", "C.jpeg"}));
    // The folder is named exactly; only the pattern matches in any case.
    EXPECT_EQ(dirAll("C:\\PICS\\*.bmp"), QStringList());
    EXPECT_EQ(dirAll("C:\\Pics\\*.*"), QStringList({"a.bmp", "b.JPG", "C.jpeg", "noext", "notes.txt"}));
    EXPECT_EQ(dirAll("C:\\Pics\\NOTES.TXT"), QStringList({"notes.txt"}));
    EXPECT_EQ(dirAll("C:\\Pics\\*.jpg", Hidden), QStringList({".hidden.jpg", "b.JPG"}));
    EXPECT_EQ(dirAll("C:\\Pics\\*.jpg", Directory), QStringList({"b.JPG", "Sub.jpg"}));
    EXPECT_EQ(dirAll("C:\\Pics\\*", Directory | Hidden).mid(0, 3), QStringList({".", "..", ".cache"}));
    // A folder path with a trailing backslash finds its "." entry; the root has none.
    EXPECT_EQ(Dir("C:\\Pics\\", Directory), QString("."));
    EXPECT_FALSE(dirAll("C:\\*", Directory).contains("."));
    EXPECT_EQ(Dir("C:\\Nowhere\\*.*"), QString());
    EXPECT_EQ(Dir(), QString());
    EXPECT_EQ(Dir("C:\\", Volume), QString("TESTDISK"));

    // Relative patterns use the current folder of the current drive.
    Drives::setCurrentDir("C:\\Pics");
    EXPECT_EQ(Dir("*.bmp"), QString("a.bmp"));
    EXPECT_EQ(Dir("C:*.txt"), QString("notes.txt"));

    QDir(machine.hostDrive('A')).removeRecursively();
    EXPECT_EQ(ignoreErrors([] { Dir("A:\\*.*"); }), err::DeviceUnavailable);
}

TEST_F(FilesTest, ListingsSortWithoutCaseAndWalksSkipLinks)
{
    for (const char* n : {"b.gif", "A.gif", "c.GIF", ".x.gif", "d.txt"})
        machine.writeFile(QString("C:\\L\\") + n, "x");
    machine.makeDir("C:\\L\\zeta");
    machine.makeDir("C:\\L\\Alpha");
    QFile::link(hostC("L/zeta"), hostC("L/linked"));
    EXPECT_EQ(listFiles("C:\\L\\", "*.gif"), QStringList({"A.gif", "b.gif", "c.GIF"}));
    EXPECT_EQ(listFiles("C:\\L", "*.gif", true).first(), QString(".x.gif"));
    EXPECT_TRUE(listFiles("C:\\l", "*.gif", true).isEmpty()) << "another spelling is another folder";
    EXPECT_EQ(listFolders("C:\\L"), QStringList({"Alpha", "linked", "zeta"}));
    EXPECT_EQ(listWalkFolders("C:\\L"), QStringList({"Alpha", "zeta"}));
    EXPECT_TRUE(listFiles("C:\\Missing").isEmpty());
    EXPECT_TRUE(matchesPattern("PHOTO.JPEG", "*.bmp; *.jpeg"));
    EXPECT_FALSE(matchesPattern("photo.jpeg", "*.jpg"));
    EXPECT_TRUE(matchesPattern("readme", "readme.*"));
}

TEST_F(FilesTest, ExistenceTestsNeverThrow)
{
    machine.writeFile("C:\\e\\f.txt", "x");
    EXPECT_TRUE(fileExists("c:\\e\\f.txt"));
    EXPECT_FALSE(fileExists("C:\\E\\F.TXT"));
    EXPECT_FALSE(folderExists("C:\\e\\f.txt"));
    EXPECT_TRUE(folderExists("C:\\e"));
    EXPECT_FALSE(folderExists("C:\\E"));
    EXPECT_TRUE(pathExists("C:\\e\\"));
    EXPECT_FALSE(pathExists("Q:\\e"));
    EXPECT_FALSE(fileExists("\\\\srv\\x"));
    QDir(machine.hostDrive('A')).removeRecursively();
    EXPECT_FALSE(pathExists("A:\\"));
}

TEST_F(FilesTest, FileCopyReplacesAndKeepsDate)
{
    const QString src = machine.writeFile("C:\\src\\pic.bmp", "new content");
    const struct utimbuf t = {1000000000, 1000000000};
    ::utime(QFile::encodeName(src).constData(), &t);
    machine.writeFile("C:\\dst\\PIC.BMP", "old");

    FileCopy("C:\\src\\pic.bmp", "C:\\dst\\PIC.BMP");
    EXPECT_EQ(machine.readHostFile(hostC("dst/PIC.BMP")), QByteArray("new content"));
    EXPECT_EQ(hostEntries(hostC("dst")), QStringList({"PIC.BMP"}));
    EXPECT_EQ(FileDateTime("C:\\dst\\PIC.BMP").toSecsSinceEpoch(), 1000000000);
    // A name that differs in letter case is another file.
    FileCopy("C:\\src\\pic.bmp", "C:\\dst\\pic.bmp");
    EXPECT_EQ(hostEntries(hostC("dst")), QStringList({"PIC.BMP", "pic.bmp"}));

    struct Case {
        const char* from;
        const char* to;
        int error;
    } cases[] = {
        {"C:\\src\\pic.bmp", "c:\\src\\pic.bmp", err::PermissionDenied},
        {"C:\\SRC\\pic.bmp", "C:\\dst\\x.bmp", err::PathNotFound},
        {"C:\\src\\none.bmp", "C:\\dst\\x.bmp", err::FileNotFound},
        {"C:\\src\\pic.bmp", "C:\\nofolder\\x.bmp", err::PathNotFound},
        {"C:\\src", "C:\\dst\\x", err::PathFileAccess},
        {"C:\\src\\pic.bmp", "C:\\dst", err::PathFileAccess},
        {"C:\\src\\pic.bmp", "Q:\\x.bmp", err::DeviceUnavailable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ignoreErrors([&] { FileCopy(c.from, c.to); }), c.error) << c.from << " -> " << c.to;
    EXPECT_EQ(machine.readHostFile(src), QByteArray("new content"));
}

TEST_F(FilesTest, FailedCopyKeepsOldTargetAndLeavesNoTemporary)
{
    // The floppy holds 1457664 bytes: a bigger picture does not fit.
    machine.writeFile("C:\\big.bmp", QByteArray(1500000, 'x'));
    machine.writeFile("A:\\big.bmp", "old picture");
    EXPECT_EQ(ignoreErrors([] { FileCopy("C:\\big.bmp", "A:\\big.bmp"); }), err::DiskFull);
    EXPECT_EQ(machine.readFile("A:\\big.bmp"), QByteArray("old picture"));
    EXPECT_EQ(hostEntries(machine.hostDrive('A')), QStringList({"big.bmp"}));

    // A read-only target is not replaced.
    machine.writeFile("C:\\small.bmp", "new");
    machine.writeFile("C:\\ro\\small.bmp", "old");
    SetAttr("C:\\ro\\small.bmp", ReadOnly);
    EXPECT_EQ(ignoreErrors([] { FileCopy("C:\\small.bmp", "C:\\ro\\small.bmp"); }), err::PathFileAccess);
    EXPECT_EQ(machine.readFile("C:\\ro\\small.bmp"), QByteArray("old"));
}

TEST_F(FilesTest, NameRefusesExistingTargets)
{
    machine.writeFile("C:\\n\\a.bmp", "a");
    machine.writeFile("C:\\n\\b.bmp", "b");
    EXPECT_EQ(ignoreErrors([] { Name("C:\\n\\a.bmp", "C:\\n\\b.bmp"); }), err::FileAlreadyExists);
    EXPECT_EQ(machine.readHostFile(hostC("n/b.bmp")), QByteArray("b"));
    EXPECT_EQ(ignoreErrors([] { Name("C:\\n\\A.BMP", "C:\\n\\c.bmp"); }), err::FileNotFound);
    EXPECT_EQ(ignoreErrors([] { Name("C:\\n\\none.bmp", "C:\\n\\c.bmp"); }), err::FileNotFound);
    EXPECT_EQ(ignoreErrors([] { Name("C:\\n\\a.bmp", "C:\\none\\c.bmp"); }), err::PathNotFound);

    // A change of case only renames the file.
    Name("C:\\n\\a.bmp", "C:\\n\\A.BMP");
    EXPECT_EQ(hostEntries(hostC("n")), QStringList({"A.BMP", "b.bmp"}));

    // Move to another folder and to another drive (another host folder).
    machine.makeDir("C:\\m");
    Name("C:\\n\\A.BMP", "C:\\m\\moved.bmp");
    EXPECT_EQ(machine.readHostFile(hostC("m/moved.bmp")), QByteArray("a"));
    Name("C:\\m\\moved.bmp", "A:\\moved.bmp");
    EXPECT_EQ(machine.readFile("A:\\moved.bmp"), QByteArray("a"));
    EXPECT_FALSE(fileExists("C:\\m\\moved.bmp"));

    // Folders rename too, but not into themselves.
    Name("C:\\m", "C:\\m2");
    EXPECT_TRUE(folderExists("C:\\m2"));
    EXPECT_EQ(ignoreErrors([] { Name("C:\\m2", "C:\\m2\\inner"); }), err::PathFileAccess);
}

TEST_F(FilesTest, KillWithWildcards)
{
    for (const char* n : {"a.tmp", "B.TMP", "c.bmp", ".h.tmp"})
        machine.writeFile(QString("C:\\k\\") + n, "x");
    machine.makeDir("C:\\k\\dir.tmp");
    Kill("C:\\k\\*.tmp");
    EXPECT_EQ(hostEntries(hostC("k")), QStringList({".h.tmp", "c.bmp"})) << "a pattern matches in any case";
    EXPECT_TRUE(folderExists("C:\\k\\dir.tmp"));
    EXPECT_EQ(ignoreErrors([] { Kill("C:\\k\\*.tmp"); }), err::FileNotFound);
    EXPECT_EQ(ignoreErrors([] { Kill("C:\\k\\dir.tmp"); }), err::FileNotFound);
    EXPECT_EQ(ignoreErrors([] { Kill("C:\\k\\none.bmp"); }), err::FileNotFound);
    EXPECT_EQ(ignoreErrors([] { Kill("C:\\k\\C.BMP"); }), err::FileNotFound) << "a name is taken as written";
    SetAttr("C:\\k\\c.bmp", ReadOnly);
    EXPECT_EQ(ignoreErrors([] { Kill("C:\\k\\c.bmp"); }), err::PathFileAccess);
    SetAttr("C:\\k\\c.bmp", Normal);
    Kill("C:\\k\\c.bmp");
    EXPECT_FALSE(fileExists("C:\\k\\c.bmp"));
}

TEST_F(FilesTest, FoldersLengthsAndAttributes)
{
    MkDir("C:\\New");
    EXPECT_TRUE(QFileInfo(hostC("New")).isDir());
    EXPECT_EQ(ignoreErrors([] { MkDir("C:\\New"); }), err::PathFileAccess);
    EXPECT_EQ(ignoreErrors([] { MkDir("C:\\x\\y"); }), err::PathNotFound);
    machine.writeFile("C:\\New\\f.txt", "12345");
    EXPECT_EQ(ignoreErrors([] { RmDir("C:\\New"); }), err::PathFileAccess);
    EXPECT_EQ(ignoreErrors([] { RmDir("C:\\Gone"); }), err::PathNotFound);
    EXPECT_EQ(ignoreErrors([] { RmDir("C:\\"); }), err::PathFileAccess);

    EXPECT_EQ(FileLen("c:\\New\\f.txt"), 5);
    EXPECT_EQ(ignoreErrors([] { FileLen("C:\\new\\f.txt"); }), err::PathNotFound);
    EXPECT_EQ(ignoreErrors([] { FileLen("C:\\New\\none"); }), err::FileNotFound);
    EXPECT_EQ(GetAttr("C:\\New\\f.txt"), Normal);
    EXPECT_EQ(GetAttr("C:\\New"), Directory);
    SetAttr("C:\\New\\f.txt", ReadOnly | Archive);
    EXPECT_EQ(GetAttr("C:\\New\\f.txt"), ReadOnly);
    SetAttr("C:\\New\\f.txt", Normal);
    EXPECT_EQ(GetAttr("C:\\New\\f.txt"), Normal);
    machine.writeFile("C:\\New\\.secret", "");
    EXPECT_EQ(GetAttr("C:\\New\\.secret"), Hidden);
    EXPECT_EQ(ignoreErrors([] { GetAttr("C:\\New\\none"); }), err::FileNotFound);

    Kill("C:\\New\\*");
    Kill("C:\\New\\.secret");
    RmDir("C:\\New\\");
    EXPECT_FALSE(pathExists("C:\\New"));
}

// A folder goes through the same protection check as a file: a write-protected floppy (a
// read-only folder) and a read-only folder keep both, also for the administrator.
TEST_F(FilesTest, RmDirRefusesWhereKillRefuses)
{
    struct Case {
        QChar drive;
        const char* parent; // host folder below the drive made read-only
        QString folder, file;
    } cases[] = {
        {'A', "", "A:\\empty", "A:\\pic.jpg"},
        {'C', "ro", "C:\\ro\\empty", "C:\\ro\\pic.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        machine.makeDir(c.folder);
        machine.writeFile(c.file, "x");
        const QByteArray parent = QFile::encodeName(machine.hostDrive(c.drive) + "/" + c.parent);
        ::chmod(parent.constData(), 0555);
        try {
            RmDir(c.folder);
            ADD_FAILURE() << "removed";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::PermissionDenied);
            EXPECT_EQ(e.detail(), c.folder);
        }
        EXPECT_EQ(ignoreErrors([&] { Kill(c.file); }), err::PermissionDenied);
        ::chmod(parent.constData(), 0755);
        EXPECT_TRUE(folderExists(c.folder));
        EXPECT_TRUE(fileExists(c.file));
        RmDir(c.folder + "\\");
        EXPECT_FALSE(folderExists(c.folder));
    }
}

TEST_F(FilesTest, DiskSpace)
{
    qint64 freeB = -1, total = -1;
    ASSERT_TRUE(diskSpace("A:\\", &freeB, &total));
    EXPECT_EQ(total, 1457664);
    EXPECT_EQ(freeB, 1457664);
    machine.writeFile("A:\\sub\\f.bmp", QByteArray(1000, 'x'));
    ASSERT_TRUE(diskSpace("a:\\sub\\f.bmp", &freeB, &total));
    EXPECT_EQ(freeB, 1457664 - 1000);

    ASSERT_TRUE(diskSpace("C:\\", &freeB, &total));
    EXPECT_GT(total, 0);
    EXPECT_GE(total, freeB);

    QDir(machine.hostDrive('A')).removeRecursively();
    EXPECT_FALSE(diskSpace("A:\\", &freeB, &total));
    EXPECT_EQ(freeB, 0);
    EXPECT_FALSE(diskSpace("Q:\\", &freeB, &total));
}

TEST_F(FilesTest, TextFilesEncodingsAndLineEnds)
{
    // Valid UTF-8 is read as UTF-8, anything else as Windows-1252.
    machine.writeFile("C:\\t\\utf8.txt", "caf\xC3\xA9\r\nna\xC3\xAFve");
    machine.writeFile("C:\\t\\ansi.txt", "caf\xE9\n\x80 \x93q\x94\rend\r\n");
    machine.writeFile("C:\\t\\bom.txt", "\xEF\xBB\xBFx\n");
    machine.writeFile("C:\\t\\empty.txt", "");
    EXPECT_EQ(readTextLines("C:\\t\\utf8.txt"), QStringList({QString::fromUtf8("café"), QString::fromUtf8("naïve")}));
    EXPECT_EQ(readTextLines("C:\\t\\ansi.txt"),
              QStringList({QString::fromUtf8("café"), QString::fromUtf8("€ “q”"), "end"}));
    EXPECT_EQ(readTextLines("C:\\t\\bom.txt"), QStringList({"x"}));
    EXPECT_TRUE(readTextLines("C:\\t\\empty.txt").isEmpty());
    EXPECT_EQ(ignoreErrors([] { readText("C:\\t\\none.txt"); }), err::FileNotFound);

    // Written as Windows-1252 when every character fits, else as UTF-8; CRLF line ends.
    writeTextLines("C:\\t\\out1.txt", {QString::fromUtf8("café €"), ""});
    EXPECT_EQ(machine.readFile("C:\\t\\out1.txt"), QByteArray("caf\xE9 \x80\r\n\r\n"));
    writeTextLines("C:\\t\\out2.txt", {QString::fromUtf8("Ωmega"), "x"});
    EXPECT_EQ(machine.readFile("C:\\t\\out2.txt"), QByteArray("\xCE\xA9mega\r\nx\r\n"));
    writeText("C:\\t\\out3.txt", "a\nb\rc\r\nd");
    EXPECT_EQ(machine.readFile("C:\\t\\out3.txt"), QByteArray("a\r\nb\r\nc\r\nd"));
    EXPECT_EQ(readTextLines("C:\\t\\out1.txt"), QStringList({QString::fromUtf8("café €"), ""}));
}

TEST_F(FilesTest, WholeFileWritesKeepALinkAndModesAndReadOnlyFiles)
{
    // A link at the name stays; the file it names is written, keeping its mode.
    const QString real = machine.writeFile("C:\\elsewhere\\real.cvq", "old");
    ::chmod(QFile::encodeName(real).constData(), 0604);
    machine.writeFile("C:\\w\\mode.cvq", "old");
    ::chmod(QFile::encodeName(hostC("w/mode.cvq")).constData(), 0640);
    QFile::link(real, hostC("w/link.cvq"));
    writeFileAtomic("C:\\w\\link.cvq", "new");
    EXPECT_TRUE(QFileInfo(hostC("w/link.cvq")).isSymLink());
    EXPECT_EQ(machine.readHostFile(real), QByteArray("new"));
    struct stat st;
    ::stat(QFile::encodeName(real).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    EXPECT_EQ(hostEntries(hostC("elsewhere")), QStringList({"real.cvq"}));
    writeFileAtomic("C:\\w\\mode.cvq", "new");
    ::stat(QFile::encodeName(hostC("w/mode.cvq")).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A relative link through a second link: the last file named is written.
    machine.makeDir("C:\\w\\sub");
    QFile::link("../link.cvq", hostC("w/sub/again.cvq"));
    writeWholeFile("C:\\w\\sub\\again.cvq", "through");
    EXPECT_TRUE(QFileInfo(hostC("w/sub/again.cvq")).isSymLink());
    EXPECT_EQ(machine.readHostFile(real), QByteArray("through"));
    // A loop of links names no file.
    QFile::link("loop2.cvq", hostC("w/sub/loop1.cvq"));
    QFile::link("loop1.cvq", hostC("w/sub/loop2.cvq"));
    EXPECT_EQ(ignoreErrors([] { writeText("C:\\w\\sub\\loop1.cvq", "x"); }), err::PathFileAccess);
    try {
        writeWholeFile("C:\\w\\sub\\loop2.cvq", "x");
        ADD_FAILURE() << "written through a loop";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), "Too many levels of symbolic links");
    }
    EXPECT_EQ(QDir(hostC("w/sub")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"again.cvq", "loop1.cvq", "loop2.cvq"}));
    // Told to replace a link (a folder filled for handing on), the write puts its own file in
    // the link's place, a loop's too, and writes nothing where a link leads.
    writeTextLines("C:\\w\\sub\\again.cvq", {"own"}, AtLink::Replace);
    writeWholeFile("C:\\w\\sub\\loop1.cvq", "own", AtLink::Replace);
    for (const char* name : {"w/sub/again.cvq", "w/sub/loop1.cvq"})
        EXPECT_FALSE(QFileInfo(hostC(name)).isSymLink()) << name;
    EXPECT_EQ(machine.readFile("C:\\w\\sub\\again.cvq"), QByteArray("own\r\n"));
    EXPECT_EQ(machine.readFile("C:\\w\\sub\\loop1.cvq"), QByteArray("own"));
    EXPECT_EQ(machine.readHostFile(real), QByteArray("through"));
    EXPECT_TRUE(QFileInfo(hostC("w/link.cvq")).isSymLink());
    QDir(hostC("w/sub")).removeRecursively();

    SetAttr("C:\\w\\mode.cvq", ReadOnly);
    EXPECT_EQ(ignoreErrors([] { writeText("C:\\w\\mode.cvq", "x"); }), err::PathFileAccess);
    EXPECT_EQ(machine.readFile("C:\\w\\mode.cvq"), QByteArray("new"));
    EXPECT_EQ(ignoreErrors([] { writeText("C:\\nope\\a.ini", "x"); }), err::PathNotFound);
    EXPECT_EQ(ignoreErrors([] { writeText("C:\\w", "x"); }), err::PathFileAccess);
    EXPECT_EQ(hostEntries(hostC("w")), QStringList({"link.cvq", "mode.cvq"}));

    EXPECT_EQ(readFileBytes("C:\\w\\link.cvq"), QByteArray("through"));
    EXPECT_EQ(ignoreErrors([] { readFileBytes("C:\\w"); }), err::PathFileAccess);
}

// Every operation on every kind of entry that is not a plain file: the user's files stay where
// they were, nothing blocks, and a refusal says why.
TEST_F(FilesTest, HostileEntriesThroughWriteCopyMoveAndDelete)
{
    enum Op { Write, CopyFrom, CopyOnto, MoveFrom, Delete };
    struct Case {
        const char* kind;
        Op op;
        int error;
        const char* left; // what C:\t\x.jpg is afterwards: "file:<bytes>", "link", "fifo", "dir", "none"
    };
    // A whole-file write keeps a link and writes the file it names (a dangling link's file is
    // created); copies and moves replace the link itself.
    const Case cases[] = {
        {"link", Write, 0, "link"},
        {"link", CopyFrom, 0, "link"},
        {"link", CopyOnto, 0, "file:picture"},
        {"link", MoveFrom, 0, "none"},
        {"link", Delete, 0, "none"},
        {"dangling", Write, 0, "link"},
        {"dangling", CopyFrom, err::FileNotFound, "link"},
        {"dangling", CopyOnto, 0, "file:picture"},
        {"dangling", MoveFrom, err::FileNotFound, "link"},
        {"dangling", Delete, 0, "none"},
        {"device", Write, err::NotAFile, "link"},
        {"device", CopyFrom, err::NotAFile, "link"},
        {"device", CopyOnto, 0, "file:picture"},
        {"device", MoveFrom, err::NotAFile, "link"},
        {"device", Delete, 0, "none"},
        {"fifo", Write, 0, "file:new"},
        {"fifo", CopyFrom, err::NotAFile, "fifo"},
        {"fifo", CopyOnto, 0, "file:picture"},
        {"fifo", MoveFrom, err::NotAFile, "fifo"},
        {"fifo", Delete, 0, "none"},
        {"folder", Write, err::PathFileAccess, "dir"},
        {"folder", CopyFrom, err::PathFileAccess, "dir"},
        {"folder", CopyOnto, err::PathFileAccess, "dir"},
        {"folder", MoveFrom, err::PathFileAccess, "dir"},
        {"folder", Delete, err::FileNotFound, "dir"},
        // A file spelled otherwise (X.JPG) is another file: never written, copied, moved or deleted.
        {"case", Write, 0, "file:other case"},
        {"case", CopyFrom, err::FileNotFound, "file:other case"},
        {"case", CopyOnto, 0, "file:other case"},
        {"case", MoveFrom, err::FileNotFound, "file:other case"},
        {"case", Delete, err::FileNotFound, "file:other case"},
    };
    const QString outside = hostC("outside/keep.jpg");
    for (const Case& c : cases) {
        const QString what = QString("%1 %2").arg(c.kind).arg(int(c.op));
        QDir(hostC("t")).removeRecursively();
        QDir(hostC("d")).removeRecursively();
        QDir(hostC("outside")).removeRecursively();
        machine.writeFile("C:\\outside\\keep.jpg", "outside");
        machine.writeFile("C:\\src\\pic.jpg", "picture");
        machine.makeDir("C:\\t");
        machine.makeDir("C:\\d");
        const QString x = hostC("t/x.jpg");
        const std::string kind = c.kind;
        if (kind == "link")
            QFile::link(outside, x);
        else if (kind == "dangling")
            QFile::link(hostC("outside/gone.jpg"), x);
        else if (kind == "device")
            QFile::link("/dev/zero", x);
        else if (kind == "fifo")
            ASSERT_EQ(::mkfifo(QFile::encodeName(x).constData(), 0644), 0);
        else if (kind == "folder")
            machine.makeDir("C:\\t\\x.jpg");
        else
            machine.writeFile("C:\\t\\X.JPG", "other case");
        // Named as the user spells it; the "case" entry is a twin spelled otherwise on disk.
        const QString name = "C:\\t\\x.jpg";
        const int got = ignoreErrors([&] {
            switch (c.op) {
            case Write: writeFileAtomic(name, "new"); break;
            case CopyFrom: FileCopy(name, "C:\\d\\copy.jpg"); break;
            case CopyOnto: FileCopy("C:\\src\\pic.jpg", name); break;
            case MoveFrom: FileMove(name, "C:\\d\\moved.jpg"); break;
            case Delete: Kill(name); break;
            }
        });
        EXPECT_EQ(got, c.error) << what.toStdString();
        const QString onDisk = kind == "case" ? hostC("t/X.JPG") : x;
        const QFileInfo fi(onDisk);
        const std::string left = c.left;
        struct stat st;
        const bool there = ::lstat(QFile::encodeName(onDisk).constData(), &st) == 0;
        if (left == "none")
            EXPECT_FALSE(there) << what.toStdString();
        else if (left == "link")
            EXPECT_TRUE(there && S_ISLNK(st.st_mode)) << what.toStdString();
        else if (left == "fifo")
            EXPECT_TRUE(there && S_ISFIFO(st.st_mode)) << what.toStdString();
        else if (left == "dir")
            EXPECT_TRUE(there && S_ISDIR(st.st_mode)) << what.toStdString();
        else {
            EXPECT_TRUE(there && S_ISREG(st.st_mode)) << what.toStdString();
            EXPECT_EQ(machine.readHostFile(onDisk), QByteArray(c.left + 5)) << what.toStdString();
        }
        // The file a link names is written by a whole-file write alone, never removed; a refused
        // copy or move writes nothing.
        const bool through = c.op == Write && !c.error;
        EXPECT_EQ(machine.readHostFile(outside), QByteArray(through && kind == "link" ? "new" : "outside"))
            << what.toStdString();
        EXPECT_EQ(QFileInfo::exists(hostC("outside/gone.jpg")), through && kind == "dangling") << what.toStdString();
        if (through && kind == "dangling") {
            EXPECT_EQ(machine.readHostFile(hostC("outside/gone.jpg")), QByteArray("new"));
        }
        EXPECT_EQ(hostEntries(hostC("outside")).filter(".~"), QStringList()) << what.toStdString();
        if (c.error) {
            EXPECT_EQ(hostEntries(hostC("d")), QStringList()) << what.toStdString();
        }
        EXPECT_EQ(hostEntries(hostC("t")).filter(".~"), QStringList()) << what.toStdString();
        if (c.op == CopyFrom && !c.error) {
            EXPECT_EQ(machine.readFile("C:\\d\\copy.jpg"), QByteArray("outside")) << what.toStdString();
        }
    }
}

TEST_F(FilesTest, ReadsNeverBlockOnAPipeAndReadOnlyTheHead)
{
    machine.makeDir("C:\\p");
    ASSERT_EQ(::mkfifo(QFile::encodeName(hostC("p/pipe.gif")).constData(), 0644), 0);
    QFile::link("/dev/zero", hostC("p/zero.gif"));
    for (const char* path : {"C:\\p\\pipe.gif", "C:\\p\\zero.gif"}) {
        EXPECT_EQ(ignoreErrors([&] { readFileBytes(path); }), err::NotAFile) << path;
        EXPECT_EQ(ignoreErrors([&] { readFileHead(path, 6); }), err::NotAFile) << path;
    }
    machine.writeFile("C:\\p\\a.gif", "GIF89a and the rest");
    EXPECT_EQ(readFileHead("C:\\p\\a.gif", 6), QByteArray("GIF89a"));
    EXPECT_EQ(readFileHead("C:\\p\\a.gif", 100), QByteArray("GIF89a and the rest"));
}

TEST_F(FilesTest, FolderCopiesFindOtherCaseOnceAndSyncAtTheEnd)
{
    machine.writeFile("C:\\s\\a.jpg", "a");
    machine.writeFile("C:\\s\\b.jpg", "b");
    machine.writeFile("C:\\s\\c.jpg", "c");
    machine.writeFile("C:\\Out\\A.JPG", "old a");
    machine.makeDir("C:\\OUT");
    FolderCopies into("C:\\Out\\");
    EXPECT_TRUE(into.taken("a.jpg"));
    EXPECT_FALSE(into.taken("b.jpg"));
    into.copy("C:\\s\\a.jpg", "a.jpg");
    into.copy("C:\\s\\b.jpg", "b.jpg");
    into.move("C:\\s\\c.jpg", "C.jpg");
    EXPECT_TRUE(into.taken("B.JPG"));
    into.finish();
    // The folder the user named, with the existing spelling of a replaced file.
    EXPECT_EQ(hostEntries(hostC("Out")), QStringList({"A.JPG", "C.jpg", "b.jpg"}));
    EXPECT_EQ(hostEntries(hostC("OUT")), QStringList());
    EXPECT_EQ(machine.readFile("C:\\Out\\A.JPG"), QByteArray("a"));
    EXPECT_FALSE(fileExists("C:\\s\\c.jpg"));
}

TEST_F(FilesTest, CopyAndMoveReplaceALinkEntryNeverItsTarget)
{
    // The destination entry is a link to a file in another folder: that file stays as it was.
    const QString outside = machine.writeFile("C:\\elsewhere\\keep.jpg", "outside");
    machine.writeFile("C:\\src\\a.jpg", "picture a");
    machine.writeFile("C:\\src\\b.jpg", "picture b");
    machine.makeDir("C:\\dst");
    QFile::link(outside, hostC("dst/a.jpg"));
    QFile::link(outside, hostC("dst/b.jpg"));

    FileCopy("C:\\src\\a.jpg", "C:\\dst\\a.jpg");
    FileMove("C:\\src\\b.jpg", "C:\\dst\\b.jpg");
    EXPECT_EQ(machine.readHostFile(outside), QByteArray("outside"));
    for (const char* name : {"dst/a.jpg", "dst/b.jpg"})
        EXPECT_FALSE(QFileInfo(hostC(name)).isSymLink()) << name;
    EXPECT_EQ(machine.readFile("C:\\dst\\a.jpg"), QByteArray("picture a"));
    EXPECT_EQ(machine.readFile("C:\\dst\\b.jpg"), QByteArray("picture b"));
    EXPECT_FALSE(fileExists("C:\\src\\b.jpg"));

    // A link that leads back to the source is the same picture: refused, both kept.
    QFile::link(hostC("src/a.jpg"), hostC("dst/self.jpg"));
    EXPECT_EQ(ignoreErrors([] { FileCopy("C:\\src\\a.jpg", "C:\\dst\\self.jpg"); }), err::PermissionDenied);
    EXPECT_EQ(ignoreErrors([] { FileMove("C:\\src\\a.jpg", "C:\\dst\\self.jpg"); }), err::PermissionDenied);
    EXPECT_TRUE(QFileInfo(hostC("dst/self.jpg")).isSymLink());
    EXPECT_EQ(machine.readFile("C:\\src\\a.jpg"), QByteArray("picture a"));
}

TEST_F(FilesTest, FileMoveReplacesInOneStepOrLeavesBothFiles)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* from;
        const char* to;
        int error;
    };
    const Case cases[] = {
        {"replaces", [] {}, "C:\\s\\pic.jpg", "C:\\d\\pic.jpg", 0},
        {"the same file by another drive letter", [] {}, "C:\\s\\pic.jpg", "c:\\s\\pic.jpg", err::PermissionDenied},
        {"read-only target", [] { SetAttr("C:\\d\\pic.jpg", ReadOnly); }, "C:\\s\\pic.jpg", "C:\\d\\pic.jpg",
         err::PathFileAccess},
        {"target is a folder", [this] { machine.makeDir("C:\\d\\pic2.jpg"); }, "C:\\s\\pic.jpg", "C:\\d\\pic2.jpg",
         err::PathFileAccess},
        {"source gone", [] {}, "C:\\s\\none.jpg", "C:\\d\\pic.jpg", err::FileNotFound},
        {"floppy too small", [this] { machine.writeFile("C:\\s\\big.jpg", QByteArray(1500000, 'x')); }, "C:\\s\\big.jpg",
         "A:\\big.jpg", err::DiskFull},
        {"source folder read-only",
         [this] { ::chmod(QFile::encodeName(hostC("s")).constData(), 0555); }, "C:\\s\\pic.jpg", "C:\\d\\pic.jpg",
         err::PermissionDenied},
    };
    for (const Case& c : cases) {
        QDir(hostC("s")).removeRecursively();
        ::chmod(QFile::encodeName(hostC("d")).constData(), 0755);
        if (QFileInfo::exists(hostC("d/pic.jpg")))
            ::chmod(QFile::encodeName(hostC("d/pic.jpg")).constData(), 0644);
        QDir(hostC("d")).removeRecursively();
        machine.writeFile("C:\\s\\pic.jpg", "new");
        machine.writeFile("C:\\d\\pic.jpg", "old");
        c.prepare();
        EXPECT_EQ(ignoreErrors([&] { FileMove(c.from, c.to); }), c.error) << c.what;
        ::chmod(QFile::encodeName(hostC("s")).constData(), 0755);
        if (c.error == 0) {
            EXPECT_EQ(machine.readFile("C:\\d\\pic.jpg"), QByteArray("new")) << c.what;
            EXPECT_FALSE(fileExists("C:\\s\\pic.jpg")) << c.what;
        } else {
            EXPECT_EQ(machine.readFile("C:\\d\\pic.jpg"), QByteArray("old")) << c.what;
            if (c.error != err::FileNotFound) {
                EXPECT_TRUE(fileExists(c.from)) << c.what;
            }
        }
        EXPECT_EQ(hostEntries(hostC("d")).filter(".~"), QStringList()) << c.what;
        EXPECT_EQ(hostEntries(machine.hostDrive('A')), QStringList()) << c.what;
    }
}

TEST_F(FilesTest, FileMoveToAnotherFileSystemCopiesWholeThenRemoves)
{
    const corvtest::OtherFileSystemDir other(hostC(""));
    if (!other.isValid())
        GTEST_SKIP() << "no second file system";
    platform::DriveInfo d;
    d.letter = 'M';
    d.hostRoot = other.path();
    d.type = platform::DriveType::Fixed;
    machine.addDrive(d);
    machine.writeFile("C:\\s\\pic.jpg", QByteArray(300000, 'p'));
    machine.writeFile("M:\\pic.jpg", "old");
    FileMove("C:\\s\\pic.jpg", "M:\\pic.jpg");
    EXPECT_EQ(machine.readFile("M:\\pic.jpg"), QByteArray(300000, 'p'));
    EXPECT_FALSE(fileExists("C:\\s\\pic.jpg"));
    EXPECT_EQ(hostEntries(other.path()), QStringList({"pic.jpg"}));
}

TEST_F(FilesTest, EntryAndIdentityTestsSeeHiddenNamesAndLinks)
{
    machine.writeFile("C:\\f\\.hidden.jpg", "h");
    machine.makeDir("C:\\real");
    QFile::link(hostC("real"), hostC("alias"));
    QFile::link(hostC("nowhere"), hostC("f/dangling.jpg"));
    EXPECT_TRUE(entryExists("C:\\f\\.hidden.jpg"));
    EXPECT_FALSE(entryExists("C:\\f\\.HIDDEN.jpg"));
    EXPECT_TRUE(entryExists("C:\\f\\dangling.jpg"));
    EXPECT_FALSE(entryExists("C:\\f\\none.jpg"));
    EXPECT_FALSE(entryExists("Q:\\none.jpg"));
    EXPECT_TRUE(sameEntry("C:\\real\\", "c:\\alias"));
    EXPECT_FALSE(sameEntry("C:\\real", "C:\\f"));
    EXPECT_FALSE(sameEntry("C:\\gone", "C:\\gone"));
}


// Every kind of write into a folder f of a disk holding s.jpg and the empty folder "empty",
// with C:\\src\\new.jpg and C:\\out\\ beside it.
static const std::vector<std::pair<const char*, std::function<void(const QString&)>>>& protectedWrites()
{
    static const std::vector<std::pair<const char*, std::function<void(const QString&)>>> writes = {
        {"new folder", [](const QString& f) { MkDir(f + "new"); }},
        {"rename", [](const QString& f) { Name(f + "s.jpg", f + "t.jpg"); }},
        {"copy", [](const QString& f) { FileCopy("C:\\src\\new.jpg", f + "new.jpg"); }},
        {"copy replacing", [](const QString& f) { FileCopy("C:\\src\\new.jpg", f + "s.jpg"); }},
        {"copies of a command", [](const QString& f) { FolderCopies(f).copy("C:\\src\\new.jpg", "new.jpg"); }},
        {"move onto it", [](const QString& f) { FileMove("C:\\src\\new.jpg", f + "new.jpg"); }},
        {"move off it", [](const QString& f) { FileMove(f + "s.jpg", "C:\\out\\s.jpg"); }},
        {"whole-file write", [](const QString& f) { writeWholeFile(f + "x.jpg", "exported"); }},
        {"delete", [](const QString& f) { Kill(f + "s.jpg"); }},
        {"delete with content", [](const QString& f) { deleteEntry(f + "empty", true); }},
        {"remove folder", [](const QString& f) { RmDir(f + "empty"); }},
    };
    return writes;
}

// The exact calls find a folder in any case but a name only as written: with cur.bmp alone,
// "CUR.BMP" is no entry for them, so nothing of theirs reaches cur.bmp.
TEST_F(FilesTest, EveryCallTakesEveryNameAsWritten)
{
    machine.writeFile("C:\\Cur\\cur.bmp", "cyan");
    EXPECT_FALSE(entryExists("C:\\Cur\\CUR.BMP"));
    EXPECT_FALSE(fileExists("C:\\Cur\\CUR.BMP"));
    EXPECT_TRUE(entryExists("c:\\Cur\\cur.bmp"));
    EXPECT_TRUE(fileExists("c:\\Cur\\cur.bmp"));
    // A kept path whose folder went names nothing, even where a folder of another spelling
    // holds a file of that name.
    EXPECT_FALSE(entryExists("C:\\CUR\\cur.bmp"));
    EXPECT_TRUE(entryExists("C:\\Cur\\"));
    EXPECT_FALSE(fileExists("C:\\Cur\\"));
    EXPECT_FALSE(entryExists("Q:\\cur.bmp"));
    const std::function<void()> refused[] = {
        [] { deleteEntry("C:\\Cur\\CUR.BMP", false); },
        [] { Name("C:\\Cur\\CUR.BMP", "C:\\Cur\\new.bmp"); },
        [] { FileMove("C:\\Cur\\CUR.BMP", "C:\\new.bmp"); },
    };
    for (const auto& call : refused)
        EXPECT_THROW(call(), Error);
    EXPECT_EQ(machine.readFile("C:\\Cur\\cur.bmp"), "cyan");
    EXPECT_THROW(deleteEntry("C:\\CUR\\cur.bmp", false), Error);
    Name("c:\\Cur\\cur.bmp", "C:\\Cur\\new.bmp");
    deleteEntry("C:\\Cur\\new.bmp", false);
    EXPECT_TRUE(QDir(hostC("Cur")).isEmpty());
}

// Every name as the case-blind look-up finds it, from the first that finds nothing as written;
// the drive letter and a folder's own backslash stay.
TEST_F(FilesTest, SpelledAsOnDiskRespellsEveryFolderAndTheName)
{
    machine.writeFile("C:\\Pics\\Sub\\sea.bmp", "x");
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\PICS\\SUB\\SEA.BMP", "C:\\Pics\\Sub\\sea.bmp"},
        {"c:\\pics\\sub\\", "c:\\Pics\\Sub\\"},
        {"C:\\pics\\NEW\\a.bmp", "C:\\Pics\\NEW\\a.bmp"},
        {"C:\\Pics\\Sub\\sea.bmp", "C:\\Pics\\Sub\\sea.bmp"},
        {"sea.bmp", "sea.bmp"},
        {"Q:\\PICS\\x.bmp", "Q:\\PICS\\x.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spelledAsOnDisk(c.in), c.out) << c.in;
    // A twin of the written spelling is that very entry.
    machine.writeHostFile(hostC("Pics/Sub/SEA.BMP"), "y");
    EXPECT_EQ(spelledAsOnDisk("C:\\pics\\sub\\SEA.BMP"), "C:\\Pics\\Sub\\SEA.BMP");
}

// A name typed into a listed folder: only the typed name takes the folder's spelling; the
// folder is a kept name, and one that has gone does not become its case twin.
TEST_F(FilesTest, ATypedNameTakesItsSpellingFromTheListedFolderOnly)
{
    machine.writeFile("C:\\Pics\\copy.gif", "x");
    const struct {
        const char* folder;
        const char* name;
        const char* out;
    } cases[] = {
        {"C:\\Pics", "COPY.GIF", "C:\\Pics\\copy.gif"},
        {"C:\\Pics\\", "new.gif", "C:\\Pics\\new.gif"},
        {"C:\\PICS\\", "COPY.GIF", "C:\\PICS\\COPY.GIF"},
        {"Q:\\", "COPY.GIF", "Q:\\COPY.GIF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spelledAsOnDisk(c.folder, c.name), c.out) << c.folder << c.name;
}

// A list the program keeps finds the entry that names that very file: cur.bmp and CUR.BMP side
// by side are two entries, an entry in another spelling names no file (names from outside are
// respelled where they enter), one through a link names its file, and after a delete only an
// entry whose own file is gone too is the deleted file's.
TEST_F(FilesTest, AListEntryIsTheOneThatNamesThatVeryFile)
{
    for (const char* f : {"Cur/cur.bmp", "Cur/CUR.BMP", "Solo/solo.bmp", "Half/HALF.BMP"})
        machine.writeHostFile(hostC(f), "x");
    machine.makeDir("C:\\Gone");
    ASSERT_TRUE(QFile::link(hostC("Solo"), hostC("Link")));
    const struct Case {
        const char* what;
        QStringList entries;
        const char* path;
        int index;
    } cases[] = {
        {"twins: the exact text", {"C:\\Cur\\cur.bmp", "C:\\Cur\\CUR.BMP"}, "C:\\Cur\\CUR.BMP", 1},
        {"twins: the drive letter in another case finds that very file",
         {"C:\\Cur\\cur.bmp", "c:\\Cur\\CUR.BMP"}, "C:\\Cur\\CUR.BMP", 1},
        {"twins: the folder in another case is another folder",
         {"C:\\Cur\\cur.bmp", "c:\\CUR\\CUR.BMP"}, "C:\\Cur\\CUR.BMP", -1},
        {"twins: the twin's entry is another file", {"C:\\Cur\\cur.bmp", ""}, "C:\\Cur\\CUR.BMP", -1},
        {"no twin: another spelling names no file", {"C:\\Other\\solo.bmp", "C:\\SOLO\\SOLO.BMP"}, "C:\\Solo\\solo.bmp", -1},
        {"no twin: through a link to its folder", {"C:\\Link\\solo.bmp"}, "C:\\Solo\\solo.bmp", 0},
        {"one gone: the exact text", {"C:\\Half\\HALF.BMP", "C:\\Half\\half.bmp"}, "C:\\Half\\half.bmp", 1},
        {"one gone: the twin's entry stays", {"C:\\Half\\HALF.BMP"}, "C:\\Half\\half.bmp", -1},
        {"gone: another spelling that finds nothing either", {"C:\\Gone\\y.bmp", "c:\\GONE\\X.BMP"}, "C:\\Gone\\x.bmp", 1},
        {"an empty path names nothing", {"", "C:\\Gone\\x.bmp"}, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(indexOfEntry(c.entries, QString::fromLatin1(c.path)), c.index);
    }
}

// The write-protect tab (the floppy's folder without write permission) keeps every folder of the
// disk from every write, however the disk is reached: a link on C: to it or into it, its host
// path on Z:, another drive letter on a link to it, a bind mount of it. For the administrator and
// an ordinary user alike; with the tab off, the same paths take the writes.
TEST_F(FilesTest, AWriteProtectedFloppyRefusesEveryWriteHoweverItIsReached)
{
    const QString floppy = machine.hostDrive('A');
    for (const char* folder : {"A:\\", "A:\\sub\\"}) {
        machine.writeFile(QString(folder) + "s.jpg", "on the disk");
        machine.makeDir(QString(folder) + "empty");
    }
    machine.writeFile("C:\\src\\new.jpg", "new picture");
    machine.makeDir("C:\\out");
    QFile::link(floppy, hostC("toA"));
    QFile::link(floppy + "/sub", hostC("toSub"));
    const QString dRoot = machine.hostRoot() + "/d-link";
    QFile::link(floppy, dRoot);
    DriveInfo z;
    z.letter = 'Z';
    z.hostRoot = "/";
    machine.addDrive(z);
    DriveInfo d;
    d.letter = 'D';
    d.hostRoot = dRoot;
    machine.addDrive(d);
    const QString onZ = "Z:" + QString(floppy).replace('/', '\\') + "\\";
    QList<std::pair<QString, QString>> ways = {
        {"the disk", "A:\\"},
        {"a folder of the disk", "A:\\sub\\"},
        {"a link on C: to the disk", "C:\\toA\\"},
        {"a folder through that link", "C:\\toA\\sub\\"},
        {"a link on C: into a folder of the disk", "C:\\toSub\\"},
        {"its host path on Z:", onZ},
        {"a folder on Z:", onZ + "sub\\"},
        {"another drive letter on a link to it", "D:\\"},
        {"a folder on that drive", "D:\\sub\\"},
    };
    machine.makeDir("C:\\bound");
    const corvtest::BindMount bound(floppy, hostC("bound"));
    if (bound.ok())
        ways.append(std::pair<QString, QString>("a bind mount of it, a folder", "C:\\bound\\sub\\"));

    const auto& writes = protectedWrites();
    const QStringList before = corvtest::treeOf(floppy);
    ::chmod(QFile::encodeName(floppy).constData(), 0555);
    for (bool asUser : {false, true}) {
        std::optional<corvtest::NoFileOverride> user;
        if (asUser)
            user.emplace();
        for (const auto& [way, folder] : ways)
            for (const auto& [what, write] : writes)
                EXPECT_EQ(ignoreErrors([&] { write(folder); }), err::PermissionDenied)
                    << way.toStdString() << ", " << what << (asUser ? ", as a user" : "");
    }
    ::chmod(QFile::encodeName(floppy).constData(), 0755);
    EXPECT_EQ(corvtest::treeOf(floppy), before);
    EXPECT_EQ(machine.readFile("C:\\src\\new.jpg"), QByteArray("new picture"));
    EXPECT_EQ(hostEntries(hostC("out")), QStringList());

    // Without the tab every way writes.
    for (const auto& [way, folder] : ways) {
        SCOPED_TRACE(way.toStdString());
        EXPECT_EQ(ignoreErrors([&] { FileCopy("C:\\src\\new.jpg", folder + "new.jpg"); }), 0);
        EXPECT_EQ(ignoreErrors([&] { MkDir(folder + "new"); }), 0);
        EXPECT_EQ(ignoreErrors([&] { KillExact(folder + "new.jpg"); }), 0);
        EXPECT_EQ(ignoreErrors([&] { RmDir(folder + "new"); }), 0);
    }
    EXPECT_EQ(corvtest::treeOf(floppy), before);
}

// The mount table tells where a path lies within its file system: below a mount of the whole
// file system as it is, below a bind mount within the folder bound (the fourth field); blanks
// come escaped; a path no mount of its device holds has no place.
TEST(MountTable, APathIsPlacedWithinItsFileSystemByTheMountHoldingIt)
{
    const MountTable t = MountTable::parse("60 27 8:33 / /media/my\\040disk rw - vfat /dev/sdc1 rw\n"
                                           "61 27 8:33 /SUB /mnt/bound rw - vfat /dev/sdc1 rw\n"
                                           "62 27 8:33 /my\\040pics/2024 /mnt/bound/deeper rw - vfat /dev/sdc1 rw\n"
                                           "63 27 8:34 / /mnt/bound/other rw - ext4 /dev/sdc2 rw\n"
                                           "64 27 8:33 /A /mnt/twice rw - vfat /dev/sdc1 rw\n"
                                           "65 27 8:33 /B /mnt/twice rw - vfat /dev/sdc1 rw\n");
    const quint64 disk = makedev(8, 33);
    const struct {
        quint64 device;
        const char* path;
        const char* onDevice; // nullptr: no place
    } cases[] = {
        {disk, "/media/my disk", "/"},
        {disk, "/media/my disk/SUB/x", "/SUB/x"},
        {disk, "/mnt/bound", "/SUB"},
        {disk, "/mnt/bound/x/y", "/SUB/x/y"},
        {disk, "/mnt/bound/deeper/z", "/my pics/2024/z"},
        {disk, "/mnt/boundless", nullptr},
        {disk, "/mnt/twice/x", "/B/x"},
        {disk, "/elsewhere", nullptr},
        {makedev(8, 34), "/mnt/bound/other/x", "/x"},
        {makedev(8, 34), "/media/my disk", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString place = t.pathOnDevice(c.device, QString::fromUtf8(c.path));
        EXPECT_EQ(place.isNull(), c.onDevice == nullptr);
        if (c.onDevice)
            EXPECT_EQ(place, QString::fromUtf8(c.onDevice));
    }
}

// A folder of the floppy's disk bound elsewhere (A:\\SUB on C:\\BindSub), which no walk up
// reaches, keeps the tab's protection for the administrator, and takes writes with the tab off:
// whether the disk is mounted whole on the floppy's folder or the floppy's folder is a plain folder
// of a disk mounted above it. A folder of that disk beside the floppy's, bound elsewhere too, is
// no part of the floppy. Each runs in a child with a file system of its own; skipped where the
// machine allows no private mount.
TEST_F(FilesTest, AFolderOfAMountedDiskBoundElsewhereIsWriteProtectedWithIt)
{
    machine.writeFile("C:\\src\\new.jpg", "new picture");
    machine.makeDir("C:\\out");
    const QString bindSub = machine.makeDir("C:\\BindSub");
    const QString bindBeside = machine.makeDir("C:\\BindBeside");
    const struct {
        const char* layout;
        const char* floppy; // the floppy's folder on the disk
    } layouts[] = {
        {"the disk mounted whole on the floppy's folder", ""},
        {"the floppy's folder a plain folder of the disk", "/FLOPPY"},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.layout);
        const int code = corvtest::inChildWithVolume("size=1m,mode=755", [&](const QString& v) {
            const QString a = v + l.floppy;
            QList<DriveInfo> table = Drives::table();
            for (DriveInfo& d : table)
                if (d.letter == QLatin1Char('A'))
                    d.hostRoot = a;
            Drives::setTable(table);
            machine.writeHostFile(a + "/SUB/s.jpg", "on the disk");
            machine.makeHostDir(a + "/SUB/empty");
            auto bind = [](const QString& from, const QString& onto) {
                return ::mount(QFile::encodeName(from).constData(), QFile::encodeName(onto).constData(), nullptr,
                               MS_BIND, nullptr) == 0;
            };
            if (!bind(a + "/SUB", bindSub))
                return corvtest::kChildCannot;
            // Beside the floppy's folder, its name starting as the floppy's does.
            const bool beside = *l.floppy != 0;
            if (beside && !bind(machine.makeHostDir(a + "2"), bindBeside))
                return corvtest::kChildCannot;
            const QStringList before = corvtest::treeOf(a);
            ::chmod(QFile::encodeName(a).constData(), 0555);
            int n = 10;
            for (const auto& [what, write] : protectedWrites()) {
                if (ignoreErrors([&] { write("C:\\BindSub\\"); }) != err::PermissionDenied)
                    return n;
                ++n;
            }
            if (beside && (ignoreErrors([] { FileCopy("C:\\src\\new.jpg", "C:\\BindBeside\\new.jpg"); }) != 0
                           || !QFile::exists(a + "2/new.jpg")))
                return 4;
            ::chmod(QFile::encodeName(a).constData(), 0755);
            if (corvtest::treeOf(a) != before)
                return 2;
            if (ignoreErrors([] { FileCopy("C:\\src\\new.jpg", "C:\\BindSub\\new.jpg"); }) != 0
                || !QFile::exists(a + "/SUB/new.jpg"))
                return 3;
            return 0;
        });
        if (code == corvtest::kChildCannot)
            GTEST_SKIP() << "the machine allows no private mount";
        EXPECT_EQ(code, 0) << "10 + n: the n-th write of protectedWrites() reached the protected disk; 2: the disk "
                              "changed; 3: with the tab off the bound folder took no copy; 4: the folder beside the "
                              "floppy's took no copy";
    }
    EXPECT_EQ(machine.readFile("C:\\src\\new.jpg"), QByteArray("new picture"));
}

// A move whose source cannot go (a read-only file system, a read-only folder) is refused before
// anything is copied, with the system's reason, as the delete's own check refuses it: no copy is
// left behind. The medium is a read-only bind mount; skipped where the machine allows none.
TEST_F(FilesTest, AMoveWhoseSourceCannotGoLeavesNoCopy)
{
    const QString kept = machine.hostRoot() + "/medium";
    machine.writeHostFile(kept + "/pic.jpg", "picture");
    machine.writeFile("C:\\rw\\pic.jpg", "picture");
    machine.makeDir("C:\\ro");
    machine.makeDir("C:\\out");
    const corvtest::BindMount medium(kept, hostC("ro"), true);
    if (!medium.ok())
        GTEST_SKIP() << "the machine allows no private mount";
    struct Case {
        const char* what;
        const char* source;
        QString reason;
    } cases[] = {
        {"read-only file system", "C:\\ro\\pic.jpg", "Read-only file system"},
        {"read-only folder", "C:\\rw\\pic.jpg", "Permission denied"},
    };
    ::chmod(QFile::encodeName(hostC("rw")).constData(), 0555);
    for (bool asUser : {false, true}) {
        std::optional<corvtest::NoFileOverride> user;
        if (asUser)
            user.emplace();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (asUser ? ", as a user" : ""));
            for (const std::function<void()>& move : std::initializer_list<std::function<void()>>{
                     [&] { FileMove(c.source, "C:\\out\\pic.jpg"); },
                     [&] { FolderCopies("C:\\out\\").move(c.source, "pic.jpg"); },
                     [&] { Name(c.source, "C:\\out\\pic.jpg"); },
                     [&] { checkDeletable(c.source); },
                 }) {
                try {
                    move();
                    ADD_FAILURE() << "not refused";
                } catch (const Error& e) {
                    EXPECT_EQ(e.number(), err::PermissionDenied);
                    EXPECT_EQ(e.description(), c.reason);
                    EXPECT_EQ(e.detail(), c.source);
                }
                EXPECT_EQ(hostEntries(hostC("out")), QStringList());
            }
            EXPECT_TRUE(fileExists(c.source));
        }
    }
    ::chmod(QFile::encodeName(hostC("rw")).constData(), 0755);
}

// What the system says of a path that names nothing: "Path not found" when a folder on its way
// is missing (also one spelled otherwise than its folder, which is another folder, or a file
// where a folder should be), "File not found" when only its last name is; every call alike.
TEST_F(FilesTest, AMissingFolderOnThePathIsPathNotFoundAMissingNameFileNotFound)
{
    machine.writeFile("C:\\Has\\here.bmp", "x");
    const struct Path {
        const char* path;
        int error;
    } paths[] = {
        {"C:\\Has\\none.bmp", err::FileNotFound},
        {"C:\\Gone\\x.bmp", err::PathNotFound},
        {"C:\\Gone\\Deeper\\x.bmp", err::PathNotFound},
        {"C:\\HAS\\here.bmp", err::PathNotFound},
        {"C:\\Has\\here.bmp\\x.bmp", err::PathNotFound},
        {"C:\\none.bmp", err::FileNotFound},
    };
    const struct Call {
        const char* name;
        std::function<void(const QString&)> call;
    } calls[] = {
        {"FileLen", [](const QString& p) { FileLen(p); }},
        {"FileDateTime", [](const QString& p) { FileDateTime(p); }},
        {"GetAttr", [](const QString& p) { GetAttr(p); }},
        {"SetAttr", [](const QString& p) { SetAttr(p, ReadOnly); }},
        {"readFileBytes", [](const QString& p) { readFileBytes(p); }},
        {"readTextLines", [](const QString& p) { readTextLines(p); }},
        {"Kill", [](const QString& p) { Kill(p); }},
        {"KillExact", [](const QString& p) { KillExact(p); }},
        {"deleteEntry", [](const QString& p) { deleteEntry(p, false); }},
        {"Name", [](const QString& p) { Name(p, "C:\\Has\\new.bmp"); }},
        {"FileCopy", [](const QString& p) { FileCopy(p, "C:\\Has\\new.bmp"); }},
        {"FileMove", [](const QString& p) { FileMove(p, "C:\\Has\\new.bmp"); }},
        {"resolveShortcut", [](const QString& p) { resolveShortcut(p); }},
        {"the shell's delete",
         [](const QString& p) {
             QString reason;
             if (SHFileOperationDelete(p, int(FOF_NOCONFIRMATION) | kReportNotFound, &reason) != SHELL_DELETE_OK)
                 throw Error(reason == errorText(err::PathNotFound) ? err::PathNotFound
                             : reason == errorText(err::FileNotFound) ? err::FileNotFound
                                                                      : err::InvalidCall);
         }},
    };
    for (const Call& c : calls)
        for (const Path& p : paths)
            EXPECT_EQ(ignoreErrors([&] { c.call(p.path); }), p.error) << c.name << ": " << p.path;
    EXPECT_EQ(machine.readFile("C:\\Has\\here.bmp"), "x");

    // A relative path: its folders below the current folder.
    Drives::setCurrentDir("C:\\Has");
    EXPECT_EQ(ignoreErrors([] { FileLen("none.bmp"); }), err::FileNotFound);
    EXPECT_EQ(ignoreErrors([] { FileLen("Gone\\x.bmp"); }), err::PathNotFound);
}
