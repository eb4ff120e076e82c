// The Screen Saver Settings dialog: opening, OK, and the show it reads and writes.
#include <QDateTime>
#include <QFileInfo>
#include <QDir>
#include <QTest>
#include <optional>
#include <sys/stat.h>

#include "NoFileOverride.h"
#include "SlideTestSupport.h"
#include "editor/SlideFileDialogs.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "slideshow/SaverSetup.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"

using corvtest::UiSeams;
using namespace slidetest;

namespace {

QByteArray show(const QString& settings, const QStringList& slides)
{
    QByteArray out = "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n" + settings.toUtf8();
    for (const QString& s : slides)
        out += "\"" + s.toUtf8() + "\"\r\n\"desc\"\r\n";
    return out;
}

// Settings lines: sound mode, sound file, CD track, loop, interval, random, names, descriptions, loop show, GIF.
QString settingsLines(int soundMode, const QString& sound, int interval, int random = 0)
{
    return QString("%1\r\n\"%2\"\r\n0\r\n0\r\n%3\r\n%4\r\n0\r\n0\r\n-1\r\n0\r\n")
        .arg(soundMode)
        .arg(sound)
        .arg(interval)
        .arg(random);
}

class SaverSetupTest : public SlideTest {
protected:
    void SetUp() override
    {
        SlideTest::SetUp();
        gHasWaveOut = platform::True;
        showPath = machine.programDir() + "SLIDES\\Trip.cvq";
    }
    void choose(const QString& path) { platform::SaveSetting("CorvMain", "Settings", "CurrentSaver", path); }
    QString iniKey(const QString& key)
    {
        return platform::GetPrivateProfileString("Tessaly", key, "<absent>", machine.programDir() + "corvala.ini");
    }
    SaverSetup& open() { return SaverSetup::instance(); }
    QString showPath;
};

} // namespace

TEST_F(SaverSetupTest, NoShowChosenKeepsDefaultsAndOkOnlyRefuses)
{
    SaverSetup& d = open();
    EXPECT_EQ(d.Caption(), "Corvala - [Screen Saver Settings]");
    EXPECT_EQ(d.lblCurrentFile->Caption(), "");
    EXPECT_TRUE(d.OptionNoSound->Value());
    EXPECT_EQ(d.ComboInterval->ListCount(), 60);
    EXPECT_EQ(d.ComboInterval->Text(), "1 second");
    EXPECT_EQ(d.ComboInterval->List(59), "60 seconds");
    UiSeams::answerMsgBox(ui::kOK);
    QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, "A screen saver file has not been selected yet, unable to save changes...");
    EXPECT_EQ(boxes()[0].title, "Corvala - [Screen Saver Settings]");
    EXPECT_TRUE(SaverSetup::isLoaded());
    EXPECT_EQ(iniKey("LastSlideShow"), "<absent>");
}

TEST_F(SaverSetupTest, OkWritesTheChosenShowAndSettings)
{
    machine.writeFile(showPath, show(settingsLines(1, "C:\\snd\\song.wav", 7), {"a.jpg", "b.jpg"}));
    choose("c" + showPath.mid(1)); // stored with a lower-case drive letter
    gPlatformId = 1;
    gPasswordDelay = 3;
    gBackgroundColor = 4;
    SaverSetup& d = open();
    EXPECT_EQ(d.lblCurrentFile->Caption(), showPath);
    EXPECT_TRUE(d.OptionYesSound->Value());
    EXPECT_EQ(d.lblSoundFile->Caption(), "C:\\snd\\song.wav");
    EXPECT_EQ(d.ComboInterval->Text(), "7 seconds");
    EXPECT_EQ(d.ComboPassDelay->Text(), "30 Sec.");
    EXPECT_TRUE(d.Option5->Value());

    // On the button's mark: an option answers clicks on its mark and caption only.
    const QPoint mark(6, 8);
    QTest::mouseClick(d.OptionNoSound, Qt::LeftButton, {}, mark);
    QTest::mouseClick(d.CheckRandom, Qt::LeftButton, {}, mark);
    QTest::mouseClick(d.CheckStartLast, Qt::LeftButton, {}, mark);
    d.ComboInterval->setListIndex(11);
    QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    EXPECT_FALSE(SaverSetup::isLoaded());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), showPath);
    EXPECT_EQ(iniKey("LastSlideShow"), showPath);
    EXPECT_EQ(iniKey("RecentShow1"), showPath);
    EXPECT_EQ(iniKey("RecentShow2"), "");
    EXPECT_EQ(iniKey("BackgroundColor"), "4");
    EXPECT_EQ(iniKey("ResumeLastDisplayed"), "True");
    EXPECT_EQ(iniKey("PasswordDelay"), "3");
    // The show keeps its slides, descriptions and sound file, with the new options.
    EXPECT_EQ(machine.readFile(showPath).toStdString(),
              show(settingsLines(0, "C:\\snd\\song.wav", 12, -1), {"a.jpg", "b.jpg"}).toStdString());

    // Opened again: "No sound" with the file still named.
    SaverSetup& again = open();
    EXPECT_TRUE(again.OptionNoSound->Value());
    EXPECT_EQ(again.lblSoundFile->Caption(), "C:\\snd\\song.wav");
    EXPECT_TRUE(again.CheckRandom->Value() == ui::kChecked);
}

// An interval the list cannot show is shown corrected; OK with nothing changed leaves the
// show as it is, and a change saves it with the interval shown.
TEST_F(SaverSetupTest, IntervalsTheListCannotShow)
{
    struct Row {
        int stored, shownSeconds;
    };
    for (const Row& r : std::vector<Row>{{0, 5}, {1, 1}, {60, 60}, {61, 60}, {100, 60}, {-1, 1}, {32767, 60}}) {
        SCOPED_TRACE(r.stored);
        const QByteArray stored = show(settingsLines(0, "", r.stored), {"a.jpg"});
        machine.writeFile(showPath, stored);
        choose(showPath);
        SaverSetup& d = open();
        EXPECT_EQ(d.ComboInterval->ListIndex() + 1, r.shownSeconds);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
        EXPECT_EQ(machine.readFile(showPath), stored);

        SaverSetup& again = open();
        QTest::mouseClick(again.CheckRandom, Qt::LeftButton, {}, QPoint(6, 8));
        QTest::mouseClick(again.CmdOK, Qt::LeftButton);
        EXPECT_EQ(machine.readFile(showPath), show(settingsLines(0, "", r.shownSeconds, -1), {"a.jpg"}));
        EXPECT_TRUE(boxes().empty());
    }
}

// OK compares the show's values with what the dialog showed, its own corrections made: a
// read-only show whose values the dialog corrects, left as it was, gives no box at any OK; a
// missing show is named as missing, and OK creates nothing in its place.
TEST_F(SaverSetupTest, CorrectedValuesAndAMissingShow)
{
    const QString unopened = "Unable to open the current Screen Saver data file.\r\n\r\n" + showPath + "\r\n\r\nFile not found...";
    struct Row {
        const char* what;
        QByteArray content; // empty: no show file at all
        bool changeShow;    // "12 seconds" besides the program's settings
        std::vector<QString> boxes; // at each opening and OK
    } rows[] = {
        {"read-only, interval 0", show(settingsLines(0, "", 0), {"a.jpg"}), false, {}},
        {"read-only, sound without a file", show(settingsLines(1, "", 7), {"a.jpg"}), false, {}},
        {"missing, unchanged", {}, false, {unopened}},
        {"missing, changed", {}, true, {unopened, "Unable to save Screen Saver.\r\n\r\n" + showPath + "\r\n\r\nFile not found..."}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        platform::ignoreErrors([&] { platform::Kill(showPath); });
        if (!r.content.isEmpty()) {
            machine.writeFile(showPath, r.content);
            platform::SetAttr(showPath, platform::ReadOnly);
        }
        choose(showPath);
        // An unchanged show twice: a show left as it was is left so at every OK.
        for (int pass = 0; pass < (r.changeShow ? 1 : 2); ++pass) {
            UiSeams::reset();
            for (size_t i = 0; i < r.boxes.size(); ++i)
                UiSeams::answerMsgBox(ui::kOK);
            SaverSetup& d = open();
            if (r.changeShow) {
                QTest::keyClick(d.ComboInterval, Qt::Key_Home);
                for (int i = 0; i < 11; ++i)
                    QTest::keyClick(d.ComboInterval, Qt::Key_Down);
                ASSERT_EQ(d.ComboInterval->Text(), "12 seconds");
            }
            QTest::mouseClick(d.CmdOK, Qt::LeftButton);
            EXPECT_FALSE(SaverSetup::isLoaded());
            ASSERT_EQ(boxes().size(), r.boxes.size());
            for (size_t i = 0; i < r.boxes.size(); ++i)
                EXPECT_EQ(boxes()[i].prompt.toStdString(), r.boxes[i].toStdString());
        }
        if (r.content.isEmpty())
            EXPECT_FALSE(platform::fileExists(showPath));
        else
            EXPECT_EQ(machine.readFile(showPath), r.content);
        EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), showPath);
        platform::ignoreErrors([&] { platform::SetAttr(showPath, platform::Normal); });
    }
}

TEST_F(SaverSetupTest, NtDisablesThePasswordGroupAndStoresZero)
{
    machine.writeFile(showPath, show(settingsLines(0, "", 5), {"a.jpg"}));
    choose(showPath);
    gPlatformId = 2;
    gPasswordDelay = 4;
    SaverSetup& d = open();
    EXPECT_FALSE(d.ComboPassDelay->isEnabled());
    EXPECT_FALSE(d.CmdPassChange->isEnabled());
    EXPECT_EQ(d.FramePasswords->ToolTipText(), "Feature disabled on Windows NT");
    QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    EXPECT_EQ(iniKey("PasswordDelay"), "0");
}

TEST_F(SaverSetupTest, ColourSwatchCyclesThroughTheSixOptions)
{
    SaverSetup& d = open();
    ASSERT_TRUE(d.Option1->Value());
    const long start = d.lblColor->BackColor();
    QTest::mouseClick(d.lblColor, Qt::LeftButton);
    EXPECT_TRUE(d.Option2->Value());
    EXPECT_EQ(d.lblColor->BackColor(), 0xFFFFFF);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(d.lblColor, Qt::LeftButton);
    EXPECT_TRUE(d.Option1->Value());
    EXPECT_EQ(d.lblColor->BackColor(), start);
}

// OK stores the program's settings first and writes the show only when its own values
// changed; a show that cannot be written is named with the reason, and the dialog closes.
TEST_F(SaverSetupTest, AShowThatCannotBeWrittenKeepsTheSettingsStoredAndTheDialogCloses)
{
    // A slide whose description is missing: the read stops with an error after one slide.
    const QByteArray broken = show(settingsLines(1, "C:\\snd\\song.wav", 7), {}) + "\"a.jpg\"\r\n\"d\"\r\n\"b.jpg\"\r\n";
    const QByteArray whole = show(settingsLines(1, "C:\\snd\\song.wav", 7), {"a.jpg"});
    struct Row {
        const char* what;
        QByteArray content;
        bool readOnly;
        bool changeShow;     // "No sound" and "12 seconds" besides the program's settings
        const char* reason;  // the box's last paragraph; empty: no box
    } rows[] = {
        {"read-only, show changed", whole, true, true, "Path/File access error..."},
        {"read-only, show unchanged", whole, true, false, ""},
        {"not read whole, show changed", broken, false, true,
         "The file could not be read completely (Input past end of file), so writing it would lose slides..."},
        {"not read whole, show unchanged", broken, false, false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        UiSeams::reset();
        machine.writeFile(machine.programDir() + "corvala.ini", "[Tessaly]\r\n");
        machine.writeFile(showPath, r.content);
        platform::SetAttr(showPath, r.readOnly ? platform::ReadOnly : platform::Normal);
        const QString host = machine.host(showPath);
        const QFileInfo before(host);
        choose("c" + showPath.mid(1));
        gBackgroundColor = 4;
        gResumeLastDisplayed = platform::False;
        if (r.content == broken)
            UiSeams::answerMsgBox(ui::kOK); // the reader's own message
        SaverSetup& d = open();
        ASSERT_EQ(d.ComboInterval->Text(), "7 seconds");

        const QPoint mark(6, 8);
        QTest::mouseClick(d.CheckStartLast, Qt::LeftButton, {}, mark);
        QTest::mouseClick(d.lblColor, Qt::LeftButton);
        if (r.changeShow) {
            QTest::mouseClick(d.OptionNoSound, Qt::LeftButton, {}, mark);
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(d.ComboInterval, Qt::Key_Down);
            ASSERT_EQ(d.ComboInterval->Text(), "12 seconds");
        }
        const size_t boxesBefore = boxes().size();
        if (*r.reason)
            UiSeams::answerMsgBox(ui::kOK);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);

        EXPECT_FALSE(SaverSetup::isLoaded());
        if (*r.reason) {
            ASSERT_EQ(boxes().size(), boxesBefore + 1);
            EXPECT_EQ(boxes().back().prompt.toStdString(),
                      ("Unable to save Screen Saver.\r\n\r\n" + showPath + "\r\n\r\n" + r.reason).toStdString());
            EXPECT_EQ(boxes().back().buttons, ui::kCritical);
        } else {
            EXPECT_EQ(boxes().size(), boxesBefore);
        }
        // The show is as it was, not even replaced by a copy of itself.
        EXPECT_EQ(machine.readFile(showPath), r.content);
        const QFileInfo after(host);
        EXPECT_EQ(after.fileTime(QFileDevice::FileMetadataChangeTime), before.fileTime(QFileDevice::FileMetadataChangeTime));
        // The program's settings are stored all the same.
        EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), showPath);
        EXPECT_EQ(iniKey("LastSlideShow"), showPath);
        EXPECT_EQ(iniKey("RecentShow1"), showPath);
        EXPECT_EQ(iniKey("BackgroundColor"), "5");
        EXPECT_EQ(iniKey("ResumeLastDisplayed"), "True");
        EXPECT_EQ(iniKey("PasswordDelay"), "0");
        platform::SetAttr(showPath, platform::Normal);
    }
}

// A show the user may write but not read: opening says so with the system's reason, and OK,
// which writes no show it could not read, gives that reason too and leaves the show as it was.
// As an ordinary user: the administrator would read it anyway.
TEST_F(SaverSetupTest, OkOnAShowThatCannotBeReadGivesTheSystemsReason)
{
    const QByteArray content = show(settingsLines(1, "C:\\snd\\song.wav", 7), {"a.jpg"});
    const QString host = machine.writeFile(showPath, content);
    ::chmod(QFile::encodeName(host).constData(), 0200);
    choose(showPath);
    {
        corvtest::NoFileOverride user;
        UiSeams::answerMsgBox(ui::kOK);
        SaverSetup& d = open();
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].prompt.toStdString(),
                  ("Unable to open the current Screen Saver data file.\r\n\r\n" + showPath + "\r\n\r\nPermission denied...").toStdString());
        QTest::keyClick(d.ComboInterval, Qt::Key_Down);
        UiSeams::answerMsgBox(ui::kOK);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
        EXPECT_FALSE(SaverSetup::isLoaded());
    }
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].prompt.toStdString(),
              ("Unable to save Screen Saver.\r\n\r\n" + showPath + "\r\n\r\nPermission denied...").toStdString());
    EXPECT_EQ(boxes()[1].buttons, ui::kCritical);
    ::chmod(QFile::encodeName(host).constData(), 0644);
    EXPECT_EQ(machine.readFile(showPath), content);
    EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), showPath);
}

// A writable show in the user's own read-only folder (no write bits, not a floppy): the system
// lets the user write the file, so OK writes it (in place, for an ordinary user) with no box.
TEST_F(SaverSetupTest, AWritableShowInTheUsersReadOnlyFolderIsWritten)
{
    const QString folder = machine.makeDir("C:\\Mine");
    const QString path = "C:\\Mine\\Trip.cvq";
    for (bool asUser : {false, true}) {
        SCOPED_TRACE(asUser ? "an ordinary user" : "the administrator");
        UiSeams::reset();
        machine.writeFile(path, show(settingsLines(1, "C:\\snd\\song.wav", 7), {"a.jpg"}));
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        choose(path);
        SaverSetup& d = open();
        ASSERT_EQ(d.ComboInterval->Text(), "7 seconds");
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(d.ComboInterval, Qt::Key_Down);
        {
            std::optional<corvtest::NoFileOverride> user;
            if (asUser)
                user.emplace();
            QTest::mouseClick(d.CmdOK, Qt::LeftButton);
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        EXPECT_FALSE(SaverSetup::isLoaded());
        EXPECT_TRUE(boxes().empty()) << boxes().back().prompt.toStdString();
        EXPECT_TRUE(machine.readFile(path).contains("\r\n12\r\n")) << machine.readFile(path).toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Trip.cvq"});
    }
}

// A show whose values did change and that can be written is written, and only then.
TEST_F(SaverSetupTest, OnlyAChangedShowIsWritten)
{
    const QByteArray original = show(settingsLines(1, "C:\\snd\\song.wav", 7), {"a.jpg"});
    machine.writeFile(showPath, original);
    choose(showPath);
    const QString host = machine.host(showPath);
    const auto changed = [&] { return QFileInfo(host).fileTime(QFileDevice::FileMetadataChangeTime); };
    const QDateTime first = changed();
    QTest::qWait(20);
    QTest::mouseClick(open().CmdOK, Qt::LeftButton);
    EXPECT_EQ(changed(), first);
    EXPECT_EQ(machine.readFile(showPath), original);

    SaverSetup& d = open();
    QTest::mouseClick(d.CheckRandom, Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(machine.readFile(showPath), show(settingsLines(1, "C:\\snd\\song.wav", 7, -1), {"a.jpg"}));
}

TEST_F(SaverSetupTest, AlreadyFirstInTheRecentListKeepsTheOrderAndKeepRecentOffWritesNone)
{
    machine.writeFile(showPath, show(settingsLines(0, "", 5), {"a.jpg"}));
    choose(showPath);
    gRecentShow[1] = showPath;
    gRecentShow[2] = "C:\\Other.cvq";
    QTest::mouseClick(open().CmdOK, Qt::LeftButton);
    EXPECT_EQ(iniKey("RecentShow1"), showPath);
    EXPECT_EQ(iniKey("RecentShow2"), "C:\\Other.cvq");

    machine.writeFile(machine.programDir() + "corvala.ini", "[Tessaly]\r\n");
    gKeepRecent = platform::False;
    QTest::mouseClick(open().CmdOK, Qt::LeftButton);
    EXPECT_EQ(iniKey("RecentShow1"), "<absent>");
}

TEST_F(SaverSetupTest, LabelsTellTheirFullText)
{
    SaverSetup& d = open();
    UiSeams::answerMsgBox(ui::kOK);
    UiSeams::answerMsgBox(ui::kOK);
    QTest::mouseClick(d.lblCurrentFile, Qt::LeftButton);
    QTest::mouseClick(d.lblSoundFile, Qt::LeftButton);
    EXPECT_EQ(boxes()[0].prompt, "A screen saver file has not been selected yet, unable to view name of file...");
    EXPECT_EQ(boxes()[1].prompt,
              "A screen saver file has not been selected yet, unable to view name of sound file...");
    d.Unload();

    machine.writeFile(showPath, show(settingsLines(2, "", 5), {"a.jpg"}));
    choose(showPath);
    SaverSetup& withShow = open();
    EXPECT_EQ(withShow.lblSoundFile->Caption(), "Play All CD Tracks");
    UiSeams::answerMsgBox(ui::kOK);
    QTest::mouseClick(withShow.lblCurrentFile, Qt::LeftButton);
    EXPECT_EQ(boxes()[2].prompt, "Current screen saver file:\r\n\r\n" + showPath);
}

// A settings file that does not take OK's writes: OK names that file and the system's reason,
// the other file still takes its part, and the dialog closes.
TEST_F(SaverSetupTest, OkTellsWhenAFileCannotTakeTheNewSettings)
{
    const QString kB = "\r\n\r\n";
    const QString ini = machine.hostProgramDir() + "/corvala.ini";
    const QString store = platform::registryFile();
    const QString oldShow = machine.programDir() + "SLIDES\\Old.cvq";
    const QByteArray iniBefore = "[Tessaly]\r\nBackgroundColor=0\r\nResumeLastDisplayed=False\r\n";
    struct Case {
        const char* what;
        QString readOnly; // host path
    } cases[] = {{"a read-only settings file", ini}, {"a read-only settings store", store}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiSeams::reset();
        machine.writeFile(oldShow, show(settingsLines(0, "", 5), {"old.jpg"}));
        machine.writeFile(showPath, show(settingsLines(0, "", 5), {"a.jpg"}));
        QFile::remove(ini);
        machine.writeHostFile(ini, iniBefore);
        choose(oldShow);
        gBackgroundColor = 0;
        gResumeLastDisplayed = platform::False;
        gScreenSaverMode = platform::True;
        ::chmod(QFile::encodeName(c.readOnly).constData(), 0444);

        SaverSetup& d = open();
        ASSERT_EQ(d.lblCurrentFile->Caption(), oldShow);
        // The person picks the other show and a new colour.
        UiSeams::answerModalForm("LoadSlideFile", [](ui::Form& form) {
            auto& f = static_cast<LoadSlideFile&>(form);
            for (int i = 0; i < f.File1->ListCount(); ++i)
                if (f.File1->List(i) == "Trip.cvq")
                    f.File1->setListIndex(i);
            QTest::mouseClick(f.CmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(d.CmdSelectFile, Qt::LeftButton);
        ASSERT_EQ(d.lblCurrentFile->Caption(), showPath);
        QTest::mouseClick(d.lblColor, Qt::LeftButton);
        UiSeams::answerMsgBox(ui::kOK);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
        ::chmod(QFile::encodeName(c.readOnly).constData(), 0644);
        gScreenSaverMode = platform::False;

        EXPECT_FALSE(SaverSetup::isLoaded());
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].prompt, "The screen saver settings could not be saved in the settings file:" + kB + c.readOnly + kB
                                         + "Permission denied" + kB
                                         + "The screen saver keeps the settings this file held before...");
        EXPECT_EQ(boxes()[0].buttons, ui::kExclamation + ui::kOKOnly);
        EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), c.readOnly == store ? oldShow : showPath);
        if (c.readOnly == ini) {
            EXPECT_EQ(machine.readHostFile(ini), iniBefore);
        } else {
            EXPECT_EQ(iniKey("LastSlideShow"), showPath);
            EXPECT_EQ(iniKey("BackgroundColor"), "1");
        }
    }
}
