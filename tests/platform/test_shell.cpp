// The desktop shell: trash, recently-used list, opener, host programs.
#include "RecordingLauncher.h"
#include "TestMachine.h"

#include "platform/Process.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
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
    void TearDown() override { setDeleteConfirmHandler(nullptr); }
    QString pic(const QString& name) { return machine.writeHostFile(machine.hostDrive('C') + "/Pictures/" + name, "x"); }
};

TEST_F(ShellTest, DeleteToTrashOrForGood)
{
    pic("a.bmp");
    pic("b.bmp");
    QDir::setCurrent(machine.hostHome());
    // The trash folders do not exist yet: they are made first, nothing lands in the working folder.
    ASSERT_EQ(SHFileOperationDelete("C:\\Pictures\\A.BMP", FOF_ALLOWUNDO | FOF_NOCONFIRMATION), SHELL_DELETE_OK);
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

// The system launchers start the running desktop's own program first, then the others in the
// table's order: real starts of fake programs on PATH, each recording its command line.
TEST_F(ShellTest, SystemLaunchersFollowTheRunningDesktop)
{
    const QString bin = machine.hostRoot() + "/fakebin";
    const QString record = machine.hostRoot() + "/started";
    QDir().mkpath(bin);
    auto install = [&](const QStringList& names) {
        QDir(bin).removeRecursively();
        QDir().mkpath(bin);
        for (const QString& n : names) {
            // Shell built-ins only: PATH holds nothing but the fakes.
            machine.writeHostFile(bin + "/" + n, "#!/bin/sh\necho \"${0##*/} $*\" >>\"" + record.toUtf8() + "\"\n");
            QFile::setPermissions(bin + "/" + n, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    };
    const QStringList everything = {"gnome-control-center", "xfce4-display-settings", "systemsettings", "lxqt-config-monitor",
                                    "mate-display-properties", "cinnamon-settings", "arandr", "xscreensaver-settings",
                                    "xscreensaver-demo", "xfce4-screensaver-preferences", "mate-screensaver-preferences",
                                    "pavucontrol", "pavucontrol-qt", "xfce4-mixer", "mate-volume-control"};
    struct Case {
        const char* desktop;
        HostProgram program;
        QStringList installed; // empty: everything above
        const char* started;
    } cases[] = {
        {"", HostProgram::DisplayProperties, {}, "gnome-control-center display"},
        {"XFCE", HostProgram::DisplayProperties, {}, "xfce4-display-settings"},
        {"KDE", HostProgram::DisplayProperties, {}, "systemsettings kcm_kscreen"},
        {"MATE", HostProgram::DisplayProperties, {}, "mate-display-properties"},
        {"X-Cinnamon", HostProgram::DisplayProperties, {}, "cinnamon-settings display"},
        {"LXQt", HostProgram::DisplayProperties, {}, "lxqt-config-monitor"},
        {"ubuntu:GNOME", HostProgram::DisplayProperties, {}, "gnome-control-center display"},
        {"Openbox", HostProgram::DisplayProperties, {}, "gnome-control-center display"},
        // The desktop's own program is missing: the others in the table's order.
        {"XFCE", HostProgram::DisplayProperties, {"arandr", "systemsettings"}, "systemsettings kcm_kscreen"},
        // Several names: the first one that has a program of its own.
        {"Budgie:XFCE:KDE", HostProgram::DisplayProperties, {}, "xfce4-display-settings"},
        {"", HostProgram::ScreenSaverProperties, {}, "xscreensaver-settings"},
        {"XFCE", HostProgram::ScreenSaverProperties, {}, "xfce4-screensaver-preferences"},
        {"GNOME", HostProgram::ScreenSaverProperties, {}, "gnome-control-center privacy"},
        {"KDE", HostProgram::ScreenSaverProperties, {}, "systemsettings kcm_screenlocker"},
        {"", HostProgram::MultimediaProperties, {}, "gnome-control-center sound"},
        {"XFCE", HostProgram::MultimediaProperties, {}, "xfce4-mixer"},
        {"XFCE", HostProgram::MultimediaProperties, {"pavucontrol", "gnome-control-center"}, "gnome-control-center sound"},
        {"LXQt", HostProgram::MultimediaProperties, {}, "pavucontrol-qt"},
        {"MATE", HostProgram::MultimediaProperties, {}, "mate-volume-control"},
        {"KDE", HostProgram::MultimediaProperties, {}, "systemsettings kcm_pulseaudio"},
    };
    auto sys = makeSystemLauncher();
    setLauncher(sys.get());
    QDir::setCurrent(machine.hostRoot()); // the fakes' shell needs a working folder that exists
    ScopedEnv path("PATH", bin.toLocal8Bit());
    for (const Case& c : cases) {
        const QString what = QString("%1 / %2").arg(c.desktop).arg(int(c.program));
        install(c.installed.isEmpty() ? everything : c.installed);
        QFile::remove(record);
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", c.desktop);
        ASSERT_GT(startHostProgram(c.program), 0) << what.toStdString();
        for (int i = 0; i < 500 && !machine.readHostFile(record).endsWith('\n'); ++i)
            QThread::msleep(10);
        EXPECT_EQ(machine.readHostFile(record).trimmed(), QByteArray(c.started)) << what.toStdString();
    }
    setLauncher(&RecordingLauncher::instance());
}

} // namespace
