// The sound-file chooser, opened from the options dialog's Browse button.
#include <QTest>

#include "RecordingSound.h"
#include "SlideTestSupport.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "slideshow/BrowseWavFrm.h"
#include "slideshow/SlideOptionsFrm.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"

using corvtest::RecordingSound;
using corvtest::UiSeams;
using namespace slidetest;

namespace {

// Clicks 6 pixels in from the left edge, halfway down, so the widget must be wider than that for
// the click to land on it.
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2)); }

class ChooserTest : public SlideTest {
protected:
    void SetUp() override
    {
        SlideTest::SetUp();
        // In name order the chooser lists a.mid, b.wav and c.WAV at 0, 1 and 2, and the tests
        // select by these indexes. The contents need not be playable, because the sound calls are
        // only recorded.
        for (const char* f : {"C:\\Sounds\\b.wav", "C:\\Sounds\\a.mid", "C:\\Sounds\\c.WAV", "C:\\Sounds\\notes.txt"})
            machine.writeFile(QString::fromLatin1(f), "RIFF");
        machine.makeDir(QStringLiteral("C:\\Empty"));
        platform::Drives::setCurrentDrive('C');
        gHasWaveOut = platform::True;
        gHasMidiOut = platform::True;
        gSoundMode = 1;
    }
    // The options dialog open with `box` in its sound box; Browse opens the chooser, in which
    // `action` plays the user. Returns the sound box's text afterwards.
    QString browse(const QString& box, const std::function<void(BrowseWavFrm&)>& action)
    {
        QString after;
        // Each answer is registered before its form opens: the form is modal, so the call that
        // opens it returns only after the answer has run and closed it.
        UiSeams::answerModalForm(QStringLiteral("SlideOptionsFrm"), [&](ui::Form& f) {
            auto& d = static_cast<SlideOptionsFrm&>(f);
            d.txtWavFile->setText(box);
            UiSeams::answerModalForm(QStringLiteral("BrowseWavFrm"), [&](ui::Form& b) {
                auto& w = static_cast<BrowseWavFrm&>(b);
                QEvent activate(QEvent::WindowActivate);   // as the window system activates it
                QCoreApplication::sendEvent(&w, &activate);
                action(w);
                // The action may already have closed the chooser with OK, Cancel or a key, and
                // then the form must not be touched again. Otherwise it is closed here so that the
                // click on Browse can return.
                if (BrowseWavFrm::isLoaded())
                    w.closeByUser();
            });
            click(d.CmdBrowse);
            // Read while the options dialog is still open, before Cancel closes it.
            after = d.txtWavFile->Text();
            click(d.CmdCancel);
        });
        OpenSlideOptions(1);
        return after;
    }
    static RecordingSound& sound() { return RecordingSound::instance(); }
};

TEST_F(ChooserTest, ItOpensOnTheBoxsFileAndOkWritesTheChoiceBack)
{
    // The box says C.wav while the disk has c.WAV: the file is matched without regard to case and
    // the list shows the disk's spelling. Moving to index 0 before OK proves that the selection,
    // not the old text, is written back.
    const QString chosen = browse(QStringLiteral("C:\\Sounds\\C.wav"), [](BrowseWavFrm& w) {
        EXPECT_EQ(w.Caption(), "Locate Wave (.wav) or MIDI (.mid) file...");
        EXPECT_EQ(w.Dir1->Path(), "C:\\Sounds");
        EXPECT_EQ(w.File1->ListCount(), 3);    // the text file is not listed
        EXPECT_EQ(w.File1->List(w.File1->ListIndex()), "c.WAV");
        w.File1->setListIndex(0);
        click(w.CmdOK);
    });
    EXPECT_EQ(chosen, "C:\\Sounds\\a.mid");
}

TEST_F(ChooserTest, AMissingFileOpensItsFolderAtTheFirstFileAndCancelKeepsTheBox)
{
    // Only the name is missing, so the folder part still sets the directory and the selection
    // falls to a.mid at 0. Cancel must bring back the old text although another file is now
    // selected.
    const QString kept = browse(QStringLiteral("C:\\Sounds\\gone.wav"), [](BrowseWavFrm& w) {
        EXPECT_EQ(w.Dir1->Path(), "C:\\Sounds");
        EXPECT_EQ(w.File1->ListIndex(), 0);
        click(w.CmdCancel);
    });
    EXPECT_EQ(kept, "C:\\Sounds\\gone.wav");
}

TEST_F(ChooserTest, EnterTakesTheFileAndEscCloses)
{
    EXPECT_EQ(browse(QStringLiteral("C:\\Sounds\\b.wav"), [](BrowseWavFrm& w) { QTest::keyClick(w.File1, Qt::Key_Return); }),
              "C:\\Sounds\\b.wav");
    // The selection is moved to a.mid first, so an unchanged box shows that Esc discards the
    // choice.
    EXPECT_EQ(browse(QStringLiteral("C:\\Sounds\\b.wav"), [](BrowseWavFrm& w) {
                  w.File1->setListIndex(0);
                  QTest::keyClick(w.File1, Qt::Key_Escape);
              }),
              "C:\\Sounds\\b.wav");
}

TEST_F(ChooserTest, AFileAtADriveRootGetsOneBackslash)
{
    // The path of a root folder already ends in a backslash, so joining it to the name must not
    // add a second one.
    machine.writeFile(QStringLiteral("C:\\root.wav"), "RIFF");
    EXPECT_EQ(browse(QStringLiteral("C:\\root.wav"), [](BrowseWavFrm& w) { click(w.CmdOK); }), "C:\\root.wav");
}

TEST_F(ChooserTest, ThePreviewPlaysAndStops)
{
    browse(QStringLiteral("C:\\Sounds\\b.wav"), [](BrowseWavFrm& w) {
        click(w.CmdPlay);
        EXPECT_EQ(w.CmdPlay->Caption(), "&Stop...");
        click(w.CmdPlay);
        EXPECT_EQ(w.CmdPlay->Caption(), "&Play...");
        // The wave preview was stopped by the button; this one is left running so that OK has
        // something to stop.
        w.File1->setListIndex(0); // a.mid
        click(w.CmdPlay);
        EXPECT_EQ(w.CmdPlay->Caption(), "&Stop...");
        click(w.CmdOK);           // stops the preview as the dialog closes
    });
    // A wave is stopped by a second snd call without a file name. A MIDI file is opened under an
    // alias, which must be closed after the stop so that the next open can use it again.
    EXPECT_EQ(sound().calls(), (QStringList{"snd C:\\Sounds\\b.wav 11", "snd  3",
                                            "mci open \"C:\\Sounds\\a.mid\" type sequencer alias MIDIFile", "mci play MIDIFile",
                                            "mci stop MIDIFile", "mci close MIDIFile"}));
}

TEST_F(ChooserTest, PreviewFailuresLeaveTheButtonAtPlay)
{
    // Without MIDI output the first click is refused with a message before a command is sent to
    // the device.
    gHasMidiOut = platform::False;
    UiSeams::answerMsgBox(ui::kOK);
    browse(QStringLiteral("C:\\Sounds\\a.mid"), [this](BrowseWavFrm& w) {
        click(w.CmdPlay);
        EXPECT_EQ(w.CmdPlay->Caption(), "&Play...");
        // Makes the wave call report failure. Index 1 is b.wav, so this click takes the wave path,
        // and the button must go back to Play there too.
        sound().setWaveResult(0);
        w.File1->setListIndex(1);
        click(w.CmdPlay);
        EXPECT_EQ(w.CmdPlay->Caption(), "&Play...");
    });
    // One box for two failures: the missing MIDI device is reported, the wave that did not start
    // is not.
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "This computer does not have a MIDI (.MID) capable sound card, unable to play file.");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kInformation);
}

TEST_F(ChooserTest, AFailedPreviewStopStillFreesTheAlias)
{
    // The close must follow even when the stop fails, or the alias would stay taken.
    sound().failCommand(QStringLiteral("stop MIDIFile"));
    browse(QStringLiteral("C:\\Sounds\\a.mid"), [](BrowseWavFrm& w) {
        click(w.CmdPlay);
        click(w.CmdPlay);
        EXPECT_EQ(w.CmdPlay->Caption(), "&Play...");
    });
    // The first two calls, open and play, are skipped to compare only what the second click sent.
    EXPECT_EQ(sound().calls().mid(2), (QStringList{"mci stop MIDIFile", "mci close MIDIFile"}));
}

TEST_F(ChooserTest, AnEmptyFolderSaysSoForPlayOkAndDelete)
{
    // One answer for each of the three boxes: Play, OK and the Delete key.
    for (int i = 0; i < 3; ++i)
        UiSeams::answerMsgBox(ui::kOK);
    browse(QString(), [](BrowseWavFrm& w) {
        w.Dir1->setPath(QStringLiteral("C:\\Empty"));
        click(w.CmdPlay);
        click(w.CmdOK);
        // OK without a selection reports and leaves the chooser open, so the user can pick another
        // folder.
        EXPECT_TRUE(BrowseWavFrm::isLoaded());
        QTest::keyClick(w.File1, Qt::Key_Delete);
    });
    ASSERT_EQ(UiSeams::msgBoxes().size(), 3u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "There are no Wave (.wav) files or MIDI (.mid) files in the selected directory, nothing to play...");
    EXPECT_EQ(UiSeams::msgBoxes()[1].prompt,
              "There are no Wave (.wav) files or MIDI (.mid) files in the selected directory, select another location and try again...");
    EXPECT_EQ(UiSeams::msgBoxes()[2].prompt, "Unable to delete file by pressing the delete key, nothing is selected in the file list...");
}

TEST_F(ChooserTest, DeleteRemovesTheSelectedFileAndSelectsTheFirst)
{
    gUseRecycleBin = platform::False;
    QString asked;
    // The handler is global and refers to the local variable, so it has to be removed before this
    // test returns.
    platform::setDeleteConfirmHandler([&](const QString& path, bool) {
        asked = path;   // the shell's confirmation
        return true;
    });
    browse(QStringLiteral("C:\\Sounds\\b.wav"), [](BrowseWavFrm& w) {
        // Of three files b.wav at index 1 goes, leaving a.mid and c.WAV, and the selection moves
        // from 1 to 0.
        QTest::keyClick(w.File1, Qt::Key_Delete);
        EXPECT_EQ(w.File1->ListCount(), 2);
        EXPECT_EQ(w.File1->ListIndex(), 0);
    });
    platform::setDeleteConfirmHandler({});
    EXPECT_EQ(asked, "C:\\Sounds\\b.wav");
    EXPECT_FALSE(QFile::exists(machine.host(QStringLiteral("C:\\Sounds\\b.wav"))));
}

} // namespace
