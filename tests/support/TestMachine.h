#pragma once
// A fresh machine for every test: temporary HOME and XDG folders, a drive table with a
// fixed C: and a floppy A: in temporary folders, a program folder on C:, and the SDL
// dummy sound driver. Nothing a test does reaches the real user's files.
//
// Other parts of the test support (answer queues, recording launchers, ...) hook into the
// reset from their own files:
//
//     static const bool registered = corvtest::TestMachine::addResetHook([] { ... });
//
// Reset hooks run, in registration order, each time a machine is set up (after the
// folders, environment and drive table are in place); teardown hooks run when it goes
// away (they may still report test failures).
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "platform/Paths.h"

namespace corvtest {

class TestMachine {
public:
    static constexpr qint64 FloppyCapacity = 1457664;

    TestMachine();
    ~TestMachine();
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    // The machine of the running test; nullptr when none exists.
    static TestMachine* current();

    // Hooks for other support modules; return true so they can initialise a static.
    static bool addResetHook(std::function<void()> hook);
    static bool addTeardownHook(std::function<void()> hook);

    // Host folders of the machine (absolute, no trailing '/').
    QString hostRoot() const;             // the temporary folder holding everything below
    QString hostHome() const;             // $HOME
    QString hostConfigDir() const;        // $XDG_CONFIG_HOME
    QString hostDataDir() const;          // $XDG_DATA_HOME
    QString hostCacheDir() const;         // $XDG_CACHE_HOME
    QString hostRuntimeDir() const;       // $XDG_RUNTIME_DIR (mode 0700)
    QString hostDocumentsDir() const;     // the user's documents folder ("My Documents" on C:)
    QString hostDrive(QChar letter) const; // host folder of a drive in the table; "" if none

    // The program folder: host folder and its drive path ("C:\Corvala\"), holding SLIDES\.
    QString hostProgramDir() const;
    QString programDir() const;

    // Copies a file of the source tree's data/ folder into the program folder.
    void installProgramFile(const QString& name);

    // Drive table: replace it (written to platform.conf and loaded), or add one drive.
    void setDrives(const QList<platform::DriveInfo>& drives);
    void addDrive(const platform::DriveInfo& drive);
    // Adds a drive whose root is an existing host folder (a link, "/" for Z:).
    void addDriveOn(QChar letter, const QString& hostRoot);
    // Adds a drive on a new temporary folder; returns its host folder.
    QString addDrive(QChar letter, platform::DriveType type, qint64 capacity = 0, const QString& label = {});
    QString platformConfPath() const;

    // Writes a file (parent folders created) and returns its host path.
    QString writeHostFile(const QString& hostPath, const QByteArray& data);
    QString writeFile(const QString& winPath, const QByteArray& data); // drive path
    QByteArray readHostFile(const QString& hostPath) const;
    QByteArray readFile(const QString& winPath) const;
    // Makes a folder (and its parents) and returns its host path.
    QString makeHostDir(const QString& hostPath);
    QString makeDir(const QString& winPath);
    // Host path for a drive path (the layer's own mapping).
    QString host(const QString& winPath) const;

private:
    void setUp();
    QTemporaryDir dir_;
    QList<platform::DriveInfo> drives_;
    int extraDrives_ = 0;
};

// A folder's whole tree, sorted: each entry's relative path, with a file's bytes.
QStringList treeOf(const QString& hostDir);

// GoogleTest fixture base: every test gets a fresh machine.
class MachineTest : public ::testing::Test {
protected:
    TestMachine machine;
};

} // namespace corvtest
