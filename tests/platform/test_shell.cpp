// The desktop shell: trash, recently-used list, opener, host programs.
#include "RecordingLauncher.h"
#include "Immutable.h"
#include "OtherVolume.h"
#include "TestMachine.h"

#include "platform/Process.h"
#include "platform/Shell.h"

#include <QDir>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>
#include <QUrl>
#include <QThread>
#include <QXmlStreamReader>

using namespace platform;
using corvtest::MachineTest;
using corvtest::RecordingLauncher;

namespace {

// Sets an environment variable for the scope, restoring the old value after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

class ShellTest : public MachineTest {
protected:
    void TearDown() override
    {
        setDeleteConfirmHandler(nullptr);
        setDeleteFailureHandler(nullptr);
    }
    QString pic(const QString& name) { return machine.writeHostFile(machine.hostDrive('C') + "/Pictures/" + name, "x"); }
    // The drive M: on a folder of another file system.
    void addDriveM(const QString& root)
    {
        platform::DriveInfo d;
        d.letter = 'M';
        d.hostRoot = root;
        machine.addDrive(d);
    }
};

TEST_F(ShellTest, DeleteToTrashOrForGood)
{
    pic("a.bmp");
    pic("b.bmp");
    QDir::setCurrent(machine.hostHome());
    // The trash folders do not exist yet: they are made first, nothing lands in the working folder.
    EXPECT_EQ(SHFileOperationDelete("C:\\Pictures\\A.BMP", FOF_ALLOWUNDO | FOF_NOCONFIRMATION), SHELL_DELETE_NOT_FOUND);
    ASSERT_EQ(SHFileOperationDelete("C:\\Pictures\\a.bmp", FOF_ALLOWUNDO | FOF_NOCONFIRMATION), SHELL_DELETE_OK);
    EXPECT_FALSE(QFile::exists(machine.hostDrive('C') + "/Pictures/a.bmp"));
    EXPECT_TRUE(QFile::exists(machine.hostDataDir() + "/Trash/files/a.bmp"));
    EXPECT_TRUE(QFile::exists(machine.hostDataDir() + "/Trash/info/a.bmp.trashinfo"));
    EXPECT_FALSE(QFile::exists(machine.hostHome() + "/a.bmp"));

    ASSERT_EQ(SHFileOperationDelete("C:\\Pictures\\b.bmp", FOF_NOCONFIRMATION), SHELL_DELETE_OK);
    EXPECT_FALSE(QFile::exists(machine.hostDrive('C') + "/Pictures/b.bmp"));
    EXPECT_FALSE(QFile::exists(machine.hostDataDir() + "/Trash/files/b.bmp"));
    EXPECT_EQ(SHFileOperationDelete("C:\\Pictures\\b.bmp", FOF_NOCONFIRMATION), SHELL_DELETE_NOT_FOUND);
}

TEST_F(ShellTest, ConfirmationDecides)
{
    pic("c.bmp");
    // Without a confirmation box installed a confirmation counts as No.
    EXPECT_EQ(SHFileOperationDelete("C:\\Pictures\\c.bmp", FOF_ALLOWUNDO), SHELL_DELETE_ABORTED);
    QStringList asked;
    bool answer = false;
    setDeleteConfirmHandler([&](const QString& p, bool toTrash) {
        asked << p + (toTrash ? " trash" : " gone");
        return answer;
    });
    EXPECT_EQ(SHFileOperationDelete("C:\\Pictures\\c.bmp", FOF_ALLOWUNDO), SHELL_DELETE_ABORTED);
    EXPECT_TRUE(QFile::exists(machine.hostDrive('C') + "/Pictures/c.bmp"));
    answer = true;
    EXPECT_EQ(SHFileOperationDelete("C:\\Pictures\\c.bmp", 0), SHELL_DELETE_OK);
    EXPECT_EQ(asked, QStringList({"C:\\Pictures\\c.bmp trash", "C:\\Pictures\\c.bmp gone"}));
    EXPECT_FALSE(QFile::exists(machine.hostDrive('C') + "/Pictures/c.bmp"));
}

TEST_F(ShellTest, EveryFailedDeleteSaysWhichFileAndWhyAndAWriteProtectedDiskKeepsItsFiles)
{
    QStringList boxes;
    setDeleteFailureHandler([&](const QString& title, const QString& text) { boxes << title + "|" + text; });
    const QString floppy = machine.hostDrive('A');
    machine.writeHostFile(floppy + "/a.jpg", "x");
    ::chmod(QFile::encodeName(floppy).constData(), 0555);
    for (int flags : {int(FOF_NOCONFIRMATION), FOF_NOCONFIRMATION | FOF_ALLOWUNDO})
        EXPECT_EQ(SHFileOperationDelete("A:\\a.jpg", flags), SHELL_DELETE_DENIED) << flags;
    ::chmod(QFile::encodeName(floppy).constData(), 0755);
    EXPECT_TRUE(QFile::exists(floppy + "/a.jpg"));
    EXPECT_EQ(boxes, QStringList({"Error Deleting File|Cannot delete 'A:\\a.jpg': Permission denied.",
                                  "Error Deleting File|Cannot move 'A:\\a.jpg' to the Recycle Bin: Permission denied."}));
    // Told to be silent, it is.
    ::chmod(QFile::encodeName(floppy).constData(), 0555);
    EXPECT_EQ(SHFileOperationDelete("A:\\a.jpg", FOF_NOCONFIRMATION | FOF_NOERRORUI), SHELL_DELETE_DENIED);
    ::chmod(QFile::encodeName(floppy).constData(), 0755);
    EXPECT_EQ(boxes.size(), 2);
}

TEST_F(ShellTest, LinksGoToTheTrashAsLinksTheirTargetsStay)
{
    const QString target = pic("kept.jpg");
    QFile::link(target, machine.hostDrive('C') + "/Pictures/link.jpg");
    QFile::link(machine.hostDrive('C') + "/nowhere.jpg", machine.hostDrive('C') + "/Pictures/dangling.jpg");
    for (const char* name : {"C:\\Pictures\\link.jpg", "C:\\Pictures\\dangling.jpg"})
        EXPECT_EQ(SHFileOperationDelete(name, FOF_ALLOWUNDO | FOF_NOCONFIRMATION), SHELL_DELETE_OK) << name;
    EXPECT_TRUE(QFileInfo(machine.hostDataDir() + "/Trash/files/link.jpg").isSymLink());
    EXPECT_TRUE(QFileInfo(machine.hostDataDir() + "/Trash/files/dangling.jpg").isSymLink());
    EXPECT_TRUE(QFile::exists(target));
    // A second delete of the same name gets a name of its own in the trash.
    pic("link.jpg");
    EXPECT_EQ(SHFileOperationDelete("C:\\Pictures\\link.jpg", FOF_ALLOWUNDO | FOF_NOCONFIRMATION), SHELL_DELETE_OK);
    EXPECT_EQ(QDir(machine.hostDataDir() + "/Trash/info").entryList(QDir::Files),
              QStringList({"dangling.jpg.trashinfo", "link.jpg.2.trashinfo", "link.jpg.trashinfo"}));
    QFile info(machine.hostDataDir() + "/Trash/info/link.jpg.trashinfo");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_TRUE(info.readAll().startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(machine.hostDrive('C') + "/Pictures/link.jpg", "/")));
}

TEST_F(ShellTest, AFileOnAnotherFileSystemGoesToThatVolumesTrash)
{
    const corvtest::OtherFileSystemDir other(machine.hostDataDir());
    if (!other.isValid())
        GTEST_SKIP() << "no second file system";
    addDriveM(other.path());
    machine.writeHostFile(other.path() + "/stick.jpg", "x");
    ASSERT_EQ(SHFileOperationDelete("M:\\stick.jpg", FOF_ALLOWUNDO | FOF_NOCONFIRMATION), SHELL_DELETE_OK);
    EXPECT_FALSE(QFile::exists(other.path() + "/stick.jpg"));
    const QString trash = "/dev/shm/.Trash-" + QString::number(::geteuid());
    const QString name = QFileInfo(other.path()).fileName() + "/stick.jpg";
    // Its own trash, or (where that cannot be made) the home trash: never lost, never refused.
    const bool inVolume = QFile::exists(trash + "/files/stick.jpg");
    EXPECT_TRUE(inVolume || QFile::exists(machine.hostDataDir() + "/Trash/files/stick.jpg"));
    if (inVolume) {
        QFile info(trash + "/info/stick.jpg.trashinfo");
        ASSERT_TRUE(info.open(QIODevice::ReadOnly));
        EXPECT_TRUE(info.readAll().contains("Path=" + QUrl::toPercentEncoding(name, "/") + "\n"));
        QFile::remove(trash + "/files/stick.jpg");
        QFile::remove(trash + "/info/stick.jpg.trashinfo");
    }
}

// An ordinary user deletes a picture on a second file system whose top folder only the
// administrator may write (a data disk or stick mounted by the system): the volume's own trash
// cannot be made there, so the picture goes to the home trash. Run in a child that mounts its own
// file system and becomes an ordinary user; skipped where the machine allows neither.
TEST_F(ShellTest, AnOrdinaryUsersPictureOnASystemMountedDiskReachesTheHomeTrash)
{
    QTemporaryDir home(QStringLiteral("/tmp/corvala-home-XXXXXX"));
    const int code = corvtest::inChildWithVolume("size=4m,mode=755", [&](const QString& v) {
        const QString h = home.path();
        ::mkdir(QFile::encodeName(v + "/pics").constData(), 0755);
        QFile f(v + "/pics/a.jpg");
        f.open(QIODevice::WriteOnly);
        f.write("picture");
        f.close();
        for (const QString& p : {v + "/pics", v + "/pics/a.jpg", h})
            if (::chown(QFile::encodeName(p).constData(), corvtest::kNobody, corvtest::kNobody) != 0)
                return corvtest::kChildCannot;
        ::setenv("XDG_DATA_HOME", QFile::encodeName(h + "/data").constData(), 1);
        ::setenv("HOME", QFile::encodeName(h).constData(), 1);
        if (!corvtest::becomeNobody())
            return corvtest::kChildCannot;
        corvtest::onlyDriveM(v);
        if (SHFileOperationDelete("M:\\pics\\a.jpg", FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI) != SHELL_DELETE_OK)
            return 2;
        if (QFile::exists(v + "/pics/a.jpg") || QFile::exists(v + "/.Trash-65534"))
            return 3;
        QFile trashed(h + "/data/Trash/files/a.jpg");
        if (!trashed.open(QIODevice::ReadOnly) || trashed.readAll() != "picture")
            return 4;
        QFile info(h + "/data/Trash/info/a.jpg.trashinfo");
        if (!info.open(QIODevice::ReadOnly) || !info.readAll().contains("Path=" + QUrl::toPercentEncoding(v + "/pics/a.jpg", "/")))
            return 5;
        return 0;
    });
    if (code == corvtest::kChildCannot)
        GTEST_SKIP() << "the machine allows no private mount or user switch";
    EXPECT_EQ(code, 0) << "2: refused, 3: not removed or a volume trash made, 4: not in the home trash, 5: no info";
}

// A picture reached through a bind mount of the home trash's own file system: the rename is
// refused as across file systems, so the picture goes by copy; one that cannot go leaves no copy
// behind. Run in a child with a mount of its own; skipped where the machine allows none.
TEST_F(ShellTest, APictureUnderABindMountOfTheTrashsDiskReachesTheTrash)
{
    const QString pics = machine.makeHostDir(machine.hostDataDir() + "/pics");
    machine.writeHostFile(pics + "/a.jpg", "picture");
    const QString locked = machine.writeHostFile(pics + "/locked.jpg", "kept");
    const QString trash = machine.hostDataDir() + "/Trash";
    const int code = corvtest::inChildWithBind(pics, [&](const QString& at) {
        corvtest::onlyDriveM(at);
        if (SHFileOperationDelete("M:\\a.jpg", FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI) != SHELL_DELETE_OK)
            return 2;
        QFile trashed(trash + "/files/a.jpg");
        if (QFile::exists(pics + "/a.jpg") || !trashed.open(QIODevice::ReadOnly) || trashed.readAll() != "picture")
            return 3;
        QFile info(trash + "/info/a.jpg.trashinfo");
        if (!info.open(QIODevice::ReadOnly) || !info.readAll().contains("Path=" + QUrl::toPercentEncoding(at + "/a.jpg", "/")))
            return 4;
        corvtest::Immutable lock(at + "/locked.jpg");
        if (!lock.ok())
            return 0;
        if (SHFileOperationDelete("M:\\locked.jpg", FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI) != SHELL_DELETE_DENIED)
            return 5;
        if (QFile::exists(trash + "/files/locked.jpg") || QFile::exists(trash + "/info/locked.jpg.trashinfo"))
            return 6;
        return 0;
    });
    if (code == corvtest::kChildCannot)
        GTEST_SKIP() << "the machine allows no private mount";
    EXPECT_EQ(code, 0) << "2: refused, 3: not moved whole, 4: no info, 5: an immutable picture went, 6: its copy stayed";
    EXPECT_EQ(machine.readHostFile(locked), QByteArray("kept"));
}

// A delete to the trash that cannot remove the original leaves nothing in any trash, however
// often it is tried, and the box gives the system's reason.
TEST_F(ShellTest, ARefusedTrashMoveLeavesEveryTrashAsItWas)
{
    const corvtest::OtherFileSystemDir other(machine.hostDataDir());
    if (!other.isValid())
        GTEST_SKIP() << "no second file system";
    addDriveM(other.path());
    QStringList boxes;
    setDeleteFailureHandler([&](const QString&, const QString& text) { boxes << text; });
    // Names of this test's own, since the volume's trash is shared with every other user of it.
    const QString unique = QFileInfo(other.path()).fileName();
    const QString volumeTrash = "/dev/shm/.Trash-" + QString::number(::geteuid());
    const auto trashed = [&] {
        QStringList found;
        for (const QString& trash : {machine.hostDataDir() + "/Trash", volumeTrash})
            for (const char* sub : {"/files", "/info"})
                for (const QString& n : QDir(trash + sub).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                    if (n.startsWith(unique))
                        found << trash + sub + "/" + n;
        return found;
    };

    // A read-only folder on another file system keeps its picture.
    const QString inReadOnly = machine.writeHostFile(other.path() + "/ro/" + unique + ".jpg", "picture");
    ::chmod(QFile::encodeName(other.path() + "/ro").constData(), 0555);
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(SHFileOperationDelete("M:\\ro\\" + unique + ".jpg", FOF_ALLOWUNDO | FOF_NOCONFIRMATION), SHELL_DELETE_DENIED);
    ::chmod(QFile::encodeName(other.path() + "/ro").constData(), 0755);
    EXPECT_EQ(machine.readHostFile(inReadOnly), QByteArray("picture"));
    EXPECT_EQ(trashed(), QStringList());
    EXPECT_EQ(boxes.value(0), "Cannot move 'M:\\ro\\" + unique + ".jpg' to the Recycle Bin: Permission denied.");

    // A picture the administrator made immutable passes every check and cannot go: the whole
    // copy made in the home trash goes again, with its info file.
    const QString locked = machine.writeHostFile(other.path() + "/" + unique + ".jpg", "picture");
    corvtest::Immutable lock(locked);
    if (!lock.ok())
        return;
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(SHFileOperationDelete("M:\\" + unique + ".jpg", FOF_ALLOWUNDO | FOF_NOCONFIRMATION), SHELL_DELETE_DENIED);
    EXPECT_EQ(machine.readHostFile(locked), QByteArray("picture"));
    EXPECT_EQ(trashed(), QStringList());
    EXPECT_EQ(boxes.size(), 4);
}

// A picture on a medium mounted read-only: refused before anything is copied, with the system's
// reason. Run in a child that mounts its own file system; skipped where the machine allows none.
TEST_F(ShellTest, APictureOnAReadOnlyMediumStaysWithTheSystemsReason)
{
    const QString trash = machine.hostDataDir() + "/Trash";
    const int code = corvtest::inChildWithVolume("size=1m,mode=755", [&](const QString& v) {
        ::mkdir(QFile::encodeName(v + "/pics").constData(), 0755);
        QFile f(v + "/pics/a.jpg");
        if (!f.open(QIODevice::WriteOnly) || f.write("picture") != 7)
            return corvtest::kChildCannot;
        f.close();
        if (::mount("tmpfs", QFile::encodeName(v).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return corvtest::kChildCannot;
        corvtest::onlyDriveM(v, platform::DriveType::Removable);
        QStringList boxes;
        setDeleteFailureHandler([&](const QString& title, const QString& text) { boxes << title + "|" + text; });
        for (int flags : {FOF_ALLOWUNDO | FOF_NOCONFIRMATION, FOF_ALLOWUNDO | FOF_NOCONFIRMATION, int(FOF_NOCONFIRMATION)})
            if (SHFileOperationDelete("M:\\pics\\a.jpg", flags) != SHELL_DELETE_DENIED)
                return 2;
        if (!QFile::exists(v + "/pics/a.jpg"))
            return 3;
        for (const char* sub : {"/files", "/info"})
            if (!QDir(trash + sub).isEmpty())
                return 4;
        const QString reason = "Error Deleting File|Cannot move 'M:\\pics\\a.jpg' to the Recycle Bin: Read-only file system.";
        if (boxes != QStringList({reason, reason, "Error Deleting File|Cannot delete 'M:\\pics\\a.jpg': Read-only file system."}))
            return 5;
        return 0;
    });
    if (code == corvtest::kChildCannot)
        GTEST_SKIP() << "the machine allows no private mount";
    EXPECT_EQ(code, 0) << "2: not refused, 3: removed, 4: something left in the trash, 5: wrong boxes";
}

// The bookmarks of the list as href -> application names.
QMap<QString, QStringList> bookmarks(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader r(&f);
    QMap<QString, QStringList> out;
    QString href;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == QLatin1String("bookmark"))
            href = r.attributes().value("href").toString(), out[href];
        else if (r.qualifiedName() == QLatin1String("bookmark:application"))
            out[href] << r.attributes().value("name").toString();
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

TEST_F(ShellTest, RecentlyUsedListKeepsOtherProgramsEntries)
{
    const QString a = pic("a b.jpg");
    const QString b = pic("c.png");
    const QString aUrl = QUrl::fromLocalFile(a).toString(QUrl::FullyEncoded);
    machine.writeHostFile(recentlyUsedFile(), R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///other/doc.txt" added="2020-01-01T00:00:00Z" modified="2020-01-01T00:00:00Z" visited="2020-01-01T00:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="text/plain"/>
      <bookmark:applications><bookmark:application name="gedit" exec="'gedit %u'" modified="2020-01-01T00:00:00Z" count="1"/></bookmark:applications>
    </metadata></info>
  </bookmark>
  <bookmark href=")" + aUrl.toUtf8() + R"(" added="2020-01-01T00:00:00Z" modified="2020-01-01T00:00:00Z" visited="2020-01-01T00:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="image/jpeg"/>
      <bookmark:applications><bookmark:application name="Eye of GNOME" exec="'eog %u'" modified="2020-01-01T00:00:00Z" count="2"/></bookmark:applications>
    </metadata></info>
  </bookmark>
</xbel>
)");
    SHAddToRecentDocs(SHARD_PATH, "C:\\Pictures\\a b.jpg");
    SHAddToRecentDocs(SHARD_PATH, "C:\\Pictures\\c.png");
    SHAddToRecentDocs(SHARD_PATH, "C:\\Pictures\\C.PNG");
    SHAddToRecentDocs(SHARD_PATH, "C:\\Pictures\\missing.png");
    auto list = bookmarks(recentlyUsedFile());
    EXPECT_EQ(list.value("file:///other/doc.txt"), QStringList{"gedit"});
    EXPECT_EQ(list.value(aUrl), QStringList({"Eye of GNOME", "Corvala"}));
    EXPECT_EQ(list.value(QUrl::fromLocalFile(b).toString(QUrl::FullyEncoded)), QStringList{"Corvala"});
    EXPECT_EQ(list.size(), 3);

    SHAddToRecentDocs(SHARD_PATH, QString()); // clear: only our own entries go
    list = bookmarks(recentlyUsedFile());
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list.value("file:///other/doc.txt"), QStringList{"gedit"});
    EXPECT_EQ(list.value(aUrl), QStringList{"Eye of GNOME"});
}

TEST_F(ShellTest, UnreadableRecentlyUsedListIsLeftAlone)
{
    pic("a.jpg");
    machine.writeHostFile(recentlyUsedFile(), "<xbel><bookmark");
    SHAddToRecentDocs(SHARD_PATH, "C:\\Pictures\\a.jpg");
    SHAddToRecentDocs(SHARD_PATH, QString());
    EXPECT_EQ(machine.readHostFile(recentlyUsedFile()), "<xbel><bookmark");
    QFile::remove(recentlyUsedFile());
    SHAddToRecentDocs(SHARD_PATH, "C:\\Pictures\\a.jpg"); // a new list
    EXPECT_EQ(bookmarks(recentlyUsedFile()).size(), 1);
}

TEST_F(ShellTest, OpenerAndHostPrograms)
{
    auto& rec = RecordingLauncher::instance();
    EXPECT_GT(ShellExecute("open", "http://www.example.com/corvala"), 32);
    EXPECT_GT(ShellExecute("open", "www.example.com"), 32);
    EXPECT_EQ(ShellExecute("open", "C:\\Nothing\\here.htm"), 2);
    ASSERT_EQ(rec.calls().size(), 2);
    EXPECT_EQ(rec.calls()[0].program, "xdg-open");
    EXPECT_EQ(rec.calls()[0].args, QStringList{"http://www.example.com/corvala"});
    EXPECT_EQ(rec.calls()[1].args, QStringList{"http://www.example.com"});

    // Candidates in order: the first installed one runs.
    ScopedEnv noDesktop("XDG_CURRENT_DESKTOP", "");
    rec.clear();
    rec.setInstalled({"thunar", "dolphin"});
    EXPECT_GT(startHostProgram(HostProgram::FileExplorer, {"/tmp"}), 0);
    ASSERT_EQ(rec.calls().size(), 1);
    EXPECT_EQ(rec.calls()[0].program, "thunar");
    EXPECT_EQ(rec.calls()[0].args, QStringList{"/tmp"});
    rec.setNothingInstalled();
    EXPECT_EQ(startHostProgram(HostProgram::FloppyFormat), 0);
    rec.setInstalled({"xdg-open"});
    EXPECT_EQ(ShellExecute("open", "www.example.com"), 42);
    rec.setNothingInstalled();
    EXPECT_EQ(ShellExecute("open", "www.example.com"), 31);
}

TEST_F(ShellTest, SystemCommandLinesMapToHostPrograms)
{
    struct Case {
        const char* line;
        HostProgram program;
    } cases[] = {
        {"rundll32.exe shell32.dll,Control_RunDLL desk.cpl,@0,3", HostProgram::DisplayProperties},
        {"rundll32.exe shell32.dll,Control_RunDLL desk.cpl,@0,1", HostProgram::ScreenSaverProperties},
        {"rundll32.exe shell32.dll,Control_RunDLL mmsys.cpl,,0", HostProgram::MultimediaProperties},
        {"rundll32.exe shell32.dll,SHFormatDrive", HostProgram::FloppyFormat},
        {"rundll32.exe diskcopy.dll,DiskCopyRunDll 1,1", HostProgram::DiskCopy},
        {"explorer.exe A:\\", HostProgram::FileExplorer},
    };
    for (const Case& c : cases) {
        HostProgram p;
        QStringList extra;
        ASSERT_TRUE(hostProgramForCommandLine(c.line, &p, &extra)) << c.line;
        EXPECT_EQ(int(p), int(c.program)) << c.line;
    }
    HostProgram p;
    QStringList extra;
    ASSERT_TRUE(hostProgramForCommandLine("explorer.exe", &p, &extra));
    EXPECT_EQ(extra, QStringList{machine.hostHome()});
    EXPECT_FALSE(hostProgramForCommandLine("C:\\Corvala\\CORVMAIN.EXE /C", &p, &extra));
    for (HostProgram hp : {HostProgram::DisplayProperties, HostProgram::ScreenSaverProperties, HostProgram::MultimediaProperties,
                           HostProgram::FloppyFormat, HostProgram::DiskCopy, HostProgram::FileExplorer})
        EXPECT_FALSE(hostProgramCandidates(hp).isEmpty());
}

// The check that a program started (which waits while it keeps running) lets the program's
// own events run meanwhile: a window repaints, a timer fires, before the call returns.
TEST_F(ShellTest, StartCheckLetsEventsRun)
{
    const QString bin = machine.hostRoot() + "/fakebin";
    QDir().mkpath(bin);
    machine.writeHostFile(bin + "/arandr", "#!/bin/sh\nexec /bin/sleep 2\n");
    QFile::setPermissions(bin + "/arandr", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto sys = makeSystemLauncher();
    setLauncher(sys.get());
    QDir::setCurrent(machine.hostRoot());
    ScopedEnv path("PATH", bin.toLocal8Bit());
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", "");
    bool ranMeanwhile = false;
    QTimer::singleShot(0, [&] { ranMeanwhile = true; });
    EXPECT_GT(startHostProgram(HostProgram::DisplayProperties), 0);
    EXPECT_TRUE(ranMeanwhile) << "the start check held the event loop";
    setLauncher(&RecordingLauncher::instance());
}

// The system launchers start the running desktop's own program first, then the programs of
// no desktop in particular, other desktops' programs last; one that ends at once with an error
// counts as not started. Real starts of fake programs on PATH, each recording its command line.
TEST_F(ShellTest, SystemLaunchersFollowTheRunningDesktop)
{
    const QString bin = machine.hostRoot() + "/fakebin";
    const QString record = machine.hostRoot() + "/started";
    auto install = [&](const QStringList& names, const QStringList& failing) {
        QDir(bin).removeRecursively();
        QDir().mkpath(bin);
        for (const QString& n : names) {
            // Shell built-ins only: PATH holds nothing but the fakes.
            QByteArray script = "#!/bin/sh\necho \"${0##*/} $*\" >>\"" + record.toUtf8() + "\"\n";
            // With a failing one about, the others keep running a while, as a settings window does.
            script += failing.contains(n) ? "exit 1\n" : failing.isEmpty() ? "exit 0\n" : "exec /bin/sleep 1\n";
            machine.writeHostFile(bin + "/" + n, script);
            QFile::setPermissions(bin + "/" + n, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    };
    const QStringList everything = {"gnome-control-center", "xfce4-display-settings", "systemsettings", "lxqt-config-monitor",
                                    "mate-display-properties", "cinnamon-settings", "arandr", "xscreensaver-settings",
                                    "xscreensaver-demo", "xfce4-screensaver-preferences", "mate-screensaver-preferences",
                                    "pavucontrol", "pavucontrol-qt", "xfce4-mixer", "mate-volume-control"};
    // What a user with GNOME's panel and the desktop-neutral programs has.
    const QStringList gnomeAndNeutral = {"gnome-control-center", "pavucontrol", "arandr"};
    const HostProgram display = HostProgram::DisplayProperties, sound = HostProgram::MultimediaProperties,
                      saver = HostProgram::ScreenSaverProperties;
    struct Case {
        const char* desktop;
        HostProgram program;
        QStringList installed; // empty: everything above
        QStringList failing;   // end at once with an error
        QStringList started;   // in the order they were tried
        bool oneRuns = true;   // false: none counts as started
    } cases[] = {
        {"", display, {}, {}, {"arandr"}},
        {"XFCE", display, {}, {}, {"xfce4-display-settings"}},
        {"KDE", display, {}, {}, {"systemsettings kcm_kscreen"}},
        {"MATE", display, {}, {}, {"mate-display-properties"}},
        {"X-Cinnamon", display, {}, {}, {"cinnamon-settings display"}},
        {"LXQt", display, {}, {}, {"lxqt-config-monitor"}},
        {"ubuntu:GNOME", display, {}, {}, {"gnome-control-center display"}},
        {"Openbox", display, {}, {}, {"arandr"}},
        // The desktop's own program is missing: the neutral one before another desktop's.
        {"XFCE", display, {"arandr", "systemsettings"}, {}, {"arandr"}},
        {"XFCE", display, {"systemsettings"}, {}, {"systemsettings kcm_kscreen"}},
        // Several names: the first one that has a program of its own.
        {"Budgie:XFCE:KDE", display, {}, {}, {"xfce4-display-settings"}},
        {"", saver, {}, {}, {"xscreensaver-settings"}},
        {"XFCE", saver, {}, {}, {"xfce4-screensaver-preferences"}},
        {"GNOME", saver, {}, {}, {"gnome-control-center privacy"}},
        {"KDE", saver, {}, {}, {"systemsettings kcm_screenlocker"}},
        {"", sound, {}, {}, {"pavucontrol"}},
        {"XFCE", sound, {}, {}, {"xfce4-mixer"}},
        {"LXQt", sound, {}, {}, {"pavucontrol-qt"}},
        {"MATE", sound, {}, {}, {"mate-volume-control"}},
        {"KDE", sound, {}, {}, {"systemsettings kcm_pulseaudio"}},
        // GNOME's panel only under GNOME; elsewhere the neutral programs.
        {"GNOME", display, gnomeAndNeutral, {}, {"gnome-control-center display"}},
        {"GNOME", sound, gnomeAndNeutral, {}, {"gnome-control-center sound"}},
        {"XFCE", display, gnomeAndNeutral, {}, {"arandr"}},
        {"KDE", sound, gnomeAndNeutral, {}, {"pavucontrol"}},
        {"MATE", display, gnomeAndNeutral, {}, {"arandr"}},
        {"", sound, gnomeAndNeutral, {}, {"pavucontrol"}},
        // A program that ends at once with an error: the next one.
        {"", sound, gnomeAndNeutral, {"pavucontrol"}, {"pavucontrol", "gnome-control-center sound"}},
        {"XFCE", display, {"xfce4-display-settings", "arandr"}, {"xfce4-display-settings"},
         {"xfce4-display-settings", "arandr"}},
        // Another desktop's panel that refuses to run here, and nothing else: not started.
        {"XFCE", display, {"gnome-control-center"}, {"gnome-control-center"}, {"gnome-control-center display"}, false},
    };
    auto sys = makeSystemLauncher();
    setLauncher(sys.get());
    QDir::setCurrent(machine.hostRoot()); // the fakes' shell needs a working folder that exists
    ScopedEnv path("PATH", bin.toLocal8Bit());
    for (const Case& c : cases) {
        const QString what = QString("%1 / %2 / %3").arg(c.desktop).arg(int(c.program)).arg(c.installed.join(','));
        SCOPED_TRACE(what.toStdString());
        install(c.installed.isEmpty() ? everything : c.installed, c.failing);
        QFile::remove(record);
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", c.desktop);
        const QStringList& expected = c.started;
        EXPECT_EQ(startHostProgram(c.program) > 0, c.oneRuns);
        QStringList lines;
        for (int i = 0; i < 500; ++i) {
            lines = QString::fromUtf8(machine.readHostFile(record)).split('\n', Qt::SkipEmptyParts);
            if (lines.size() >= expected.size())
                break;
            QThread::msleep(10);
        }
        for (QString& l : lines)
            l = l.trimmed();
        EXPECT_EQ(lines.join(" | ").toStdString(), expected.join(" | ").toStdString());
    }
    setLauncher(&RecordingLauncher::instance());
}

} // namespace
