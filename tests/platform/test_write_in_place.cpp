// The whole-file writer where the folder takes no new file but the file may be written: the file
// is written in place, and is always either its old or its new content.
#include "support/Immutable.h"
#include "support/NoFileOverride.h"
#include "support/OtherVolume.h"
#include "support/TestMachine.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <optional>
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
            writeWholeFile("C:\\shared\\show.cvq", c.now);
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
        const struct timespec then[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(host).constData(), then, 0);
        {
            Faults f({EACCES, c.limit});
            const int e = ignoreErrors([&] { writeWholeFile("C:\\shared\\show.cvq", c.now); });
            EXPECT_EQ(e, err::DiskFull);
        }
        EXPECT_EQ(machine.readHostFile(host), old);
        // Its times too: nothing was written, as far as anyone can tell.
        EXPECT_EQ(statOf(host).st_mtim.tv_sec, 1000000000);
        EXPECT_EQ(entries(machine.hostDrive('C') + "/shared"), QStringList{"show.cvq"});
        EXPECT_TRUE(kept().isEmpty());
    }
}

TEST_F(InPlaceTest, WhatIsNeverWrittenInPlace)
{
    const QString elsewhere = machine.writeFile("C:\\elsewhere\\real.cvq", "on a read-only medium");
    const QString shared = machine.makeDir("C:\\shared");
    const QString readOnly = machine.writeFile("C:\\shared\\ro.cvq", "read-only");
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    const QString roFolder = machine.writeFile("A:\\show.cvq", "on a write-protected disk");
    struct Case {
        const char* path;
        int folderRefusal;
        int error;
        QString reason;
    } cases[] = {
        {"C:\\shared\\new.cvq", EACCES, err::PermissionDenied, "Permission denied"},
        {"C:\\shared\\ro.cvq", EACCES, err::PathFileAccess, "Path/File access error"},
        // A read-only medium takes no write at all, and says so.
        {"C:\\shared\\ro.cvq", EROFS, err::PathFileAccess, "Path/File access error"},
        {"C:\\elsewhere\\real.cvq", EROFS, err::PermissionDenied, "Read-only file system"},
        // A write-protected floppy (its folder without write permission) keeps its files, also
        // for the administrator.
        {"A:\\show.cvq", 0, err::PermissionDenied, "Permission denied"},
    };
    ::chmod(QFile::encodeName(machine.hostDrive('A')).constData(), 0555);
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
    ::chmod(QFile::encodeName(machine.hostDrive('A')).constData(), 0755);
    EXPECT_EQ(machine.readHostFile(readOnly), QByteArray("read-only"));
    EXPECT_EQ(machine.readHostFile(roFolder), QByteArray("on a write-protected disk"));
    EXPECT_EQ(machine.readHostFile(elsewhere), QByteArray("on a read-only medium"));
    EXPECT_EQ(entries(shared), QStringList({"ro.cvq"}));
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
    // The link stays; the file it names, in a folder that takes files, is written.
    writeText("C:\\locked\\link.cvq", "x");
    EXPECT_EQ(machine.readHostFile(real), QByteArray("x"));
    EXPECT_EQ(entries(machine.hostDrive('C') + "/locked"), QStringList({"link.cvq", "show.cvq"}));
    EXPECT_TRUE(kept().isEmpty());

    // An immutable file in a folder that takes files refuses with the system's own words.
    const QString file = machine.writeFile("C:\\open\\show.cvq", "old");
    Immutable fileLock(file);
    ASSERT_TRUE(fileLock.ok());
    try {
        writeWholeFile("C:\\open\\show.cvq", "new");
        ADD_FAILURE() << "written";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::PermissionDenied);
        EXPECT_EQ(e.description(), "Operation not permitted");
    }
    EXPECT_EQ(machine.readHostFile(file), QByteArray("old"));
    EXPECT_EQ(entries(machine.hostDrive('C') + "/open"), QStringList{"show.cvq"});
}

// A folder without write permission is a write-protected disk only on a floppy drive of the
// table; elsewhere the system decides: the administrator writes there, and an ordinary user's
// writable file there is written in place (whole-file writes and copies alike), while a new
// file is refused.
TEST_F(InPlaceTest, AReadOnlyFolderOffTheFloppiesIsTheSystemsToJudge)
{
    const QString source = machine.writeFile("C:\\src\\new.bmp", "copied picture");
    const QString mine = machine.makeDir("C:\\mine");
    for (bool asUser : {false, true}) {
        SCOPED_TRACE(asUser ? "an ordinary user" : "the administrator");
        const QString show = machine.writeFile("C:\\mine\\show.cvq", "old show");
        const QString pic = machine.writeFile("C:\\mine\\pic.bmp", "old picture");
        QFile::remove(mine + "/other.bmp");
        const ino_t ino = statOf(show).st_ino;
        ::chmod(QFile::encodeName(mine).constData(), 0555);
        std::optional<corvtest::NoFileOverride> user;
        if (asUser)
            user.emplace();
        EXPECT_EQ(ignoreErrors([] { writeWholeFile("C:\\mine\\show.cvq", "new show"); }), 0);
        EXPECT_EQ(ignoreErrors([] { FileCopy("C:\\src\\new.bmp", "C:\\mine\\pic.bmp"); }), 0);
        EXPECT_EQ(ignoreErrors([] { FileCopy("C:\\src\\new.bmp", "C:\\mine\\other.bmp"); }), asUser ? err::PermissionDenied : 0);
        user.reset();
        ::chmod(QFile::encodeName(mine).constData(), 0755);
        EXPECT_EQ(machine.readHostFile(show), QByteArray("new show"));
        EXPECT_EQ(machine.readHostFile(pic), QByteArray("copied picture"));
        // In place: the same file (the administrator's write replaces it).
        EXPECT_EQ(statOf(show).st_ino == ino, asUser);
        EXPECT_EQ(statOf(pic).st_mtim.tv_sec, statOf(source).st_mtim.tv_sec);
        EXPECT_TRUE(kept().isEmpty());
    }
}

// The home is full: an in-place write of a show on another disk with room is refused with the
// folder its old content was to be kept in, and the show stays as it was. Run in a child with a
// small file system of its own as the cache; skipped where the machine allows none.
TEST_F(InPlaceTest, AFullHomeNamesTheFolderOfTheKeptCopy)
{
    const QString show = machine.writeFile("C:\\shared\\show.cvq", "old show");
    const int code = corvtest::inChildWithVolume("size=64k,mode=755", [&](const QString& v) {
        QFile fill(v + "/fill");
        if (!fill.open(QIODevice::WriteOnly))
            return corvtest::kChildCannot;
        while (fill.write(QByteArray(4096, 'f')) == 4096 && fill.flush()) {
        }
        fill.close();
        ::setenv("XDG_CACHE_HOME", QFile::encodeName(v).constData(), 1);
        ::mkdir(QFile::encodeName(v + "/corvala").constData(), 0700);
        ::mkdir(QFile::encodeName(v + "/corvala/kept").constData(), 0700);
        setWriteFaults({EACCES, -1});
        try {
            writeWholeFile("C:\\shared\\show.cvq", QByteArray(8000, 'n'));
            return 2;
        } catch (const Error& e) {
            if (e.number() != err::DiskFull || e.detail() != "C:\\shared\\show.cvq")
                return 3;
            QString where = toWindows(v + "/corvala/kept");
            if (where.isEmpty())
                where = v + "/corvala/kept";
            if (e.description() != "The old content could not be kept in " + withBackslash(where) + ": Disk full")
                return 4;
        }
        return 0;
    });
    if (code == corvtest::kChildCannot)
        GTEST_SKIP() << "the machine allows no private mount";
    EXPECT_EQ(code, 0) << "2: written, 3: not a full disk about the show, 4: the kept folder not named";
    EXPECT_EQ(machine.readHostFile(show), QByteArray("old show"));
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

// A shared sticky folder (as /tmp): anyone may add a file there, but only a file's owner may
// replace it. An ordinary user's save over another user's file that they may write is written
// in place, by a whole-file write, a streaming writer (an export) and a copy (Save Copy) alike;
// a file they may not write still refuses. The file stays theirs.
TEST_F(InPlaceTest, AnotherUsersWritableFileInAStickyFolderIsWrittenInPlace)
{
    machine.writeFile("C:\\src\\new.bmp", "copied picture");
    const QString shared = machine.makeDir("C:\\shared");
    constexpr uid_t kOwner = corvtest::kNobody, kFolderOwner = corvtest::kNobody - 1;
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), kFolderOwner, kFolderOwner), 0);
    ::chmod(QFile::encodeName(shared).constData(), 01777);
    const auto theirs = [&](const char* name, const QByteArray& content, mode_t mode) {
        const QString host = machine.writeFile(QString("C:\\shared\\") + name, content);
        EXPECT_EQ(::chown(QFile::encodeName(host).constData(), kOwner, kOwner), 0);
        ::chmod(QFile::encodeName(host).constData(), mode);
        return host;
    };
    const QString show = theirs("show.cvq", "their show, longer than the new one", 0666);
    const QString pic = theirs("pic.bmp", "their picture", 0666);
    const QString copy = theirs("copy.bmp", "their copy", 0666);
    const QString own = theirs("own.cvq", "theirs alone", 0644);
    const ino_t ino = statOf(show).st_ino;
    {
        corvtest::NoFileOverride user;
        EXPECT_EQ(ignoreErrors([] { writeWholeFile("C:\\shared\\show.cvq", "new show"); }), 0);
        EXPECT_EQ(ignoreErrors([&] {
                      WholeFileWrite w(pic, "C:\\shared\\pic.bmp");
                      w.device().write("BM");
                      w.device().write(QByteArray(5000, 'p'));
                      w.commit(false);
                  }),
                  0);
        EXPECT_EQ(ignoreErrors([] { FileCopy("C:\\src\\new.bmp", "C:\\shared\\copy.bmp"); }), 0);
        EXPECT_EQ(ignoreErrors([] { writeWholeFile("C:\\shared\\own.cvq", "new"); }), err::PermissionDenied);
    }
    EXPECT_EQ(machine.readHostFile(show), QByteArray("new show"));
    EXPECT_EQ(machine.readHostFile(pic), "BM" + QByteArray(5000, 'p'));
    EXPECT_EQ(machine.readHostFile(copy), QByteArray("copied picture"));
    EXPECT_EQ(machine.readHostFile(own), QByteArray("theirs alone"));
    EXPECT_EQ(statOf(show).st_ino, ino);
    for (const QString& f : {show, pic, copy}) {
        EXPECT_EQ(statOf(f).st_uid, kOwner);
        EXPECT_EQ(statOf(f).st_mode & 0777, 0666u);
    }
    EXPECT_EQ(entries(shared), QStringList({"copy.bmp", "own.cvq", "pic.bmp", "show.cvq"}));
    EXPECT_TRUE(kept().isEmpty());
}

// A link at the name stays and the file it names is written: beside that file where its folder
// takes files, in place where it takes none (an ordinary user's read-only folder). A dangling
// link's file is made where its folder takes one, else refused with the folder's reason.
TEST_F(InPlaceTest, ALinkStaysAndTheFileItNamesIsWritten)
{
    const QString shows = machine.makeDir("C:\\shows");
    const QString open = machine.writeFile("C:\\open\\real.cvq", "old");
    const QString locked = machine.writeFile("C:\\locked\\real.cvq", "old");
    const QString c = machine.hostDrive('C');
    QFile::link(open, shows + "/open.cvq");
    QFile::link(locked, shows + "/locked.cvq");
    QFile::link(c + "/open/gone.cvq", shows + "/dangling.cvq");
    QFile::link("../locked/gone.cvq", shows + "/dangling-locked.cvq");
    const ino_t openIno = statOf(open).st_ino, lockedIno = statOf(locked).st_ino;
    ::chmod(QFile::encodeName(c + "/locked").constData(), 0555);
    struct Case {
        const char* name;
        int error;
    } cases[] = {{"open.cvq", 0}, {"locked.cvq", 0}, {"dangling.cvq", 0}, {"dangling-locked.cvq", err::PermissionDenied}};
    {
        corvtest::NoFileOverride user;
        for (const Case& k : cases)
            EXPECT_EQ(ignoreErrors([&] { writeWholeFile(QString("C:\\shows\\") + k.name, QByteArray("new ") + k.name); }), k.error)
                << k.name;
    }
    ::chmod(QFile::encodeName(c + "/locked").constData(), 0755);
    for (const Case& k : cases)
        EXPECT_TRUE(QFileInfo(shows + "/" + k.name).isSymLink()) << k.name;
    EXPECT_EQ(machine.readHostFile(open), QByteArray("new open.cvq"));
    EXPECT_NE(statOf(open).st_ino, openIno); // replaced whole, beside itself
    EXPECT_EQ(machine.readHostFile(locked), QByteArray("new locked.cvq"));
    EXPECT_EQ(statOf(locked).st_ino, lockedIno); // written in place
    EXPECT_EQ(machine.readHostFile(c + "/open/gone.cvq"), QByteArray("new dangling.cvq"));
    EXPECT_EQ(entries(c + "/open"), QStringList({"gone.cvq", "real.cvq"}));
    EXPECT_EQ(entries(c + "/locked"), QStringList({"real.cvq"}));
    EXPECT_EQ(entries(shows).size(), 4);
    EXPECT_TRUE(kept().isEmpty());
}

// Another user's link in a shared sticky folder is the system's to follow: where it refuses
// (fs.protected_symlinks), the write refuses and the file the link names stays as it was.
// Skipped where the system follows such links.
TEST_F(InPlaceTest, AnotherUsersLinkInAStickyFolderIsFollowedOnlyAsTheSystemAllows)
{
    QFile sysctl(QStringLiteral("/proc/sys/fs/protected_symlinks"));
    if (!sysctl.open(QIODevice::ReadOnly) || sysctl.readAll().trimmed() == "0")
        GTEST_SKIP() << "the system follows every link here";
    const QString mine = machine.writeFile("C:\\mine\\show.cvq", "my show");
    const QString shared = machine.makeDir("C:\\shared");
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), corvtest::kNobody - 1, corvtest::kNobody - 1), 0);
    ::chmod(QFile::encodeName(shared).constData(), 01777);
    QFile::link(mine, shared + "/show.cvq");
    ASSERT_EQ(::lchown(QFile::encodeName(shared + "/show.cvq").constData(), corvtest::kNobody, corvtest::kNobody), 0);
    EXPECT_EQ(ignoreErrors([] { writeWholeFile("C:\\shared\\show.cvq", "planted"); }), err::PermissionDenied);
    EXPECT_EQ(machine.readHostFile(mine), QByteArray("my show"));
    EXPECT_TRUE(QFileInfo(shared + "/show.cvq").isSymLink());
}
