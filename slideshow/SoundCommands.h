#pragma once
// What the slide show sound, the options dialog and the sound-file chooser share.
#include <QChar>
#include <QString>

// The last four characters of a sound file name, upper-cased (".WAV", ".MID").
QString SoundExtension(const QString& path);

// The letter of gCdRomDriveLetter, upper-cased; null when none is set.
QChar CdDriveLetter();

// The CD drive check: remembers the current drive, makes gCdRomDriveLetter current, then
// makes the remembered drive current again (failures of that ignored). False when the CD
// drive could not be made current (no disc). Also points "cdaudio" at that drive.
bool CdDriveCanBeMadeCurrent();

// The MCI command that opens a MIDI file under the alias MIDIFile.
QString OpenMidiCommand(const QString& path);

// Stops the MIDI sound under the alias MIDIFile. The alias is closed also when the stop
// fails: else it stays taken and every later MIDI open of the run fails.
void StopAndCloseMidi();
