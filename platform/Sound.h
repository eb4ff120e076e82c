#pragma once
// Output device counts of the audio system, for the start-up checks.
#include <optional>

namespace platform {

// Wave output devices of SDL's audio system (0 when it cannot start).
int waveOutGetNumDevs();
// 1 when MIDI files can be played: SDL2_mixer starts with MIDI support, a General MIDI
// soundfont is installed and there is a wave output device to play it on; else 0.
int midiOutGetNumDevs();

// Tests fix the counts; nullopt returns to the audio system's.
void setSoundDeviceOverride(std::optional<int> waveDevices, std::optional<int> midiDevices);

} // namespace platform
