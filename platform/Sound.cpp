#include "platform/Sound.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform {

namespace {

struct SoundState {
    std::optional<int> wave, midi;
};

SoundState& ss()
{
    static SoundState s;
    return s;
}

bool soundFontPresent()
{
    QStringList candidates;
    if (const char* fonts = Mix_GetSoundFonts())
        candidates = QString::fromLocal8Bit(fonts).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    candidates << QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2") << QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2")
               << QStringLiteral("/usr/share/soundfonts/default.sf2");
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile())
            return true;
    return false;
}

} // namespace

int waveOutGetNumDevs()
{
    if (ss().wave)
        return *ss().wave;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    int n = SDL_GetNumAudioDevices(0);
    // A driver that cannot list its devices still has its default one.
    if (n < 0)
        n = 1;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return n;
}

int midiOutGetNumDevs()
{
    if (ss().midi)
        return *ss().midi;
    // The synthesizer plays through a wave device.
    if (waveOutGetNumDevs() < 1)
        return 0;
    if (!(Mix_Init(MIX_INIT_MID) & MIX_INIT_MID))
        return 0;
    return soundFontPresent() ? 1 : 0;
}

void setSoundDeviceOverride(std::optional<int> waveDevices, std::optional<int> midiDevices)
{
    ss().wave = waveDevices;
    ss().midi = midiDevices;
}

} // namespace platform
