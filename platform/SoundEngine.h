#pragma once
// The audio engine under the sound services: SDL2_mixer on a worker thread of its own.
// Every call returns at once; the worker opens the device, loads (streams) and plays in the
// order of the calls. A file that turns out to be unplayable there stays silent.
#include <QString>
#include <string>

namespace platform::audio {

enum class Kind { Wave, Midi };

// A new stream of a host file; the id names it in the calls below.
int open(const std::string& hostPath, Kind kind);
void play(int id, bool loop);
// Halts the stream when it is the one playing.
void stop(int id);
// Stops and frees the stream.
void close(int id);
// Halts and frees every stream, lets the device play out silence and closes it; waits.
void shutdown();

// The MCI interpreter itself (mciExecute without the test seam), and its reset.
long mciInterpret(const QString& command);
void mciCloseAll();

} // namespace platform::audio
