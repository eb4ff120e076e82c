/*
 * Replaces the sound services with a recorder that writes each call down as text and answers from
 * settings, and can put a scripted CD drive behind the drive factory. The reset hook installs a
 * fresh recorder for each machine, and the teardown hook takes it out again. A test steers a fake
 * drive through the shared FakeCdState, which also collects its log.
 */
#include "RecordingSound.h"

#include "TestMachine.h"
#include "ui/Core.h"

namespace corvtest {

namespace {

std::unique_ptr<RecordingSound>& current()
{
    static std::unique_ptr<RecordingSound> s;
    return s;
}

const bool registered = TestMachine::addResetHook([] {
    // Sound is closed while the former recorder still exists; the next assignment destroys it.
    platform::closeAllSound();
    current() = std::make_unique<RecordingSound>();
    platform::setSoundServices(current().get());
    platform::setCdDriveFactory({});
    // The interpreter's error box goes through the message-box seam as in the program.
    ui::installSoundErrorBox();
});

const bool registeredTeardown = TestMachine::addTeardownHook([] {
    platform::setSoundServices(nullptr);
    platform::closeAllSound();
    platform::setCdDriveFactory({});
});

// Holds no state of its own, so a change a test makes to the FakeCdState also reaches drives that
// are already open.
class FakeCdDrive : public platform::CdDrive {
public:
    explicit FakeCdDrive(std::shared_ptr<FakeCdState> s) : s_(std::move(s)) {}
    bool discPresent() override { return s_->disc; }
    std::optional<QList<platform::CdTrack>> tableOfContents() override
    {
        if (!s_->disc)
            return std::nullopt;
        return s_->toc;
    }
    bool playFrom(int track) override
    {
        // Logged before the checks, so a refused play is in the log too. The track is not compared
        // with the table of contents.
        s_->log << QStringLiteral("play %1").arg(track);
        if (s_->playFails || !s_->disc)
            return false;
        s_->playingFrom = track;
        return true;
    }
    bool stop() override
    {
        s_->log << QStringLiteral("stop");
        if (s_->stopFails)
            return false;
        s_->playingFrom = 0;
        return true;
    }
    bool eject() override
    {
        s_->log << QStringLiteral("eject");
        // The disc stays out after closeTray(); a test that wants it back sets disc itself.
        s_->disc = false;
        s_->playingFrom = 0;
        return true;
    }
    bool closeTray() override
    {
        s_->log << QStringLiteral("close tray");
        return true;
    }

private:
    std::shared_ptr<FakeCdState> s_;
};

bool startsWithAny(const QString& text, const QStringList& prefixes)
{
    for (const QString& p : prefixes)
        if (text.startsWith(p, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

RecordingSound& RecordingSound::instance()
{
    if (!current()) {
        current() = std::make_unique<RecordingSound>();
        platform::setSoundServices(current().get());
    }
    return *current();
}

// The recorder object stays in current(), so a later instance() returns it without installing it
// again; the next reset installs a new one.
void RecordingSound::useRealServices() { platform::setSoundServices(nullptr); }

long RecordingSound::sndPlaySound(const QString& fileName, int flags)
{
    calls_ << QStringLiteral("snd %1 %2").arg(fileName).arg(flags);
    return waveResult_;
}

long RecordingSound::mciExecute(const QString& command)
{
    calls_ << QStringLiteral("mci ") + command;
    // After failCommand("seek CDTrack"), the command "SEEK cdtrack to 1" returns 0, and it is
    // recorded all the same.
    return startsWithAny(command, failing_) ? 0 : 1;
}

std::shared_ptr<FakeCdState> installFakeCdDrive()
{
    auto state = std::make_shared<FakeCdState>();
    // The factory's own copy of the pointer keeps the state alive until the factory is replaced,
    // and deviceMissing is looked at on each open.
    platform::setCdDriveFactory([state](const platform::DriveInfo&) -> std::unique_ptr<platform::CdDrive> {
        if (state->deviceMissing)
            return nullptr;
        return std::make_unique<FakeCdDrive>(state);
    });
    return state;
}

} // namespace corvtest
