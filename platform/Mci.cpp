// Our interpreter of the MCI command strings the program sends: MIDI files on the
// sequencer (through the audio engine) and audio CDs (through the CD drive interface).
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <memory>

#include "platform/CdAudio.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Sound.h"
#include "platform/SoundEngine.h"

namespace platform {

namespace {

enum class MciError {
    UnknownCommand,
    BadParameter,
    BadFileName,
    FileNotFound,
    NotMidiFile,
    NoMidiDevice,
    UnknownDevice,
    AliasInUse,
    NoCdDrive,
    NoDisc,
    NoSuchTrack,
    DriveFailed,
};

// The texts of the error box, one per failure.
struct ErrorRow {
    MciError error;
    const char* text;
};
// Each MciError needs a row here; errorTextOf gives an empty text for one without.
constexpr ErrorRow kErrorTexts[] = {
    {MciError::UnknownCommand, "The sound command is not recognized."},
    {MciError::BadParameter, "The sound command holds a keyword or value that is not recognized here."},
    {MciError::BadFileName, "The sound file name is not valid. Put it in double quotes; it cannot hold a double quote."},
    {MciError::FileNotFound, "The sound file cannot be found or cannot be read."},
    {MciError::NotMidiFile, "The file is not a MIDI file, or it is damaged."},
    {MciError::NoMidiDevice, "No MIDI output is available: there is no sound device or no General MIDI soundfont."},
    {MciError::UnknownDevice, "No sound device is open under that name."},
    {MciError::AliasInUse, "A sound device is already open under that name. Close it first or use another name."},
    {MciError::NoCdDrive, "There is no CD drive, or its device cannot be opened."},
    {MciError::NoDisc, "There is no readable disc in the CD drive."},
    {MciError::NoSuchTrack, "The disc has no audio track of that number."},
    {MciError::DriveFailed, "The CD drive did not carry out the command."},
};

QString errorTextOf(MciError e)
{
    for (const ErrorRow& r : kErrorTexts)
        if (r.error == e)
            return QString::fromLatin1(r.text);
    return {};
}

// What the functions below throw to give up a command. mciInterpret catches it and turns it into
// the error text and a result of 0.
struct Failure {
    MciError error;
};

// One open alias. The cd flag decides which members count: stream for the sequencer, the others
// for a CD.
struct Device {
    bool cd = false;
    int stream = 0;                  // sequencer: the engine's stream
    std::unique_ptr<CdDrive> drive;  // cdaudio
    // Set by "set <alias> time format tmsf"; a seek to a track number is refused until then.
    bool tmsf = false;
    int track = 0;                   // cdaudio: the track sought, 0 = the first audio track
};

struct MciState {
    QHash<QString, std::shared_ptr<Device>> devices;   // by upper-cased alias
    std::function<void(const QString&)> errorHandler;
    // Null means no drive was chosen, and cdLetter() then takes the first CD-ROM in the drive
    // table.
    QChar cdLetter;
};

MciState& ms()
{
    static MciState s;
    return s;
}

// Blank-separated tokens; a token that starts with a double quote runs to the next one and
// must be followed by a blank or the end, so a name cannot carry a quote (or keywords).
QStringList tokenize(const QString& command)
{
    QStringList out;
    int i = 0;
    const int n = int(command.size());
    while (i < n) {
        if (command[i].isSpace()) {
            ++i;
            continue;
        }
        if (command[i] == QLatin1Char('"')) {
            const int end = int(command.indexOf(QLatin1Char('"'), i + 1));
            if (end < 0 || (end + 1 < n && !command[end + 1].isSpace()))
                throw Failure{MciError::BadFileName};
            // The quotes stay on the token, because openCommand tells a file name from a device
            // name by them. The command: open "C:\A B.MID" type sequencer alias m, gives six
            // tokens, the second with its blank and both quotes.
            out << command.mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        int j = i;
        while (j < n && !command[j].isSpace())
            ++j;
        const QString word = command.mid(i, j - i);
        // A quote inside a bare word, as in ab"c, is an error and does not start a new token.
        if (word.contains(QLatin1Char('"')))
            throw Failure{MciError::BadFileName};
        out << word;
        i = j;
    }
    return out;
}

bool is(const QString& word, const char* keyword) { return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0; }

std::shared_ptr<Device> deviceOf(const QString& alias)
{
    // Aliases are stored in upper case, so lookups must convert too; "Music" and "MUSIC" are one
    // device.
    const auto it = ms().devices.constFind(alias.toUpper());
    if (it == ms().devices.constEnd())
        throw Failure{MciError::UnknownDevice};
    return *it;
}

QChar cdLetter()
{
    if (!ms().cdLetter.isNull())
        return ms().cdLetter;
    for (const DriveInfo& d : Drives::table())
        if (d.type == DriveType::CdRom)
            return d.letter;
    return {};
}

// Accepts a plain MIDI file, or a RIFF container whose form type at offset 8 is RMID; the 12 bytes
// the caller reads are just enough for both.
bool midiHeader(const QByteArray& head)
{
    return head.startsWith("MThd") || (head.startsWith("RIFF") && head.mid(8, 4) == "RMID");
}

// The device enters the table in the last step, so a failure on the way leaves no alias behind.
void openCommand(const QStringList& t)
{
    if (t.size() < 2)
        throw Failure{MciError::BadParameter};
    QString type, alias;
    // Keyword and value come in pairs from the third word on, in either order; a repeated keyword
    // takes the last value.
    for (int i = 2; i < t.size(); i += 2) {
        if (i + 1 >= t.size())
            throw Failure{MciError::BadParameter};
        if (is(t[i], "type"))
            type = t[i + 1];
        else if (is(t[i], "alias"))
            alias = t[i + 1];
        else
            throw Failure{MciError::BadParameter};
    }
    const QString element = t[1];
    const bool quoted = element.startsWith(QLatin1Char('"'));
    // Without an alias the device goes by its element: "cdaudio" itself, or the file name without
    // its quotes.
    if (alias.isEmpty())
        alias = quoted ? element.mid(1, element.size() - 2) : element;
    // Checked before anything is opened, since the insert at the end would replace the device that
    // holds the name.
    if (ms().devices.contains(alias.toUpper()))
        throw Failure{MciError::AliasInUse};

    auto dev = std::make_shared<Device>();
    if (!quoted && is(element, "cdaudio") && (type.isEmpty() || is(type, "cdaudio"))) {
        const QChar letter = cdLetter();
        dev->cd = true;
        dev->drive = letter.isNull() ? nullptr : openCdDrive(letter);
        if (!dev->drive)
            throw Failure{MciError::NoCdDrive};
    } else if (quoted && is(type, "sequencer")) {
        const QString name = element.mid(1, element.size() - 2);
        if (name.isEmpty() || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
            throw Failure{MciError::BadFileName};
        QString host;
        // An error from the path functions is turned into a Failure here, the only type
        // mciInterpret catches.
        if (ignoreErrors([&] { host = toHost(fullPath(name)); }) != 0 || !QFileInfo(host).isFile())
            throw Failure{MciError::FileNotFound};
        QFile f(host);
        if (!f.open(QIODevice::ReadOnly))
            throw Failure{MciError::FileNotFound};
        if (!midiHeader(f.read(12)))
            throw Failure{MciError::NotMidiFile};
        // Tested after the file, so a missing or damaged file is reported as such even on a
        // machine without MIDI output.
        if (midiOutGetNumDevs() < 1)
            throw Failure{MciError::NoMidiDevice};
        dev->stream = audio::open(QFile::encodeName(host).toStdString(), audio::Kind::Midi);
    } else {
        throw Failure{MciError::BadParameter};
    }
    ms().devices.insert(alias.toUpper(), dev);
}

QList<CdTrack> tracksOf(Device& d)
{
    const auto toc = d.drive->tableOfContents();
    if (!toc || toc->isEmpty())
        throw Failure{MciError::NoDisc};
    return *toc;
}

// Skips data tracks: on a disc whose track 1 is data and track 2 audio, the result is 2.
int firstAudioTrack(const QList<CdTrack>& toc)
{
    for (const CdTrack& t : toc)
        if (t.audio)
            return t.number;
    throw Failure{MciError::NoSuchTrack};
}

// Runs one tokenized command. "open" goes first because its second word is not yet an alias; for
// the rest the verb is checked before the alias, so an unknown verb is reported as such whatever
// follows it.
void run(const QStringList& t)
{
    if (t.isEmpty())
        throw Failure{MciError::UnknownCommand};
    const QString& verb = t[0];
    if (is(verb, "open")) {
        openCommand(t);
        return;
    }
    if (!(is(verb, "play") || is(verb, "stop") || is(verb, "close") || is(verb, "seek") || is(verb, "set")))
        throw Failure{MciError::UnknownCommand};
    if (t.size() < 2)
        throw Failure{MciError::BadParameter};
    // A shared pointer of our own keeps the device alive to the end of the command, even when
    // "close" takes it out of the table.
    const std::shared_ptr<Device> d = deviceOf(t[1]);
    const QStringList rest = t.mid(2);

    if (is(verb, "close")) {
        if (!rest.isEmpty())
            throw Failure{MciError::BadParameter};
        // Only a sequencer device has a stream to close; a CD's drive object goes with the last
        // pointer to its device.
        if (!d->cd)
            audio::close(d->stream);
        ms().devices.remove(t[1].toUpper());
        return;
    }
    if (is(verb, "set")) {
        if (rest.size() == 3 && is(rest[0], "time") && is(rest[1], "format") && is(rest[2], "tmsf") && d->cd) {
            d->tmsf = true;
            return;
        }
        // The door commands ask for no disc first, as the tray may well be empty.
        if (rest.size() == 2 && is(rest[0], "door") && d->cd) {
            bool ok = false;
            if (is(rest[1], "open"))
                ok = d->drive->eject();
            else if (is(rest[1], "closed"))
                ok = d->drive->closeTray();
            else
                throw Failure{MciError::BadParameter};
            if (!ok)
                throw Failure{MciError::DriveFailed};
            return;
        }
        throw Failure{MciError::BadParameter};
    }
    if (is(verb, "seek")) {
        if (rest.size() != 2 || !is(rest[0], "to"))
            throw Failure{MciError::BadParameter};
        // The sequencer takes "start" as its only position, and the engine is not called for it.
        if (!d->cd) {
            if (!is(rest[1], "start"))
                throw Failure{MciError::BadParameter};
            return;
        }
        // The contents are read afresh for each seek, so a disc that was changed or taken out is
        // noticed. The seek only records the track; the drive starts at "play".
        const QList<CdTrack> toc = tracksOf(*d);
        if (is(rest[1], "start")) {
            d->track = firstAudioTrack(toc);
            return;
        }
        bool ok = false;
        // Only a bare track number converts: "3" is taken, while "3:0:10" fails as a bad
        // parameter.
        const int track = rest[1].toInt(&ok);
        if (!ok || !d->tmsf)
            throw Failure{MciError::BadParameter};
        for (const CdTrack& c : toc)
            if (c.number == track && c.audio) {
                d->track = track;
                return;
            }
        throw Failure{MciError::NoSuchTrack};
    }
    // Only "play" and "stop" get this far, and neither takes more words: "play cd from 2" is
    // refused.
    if (!rest.isEmpty())
        throw Failure{MciError::BadParameter};
    if (is(verb, "play")) {
        if (!d->cd) {
            audio::play(d->stream, false);
            return;
        }
        // Read even when a track was sought before, so an empty drive gives NoDisc and not
        // DriveFailed.
        const QList<CdTrack> toc = tracksOf(*d);
        // The track sought stays set after playing, so a second "play" starts from it again. 0
        // means none was sought.
        const int track = d->track ? d->track : firstAudioTrack(toc);
        if (!d->drive->playFrom(track))
            throw Failure{MciError::DriveFailed};
        return;
    }
    // stop
    if (!d->cd) {
        audio::stop(d->stream);
        return;
    }
    if (!d->drive->discPresent())
        throw Failure{MciError::NoDisc};
    if (!d->drive->stop())
        throw Failure{MciError::DriveFailed};
}

} // namespace

// Returns 1 when the command was carried out and 0 when it failed; without an error handler the 0
// is the only sign.
long audio::mciInterpret(const QString& command)
{
    try {
        run(tokenize(command));
        return 1;
    } catch (const Failure& f) {
        if (ms().errorHandler)
            ms().errorHandler(errorTextOf(f.error));
        return 0;
    }
}

void setMciErrorHandler(std::function<void(const QString& text)> handler) { ms().errorHandler = std::move(handler); }

// Used by the next "open cdaudio"; a device already open keeps its drive. A null letter brings
// back the search of the drive table.
void setCdAudioDrive(QChar letter) { ms().cdLetter = letter.toUpper(); }

// Forgets the chosen drive letter too, so it must be set again afterwards; the error handler stays
// installed.
void audio::mciCloseAll()
{
    ms().devices.clear();
    ms().cdLetter = QChar();
}

} // namespace platform
