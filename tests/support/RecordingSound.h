#pragma once
// A recording fake of the sound services (the wave call and MCI command strings), and a
// fake CD drive. Every test starts with a fresh recorder installed: no test plays real
// sound unless it calls RecordingSound::useRealServices().
//
//     RecordingSound& s = RecordingSound::instance();
//     s.failCommand("seek CDTrack");          // commands starting so (any case) return 0
//     ... run the code ...
//     EXPECT_EQ(s.calls(), (QStringList{"mci open cdaudio alias CDTrack", ...}));
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/CdAudio.h"
#include "platform/Sound.h"

namespace corvtest {

class RecordingSound : public platform::SoundServices {
public:
    static RecordingSound& instance();
    // Takes the recorder out: the real interpreter and engine answer (tests of the layer).
    static void useRealServices();

    // "snd <name> <flags>" and "mci <command>", in order.
    const QStringList& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // Commands that start with this text (compared without regard to case) return 0.
    void failCommand(const QString& prefix) { failing_ << prefix; }
    // The result of the wave call (1 by default).
    void setWaveResult(long r) { waveResult_ = r; }

    long sndPlaySound(const QString& fileName, int flags) override;
    long mciExecute(const QString& command) override;

private:
    QStringList calls_;
    QStringList failing_;
    long waveResult_ = 1;
};

// A CD drive that records what it was asked; its state is shared by every open of it.
struct FakeCdState {
    bool disc = true;
    bool deviceMissing = false;   // the device cannot be opened at all
    QList<platform::CdTrack> toc{{1, true}, {2, true}, {3, true}, {4, true}};
    bool playFails = false;
    bool stopFails = false;
    QStringList log;              // "play 3", "stop", "eject", "close tray"
    int playingFrom = 0;          // 0 when stopped
};

// Puts a fake drive behind every CD-ROM letter of the table; returns its state.
std::shared_ptr<FakeCdState> installFakeCdDrive();

} // namespace corvtest
