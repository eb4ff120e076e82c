// Windows by caption across processes.
#include "TestMachine.h"

#include "platform/Process.h"
#include "platform/WindowTable.h"

#include <QDir>
#include <QFile>
#include <csignal>

using namespace platform;
using corvtest::MachineTest;

namespace {

using WindowTableTest = MachineTest;

TEST_F(WindowTableTest, OwnWindowsAreFoundByCaption)
{
    EXPECT_EQ(FindWindow({}, "Screen Saver Main Form"), 0);
    const qint64 h = registerWindow("Screen Saver Main Form");
    ASSERT_GT(h, 0);
    EXPECT_EQ(FindWindow({}, "Screen Saver Main Form"), h);
    EXPECT_EQ(FindWindow("ThunderRT6FormDC", "screen saver main form"), h);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(windowProcessId(h), GetCurrentProcessId());
    EXPECT_TRUE(windowTableFolder().startsWith(machine.hostRuntimeDir()));

    setWindowCaption(h, "Corvala Full Screen View");
    EXPECT_EQ(FindWindow({}, "Screen Saver Main Form"), 0);
    EXPECT_EQ(FindWindow({}, "Corvala Full Screen View"), h);
    unregisterWindow(h);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(FindWindow({}, "Corvala Full Screen View"), 0);
    EXPECT_TRUE(QDir(windowTableFolder()).isEmpty());
}

// Reads the kernel's start time of a process, as the table records it for its owner.
QByteArray startTime(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    f.open(QIODevice::ReadOnly);
    const QByteArray s = f.readAll();
    return s.mid(s.lastIndexOf(')') + 2).split(' ').value(19);
}

// What another program of ours reads: one whole entry per window, its owner's start time and
// the caption, and nothing else in the folder while it changes.
TEST_F(WindowTableTest, EntriesAreWholeFilesThatOtherProcessesRead)
{
    const qint64 h = registerWindow("Error...");
    const QDir dir(windowTableFolder());
    const QString name = QStringLiteral("%1-%2").arg(GetCurrentProcessId()).arg(h & 0xFFFF);
    const auto entries = [&] { return dir.entryList(QDir::Files | QDir::Hidden); };
    const auto content = [&] {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    EXPECT_EQ(entries(), QStringList{name});
    EXPECT_EQ(content(), startTime(GetCurrentProcessId()) + "\nError...");
    setWindowCaption(h, "Corvala - [Copying Files...]");
    EXPECT_EQ(entries(), QStringList{name});
    EXPECT_EQ(content(), startTime(GetCurrentProcessId()) + "\nCorvala - [Copying Files...]");
    unregisterWindow(h);
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(WindowTableTest, WindowsOfOtherProcessesCountWhileTheyLive)
{
    auto sys = makeSystemLauncher();
    const qint64 child = sys->start("sleep", {"30"});
    ASSERT_GT(child, 0);
    const qint64 pid = sys->processId(child);
    // The entry another program of ours writes while its window is open.
    const QString entry = windowTableFolder() + QStringLiteral("/%1-3").arg(pid);
    machine.writeHostFile(entry, startTime(pid) + "\nCorvala - [Screen Saver Handler]");
    const qint64 h = FindWindow({}, "Corvala - [Screen Saver Handler]");
    EXPECT_EQ(h, (pid << 16) | 3);
    EXPECT_TRUE(IsWindow(h));

    sys->terminate(child, 0);
    sys->wait(child, 10000);
    EXPECT_EQ(FindWindow({}, "Corvala - [Screen Saver Handler]"), 0);
    EXPECT_FALSE(QFile::exists(entry)) << "the dead owner's entry is removed";
    EXPECT_FALSE(IsWindow(h));

    // An entry whose process id now belongs to another process (other start time) is stale.
    machine.writeHostFile(windowTableFolder() + QStringLiteral("/%1-1").arg(GetCurrentProcessId() == 1 ? 2 : 1),
                          "not-a-start-time\nScreen Saver Main Form");
    EXPECT_EQ(FindWindow({}, "Screen Saver Main Form"), 0);
}

} // namespace
