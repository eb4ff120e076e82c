// Output device counts for the start-up checks.
#include "TestMachine.h"

#include "platform/Sound.h"

using namespace platform;
using corvtest::MachineTest;

namespace {

using SoundTest = MachineTest;

TEST_F(SoundTest, CountsComeFromTheAudioSystemUnlessFixed)
{
    // The test machine runs SDL's dummy driver, which has its default device.
    EXPECT_GE(waveOutGetNumDevs(), 1);
    // The MIDI count depends on what the host offers, so both 0 and 1 pass here. Exact values are
    // checked only once the override below fixes them.
    const int midi = midiOutGetNumDevs();
    EXPECT_TRUE(midi == 0 || midi == 1);

    // An empty second value leaves the MIDI count to be worked out, and it follows the wave count
    // down to 0. With (2, 1) both counts are fixed and come back as given.
    setSoundDeviceOverride(0, std::nullopt);
    EXPECT_EQ(waveOutGetNumDevs(), 0);
    EXPECT_EQ(midiOutGetNumDevs(), 0) << "no synthesizer without a device to play on";
    setSoundDeviceOverride(2, 1);
    EXPECT_EQ(waveOutGetNumDevs(), 2);
    EXPECT_EQ(midiOutGetNumDevs(), 1);
}

} // namespace

// ---- The wave call and the MCI interpreter --------------------------------------------------

#include <QElapsedTimer>
#include <QThread>
#include <SDL.h>
#include <csignal>
#include <cstring>

#include "RecordingSound.h"
#include "UiSeams.h"
#include "platform/CdAudio.h"
#include "platform/Error.h"
#include "platform/Paths.h"

namespace {

using corvtest::UiSeams;

// A short wave file: 16-bit mono silence.
QByteArray waveBytes(int frames = 800)
{
    // RIFF stores its numbers little-endian and the two lambdas append the bytes as they lie in
    // memory, so this helper relies on a little-endian host.
    QByteArray b("RIFF");
    auto u32 = [&](quint32 v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { b.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, then 2 bytes a frame. The default 800 frames give 1636 here, in
    // a file of 1644 bytes.
    u32(36 + frames * 2);
    b += "WAVEfmt ";
    // In order: chunk length 16, PCM, one channel, 8000 frames a second, 16000 bytes a second, 2
    // bytes a frame, 16 bits a sample. The byte rate must stay rate times frame size if one of
    // them changes. 800 frames last a tenth of a second.
    u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    b += "data";
    u32(frames * 2);
    b += QByteArray(frames * 2, '\0');
    return b;
}

// One note, a format-0 MIDI file.
const QByteArray kMidi = QByteArray::fromHex("4d546864000000060000000100604d54726b0000000c00903c40604080"
                                              "3c0000ff2f00");

// Gives each test one wave device, one MIDI device, a fake CD drive behind E: and a set of good
// and bad sound files. Tests send command strings through run or expectResults, which also check
// the message boxes, and steer the drive through cd.
class InterpreterTest : public MachineTest {
protected:
    void SetUp() override
    {
        corvtest::RecordingSound::useRealServices();
        // Fixed counts keep the results independent of the host's hardware. The test for a missing
        // MIDI output overrides this again with 0.
        setSoundDeviceOverride(1, 1);
        // No soundfont to load: the MIDI engine stays silent and quick (what is tested here is
        // the interpreter; the end-to-end test plays real MIDI).
        qputenv("SDL_SOUNDFONTS", QByteArray(machine.hostRoot().toUtf8() + "/none.sf2"));
        cd = corvtest::installFakeCdDrive();
        machine.addDrive(DriveInfo{'E', machine.hostRoot() + "/no-mount", DriveType::CdRom, {}, 0, {}});
        machine.writeFile("C:\\Sounds\\tone.wav", waveBytes());
        machine.writeFile("C:\\Sounds\\tune.mid", kMidi);
        // Contents and extensions are swapped in these two files, so a test can tell that the data
        // decides and not the name. The cut file ends after its first four bytes.
        machine.writeFile("C:\\Sounds\\renamed.mid", waveBytes());
        machine.writeFile("C:\\Sounds\\renamed.wav", kMidi);
        machine.writeFile("C:\\Sounds\\cut.wav", "RIFF");
        // This file really exists, quotes and all. When its open command fails, the cause is
        // therefore the parsing of the command and not a missing file.
        machine.writeFile("C:\\Mes sons\\été \"x\".mid", kMidi);
        machine.writeFile("C:\\Mes sons\\été.mid", kMidi);
    }
    // Runs commands; returns their results and the texts of the boxes they showed.
    std::vector<long> run(const QStringList& commands)
    {
        // A result of 0 must come with exactly one new box, any other result with none. Callers
        // that expect a failure have to supply the box's answer first, as expectResults does.
        std::vector<long> out;
        for (const QString& c : commands) {
            // Boxes pile up over the whole test, so each command is measured against the count
            // just before it.
            const size_t before = UiSeams::msgBoxes().size();
            out.push_back(mciExecute(c));
            if (out.back() == 0) {
                EXPECT_EQ(UiSeams::msgBoxes().size(), before + 1) << c.toStdString();
                // EXPECT_EQ does not stop the test, so without this check back() could be called
                // on an empty list after a failure.
                if (UiSeams::msgBoxes().size() > before) {
                    EXPECT_EQ(UiSeams::msgBoxes().back().buttons, 48 + 4096) << "exclamation, system modal";
                    EXPECT_EQ(UiSeams::msgBoxes().back().title, "Corvala") << "the program's title";
                }
            } else {
                EXPECT_EQ(UiSeams::msgBoxes().size(), before) << c.toStdString();
            }
        }
        return out;
    }
    // Takes one expected value per command, and the two lists must be equally long because
    // expected is indexed unchecked. Only zero against non-zero is compared.
    void expectResults(const QStringList& commands, const std::vector<long>& expected)
    {
        for (int i = 0; i < commands.size(); ++i) {
            // The answer has to be in place before the command runs, since the box is shown inside
            // mciExecute.
            if (!expected[size_t(i)])
                UiSeams::answerMsgBox(ui::kOK);
            EXPECT_EQ(run({commands[i]}).at(0) != 0, expected[size_t(i)] != 0) << commands[i].toStdString();
        }
    }
    // The environment belongs to the whole process, so the variable would otherwise reach the
    // tests that run after this one.
    void TearDown() override { qunsetenv("SDL_SOUNDFONTS"); }
    // State shared with the fake drive: tests set the disc, its tracks and the failures here, and
    // read back in log what the drive was told to do.
    std::shared_ptr<corvtest::FakeCdState> cd;
};

TEST_F(InterpreterTest, TheWaveCallPlaysOnlyWaveFiles)
{
    struct Case {
        const char* name;
        int flags;
        long result;
    } cases[] = {
        {"C:\\Sounds\\tone.wav", 11, 1},
        {"C:\\SOUNDS\\TONE.WAV", 3, 0},   // another spelling names no file
        {"C:\\Sounds\\missing.wav", 3, 0},
        {"C:\\Sounds\\renamed.wav", 3, 0},   // a MIDI file under a wave name
        {"C:\\Sounds\\cut.wav", 3, 0},
        {"Q:\\nowhere.wav", 3, 0},
        {"", 3, 1},                          // stops
    };
    for (const Case& c : cases)
        EXPECT_EQ(sndPlaySoundA(QString::fromUtf8(c.name), c.flags), c.result) << c.name;
    // The wave call reports failure by its result alone. Five of the cases return 0 and still show
    // no box, unlike mciExecute.
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

// A host ends a screen saver with SIGTERM: once a sound plays, the audio system must not have
// taken SIGTERM, SIGINT or SIGHUP over (they keep their default action: the program ends).
TEST_F(InterpreterTest, PlayingASoundLeavesTheSignalsToTheProgram)
{
    const int endSignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction saved[3] {};
    for (int i = 0; i < 3; ++i) {
        // A test runner may itself have been started with one of these signals ignored, as nohup
        // does with SIGHUP. Setting the default first gives a known state to compare with, and
        // saved keeps the old one for the end.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigaction(endSignals[i], &dfl, &saved[i]);
    }
    ASSERT_EQ(sndPlaySoundA("C:\\Sounds\\tone.wav", 11), 1);
    // The engine opens the device on its own thread.
    QElapsedTimer t;
    t.start();
    // Looking at the signals before SDL is up would prove nothing, as it would have had no chance
    // to change them. The wait polls every 10 ms and gives up after 5 seconds.
    while (!SDL_WasInit(SDL_INIT_AUDIO) && t.elapsed() < 5000)
        QThread::msleep(10);
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_AUDIO)) << "the sound never started";
    for (int i = 0; i < 3; ++i) {
        struct sigaction now {};
        // A null new action only reads the current one and changes nothing.
        sigaction(endSignals[i], nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << strsignal(endSignals[i]);
    }
    closeAllSound();
    for (int i = 0; i < 3; ++i)
        sigaction(endSignals[i], &saved[i], nullptr);
}

TEST_F(InterpreterTest, MidiFilesOpenPlayStopAndCloseUnderTheirAlias)
{
    const QString open = QStringLiteral("open \"C:\\Sounds\\tune.mid\" type sequencer alias MIDIFile");
    // The third command fails because the alias is still open, the sixth because the close before
    // it freed the name. "stop midifile" succeeds, so aliases match in any case, and the last two
    // show that a closed alias can be used again.
    expectResults({open, "play MIDIFile", open, "stop midifile", "close MIDIFile", "close MIDIFile", open, "close MIDIFile"},
                  {1, 1, 0, 1, 1, 0, 1, 1});
}

TEST_F(InterpreterTest, BadOpensFailWithTheirOwnBox)
{
    // A stray word such as "wait" and an alias without its value share one text. A name with a
    // quote inside and one without its closing quote share another, so name faults stay apart from
    // keyword faults.
    struct Case {
        QString command;
        QString text;
    } cases[] = {
        {"open \"C:\\Sounds\\missing.mid\" type sequencer alias MIDIFile", "The sound file cannot be found or cannot be read."},
        {"open \"C:\\Sounds\\renamed.mid\" type sequencer alias MIDIFile", "The file is not a MIDI file, or it is damaged."},
        // A quote inside the name ends the token early: the rest is no keyword.
        {QString::fromUtf8("open \"C:\\Mes sons\\été \"x\".mid\" type sequencer alias MIDIFile"),
         "The sound file name is not valid. Put it in double quotes; it cannot hold a double quote."},
        {"open \"C:\\Sounds\\tune.mid\" type sequencer alias MIDIFile wait", "The sound command holds a keyword or value that is not recognized here."},
        {"open \"C:\\Sounds\\tune.mid\" type sequencer alias", "The sound command holds a keyword or value that is not recognized here."},
        {"open \"C:\\Sounds\\tune.mid", "The sound file name is not valid. Put it in double quotes; it cannot hold a double quote."},
        {"delete everything", "The sound command is not recognized."},
        {"play Nobody", "No sound device is open under that name."},
    };
    for (const Case& c : cases) {
        UiSeams::answerMsgBox(ui::kOK);
        EXPECT_EQ(mciExecute(c.command), 0) << c.command.toStdString();
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, c.text) << c.command.toStdString();
        EXPECT_EQ(UiSeams::msgBoxes().back().title, "Corvala") << c.command.toStdString();
    }
    // No device was left open by any of them.
    expectResults({"open \"C:\\Sounds\\tune.mid\" type sequencer alias MIDIFile", "close MIDIFile"}, {1, 1});
}

TEST_F(InterpreterTest, NamesWithBlanksAndOtherLettersOpen)
{
    expectResults({QString::fromUtf8("open \"C:\\Mes sons\\été.mid\" type sequencer alias MIDIFile"), "close MIDIFile"}, {1, 1});
}

TEST_F(InterpreterTest, WithoutAMidiOutputMidiFilesDoNotOpen)
{
    // The wave device stays and the file is a good one, so only the MIDI count of 0 can make this
    // open fail.
    setSoundDeviceOverride(1, 0);
    UiSeams::answerMsgBox(ui::kOK);
    EXPECT_EQ(mciExecute("open \"C:\\Sounds\\tune.mid\" type sequencer alias MIDIFile"), 0);
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt,
              "No MIDI output is available: there is no sound device or no General MIDI soundfont.");
}

TEST_F(InterpreterTest, TheCdPlaysFromTheTrackSoughtToTheEnd)
{
    cd->toc = {{1, false}, {2, true}, {3, true}, {4, true}};
    // Seeking adds nothing to the drive's log. It sets the track that the next play starts from,
    // which is why "seek to 3" shows up as "play 3".
    expectResults({"open cdaudio alias CDTrack", "set CDTrack time format tmsf", "seek CDTrack to 3", "play CDTrack",
                   "stop CDTrack", "seek CDTrack to start", "play CDTrack", "close CDTrack"},
                  {1, 1, 1, 1, 1, 1, 1, 1});
    // The data track 1 is skipped by "start".
    EXPECT_EQ(cd->log, (QStringList{"play 3", "stop", "play 2"}));
}

TEST_F(InterpreterTest, CdFailuresReportAndLeaveTheAliasUsable)
{
    // Track 9 is not on the disc, so that seek fails while track 4 is accepted. The final close
    // succeeds, which shows that three failures did not cost the alias.
    cd->playFails = true;
    expectResults({"open cdaudio alias CDTrack", "set CDTrack time format tmsf", "seek CDTrack to 9", "seek CDTrack to 4",
                   "play CDTrack", "set CDTrack door sideways", "close CDTrack"},
                  {1, 1, 0, 1, 0, 0, 1});
    // An empty drive still opens. Seek, play and stop fail for want of a disc, but the door
    // command needs none and reaches the drive.
    cd->disc = false;
    expectResults({"open cdaudio alias CDTrack", "seek CDTrack to start", "play CDTrack", "stop CDTrack", "set CDTrack door closed",
                   "close CDTrack"},
                  {1, 0, 0, 0, 1, 1});
    EXPECT_EQ(cd->log.back(), "close tray");
    // With the device gone the open itself fails, so no alias exists and the close fails too.
    cd->deviceMissing = true;
    expectResults({"open cdaudio alias CDTrack", "close CDTrack"}, {0, 0});
}

TEST_F(InterpreterTest, ACdDriveIsReadyWhenItsDeviceReportsADisc)
{
    // Only this flag changes between the two halves, so readiness must be asked of the device on
    // each call and not remembered.
    cd->disc = false;
    EXPECT_FALSE(Drives::isReady('E'));
    EXPECT_THROW(Drives::setCurrentDrive('E'), Error);
    cd->disc = true;
    EXPECT_TRUE(Drives::isReady('E'));
    Drives::setCurrentDrive('E');
    EXPECT_EQ(Drives::currentDir(), "E:\\");
}

TEST(CdDriveTable, TheDeviceOfACdDriveIsKeptInTheTable)
{
    corvtest::TestMachine machine;
    machine.addDrive(DriveInfo{'F', machine.hostRoot(), DriveType::CdRom, "DISC", 0, "/dev/sr1"});
    Drives::load();
    // The next line dereferences the result, so the test has to stop here if the drive is not
    // found.
    ASSERT_TRUE(Drives::find('F'));
    EXPECT_EQ(Drives::find('F')->device, "/dev/sr1");
    // Without a device node the kernel's drive cannot be opened: no drive, no crash.
    machine.addDrive(DriveInfo{'G', machine.hostRoot() + "/none", DriveType::CdRom, {}, 0, machine.hostRoot() + "/no-device"});
    EXPECT_EQ(openCdDrive('G'), nullptr);
    EXPECT_FALSE(Drives::isReady('G'));
}

} // namespace
