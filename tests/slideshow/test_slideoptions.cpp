// The Slide Show Options dialog, opened as the editor opens it, used with real clicks.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <optional>
#include <sys/stat.h>

#include "LnkBuilder.h"
#include "OtherVolume.h"
#include "RecordingSound.h"
#include "SlideTestSupport.h"
#include "app/Settings.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "slideshow/BrowseWavFrm.h"
#include "slideshow/SlideOptionsFrm.h"
#include "ui/Controls.h"
#include "ui/ListControls.h"
#include "ui/PictureBox.h"

using corvtest::RecordingSound;
using corvtest::UiSeams;
using namespace slidetest;

namespace {

// Clicks 6 pixels from the left edge at half height, which is on the mark of a check box or option
// button. The centre of a wide control with a short caption could miss the part that reacts.
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2)); }

// A fixture that runs the options dialog through OpenSlideOptions and plays the user from inside
// the modal call. Tests set the globals, pass open() a function that clicks in the dialog, and
// afterwards compare the globals, the settings file, the recorded sound commands and the message
// boxes. Sound output and a CD drive E: are present unless a test takes them away.
class OptionsTest : public SlideTest {
protected:
    void SetUp() override
    {
        SlideTest::SetUp();
        // Kept so that a test can take out the disc while the dialog is open.
        cd = corvtest::installFakeCdDrive();
        // The same letter as in gCdRomDriveLetter below, which the message about a missing disc
        // names.
        machine.addDrive(platform::DriveInfo{'E', machine.hostRoot() + "/no-mount", platform::DriveType::CdRom, {}, 0, {}});
        machine.makeDir(QStringLiteral("C:\\Shows\\music"));
        platform::Drives::setCurrentDrive('C');
        platform::Drives::setCurrentDir(QStringLiteral("C:\\Shows"));
        gHasWaveOut = platform::True;
        gHasCdRom = platform::True;
        gCdRomDriveLetter = QStringLiteral("E:\\");
        gLoopSlideShow = platform::True;
        gSlideInterval = 5;
    }
    // Opens the dialog as the editor's Options command does; the action plays the user.
    void open(const std::function<void(SlideOptionsFrm&)>& action, int slides = 3)
    {
        // Queued first, since OpenSlideOptions returns only after the dialog has closed. For the
        // same reason the lambda can hold its captures by reference.
        UiSeams::answerModalForm(QStringLiteral("SlideOptionsFrm"), [&](ui::Form& f) {
            auto& d = static_cast<SlideOptionsFrm&>(f);
            action(d);
            // Most actions close the dialog themselves with OK or Cancel. The check comes before d
            // is touched, because d is no longer valid once the form is unloaded.
            if (SlideOptionsFrm::isLoaded())
                d.Unload();
        });
        OpenSlideOptions(slides);
    }
    static QString iniValue(const QString& key)
    {
        return platform::GetPrivateProfileString(QStringLiteral("Tessaly"), key, QStringLiteral("<none>"), SettingsFilePath());
    }
    static RecordingSound& sound() { return RecordingSound::instance(); }
    std::shared_ptr<corvtest::FakeCdState> cd;
};

TEST_F(OptionsTest, TheEditorsOpeningWaitsWhileBusyAndElseCountsTheSlides)
{
    // The hourglass stands for a busy program: the call returns without opening the dialog, and no
    // answer is queued for one.
    ui::Screen::setMousePointer(ui::kHourglass);
    OpenSlideOptions(4); // no dialog expected
    EXPECT_TRUE(UiSeams::modalForms().isEmpty());
    ui::Screen::setMousePointer(ui::kDefault);

    open([](SlideOptionsFrm& d) {
        // The number of slides passed in is already in gSlideCount when the dialog shows.
        EXPECT_EQ(gSlideCount, 4);
        EXPECT_EQ(d.Caption(), "Slide Show Options");
    }, 4);
    EXPECT_EQ(UiSeams::modalForms(), QStringList{"SlideOptionsFrm"});
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(OptionsTest, LoadShowsTheSettingsAndOkStoresThem)
{
    gSoundMode = 1;
    gSoundFile = QStringLiteral("C:\\Shows\\a.wav");
    gSoundLoop = platform::True;
    gCDTrack = 7;
    gRandomSlides = platform::True;
    gShowToolbar = platform::True;
    gShowDescription = platform::True;
    open([](SlideOptionsFrm& d) {
        // Entry 0 is "No Timer" and entries 1 to 60 are the seconds, so the list index is the
        // interval itself.
        EXPECT_EQ(d.ComboInterval->ListCount(), 61);
        EXPECT_EQ(d.ComboInterval->List(1), "1 second");
        EXPECT_EQ(d.ComboInterval->List(60), "60 seconds");
        // Entry 0 is "All Tracks" and is followed by 99 tracks, so here too the index equals the
        // stored number.
        EXPECT_EQ(d.ComboCD->ListCount(), 100);
        EXPECT_EQ(d.ComboCD->List(99), "Track 99");
        EXPECT_EQ(d.ComboInterval->Text(), "5 seconds");
        EXPECT_EQ(d.ComboCD->Text(), "Track 7");
        // gSoundMode 0, 1 and 2 belong to Option1 (no sound), Option2 (sound file) and Option3 (CD
        // audio).
        EXPECT_TRUE(d.Option2->Value());
        EXPECT_TRUE(d.txtWavFile->isEnabled());
        EXPECT_FALSE(d.ComboCD->isEnabled());
        EXPECT_EQ(d.txtWavFile->Text(), "C:\\Shows\\a.wav");
        EXPECT_EQ(d.CheckLoopSound->Value(), ui::kChecked);
        EXPECT_EQ(d.CheckRandom->Value(), ui::kChecked);
        EXPECT_EQ(d.CheckToolbar->Value(), ui::kChecked);
        EXPECT_EQ(d.CheckShowFilenames->Value(), ui::kUnchecked);
        // This box means "play once", the reverse of gLoopSlideShow: the fixture turns looping on,
        // so the box is clear.
        EXPECT_EQ(d.CheckLoopShow->Value(), ui::kUnchecked);
        // The user: CD audio, track 2, 10 seconds, file names on, toolbar off.
        click(d.Option3);
        d.ComboCD->setListIndex(2);
        d.ComboInterval->setListIndex(10);
        click(d.CheckShowFilenames);
        click(d.CheckToolbar);
        click(d.CmdOK);
    });
    EXPECT_EQ(gSoundMode, 2);
    EXPECT_EQ(gCDTrack, 2);
    EXPECT_EQ(gSlideInterval, 10);
    EXPECT_EQ(gShowFilenames, platform::True);
    EXPECT_EQ(gShowToolbar, platform::False);
    // Settings the user did not touch have to come back from the dialog unchanged.
    EXPECT_EQ(gRandomSlides, platform::True);
    EXPECT_EQ(gLoopSlideShow, platform::True);
    // Set because the dialog was opened with three slides; without slides OK leaves it alone.
    EXPECT_EQ(gSlideShowChanged, platform::True);
    EXPECT_EQ(iniValue("SoundMode"), "2");
    EXPECT_EQ(iniValue("CDTrack"), "2");
    // Switches are written to the file as words, the mode and the track as digits.
    EXPECT_EQ(iniValue("ShowToolbar"), "False");
    EXPECT_FALSE(SlideOptionsFrm::isLoaded());
}

TEST_F(OptionsTest, CancelAndTheCloseBoxKeepTheSettings)
{
    gSoundFile = QStringLiteral("music\\a.mid");
    for (bool closeBox : {false, true}) {
        open([&](SlideOptionsFrm& d) {
            click(d.CheckShowFilenames);
            click(d.Option2);
            if (closeBox)
                d.closeByUser();
            else
                click(d.CmdCancel);
        });
        EXPECT_EQ(gShowFilenames, 0);
        EXPECT_EQ(gSoundMode, 0);
        EXPECT_EQ(gSoundFile, "music\\a.mid");
        EXPECT_EQ(gSlideShowChanged, 0);
        // The key is still absent, so leaving without OK wrote nothing at all, not even the old
        // value.
        EXPECT_EQ(iniValue("SoundMode"), "<none>");
    }
}

TEST_F(OptionsTest, ARelativeSoundFileIsShownInTheFolderOfTheEditorsShow)
{
    FakeEditor editor;
    setSlideEditorLink(&editor);
    // A relative name is joined to the folder of the show, or to the current folder C:\Shows when
    // the show's name has no folder. A full path is shown as it is. An empty name stays empty and
    // must not turn into the bare folder.
    struct Case {
        QString showFile, sound, shown;
    } cases[] = {
        {"D:\\Elsewhere\\trip.cvq", "music\\a.mid", "D:\\Elsewhere\\music\\a.mid"},
        {"Untitled.cvq", "music\\a.mid", "C:\\Shows\\music\\a.mid"},  // the current folder
        {"D:\\Elsewhere\\trip.cvq", "C:\\Sounds\\b.wav", "C:\\Sounds\\b.wav"},
        {"Untitled.cvq", "", ""},
        {"D:\\Elsewhere\\trip.cvq", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound.toStdString());
        editor.filename = c.showFile;
        gSoundFile = c.sound;
        open([&](SlideOptionsFrm& d) {
            EXPECT_EQ(d.txtWavFile->Text(), c.shown);
            click(d.CmdCancel);
        });
        EXPECT_EQ(gSoundFile, c.sound); // changes on OK only
    }
    // OK stores the shown text, also with "No sound" selected: no sound file stays empty, and
    // a folder stored by an earlier run becomes empty.
    editor.filename = QStringLiteral("Untitled.cvq");
    // The second value is a folder ending in a backslash, with no file name after it.
    for (const QString& stored : {QString(), QStringLiteral("C:\\Shows\\")}) {
        gSoundFile = stored;
        open([](SlideOptionsFrm& d) { click(d.CmdOK); });
        EXPECT_EQ(gSoundFile, "");
        EXPECT_EQ(gSoundMode, 0);
    }
}

TEST_F(OptionsTest, ValuesTheListsDoNotOfferSelectTheNearestEntry)
{
    // The two lists treat a number that is too high differently: track 150 falls back to entry 0,
    // "All Tracks", while interval 90 becomes the last entry, 60 seconds. Negative numbers go to
    // entry 0 in both, and 99 and 60 are the highest values that still match.
    struct Case {
        int track, interval;
        QString trackShown, intervalShown;
    } cases[] = {
        {150, 90, "All Tracks", "60 seconds"},
        {-2, -3, "All Tracks", "No Timer"},
        {99, 60, "Track 99", "60 seconds"},
    };
    for (const Case& c : cases) {
        gCDTrack = qint16(c.track);
        gSlideInterval = qint16(c.interval);
        open([&](SlideOptionsFrm& d) {
            EXPECT_EQ(d.ComboCD->Text(), c.trackShown);
            EXPECT_EQ(d.ComboInterval->Text(), c.intervalShown);
            click(d.CmdCancel);
        });
    }
}

TEST_F(OptionsTest, PlayOnceAndRandomOrderNeverGoTogether)
{
    gRandomSlides = platform::True;
    gLoopSlideShow = platform::False;
    open([](SlideOptionsFrm& d) {
        // A show with random order and play once opens with random order cleared.
        EXPECT_EQ(d.CheckLoopShow->Value(), ui::kChecked);
        // Play once wins: random order is cleared and locked as soon as the dialog opens.
        EXPECT_EQ(d.CheckRandom->Value(), ui::kUnchecked);
        EXPECT_FALSE(d.CheckRandom->isEnabled());
        click(d.CheckLoopShow);
        EXPECT_TRUE(d.CheckRandom->isEnabled());
        // Clearing play once unlocks the box but does not bring the earlier check mark back.
        EXPECT_EQ(d.CheckRandom->Value(), ui::kUnchecked);
        // Checked again so that the space bar below has something to clear.
        click(d.CheckRandom);
        // The space bar on the box toggles it and runs the same rule.
        d.CheckLoopShow->setFocus();
        QTest::keyClick(d.CheckLoopShow, Qt::Key_Space);
        EXPECT_EQ(d.CheckLoopShow->Value(), ui::kChecked);
        EXPECT_EQ(d.CheckRandom->Value(), ui::kUnchecked);
        EXPECT_FALSE(d.CheckRandom->isEnabled());
        click(d.CmdOK);
    });
    EXPECT_EQ(gLoopSlideShow, platform::False);
    EXPECT_EQ(gRandomSlides, platform::False);
}

TEST_F(OptionsTest, TheSoundOptionsEnableTheirControls)
{
    open([](SlideOptionsFrm& d) {
        // Every control is compared for each option, so one left enabled by the option before is
        // found as well as one that stays disabled. The names show up in the failure text.
        const std::vector<std::pair<const char*, QWidget*>> all = {
            {"txtWavFile", d.txtWavFile}, {"CmdBrowse", d.CmdBrowse}, {"CheckLoopSound", d.CheckLoopSound},
            {"ImageSpeaker", d.ImageSpeaker}, {"ComboCD", d.ComboCD}, {"ImageCDROM", d.ImageCDROM},
            {"CmdPlay", d.CmdPlay}, {"CmdStop", d.CmdStop}, {"CmdOpenCD", d.CmdOpenCD}, {"CmdCloseCD", d.CmdCloseCD}};
        struct Case {
            QWidget* option;
            QStringList enabled;
        } cases[] = {
            {d.Option2, {"txtWavFile", "CmdBrowse", "CheckLoopSound", "ImageSpeaker"}},
            {d.Option3, {"CheckLoopSound", "ComboCD", "ImageCDROM", "CmdPlay", "CmdStop", "CmdOpenCD", "CmdCloseCD"}},
            {d.Option1, {}},
        };
        // Option1 comes last because the dialog opens with it selected. Clicked after Option3, it
        // has to switch off controls that are on.
        for (const Case& c : cases) {
            click(c.option);
            for (const auto& [name, w] : all)
                EXPECT_EQ(w->isEnabled(), c.enabled.contains(QString::fromLatin1(name))) << name;
        }
        click(d.CmdCancel);
    });
}

TEST_F(OptionsTest, WithoutAWaveDeviceTheSoundIsDisabledAndOkStoresNoSound)
{
    gHasWaveOut = platform::False;
    gSoundMode = 1;
    open([](SlideOptionsFrm& d) {
        EXPECT_EQ(d.SoundFrame->Caption(), "Sound: (disabled)");
        EXPECT_FALSE(d.Option1->isEnabled());
        EXPECT_FALSE(d.Option2->isEnabled());
        EXPECT_FALSE(d.Option3->isEnabled());
        // The stored mode 1 cannot be played here, so "no sound" is selected, and OK writes that
        // back as mode 0.
        EXPECT_TRUE(d.Option1->Value());
        click(d.CmdOK);
    });
    EXPECT_EQ(gSoundMode, 0);
}

TEST_F(OptionsTest, WithoutACdDriveTheCdChoicesAreDisabledAndAShowsCdSoundIsKept)
{
    gHasCdRom = platform::False;
    gCdRomDriveLetter.clear();
    gSoundMode = 2;
    gCDTrack = 3;
    open([](SlideOptionsFrm& d) {
        for (QWidget* w : std::initializer_list<QWidget*>{d.Option3, d.ComboCD, d.ImageCDROM, d.CmdPlay, d.CmdStop, d.CmdOpenCD, d.CmdCloseCD})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // Option3 is disabled but stays selected, so OK keeps mode 2 and track 3 for a show that
        // was made with CD sound.
        EXPECT_TRUE(d.Option3->Value());
        EXPECT_TRUE(d.Option1->isEnabled());
        EXPECT_TRUE(d.Option2->isEnabled());
        // A click on a disabled button has no effect: neither a message nor a sound command may
        // follow.
        click(d.CmdPlay);
        click(d.CmdOK);
    });
    EXPECT_TRUE(UiSeams::msgBoxes().empty()) << "no drive to name";
    EXPECT_TRUE(sound().calls().isEmpty());
    EXPECT_EQ(gSoundMode, 2);
    EXPECT_EQ(gCDTrack, 3);

    // Another choice made, the CD cannot be chosen again.
    gSoundMode = 0;
    // Now the dialog opens with Option1 selected, and the click on the disabled Option3 must not
    // move the choice.
    open([](SlideOptionsFrm& d) {
        click(d.Option3);
        EXPECT_TRUE(d.Option1->Value());
        EXPECT_FALSE(d.ComboCD->isEnabled());
        click(d.CmdOK);
    });
    EXPECT_EQ(gSoundMode, 0);
}

TEST_F(OptionsTest, OkWithoutSlidesDoesNotMarkTheShowChanged)
{
    // With 0 slides there is no show to mark as changed, yet the options are still saved in the
    // settings file.
    open([](SlideOptionsFrm& d) { click(d.CmdOK); }, 0);
    EXPECT_EQ(gSlideShowChanged, 0);
    EXPECT_EQ(iniValue("SlideInterval"), "5");
}

// The settings file takes nothing: OK says so, naming the file and the system's reason, and
// the options chosen still hold for the run and for the show in the editor.
TEST_F(OptionsTest, OkTellsWhenTheSettingsFileCannotTakeTheOptionsAndKeepsThemForTheRun)
{
    const QString kB = "\r\n\r\n";
    const QString folder = machine.hostProgramDir();
    const QString ini = folder + "/corvala.ini";
    // The exact bytes are kept to compare with the file after the failed save.
    const QByteArray before = "[Tessaly]\r\nSlideInterval=5\r\nShowToolbar=False\r\n";
    struct Case {
        const char* what;
        const char* reason;
    } cases[] = {{"a read-only settings file", "Permission denied"},
                 {"a read-only program folder", "Permission denied"},
                 {"a full file system", "Disk full"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString what = QString::fromLatin1(c.what);
        // Filled only for the case of the full file system, and destroyed at the end of that
        // round.
        std::optional<corvtest::TmpfsMount> volume;
        if (what == "a full file system") {
            // Mounted over the program folder before the settings file is written, so that the
            // file lies on the small volume. 64 KB are quickly filled up.
            volume.emplace(folder, "size=64k,mode=755");
            if (!volume->ok())
                GTEST_SKIP() << "the machine allows no private mount";
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        // The folder is made writable above first, because removing a file takes write permission
        // on its folder. A read-only file left by the round before can be removed, but not written
        // over.
        QFile::remove(ini);
        machine.writeHostFile(ini, before);
        if (what == "a read-only settings file")
            ::chmod(QFile::encodeName(ini).constData(), 0444);
        else if (what == "a read-only program folder")
            ::chmod(QFile::encodeName(folder).constData(), 0555);
        else
            corvtest::fillUp(folder + "/fill");
        // The round before left 10 seconds and the toolbar on, which would hide an option that was
        // not taken over.
        gSlideInterval = 5;
        gShowToolbar = platform::False;
        gSlideShowChanged = platform::False;
        UiSeams::answerMsgBox(ui::kOK);
        open([](SlideOptionsFrm& d) {
            d.ComboInterval->setListIndex(10);
            click(d.CheckToolbar);
            click(d.CmdOK);
        });
        ASSERT_FALSE(boxes().empty());
        // The message gives the host path of the file and the reason of the case: a refused
        // permission or a full disk.
        EXPECT_EQ(boxes().back().prompt, "The slide show options could not be saved in the settings file:" + kB + ini + kB
                                             + c.reason + kB + "The options you chose stay in effect until Corvala is closed...");
        EXPECT_EQ(boxes().back().buttons, ui::kExclamation + ui::kOKOnly);
        EXPECT_EQ(boxes().back().title, "Corvala");
        EXPECT_FALSE(SlideOptionsFrm::isLoaded());
        EXPECT_EQ(gSlideInterval, 10);
        EXPECT_EQ(gShowToolbar, platform::True);
        EXPECT_EQ(gSlideShowChanged, platform::True);
        // A failed save may not leave the file cut short or half written: it must hold the same
        // bytes as before.
        EXPECT_EQ(machine.readHostFile(ini), before);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

TEST_F(OptionsTest, OkRefusesASoundPathThatNoShowFileOrCommandCanCarry)
{
    // A show file holds each name in double quotes on a line of its own, so a quote or a line
    // break inside the name would break its layout.
    for (const QString& bad : {QStringLiteral("C:\\a\"b.wav"), QStringLiteral("C:\\a\nb.wav"), QStringLiteral("C:\\a\rb.wav")}) {
        UiSeams::answerMsgBox(ui::kOK);
        open([&](SlideOptionsFrm& d) {
            d.txtWavFile->setText(bad);
            click(d.CmdOK);
            // The refused OK leaves the dialog open for a correction, so the test has to cancel
            // it.
            EXPECT_TRUE(SlideOptionsFrm::isLoaded());
            click(d.CmdCancel);
        });
        EXPECT_TRUE(UiSeams::msgBoxes().back().prompt.startsWith("The sound file name cannot hold a double quote or a line break."));
        EXPECT_EQ(gSoundFile, "");
    }
    // Blanks and other letters are fine.
    open([](SlideOptionsFrm& d) {
        // The blanks at both ends are cut off, while the one inside the folder name and the
        // accented letters stay.
        d.txtWavFile->setText(QStringLiteral("  C:\\Mes sons\\été.wav "));
        click(d.CmdOK);
    });
    EXPECT_EQ(gSoundFile, QStringLiteral("C:\\Mes sons\\été.wav"));
}

TEST_F(OptionsTest, ASoundFileTypedInAnotherCaseIsTheFileItsFoldersSpell)
{
    machine.writeFile(QStringLiteral("C:\\Rs3\\tone.wav"), "RIFF");
    machine.writeFile(QStringLiteral("C:\\Elsewhere\\music\\a.mid"), "MThd");
    FakeEditor editor;
    editor.filename = QStringLiteral("C:\\Elsewhere\\trip.cvq");
    setSlideEditorLink(&editor);
    // Each part of the path is matched by itself against the folders on the drive. In
    // C:\RS3\other.wav the folder becomes Rs3 although the file does not exist, and with no folder
    // Nowhere that path stays as typed. The drive letter keeps the case it was typed in.
    struct Case {
        QString typed, stored;
    } cases[] = {
        {"c:\\rs3\\TONE.wav", "c:\\Rs3\\tone.wav"},
        {"C:\\RS3\\tone.WAV", "C:\\Rs3\\tone.wav"},
        // Relative to the editor's show, and kept relative.
        {"MUSIC\\A.MID", "music\\a.mid"},
        // A name no file has stays as typed.
        {"C:\\RS3\\other.wav", "C:\\Rs3\\other.wav"},
        {"C:\\Nowhere\\X.WAV", "C:\\Nowhere\\X.WAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        gSoundFile.clear();
        open([&](SlideOptionsFrm& d) {
            click(d.Option2);
            d.txtWavFile->SetFocus();
            // Selects the whole text, so that the typed name replaces it.
            QTest::keyClick(d.txtWavFile, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(d.txtWavFile, c.typed);
            // Typing does not correct the name; the spelling changes when OK is clicked.
            ASSERT_EQ(d.txtWavFile->Text(), c.typed);
            click(d.CmdOK);
        });
        EXPECT_EQ(gSoundMode, 1);
        EXPECT_EQ(gSoundFile, c.stored);
        EXPECT_EQ(iniValue("SoundFile"), c.stored);
    }
    // The editor is a local variable, so the link to it is taken back before the test ends.
    setSlideEditorLink(nullptr);
}

// ---- Drops on the sound box -------------------------------------------------------------------

TEST_F(OptionsTest, DropsTakeSoundFilesAndShortcutsToThem)
{
    machine.writeFile(QStringLiteral("C:\\Sounds\\tada.wav"), "RIFF");
    machine.writeFile(QStringLiteral("C:\\Sounds\\song.mp3"), "ID3");
    corvtest::LnkBuilder lnk;
    // The path the shortcut points to. The shortcut's own extension is in capitals, so it has to
    // be recognised in either case.
    lnk.localBase = "C:\\Sounds\\tada.wav";
    machine.writeFile(QStringLiteral("C:\\Desk\\tada.LNK"), lnk.build());
    // Sends the drag and the drop straight to the control, without a real drag. The cast to
    // QObject is needed because event() is public there but protected in QWidget.
    auto drop = [this](QWidget* target, const QStringList& files) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(machine.host(f));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(target)->event(&enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(target)->event(&event);
    };
    // One answer for two drops: the shortcut is accepted silently and the mp3 file is refused.
    UiSeams::answerMsgBox(ui::kOK);
    open([&](SlideOptionsFrm& d) {
        click(d.Option2);
        d.txtWavFile->setText(QStringLiteral("C:\\old.wav"));
        drop(d.txtWavFile, {"C:\\Desk\\tada.LNK"});
        EXPECT_EQ(d.txtWavFile->Text(), "C:\\Sounds\\tada.wav");
        drop(d.txtWavFile, {"C:\\Sounds\\song.mp3"});
        // The refused file leaves the name from the drop before in the box.
        EXPECT_EQ(d.txtWavFile->Text(), "C:\\Sounds\\tada.wav");
        click(d.CmdCancel);
    });
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "The file that was dropped into the text box is not a valid sound file.");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kInformation);
    EXPECT_EQ(UiSeams::msgBoxes()[0].title, "Corvala");
}

// ---- The CD buttons -----------------------------------------------------------------------------

const QString kOpenCd = QStringLiteral("mci open cdaudio alias CDTrack");
// The device is opened under the alias CDTrack, and the other commands name it by that alias until
// this one closes it.
const QString kCloseCd = QStringLiteral("mci close CDTrack");

TEST_F(OptionsTest, TheCdButtonsSendTheirCommandsAndSayWhatTheyCannotDo)
{
    // Mode 2 selects CD audio, without which the CD buttons are disabled.
    gSoundMode = 2;
    // Holds the commands of one step per entry: stop with nothing playing, play track 3, play all
    // tracks, open the door. The recorder is cleared between the steps.
    std::vector<QStringList> seen;
    // The two answers are for Stop with nothing playing and for Close with the door already
    // closed.
    UiSeams::answerMsgBox(ui::kOK);
    UiSeams::answerMsgBox(ui::kOK);
    open([&](SlideOptionsFrm& d) {
        d.ComboCD->setListIndex(3);
        click(d.CmdStop);                   // nothing plays: only the message
        seen.push_back(sound().calls());
        sound().clear();
        click(d.CmdPlay);
        seen.push_back(sound().calls());
        EXPECT_TRUE(d.cdPlaying());
        sound().clear();
        click(d.CmdCloseCD);                // door closed already: only the message
        // Entry 0 means all tracks, so the seek goes "to start", whereas entry 3 gave "to 3".
        d.ComboCD->setListIndex(0);
        click(d.CmdPlay);                   // stops the playing track first
        seen.push_back(sound().calls());
        sound().clear();
        click(d.CmdOpenCD);
        seen.push_back(sound().calls());
        EXPECT_FALSE(d.cdPlaying());
        click(d.CmdCancel);
    });
    EXPECT_EQ(seen[0], QStringList{});
    EXPECT_EQ(seen[1], (QStringList{kOpenCd, "mci set CDTrack time format tmsf", "mci seek CDTrack to 3", "mci play CDTrack"}));
    EXPECT_EQ(seen[2], (QStringList{"mci stop CDTrack", kCloseCd, kOpenCd, "mci set CDTrack time format tmsf",
                                    "mci seek CDTrack to start", "mci play CDTrack"}));
    // Opening the door first stops the track and closes its device. The door command then gets a
    // device of its own, which is closed again, so nothing is left open or playing.
    EXPECT_EQ(seen[3], (QStringList{"mci stop CDTrack", kCloseCd, kOpenCd, "mci set CDTrack door open", kCloseCd}));
    ASSERT_EQ(UiSeams::msgBoxes().size(), 2u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "A CD-ROM is not playing, nothing to stop...");
    EXPECT_EQ(UiSeams::msgBoxes()[1].prompt, "The CD-ROM door appears to be closed already...");
}

TEST_F(OptionsTest, ACdWithoutADiscIsReportedBeforeAnyCommand)
{
    gSoundMode = 2;
    cd->disc = false;
    UiSeams::answerMsgBox(ui::kOK);
    open([](SlideOptionsFrm& d) {
        click(d.CmdPlay);
        click(d.CmdCancel);
    });
    // The missing disc is noticed before the device is opened, so there is nothing to close
    // afterwards.
    EXPECT_TRUE(sound().calls().isEmpty());
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Insert an Audio CD into drive E:\\ and then try again...");
}

TEST_F(OptionsTest, AFailingSeekClosesTheDeviceAndNothingPlays)
{
    gSoundMode = 2;
    sound().failCommand(QStringLiteral("seek"));
    open([](SlideOptionsFrm& d) {
        click(d.CmdPlay);
        EXPECT_FALSE(d.cdPlaying());
        click(d.CmdCancel);
    });
    // The device was open when the seek failed, so it has to be closed again, or the alias would
    // still be taken at the next try. No play command follows.
    EXPECT_EQ(sound().calls(), (QStringList{kOpenCd, "mci set CDTrack time format tmsf", "mci seek CDTrack to start", kCloseCd}));
}

TEST_F(OptionsTest, ClosingWhileATrackPlaysStopsItWithoutMessages)
{
    gSoundMode = 2;
    open([&](SlideOptionsFrm& d) {
        click(d.CmdPlay);
        sound().clear();
        cd->disc = false;   // the disc went: the stop would say so, but not while closing
        d.closeByUser();
    });
    // No answer is queued either: a message box while the dialog closes would hold up the closing.
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
    // The second round closes with OK and the disc in place, to check the exact commands that end
    // the track.
    cd->disc = true;
    open([&](SlideOptionsFrm& d) {
        click(d.CmdPlay);
        sound().clear();
        click(d.CmdOK);
    });
    // The recorder was cleared after Play, so this list holds just what closing sent: stop first,
    // then close.
    EXPECT_EQ(sound().calls(), (QStringList{"mci stop CDTrack", kCloseCd}));
}

} // namespace

namespace {

// findChildren reaches each button, check box and option button in the dialog, so a new one is
// checked without a change here. The ampersand is removed before measuring because it marks the
// access key and is not drawn.
TEST_F(OptionsTest, EveryCaptionFitsItsControl)
{
    open([](SlideOptionsFrm& d) {
        // The text with room for a check mark or a button's margins.
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            EXPECT_LE(b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 24, b->width())
                << b->text().toStdString();
        click(d.CmdCancel);
    });
}

} // namespace
