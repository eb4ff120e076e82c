/*
 * Puts the handler's module state, platform hook and files into a known state before each test.
 * SetUp resets the module, installs the fixture's own fake and lays out the folders; a test then
 * stores settings, runs code and looks at the settings and the launcher's record. TearDown removes
 * the fake, because the platform was given a pointer to a member that dies with the fixture.
 */
#pragma once
// The handler's test machine: CorvSCR installed in C:\WINDOWS\SYSTEM\, CorvMain in the program
// folder, the settings store, and a fake for the display settings' preview window.
#include <QFile>
#include <QHash>
#include <QWindow>
#include <gtest/gtest.h>

#include "RecordingLauncher.h"
#include "SCR/ScrModule.h"
#include "TestMachine.h"
#include "UiSeams.h"
#include "platform/ForeignWindows.h"
#include "platform/Registry.h"

namespace scrtest {

class FakeForeignWindows : public platform::ForeignWindows {
public:
    QHash<qint64, QSize> windows;
    QList<qint64> embedded;
    int released = 0;
    bool exists(qint64 id) override { return windows.contains(id); }
    QSize clientSize(qint64 id) override { return windows.value(id, QSize()); }
    bool embed(QWindow*, qint64 parentId) override
    {
        // Succeeds for any parent, also one that is not in the windows table.
        embedded << parentId;
        return true;
    }
    void release(QWindow*) override { ++released; }
};

inline const QString kSystemFolder = QStringLiteral("C:\\WINDOWS\\SYSTEM\\");

class HandlerTest : public corvtest::MachineTest {
protected:
    void SetUp() override
    {
        ResetScrModule();
        platform::setForeignWindows(&foreign);
        machine.makeDir(kSystemFolder);
        installCorvMain(machine.programDir());
    }
    void TearDown() override { platform::setForeignWindows(nullptr); }

    // Our CorvMain executable in a folder (drive path ending in "\").
    void installCorvMain(const QString& folder)
    {
        const QString host = machine.writeFile(folder + "CorvMain", "#!/bin/sh\n");
        QFile::setPermissions(host, QFile::permissions(host) | QFileDevice::ExeOwner);
    }
    static void setSetting(const QString& key, const QString& value)
    {
        platform::SaveSetting(kProgramKeyApp, kProgramKeySection, key, value);
    }
    static QString setting(const QString& key)
    {
        // The default tells a value that was never stored from one stored as empty, a difference
        // the tests check.
        return platform::GetSetting(kProgramKeyApp, kProgramKeySection, key, QStringLiteral("<absent>"));
    }
    static corvtest::RecordingLauncher& launcher() { return corvtest::RecordingLauncher::instance(); }

    FakeForeignWindows foreign;
};

} // namespace scrtest
