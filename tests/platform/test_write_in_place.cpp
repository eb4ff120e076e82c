// The whole-file writer where the folder takes no new file but the file may be written: the file
// is written in place, and is always either its old or its new content.
#include "support/Immutable.h"
#include "support/OtherVolume.h"
#include "support/TestMachine.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>

using namespace platform;
using corvtest::Immutable;

namespace {

// The writer's injected failures, for one scope.
class Faults {
public:
    explicit Faults(WriteFaults f) { setWriteFaults(f); }
    ~Faults() { setWriteFaults({}); }
};

struct stat statOf(const QString& host)
{
    struct stat st {};
    ::lstat(QFile::encodeName(host).constData(), &st);
    return st;
}

class InPlaceTest : public corvtest::MachineTest {
protected:
    QStringList entries(const QString& hostDir) const
    {
        return QDir(hostDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The old contents the writer keeps while it writes in place.
    QStringList kept() const { return entries(machine.hostCacheDir() + "/corvala/kept"); }
};

} // namespace

TEST_F(InPlaceTest, AFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    const QByteArray longer(300000, 'n');
    struct Case {
        int folderRefusal;
        QByteArray old, now;
    } cases[] = {
        {EACCES, "old show, longer than the new one", "new"},
        {EPERM, "old", longer},
        {EACCES, "old", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.size());
        const QString host = machine.writeFile("C:\\shared\\show.cvq", c.old);
        ::chmod(QFile::encodeName(host).constData(), 0640);
        const ino_t ino = statOf(host).st_ino;
        {
            Faults f({c.folderRefusal, -1});
            writeWholeFile("C:\\shared\\SHOW.CVQ", c.now);
        }
        EXPECT_EQ(machine.readHostFile(host), c.now);
        // The same file, its permissions kept; no temporary beside it, no kept copy left.
        EXPECT_EQ(statOf(host).st_ino, ino);
        EXPECT_EQ(statOf(host).st_mode & 0777, 0640u);
        EXPECT_EQ(entries(machine.hostDrive('C') + "/shared"), QStringList{"show.cvq"});
        EXPECT_TRUE(kept().isEmpty());
    }

    // A writer that streams (a picture encoder): nothing changes before commit(), and a write
    // never committed leaves the old file.
    const QString host = machine.writeFile("C:\\shared\\pic.bmp", "old picture");
    Faults f({EACCES, -1});
    {
        WholeFileWrite w(host, "C:\\shared\\pic.bmp");
        EXPECT_TRUE(w.inPlace());
        w.device().write("BM");
        w.device().write(QByteArray(5000, 'p'));
        EXPECT_EQ(machine.readHostFile(host), QByteArray("old picture"));
        w.commit(false);
    }
    EXPECT_EQ(machine.readHostFile(host), "BM" + QByteArray(5000, 'p'));
    {
        WholeFileWrite w(host, "C:\\shared\\pic.bmp");
        w.device().write("abandoned");
    }
    EXPECT_EQ(machine.readHostFile(host), "BM" + QByteArray(5000, 'p'));
    EXPECT_TRUE(kept().isEmpty());
}

TEST_F(InPlaceTest, AFailedInPlaceWriteLeavesTheOldContent)
{
    QByteArray old;
    for (int i = 0; i < 4000; ++i)
        old += QByteArray::number(i) + ' ';
    struct Case {
        const char* what;
        QByteArray now;
        qint64 limit;
    } cases[] = {
        {"longer, fails past the old end", QByteArray(3 * old.size(), 'n'), old.size() + 100},
        {"longer, fails midway", QByteArray(3 * old.size(), 'n'), old.size() / 2},
        {"shorter, fails midway", QByteArray(old.size() / 2, 'n'), old.size() / 4},
        {"fails at the first byte", "new", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString host = machine.writeFile("C:\\shared\\show.cvq", old);
        {
            Faults f({EACCES, c.limit});
            const int e = ignoreErrors([&] { writeWholeFile("C:\\shared\\show.cvq", c.now); });
            EXPECT_EQ(e, err::DiskFull);
        }
        EXPECT_EQ(machine.readHostFile(host), old);
        EXPECT_EQ(entries(machine.hostDrive('C') + "/shared"), QStringList{"show.cvq"});
        EXPECT_TRUE(kept().isEmpty());
    }
}

TEST_F(InPlaceTest, WhatIsNeverWrittenInPlace)
{
    const QString real = machine.writeFile("C:\\elsewhere\\real.cvq", "target of the link");
    const QString shared = machine.makeDir("C:\\shared");
    QFile::link(real, shared + "/link.cvq");
    const QString readOnly = machine.writeFile("C:\\shared\\ro.cvq", "read-only");
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    const QString roFolder = machine.writeFile("C:\\floppy\\show.cvq", "on a write-protected disk");
    struct Case {
        const char* path;
        int folderRefusal;
        int error;
        QString reason;
    } cases[] = {
        // A link is replaced where a file can be made; here it is refused, never written through.
        {"C:\\shared\\link.cvq", EACCES, err::PermissionDenied, "Permission denied"},
        {"C:\\shared\\new.cvq", EACCES, err::PermissionDenied, "Permission denied"},
        {"C:\\shared\\ro.cvq", EACCES, err::PathFileAccess, "Path/File access error"},
        // A read-only medium takes no write at all, and says so.
        {"C:\\shared\\ro.cvq", EROFS, err::PathFileAccess, "Path/File access error"},
        {"C:\\elsewhere\\real.cvq", EROFS, err::PermissionDenied, "Read-only file system"},
        // A write-protected disk (a folder without write permission) keeps its files, also for
        // the administrator.
        {"C:\\floppy\\show.cvq", 0, err::PermissionDenied, "Permission denied"},
    };
    ::chmod(QFile::encodeName(machine.hostDrive('C') + "/floppy").constData(), 0555);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Faults f({c.folderRefusal, -1});
        try {
            writeWholeFile(c.path, "new");
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.error);
            EXPECT_EQ(e.description(), c.reason);
            EXPECT_EQ(e.detail(), c.path);
        }
    }
    ::chmod(QFile::encodeName(machine.hostDrive('C') + "/floppy").constData(), 0755);
    EXPECT_TRUE(QFileInfo(shared + "/link.cvq").isSymLink());
    EXPECT_EQ(machine.readHostFile(real), QByteArray("target of the link"));
    EXPECT_EQ(machine.readHostFile(readOnly), QByteArray("read-only"));
    EXPECT_EQ(machine.readHostFile(roFolder), QByteArray("on a write-protected disk"));
    EXPECT_EQ(entries(shared), QStringList({"link.cvq", "ro.cvq"}));

    // The program's own settings file is written through its link: in place at the link's target.
    QFile::link(real, shared + "/corvala.ini");
    {
        Faults f({EACCES, -1});
        writeWholeFile("C:\\shared\\corvala.ini", "settings", AtLink::WriteThrough);
    }
    EXPECT_TRUE(QFileInfo(shared + "/corvala.ini").isSymLink());
    EXPECT_EQ(machine.readHostFile(real), QByteArray("settings"));
}

// The administrator's immutable folder (chattr +i): no file can be made in it, its files may be
// written. Skipped where the flag cannot be set.
TEST_F(InPlaceTest, AnImmutableFolderKeepsItsEntriesAndTakesTheNewContent)
{
    const QString host = machine.writeFile("C:\\locked\\show.cvq", "old");
    const QString real = machine.writeFile("C:\\elsewhere\\real.cvq", "target of the link");
    QFile::link(real, machine.hostDrive('C') + "/locked/link.cvq");
    Immutable lock(machine.hostDrive('C') + "/locked");
    if (!lock.ok())
        GTEST_SKIP() << "the immutable flag cannot be set here";
    writeTextLines("C:\\locked\\show.cvq", {"[show]", "new"});
    EXPECT_EQ(machine.readHostFile(host), QByteArray("[show]\r\nnew\r\n"));
    EXPECT_EQ(ignoreErrors([] { writeText("C:\\locked\\link.cvq", "x"); }), err::PermissionDenied);
    EXPECT_EQ(machine.readHostFile(real), QByteArray("target of the link"));
    EXPECT_EQ(entries(machine.hostDrive('C') + "/locked"), QStringList({"link.cvq", "show.cvq"}));
    EXPECT_TRUE(kept().isEmpty());
}

// An ordinary user saves a show of their own in a folder of the administrator on a nearly full
// disk: a new content that does not fit leaves the old one, one that fits is written. Run in a
// child that mounts a small file system and becomes an ordinary user; skipped where the machine
// allows neither.
TEST_F(InPlaceTest, AnOrdinaryUsersShowInAFolderOfTheAdministratorOnAFullDisk)
{
    QTemporaryDir home(QStringLiteral("/tmp/corvala-home-XXXXXX"));
    const int code = corvtest::inChildWithVolume("size=1m,mode=755", [&](const QString& v) {
        const QString h = home.path();
        ::mkdir(QFile::encodeName(v + "/shared").constData(), 0755);
        const auto write = [](const QString& path, const QByteArray& data) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
        };
        const QString show = v + "/shared/show.cvq";
        if (!write(show, "old show") || ::chown(QFile::encodeName(show).constData(), corvtest::kNobody, corvtest::kNobody) != 0
            || ::chown(QFile::encodeName(h).constData(), corvtest::kNobody, corvtest::kNobody) != 0)
            return corvtest::kChildCannot;
        struct statvfs vfs;
        ::statvfs(QFile::encodeName(v).constData(), &vfs);
        write(v + "/filler", QByteArray(qsizetype(vfs.f_bavail * vfs.f_frsize) - 16384, 'f'));
        ::setenv("XDG_CACHE_HOME", QFile::encodeName(h + "/cache").constData(), 1);
        ::setenv("HOME", QFile::encodeName(h).constData(), 1);
        if (!corvtest::becomeNobody())
            return corvtest::kChildCannot;
        corvtest::onlyDriveM(v);
        QFile read(show);
        if (ignoreErrors([] { writeWholeFile("M:\\shared\\show.cvq", QByteArray(100000, 'n')); }) != err::DiskFull)
            return 2;
        if (!read.open(QIODevice::ReadOnly) || read.readAll() != "old show")
            return 3;
        read.close();
        if (ignoreErrors([] { writeWholeFile("M:\\shared\\show.cvq", "new show"); }) != 0)
            return 4;
        if (!read.open(QIODevice::ReadOnly) || read.readAll() != "new show")
            return 5;
        if (QDir(v + "/shared").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) != QStringList{"show.cvq"}
            || !QDir(h + "/cache/corvala/kept").isEmpty())
            return 6;
        return 0;
    });
    if (code == corvtest::kChildCannot)
        GTEST_SKIP() << "the machine allows no private mount or user switch";
    EXPECT_EQ(code, 0) << "2: not refused as a full disk, 3: old content lost, 4: refused, 5: not written, "
                          "6: a temporary or kept copy left";
}
