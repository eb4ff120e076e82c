// Sound services: device counts, the wave sound call and the audio engine (SDL2_mixer).
#include "platform/Sound.h"
#include "platform/SoundEngine.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/Error.h"
#include "platform/Paths.h"

namespace platform {

namespace {

// Empty wave and midi mean that the audio system is asked; a value, even 0, is returned as it
// stands. The services pointer is borrowed, and nothing here deletes it.
struct SoundState {
    std::optional<int> wave, midi;
    SoundServices* services = nullptr;
    int waveStream = 0;   // the stream of sndPlaySoundA, 0 when none
};

// Built on the first call, so it can be used from other static initialisers whatever their order.
SoundState& ss()
{
    static SoundState s;
    return s;
}

// The order is the order of preference, because soundFont() takes the first entry that is an
// existing file. SDL_mixer's own setting, a list parted by semicolons, comes before the fixed
// paths.
QStringList soundFontCandidates()
{
    QStringList candidates;
    if (const char* fonts = Mix_GetSoundFonts())
        candidates = QString::fromLocal8Bit(fonts).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    candidates << QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2") << QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2")
               << QStringLiteral("/usr/share/soundfonts/default.sf2");
    return candidates;
}

// Starts SDL's audio (and with it its events subsystem) without SDL's own handlers for SIGINT
// and SIGTERM: they would only queue a quit event that nobody reads, and a saver host that
// ends the program with SIGTERM would be ignored once a sound had played.
bool startSdlAudio()
{
    // The static initialiser sets the hint once, ahead of the first start below; SDL reads it when
    // its events subsystem comes up, so a later setting would have no effect.
    static const bool hinted = SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1") == SDL_TRUE;
    (void)hinted;
    // SDL counts the starts of a subsystem, so each success needs its own SDL_QuitSubSystem. This
    // lets waveOutGetNumDevs() start and quit audio while the engine's device stays open.
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

QString soundFont()
{
    for (const QString& c : soundFontCandidates())
        if (QFileInfo(c).isFile())
            return c;
    return {};
}

// ---- The engine ---------------------------------------------------------------------------

class Engine {
public:
    // Destroying a std::thread that is still joinable terminates the program, so the worker has to
    // be joined first.
    ~Engine() { shutdown(); }

    // The id is handed out before the file is touched. If loading fails on the worker, the id
    // never enters streams_, and later calls with it do nothing.
    int open(const std::string& path, audio::Kind kind)
    {
        // Ids start at 1, which leaves 0 free to mean "none" in playing_ and in
        // SoundState::waveStream.
        const int id = ++lastId_;
        post([this, id, path, kind] {
            if (!ensureDevice())
                return;
            SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
            if (!rw)
                return;
            // The last argument passes ownership of rw to SDL_mixer, so it is not closed here, not
            // even after a failed load.
            Mix_Music* m = Mix_LoadMUSType_RW(rw, kind == audio::Kind::Wave ? MUS_WAV : MUS_MID, 1);
            if (m)
                streams_[id] = m;
        });
        return id;
    }

    void play(int id, bool loop)
    {
        post([this, id, loop] {
            // SDL_mixer plays one music at a time, so a successful start replaces the stream that
            // was playing and playing_ moves to the new id. A loop count of -1 repeats without
            // end.
            const auto it = streams_.find(id);
            if (it != streams_.end() && Mix_PlayMusic(it->second, loop ? -1 : 0) == 0)
                playing_ = id;
        });
    }

    void stop(int id)
    {
        post([this, id] { halt(id); });
    }

    void close(int id)
    {
        post([this, id] {
            // Halting first clears playing_, so it cannot go on naming an id that is about to be
            // erased.
            halt(id);
            const auto it = streams_.find(id);
            if (it != streams_.end()) {
                Mix_FreeMusic(it->second);
                streams_.erase(it);
            }
        });
    }

    // The teardown is queued as the last job, so earlier jobs finish first and SDL_mixer is
    // released on the thread that used it. A later open() starts a fresh worker and device.
    void shutdown()
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable())
            return;
        jobs_.push_back([this] {
            for (auto& [id, m] : streams_)
                Mix_FreeMusic(m);
            streams_.clear();
            playing_ = 0;
            if (deviceOpen_) {
                // Let the device play out what it holds, so that the sound ends in silence
                // rather than in a cut.
                SDL_Delay(100);
                Mix_CloseAudio();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
            deviceOpen_ = false;
            // Forgetting the failure lets the next worker try the device again.
            deviceFailed_ = false;
        });
        // Set under the same lock that queued the teardown, so the worker cannot see quit_ without
        // also finding that job.
        quit_ = true;
        cv_.notify_all();
        // The worker needs the mutex to fetch its remaining jobs; joining with it held would
        // deadlock.
        lock.unlock();
        thread_.join();
        // Left true, it would make the next worker leave as soon as its queue ran empty.
        quit_ = false;
    }

private:
    // Starts the worker with the first job, so a program that plays no sound has no audio thread.
    void post(std::function<void()> job)
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
        jobs_.push_back(std::move(job));
        cv_.notify_all();
    }

    void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return !jobs_.empty() || quit_; });
                // An empty queue here means quit_ is set. Testing the queue and not the flag makes
                // the worker finish everything queued before it leaves.
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs with the mutex released, so callers can queue more work while a file loads.
            job();
        }
    }

    // Runs on the worker. With stream 2 playing, halt(1) changes nothing, so stopping an older
    // stream does not silence a newer one.
    void halt(int id)
    {
        if (playing_ == id && deviceOpen_) {
            Mix_HaltMusic();
            playing_ = 0;
        }
    }

    // Opens the device on first need. A failure is remembered, so later files do not retry it
    // until shutdown() clears the flag.
    bool ensureDevice()
    {
        if (deviceOpen_ || deviceFailed_)
            return deviceOpen_;
        if (!startSdlAudio()) {
            deviceFailed_ = true;
            return false;
        }
        Mix_Init(MIX_INIT_MID);
        if (!Mix_GetSoundFonts()) {
            const QString font = soundFont();
            if (!font.isEmpty())
                Mix_SetSoundFonts(QFile::encodeName(font).constData());
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            // Balances the successful startSdlAudio() above.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            deviceFailed_ = true;
            return false;
        }
        deviceOpen_ = true;
        return true;
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::thread thread_;
    bool quit_ = false;
    int lastId_ = 0;
    // Worker-only state.
    std::map<int, Mix_Music*> streams_;
    int playing_ = 0;
    bool deviceOpen_ = false;
    bool deviceFailed_ = false;
};

Engine& engine()
{
    static Engine e;
    return e;
}

// "RIFF" <size> "WAVE": the only files the wave call plays.
bool looksLikeWave(const QByteArray& head) { return head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE"; }

} // namespace

namespace audio {
int open(const std::string& hostPath, Kind kind) { return engine().open(hostPath, kind); }
void play(int id, bool loop) { engine().play(id, loop); }
void stop(int id) { engine().stop(id); }
void close(int id) { engine().close(id); }
void shutdown() { engine().shutdown(); }
} // namespace audio

int waveOutGetNumDevs()
{
    if (ss().wave)
        return *ss().wave;
    if (!startSdlAudio())
        return 0;
    // The argument 0 asks for output devices and not for recording ones.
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
    // Mix_Init returns a mask of the decoders that are loaded, so the MIDI bit has to be tested; a
    // nonzero result alone would not be enough.
    if (!(Mix_Init(MIX_INIT_MID) & MIX_INIT_MID))
        return 0;
    return soundFont().isEmpty() ? 0 : 1;
}

void setSoundDeviceOverride(std::optional<int> waveDevices, std::optional<int> midiDevices)
{
    ss().wave = waveDevices;
    ss().midi = midiDevices;
}

// A return of 1 means that the file passed the checks here and was queued; the worker may still
// fail to load it. Of the flags, only SND_LOOP is looked at.
long sndPlaySoundA(const QString& fileName, int flags)
{
    if (ss().services)
        return ss().services->sndPlaySound(fileName, flags);
    // A new sound (or an empty name) ends the one playing.
    if (ss().waveStream) {
        audio::close(ss().waveStream);
        ss().waveStream = 0;
    }
    if (fileName.isEmpty())
        return 1;
    QString host;
    if (ignoreErrors([&] { host = toHost(fullPath(fileName)); }) != 0)
        return 0;
    QFile f(host);
    // Reads only the 12 header bytes; the engine opens the file again by its path.
    if (!QFileInfo(host).isFile() || !f.open(QIODevice::ReadOnly) || !looksLikeWave(f.read(12)))
        return 0;
    const int id = audio::open(QFile::encodeName(host).toStdString(), audio::Kind::Wave);
    audio::play(id, flags & SND_LOOP);
    ss().waveStream = id;
    return 1;
}

long mciExecute(const QString& command)
{
    if (ss().services)
        return ss().services->mciExecute(command);
    return audio::mciInterpret(command);
}

void closeAllSound()
{
    audio::mciCloseAll();
    // shutdown() frees this stream along with the others, so the next sound has nothing left to
    // close.
    ss().waveStream = 0;
    audio::shutdown();
}

// The object has to stay alive until another pointer or nullptr replaces it.
void setSoundServices(SoundServices* services) { ss().services = services; }

} // namespace platform
