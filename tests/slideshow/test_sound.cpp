// The sound of a show: the commands sent when the view loads a show and when it unloads.
#include <QImage>

#include "RecordingSound.h"
#include "SlideTestSupport.h"
#include "platform/Paths.h"
#include "slideshow/FullViewFrm.h"
#include "slideshow/SlideShowFile.h"

using corvtest::RecordingSound;
using corvtest::UiSeams;
using namespace slidetest;

namespace {

// The tests put the sound settings into globals, run a two-slide show through FullViewFrm and
// compare the commands that RecordingSound logged, as text, with the expected ones. SetUp marks
// wave, MIDI and CD hardware as present, so a test switches off just what it wants missing. play()
// splits the log into started and stopped; tests that must act between opening and unloading drive
// the view themselves.
class SoundTest : public SlideTest {
protected:
    void SetUp() override
    {
        SlideTest::SetUp();
        // Kept in the fixture so that a test can take the disc out after SetUp.
        cd = corvtest::installFakeCdDrive();
        // The CD drive's folder does not exist: an audio CD has nothing to mount.
        machine.addDrive(platform::DriveInfo{'E', machine.hostRoot() + "/no-mount", platform::DriveType::CdRom, {}, 0, {}});
        machine.makeDir(QStringLiteral("C:\\Shows"));
        platform::Drives::setCurrentDrive('C');
        platform::Drives::setCurrentDir(QStringLiteral("C:\\Shows"));
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(Qt::gray);
        img.save(machine.host(QStringLiteral("C:\\Shows\\s0.bmp")), "BMP");
        img.save(machine.host(QStringLiteral("C:\\Shows\\s1.bmp")), "BMP");
        ClearSlideList();
        gSlideFile[0] = QStringLiteral("C:\\Shows\\s0.bmp");
        gSlideFile[1] = QStringLiteral("C:\\Shows\\s1.bmp");
        gFullViewIsShow = platform::True;
        gShowStartedDirect = platform::False;
        gHasWaveOut = platform::True;
        gHasMidiOut = platform::True;
        gHasCdRom = platform::True;
        gCdRomDriveLetter = QStringLiteral("E:\\");
    }
    // Opens the show, records the start, ends the show, records the stop.
    void play()
    {
        // Cleared before opening and again before unloading, so that started holds nothing from
        // before the show and stopped nothing from its start.
        sound().clear();
        FullViewFrm::instance().Show();
        started = sound().calls();
        sound().clear();
        FullViewFrm::instance().FormUnload();
        stopped = sound().calls();
    }
    static RecordingSound& sound() { return RecordingSound::instance(); }
    std::shared_ptr<corvtest::FakeCdState> cd;
    QStringList started, stopped;
};

const QString kOpenCd = QStringLiteral("mci open cdaudio alias CDTrack");
// In the tmsf format a position begins with the track, so "seek to 3" goes to track 3. The format
// therefore has to be set before the seek.
const QString kTmsf = QStringLiteral("mci set CDTrack time format tmsf");
const QString kPlayCd = QStringLiteral("mci play CDTrack");
const QString kStopCd = QStringLiteral("mci stop CDTrack");
const QString kCloseCd = QStringLiteral("mci close CDTrack");

// Whole lists are compared, so a missing, extra or misplaced command fails the row. play() is not
// used because mSoundOpenFailed has to be read between opening and unloading.
TEST_F(SoundTest, StartAndStopSendTheCommandsInOrder)
{
    const QString openMid = QStringLiteral("mci open \"C:\\Shows\\tune.mid\" type sequencer alias MIDIFile");
    // Mode 1 plays the file and mode 2 the CD, where track 0 means from the start; mode 0 is
    // silent even with a file set. openFailed is the mSoundOpenFailed expected after the start.
    struct Case {
        const char* name;
        int mode;
        QString file;
        int track;
        bool loop;
        bool midiOut;
        QString failing;          // commands starting so fail
        QStringList start, stop;
        bool openFailed;
    };
    // A looping wave expects 11 as its last number, one played once expects 3. For the CD, looping
    // decides what a failed seek does: the looping row still plays and later sends stop and close,
    // while the once row ends at the seek, sets openFailed and later sends only close. The failed
    // command itself is logged too. A CD that does not open is still closed; a MIDI file that does
    // not open is not.
    const Case cases[] = {
        {"wave looping", 1, "C:\\Shows\\a.wav", 0, true, true, {}, {"snd C:\\Shows\\a.wav 11"}, {"snd  3"}, false},
        {"wave once, lower case", 1, "C:\\Shows\\a.wav", 0, false, true, {}, {"snd C:\\Shows\\a.wav 3"}, {"snd  3"}, false},
        {"wave, upper case", 1, "C:\\Shows\\A.WAV", 0, false, true, {}, {"snd C:\\Shows\\A.WAV 3"}, {"snd  3"}, false},
        {"midi plays once even looping", 1, "C:\\Shows\\tune.mid", 0, true, true, {}, {openMid, "mci play MIDIFile"},
         {"mci stop MIDIFile", "mci close MIDIFile"}, false},
        {"midi without a MIDI output", 1, "C:\\Shows\\tune.mid", 0, false, false, {}, {}, {}, false},
        {"a .MIDI name is silent", 1, "C:\\Shows\\tune.MIDI", 0, false, true, {}, {}, {}, false},
        {"a .RMI name is silent", 1, "C:\\Shows\\tune.rmi", 0, false, true, {}, {}, {}, false},
        {"midi that does not open", 1, "C:\\Shows\\tune.mid", 0, false, true, "open", {openMid}, {}, true},
        // A failed stop still closes the alias, so the next show can open it.
        {"midi whose stop fails", 1, "C:\\Shows\\tune.mid", 0, false, true, "stop", {openMid, "mci play MIDIFile"},
         {"mci stop MIDIFile", "mci close MIDIFile"}, false},
        {"CD track 3 once", 2, {}, 3, false, true, {}, {kOpenCd, kTmsf, "mci seek CDTrack to 3", kPlayCd}, {kStopCd, kCloseCd}, false},
        {"CD all tracks once", 2, {}, 0, false, true, {}, {kOpenCd, kTmsf, "mci seek CDTrack to start", kPlayCd},
         {kStopCd, kCloseCd}, false},
        {"CD track 3 looping", 2, {}, 3, true, true, {}, {kOpenCd, kTmsf, "mci seek CDTrack to 3", kPlayCd}, {kStopCd, kCloseCd}, false},
        {"CD looping does not check the set-up", 2, {}, 0, true, true, "seek", {kOpenCd, kTmsf, "mci seek CDTrack to start", kPlayCd},
         {kStopCd, kCloseCd}, false},
        {"CD once, time format fails", 2, {}, 3, false, true, "set", {kOpenCd, kTmsf}, {kCloseCd}, true},
        {"CD once, seek fails", 2, {}, 3, false, true, "seek", {kOpenCd, kTmsf, "mci seek CDTrack to 3"}, {kCloseCd}, true},
        {"CD that does not open", 2, {}, 3, true, true, "open", {kOpenCd}, {kCloseCd}, true},
        {"CD whose stop fails", 2, {}, 1, false, true, "stop", {kOpenCd, kTmsf, "mci seek CDTrack to 1", kPlayCd}, {kStopCd, kCloseCd}, false},
        {"another mode counts as CD", 7, {}, 2, false, true, {}, {kOpenCd, kTmsf, "mci seek CDTrack to 2", kPlayCd}, {kStopCd, kCloseCd}, false},
        {"no sound", 0, "C:\\Shows\\a.wav", 0, true, true, {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder drops the failing command of the row before, which would otherwise upset
        // this row too.
        sound() = RecordingSound();
        if (!c.failing.isEmpty())
            sound().failCommand(c.failing);
        gSoundMode = qint16(c.mode);
        gSoundFile = c.file;
        gCDTrack = qint16(c.track);
        gSoundLoop = platform::CBoolInt(c.loop);
        gHasMidiOut = platform::CBoolInt(c.midiOut);
        bool openFailed = false;
        // The failing command is already set here, so the failure rows rely on clear() emptying
        // only the log.
        sound().clear();
        FullViewFrm::instance().Show();
        started = sound().calls();
        openFailed = FullViewFrm::instance().mSoundOpenFailed;
        sound().clear();
        FullViewFrm::instance().FormUnload();
        // This stops the whole test, as a view left loaded would spoil the rows that follow.
        ASSERT_FALSE(FullViewFrm::isLoaded());
        EXPECT_EQ(started, c.start);
        EXPECT_EQ(sound().calls(), c.stop);
        EXPECT_EQ(openFailed, c.openFailed);
    }
    // Checked once for the whole table: even the rows with a failed open show the user no message.
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

// A CD that does not open still gets an open and a close command; with no disc in the drive,
// nothing is sent at all.
TEST_F(SoundTest, ACdDriveWithoutADiscPlaysSilentlyAndSendsNothing)
{
    gSoundMode = 2;
    gCDTrack = 3;
    cd->disc = false;
    play();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(stopped.isEmpty());
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
    // The show's folder stays the current folder.
    EXPECT_EQ(platform::Drives::currentDir(), "C:\\Shows");
}

TEST_F(SoundTest, AnAudioCdMakesItsDriveReadyAndTheShowsFolderStaysCurrent)
{
    gSoundMode = 2;
    play();
    // value(0) gives an empty string for an empty list, so a silent show fails here instead of
    // reading out of range.
    EXPECT_EQ(started.value(0), kOpenCd);
    EXPECT_EQ(platform::Drives::currentDir(), "C:\\Shows");
}

TEST_F(SoundTest, WithoutACdDriveTheCdSoundIsSilent)
{
    gSoundMode = 2;
    // The E: drive is still on the machine; the flag alone must silence the CD.
    gHasCdRom = platform::False;
    play();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(stopped.isEmpty());
}

TEST_F(SoundTest, ASinglePictureHasNoSound)
{
    gSoundMode = 1;
    gSoundFile = QStringLiteral("C:\\Shows\\a.wav");
    gFullViewIsShow = platform::False;
    gFullViewImage = QStringLiteral("C:\\Shows\\s0.bmp");
    // Registered first because the modal Show below returns only once the form has closed.
    UiSeams::answerModalForm(QStringLiteral("FullViewFrm"), [](ui::Form& f) { f.Unload(); });
    FullViewFrm::instance().Show(ui::kModal);
    EXPECT_TRUE(sound().calls().isEmpty());
}

TEST_F(SoundTest, TheSoundStopsWhenTheShowGoesToTheDescriptionEditor)
{
    FakeEditor editor;
    setSlideEditorLink(&editor);
    gSoundMode = 1;
    gSoundFile = QStringLiteral("C:\\Shows\\a.wav");
    gSoundLoop = platform::True;
    FullViewFrm::instance().Show();
    sound().clear();
    EditDescriptionFromShow();
    EXPECT_FALSE(FullViewFrm::isLoaded());
    EXPECT_EQ(sound().calls(), QStringList{"snd  3"});
    EXPECT_EQ(editor.descriptionEditorShown, 1);
}

} // namespace
