// Starting programs: command lines, the program table, the real launcher.
#include "RecordingLauncher.h"
#include "TestMachine.h"

#include "platform/Error.h"
#include "platform/Process.h"

#include <QFile>
#include <QFileInfo>

using namespace platform;
using corvtest::MachineTest;
using corvtest::RecordingLauncher;

namespace {

using ProcessTest = MachineTest;

TEST_F(ProcessTest, SplitsCommandLinesAsTheProgramWritesThem)
{
    struct Case {
        const char* line;
        const char* program;
        const char* rest;
    } cases[] = {
        {"C:\\Corvala\\CORVMAIN.EXE /C", "C:\\Corvala\\CORVMAIN.EXE", "/C"},
        {"C:\\Program Files\\Corvala\\CORVMAIN.EXE SCRNSAVE C:\\My Shows\\a b.cvq", "C:\\Program Files\\Corvala\\CORVMAIN.EXE",
         "SCRNSAVE C:\\My Shows\\a b.cvq"},
        {"C:\\WINDOWS\\SYSTEM\\Corvala Screen Saver.SCR /s", "C:\\WINDOWS\\SYSTEM\\Corvala Screen Saver.SCR", "/s"},
        {"explorer.exe", "explorer.exe", ""},
        {"  notepad readme.txt ", "notepad", "readme.txt"},
        {"C:\\app.exeX\\run.exe go", "C:\\app.exeX\\run.exe", "go"},
    };
    // Names may contain blanks without being quoted, so the program ends at an .exe or .scr that
    // is followed by a blank or the end of the line. In C:\app.exeX\run.exe go the first .exe is
    // followed by X and does not count. With no such ending, as in notepad readme.txt, the first
    // blank divides the line.
    for (const Case& c : cases) {
        const CommandLine s = splitCommandLine(c.line);
        EXPECT_EQ(s.program, c.program) << c.line;
        EXPECT_EQ(s.rest, c.rest) << c.line;
    }
}

TEST_F(ProcessTest, ShellStartsOurProgramsAndSystemPrograms)
{
    // The recording launcher notes the program and arguments of each start, which the checks below
    // read back in order.
    auto& rec = RecordingLauncher::instance();
    const QString ours = machine.hostProgramDir() + "/CorvMain";
    EXPECT_GT(Shell("C:\\Corvala\\CORVMAIN.EXE /C", 1), 0);
    EXPECT_GT(Shell("C:\\Corvala\\CORVMAIN.EXE SCRNSAVE C:\\My Shows\\a b.CVQ"), 0);
    EXPECT_GT(Shell("explorer.exe C:\\Corvala\\"), 0);
    EXPECT_GT(Shell("rundll32.exe shell32.dll,Control_RunDLL desk.cpl,@0,3"), 0);
    const auto calls = rec.calls();
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0].program, ours);
    EXPECT_EQ(calls[0].args, QStringList{"/C"});
    // Everything after the program name is handed over as one argument, blanks included, and is
    // not split into words.
    EXPECT_EQ(calls[1].args, QStringList{"SCRNSAVE C:\\My Shows\\a b.CVQ"});
    EXPECT_EQ(calls[2].program, "xdg-open");
    // The explorer command becomes xdg-open, and its drive path is translated because a host
    // program cannot use it.
    EXPECT_EQ(calls[2].args, QStringList{machine.host("C:\\Corvala\\")});
    // No desktop named: the program of no desktop in particular.
    EXPECT_EQ(calls[3].program, "arandr");
    // The control panel name only selects the program; none of the rundll32 text is passed on.
    EXPECT_EQ(calls[3].args, QStringList{});

    // Nothing to run: the error the program reports.
    rec.setNothingInstalled();
    try {
        Shell("rundll32.exe shell32.dll,Control_RunDLL mmsys.cpl,,0");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::FileNotFound);
    }
    EXPECT_THROW(Shell("C:\\Corvala\\nothing.exe"), Error);
    // Here the program is known but starting it fails, which must raise an error as well.
    rec.setStartsFail(true);
    EXPECT_THROW(Shell("C:\\Corvala\\CORVMAIN.EXE /C"), Error);
}

TEST_F(ProcessTest, ProgramNamesMapToOurExecutables)
{
    EXPECT_EQ(ourExecutableFor("corvmain.exe"), "CorvMain");
    EXPECT_EQ(ourExecutableFor("Corvala Screen Saver.SCR"), "CorvSCR");
    EXPECT_EQ(ourExecutableFor("CORVSCR.SCR"), "CorvSCR");
    EXPECT_EQ(ourExecutableFor("setup.exe"), "");
    // Ours beside the named file wins over the program folder.
    const QString other = machine.makeHostDir(machine.hostDrive('C') + "/Elsewhere");
    machine.writeHostFile(other + "/CorvSCR", "#!/bin/sh\n");
    QFile::setPermissions(other + "/CorvSCR", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The name is first mapped to CorvSCR and then looked for beside the named file. The next line
    // names a folder where the test puts no CorvSCR, so the program folder's copy is used.
    EXPECT_EQ(hostProgramFor("C:\\Elsewhere\\Corvala Screen Saver.SCR"), other + "/CorvSCR");
    EXPECT_EQ(hostProgramFor("C:\\WINDOWS\\SYSTEM\\CorvSCR.SCR"), machine.hostProgramDir() + "/CorvSCR");
    EXPECT_EQ(hostProgramFor("C:\\Elsewhere\\data.txt"), "");
}

TEST_F(ProcessTest, CreateProcessWaitAndEndThroughTheLauncher)
{
    auto& rec = RecordingLauncher::instance();
    // Without this the child could count as ended already, and the wait below would not time out.
    rec.setChildrenKeepRunning(true);
    const qint64 h = CreateProcess("C:\\Corvala\\CORVMAIN.EXE SCRNSAVE C:\\a.cvq");
    ASSERT_GT(h, 0);
    // The child must stay attached, as the calls below wait for it and end it through its handle.
    EXPECT_FALSE(rec.calls().first().detached);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(TerminateProcess(h, 0));
    // The wait has no time limit, so it relies on the call before it having ended the child.
    EXPECT_EQ(WaitForSingleObject(h, -1), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(h));
    // A handle can be closed once; after that both closing it and waiting on it report failure.
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
    rec.setStartsFail(true);
    EXPECT_EQ(CreateProcess("C:\\Corvala\\CORVMAIN.EXE /C"), 0);
    EXPECT_EQ(CreateProcess("C:\\Corvala\\missing.exe"), 0);
    // 2 is the Windows code for a file that was not found, set by the attempt just above.
    EXPECT_EQ(lastProcessError(), 2);
}

TEST_F(ProcessTest, SystemLauncherRunsArgumentVectorsWithoutAShell)
{
    auto sys = makeSystemLauncher();
    // An argument with blanks, quotes and shell characters arrives as one argument.
    const QString name = machine.hostRoot() + "/a b'c;$(x).txt";
    const qint64 t = sys->start("touch", {name});
    ASSERT_GT(t, 0);
    EXPECT_TRUE(sys->wait(t, 10000));
    EXPECT_EQ(sys->exitCode(t), 0);
    // A shell would have split the name at the semicolon and tried to run x; a file with exactly
    // this name shows that none was involved.
    EXPECT_TRUE(QFileInfo::exists(name));
    sys->closeHandle(t);

    const qint64 f = sys->start("false", {});
    ASSERT_GT(f, 0);
    EXPECT_TRUE(sys->wait(f, 10000));
    // The command false does nothing but exit with 1, so this shows a child's own code coming
    // through.
    EXPECT_EQ(sys->exitCode(f), 1);
    sys->closeHandle(f);

    const qint64 s = sys->start("sleep", {"30"});
    ASSERT_GT(s, 0);
    // Fetched while the child runs, because the number is needed again after it has ended.
    const qint64 pid = sys->processId(s);
    EXPECT_TRUE(processAlive(pid));
    EXPECT_FALSE(sys->wait(s, 0));
    // While the child is still running there is no exit code, and -1 is returned in its place.
    EXPECT_EQ(sys->exitCode(s), -1);
    EXPECT_TRUE(sys->terminate(s, 7));
    EXPECT_TRUE(sys->wait(s, 10000));
    // The code is the one given to terminate, not one chosen by the child.
    EXPECT_EQ(sys->exitCode(s), 7);
    // An ended child keeps its process number until its parent collects it, so this check has to
    // follow the wait.
    EXPECT_FALSE(processAlive(pid));
    sys->closeHandle(s);

    // A failed start gives 0 instead of a handle, both for a full path and for a bare command
    // name.
    EXPECT_EQ(sys->start("/nonexistent/program", {}), 0);
    EXPECT_EQ(sys->start("no-such-command-here", {}), 0);
    EXPECT_FALSE(sys->available("no-such-command-here"));
    EXPECT_TRUE(sys->available("sleep"));
}

} // namespace
