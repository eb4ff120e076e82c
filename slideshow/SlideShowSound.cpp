// The sound of a slide show: started when the view loads a show, stopped when it unloads.
#include <functional>

#include "app/MainModule.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Sound.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "slideshow/SlideShowLinks.h"
#include "slideshow/SlideShowUi.h"
#include "slideshow/SoundCommands.h"
#include "ui/Constants.h"

using platform::Error;

// Drives the sound that accompanies a running show, as gSoundMode selects it: 0 is silence, 1
// plays gSoundFile, and other values play from the CD. Start and stop each work out the kind of
// sound afresh from the globals; the two failure flags on the view carry over how the start went,
// so stop needs the same view. WAV files go through sndPlaySoundA, while MIDI and CD use MCI
// command strings under the aliases MIDIFile and CDTrack.
QString SoundExtension(const QString& path) { return platform::UCase(platform::Right(path, 4)); }

// A null QChar stands for no known CD drive; otherwise only the first character counts, so "d:"
// gives D.
QChar CdDriveLetter() { return gCdRomDriveLetter.isEmpty() ? QChar() : gCdRomDriveLetter.at(0).toUpper(); }

bool CdDriveCanBeMadeCurrent()
{
    // Two characters, such as "C:", are enough to go back after the probe below has changed the
    // current drive.
    const QString remembered = platform::Left(platform::Drives::currentDir(), 2);
    const QChar cd = CdDriveLetter();
    if (!cd.isNull())
        platform::setCdAudioDrive(cd);
    // Switching to the drive is itself the test, and a missing letter joins the same failure path
    // by throwing.
    try {
        if (cd.isNull())
            throw Error(platform::err::DeviceUnavailable);
        platform::Drives::setCurrentDrive(cd);
    } catch (const Error&) {
        return false;
    }
    platform::ignoreErrors([&] { platform::Drives::setCurrentDrive(remembered.at(0)); });
    return true;
}

QString OpenMidiCommand(const QString& path)
{
    // The quotes keep a path with spaces as one MCI argument.
    return QStringLiteral("open \"") + path + QStringLiteral("\" type sequencer alias MIDIFile");
}

void StopAndCloseMidi()
{
    gApiResult = platform::mciExecute(QStringLiteral("stop MIDIFile"));
    SlideDoEvents();
    // Closed either way (see the header); a failed stop has already shown its box.
    gApiResult = platform::mciExecute(QStringLiteral("close MIDIFile"));
}

namespace {

bool isCdMode() { return gSoundMode != 0 && gSoundMode != 1; }

} // namespace

void SlideShowSound_Start(FullViewFrm& view)
{
    if (gSoundMode == 0)
        return;
    // A failure left from an earlier start would make the stop skip closing the MIDI alias.
    view.mSoundOpenFailed = false;
    if (gSoundMode == 1) {
        // Shared by all the steps, so one start shows this message at most once.
        bool reported = false;
        // An unexpected failure is reported once and the start goes on with the next step.
        auto step = [&](const std::function<void()>& f) {
            try {
                f();
            } catch (const Error&) {
                if (!reported)
                    SlideMsg("Unexpected error while detecting and or initializing sound hardware, will attempt to continue anyway...",
                             ui::kExclamation);
                reported = true;
            }
        };
        const QString ext = SoundExtension(gSoundFile);
        if (ext == QLatin1String(".WAV")) {
            // 3 is SND_ASYNC (1) plus SND_NODEFAULT (2); 11 adds SND_LOOP (8).
            step([] { gApiResult = platform::sndPlaySoundA(gSoundFile, gSoundLoop ? 11 : 3); });
        } else if (ext == QLatin1String(".MID") && gHasMidiOut) {
            // Stays false when MCI returns 0 and also when the step swallows an error, so play is
            // sent only to an opened alias.
            bool opened = false;
            step([&] {
                gReturnText = OpenMidiCommand(gSoundFile);
                gApiResult = platform::mciExecute(gReturnText);
                opened = gApiResult != 0;
                if (!opened)
                    view.mSoundOpenFailed = true;
            });
            if (opened) {
                // A step of its own, so that an error while events run does not keep play from
                // being sent.
                step([] { SlideDoEvents(); });
                step([] { gApiResult = platform::mciExecute(QStringLiteral("play MIDIFile")); });
            }
        }
        return;
    }
    if (!gHasCdRom)
        return;
    if (!CdDriveCanBeMadeCurrent()) {
        view.mCdDriveFailed = true;
        return;
    }
    gApiResult = platform::mciExecute(QStringLiteral("open cdaudio alias CDTrack"));
    if (gApiResult == 0) {
        view.mSoundOpenFailed = true;
        return;
    }
    SlideDoEvents();
    // Track 0 seeks to the start and track 5 gives "seek CDTrack to 5"; the tmsf format must be
    // set before the seek for that number to mean a track.
    const QString seek = gCDTrack == 0 ? QStringLiteral("seek CDTrack to start") : QStringLiteral("seek CDTrack to %1").arg(gCDTrack);
    // When looping, all three commands are sent whatever the earlier ones return; otherwise a 0
    // from the format or the seek ends the start before play.
    if (gSoundLoop) {
        gApiResult = platform::mciExecute(QStringLiteral("set CDTrack time format tmsf"));
        gApiResult = platform::mciExecute(seek);
        gApiResult = platform::mciExecute(QStringLiteral("play CDTrack"));
        return;
    }
    gApiResult = platform::mciExecute(QStringLiteral("set CDTrack time format tmsf"));
    if (gApiResult == 0) {
        view.mSoundOpenFailed = true;
        return;
    }
    gApiResult = platform::mciExecute(seek);
    if (gApiResult == 0) {
        view.mSoundOpenFailed = true;
        return;
    }
    gApiResult = platform::mciExecute(QStringLiteral("play CDTrack"));
}

void SlideShowSound_Stop(FullViewFrm& view)
{
    // After a drive failure the start returned before opening the alias, so there is nothing to
    // close.
    if (gSoundMode == 0 || view.mCdDriveFailed)
        return;
    const QString ext = SoundExtension(gSoundFile);
    if (gSoundMode == 1) {
        if (ext == QLatin1String(".WAV"))
            platform::ignoreErrors([] { gApiResult = platform::sndPlaySoundA(QString(), 3); });
        else if (ext == QLatin1String(".MID") && !view.mSoundOpenFailed && gHasMidiOut)
            platform::ignoreErrors([] { StopAndCloseMidi(); });
        return;
    }
    if (!isCdMode())
        return;
    if (!view.mSoundOpenFailed && gHasCdRom) {
        platform::ignoreErrors([] {
            gApiResult = platform::mciExecute(QStringLiteral("stop CDTrack"));
            SlideDoEvents();
            // Closed also when the stop failed, so that later opens of the alias work.
            gApiResult = platform::mciExecute(QStringLiteral("close CDTrack"));
        });
    } else if (view.mSoundOpenFailed) {
        // The flag is also set when the open worked but the format or seek failed, so the alias
        // may still be open; play was never sent, hence no stop command.
        platform::ignoreErrors([] { gApiResult = platform::mciExecute(QStringLiteral("close CDTrack")); });
    }
}
