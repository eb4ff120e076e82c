/*
 * Stands in for the platform's process launcher: a start is noted and answered with an invented
 * number, and no process runs. The reset hook gives each new TestMachine a new launcher, so
 * neither calls nor settings carry over. A handle from start() stays valid for wait(), terminate()
 * and the queries until closeHandle(); detached starts yield no such handle.
 */
#include "RecordingLauncher.h"

#include "TestMachine.h"

#include "platform/Sound.h"
#include "platform/System.h"
#include "platform/WindowTable.h"

#include <memory>

namespace corvtest {

namespace {

std::unique_ptr<RecordingLauncher>& current()
{
    static std::unique_ptr<RecordingLauncher> l;
    return l;
}

// A fresh launcher and the platform services' test state for every machine.
const bool registered = TestMachine::addResetHook([] {
    // The assignment destroys the former launcher, so the new pointer has to be handed to the
    // platform right after it.
    current() = std::make_unique<RecordingLauncher>();
    platform::setLauncher(current().get());
    platform::setProgramFolder(TestMachine::current() ? TestMachine::current()->hostProgramDir() : QString());
    platform::resetSystemState();
    platform::setSoundDeviceOverride(std::nullopt, std::nullopt);
});

const bool registeredTeardown = TestMachine::addTeardownHook([] {
    platform::unregisterAllWindows();
    platform::resetSystemState();
});

} // namespace

RecordingLauncher& RecordingLauncher::instance()
{
    if (!current()) {
        current() = std::make_unique<RecordingLauncher>();
        platform::setLauncher(current().get());
    }
    return *current();
}

bool RecordingLauncher::available(const QString& program)
{
    // A program with a slash in it passes even after setNothingInstalled(), which stores an empty
    // set; with no set stored, every name passes.
    if (program.contains(QLatin1Char('/')) || !installed_)
        return true;
    return installed_->contains(program);
}

qint64 RecordingLauncher::start(const QString& program, const QStringList& args)
{
    // Recorded before the checks, so a start that fails also shows up in calls().
    calls_.append({program, args, false});
    if (startsFail_ || !available(program))
        return 0;
    const qint64 h = ++next_;
    open_.insert(h);
    if (keepRunning_)
        running_.insert(h);
    return h;
}

qint64 RecordingLauncher::startDetached(const QString& program, const QStringList& args)
{
    calls_.append({program, args, true});
    if (startsFail_ || !available(program))
        return 0;
    // Both kinds of start share one counter: after a first start() gives 1, a detached start gives
    // 100002, which is not put into open_.
    return 100000 + (++next_);
}

qint64 RecordingLauncher::startDetachedWatched(const QString& program, const QStringList& args, int)
{
    const qint64 pid = startDetached(program, args);
    return endingAtOnce_.contains(program) ? 0 : pid;
}

bool RecordingLauncher::wait(qint64 handle, int timeoutMs)
{
    if (!open_.contains(handle))
        return false;
    if (running_.contains(handle)) {
        // Nothing would ever end it: an unlimited wait would hang the test.
        EXPECT_GE(timeoutMs, 0) << "waiting without a time limit on a child that keeps running";
        return false;
    }
    return true;
}

bool RecordingLauncher::terminate(qint64 handle, int exitCode)
{
    if (!open_.contains(handle))
        return false;
    terminated_.append(handle);
    running_.remove(handle);
    return true;
}

qint64 RecordingLauncher::processId(qint64 handle) { return open_.contains(handle) ? 50000 + handle : 0; }

// A terminated child reports 0, as terminate() does not keep its exit code; -1 means still running
// or not open.
int RecordingLauncher::exitCode(qint64 handle) { return open_.contains(handle) && !running_.contains(handle) ? 0 : -1; }

void RecordingLauncher::closeHandle(qint64 handle)
{
    if (open_.remove(handle))
        closed_.append(handle);
}

} // namespace corvtest
