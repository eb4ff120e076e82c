#pragma once
// Sound services: output device counts, the wave sound call, the MCI command-string
// interpreter and the audio engine under them.
//
// Wave and MIDI files play through SDL2_mixer (MIDI through its FluidSynth decoder and the
// General MIDI soundfont), streamed on a worker thread of their own, so that starting a long
// file returns at once. CD audio goes to the kernel's CD-ROM calls (platform/CdAudio.h).
#include <QChar>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

// Wave output devices of SDL's audio system (0 when it cannot start).
int waveOutGetNumDevs();
// 1 when MIDI files can be played: SDL2_mixer starts with MIDI support, a General MIDI
// soundfont is installed and there is a wave output device to play it on; else 0.
int midiOutGetNumDevs();

// Tests fix the counts; nullopt returns to the audio system's.
void setSoundDeviceOverride(std::optional<int> waveDevices, std::optional<int> midiDevices);

// ---- Wave sound -------------------------------------------------------------------------
enum : int { SND_SYNC = 0, SND_ASYNC = 1, SND_NODEFAULT = 2, SND_LOOP = 8 };

// Plays a wave file (a drive path) once or looping, without waiting; an empty name stops
// the wave sound. Returns 1, or 0 when the file cannot be played (missing, unreadable, not
// a wave file, a name no path can carry).
long sndPlaySoundA(const QString& fileName, int flags);

// ---- MCI command strings ----------------------------------------------------------------
// Carries out one command string; nonzero on success. A failure shows the interpreter's
// own error box (through the handler below) and returns 0. Accepted, with any alias:
//   open "<file>" type sequencer alias <a>      open cdaudio alias <a>
//   play <a>   stop <a>   close <a>             seek <a> to start | to <track>
//   set <a> time format tmsf                    set <a> door open | door closed
// The file name is one token between double quotes; a name holding a double quote fails.
long mciExecute(const QString& command);

// The box a failed command shows: the ui layer installs a system-modal message box.
void setMciErrorHandler(std::function<void(const QString& text)> handler);
// The CD drive that "cdaudio" opens; by default the first CD-ROM drive of the drive table.
void setCdAudioDrive(QChar letter);

// Closes every open device and stops every sound (the end of the program, and tests).
void closeAllSound();

// ---- Test seam --------------------------------------------------------------------------
// Replaces sndPlaySoundA and mciExecute as a whole (a recording fake); nullptr restores them.
class SoundServices {
public:
    virtual ~SoundServices() = default;
    virtual long sndPlaySound(const QString& fileName, int flags) = 0;
    virtual long mciExecute(const QString& command) = 0;
};
void setSoundServices(SoundServices* services);

} // namespace platform
