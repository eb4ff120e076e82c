// Writers of the settings file and the exit tasks.
#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "UiSeams.h"
#include "app/MainModule.h"
#include "app/SaveSettings.h"
#include "app/Settings.h"
#include "app/SystemHelpers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/Form.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

using corvtest::UiSeams;

namespace {

// Sets the module's global variables, calls a settings writer and reads the resulting keys back as
// raw text through value(), so the written form is checked without help from the loader. put()
// plants an older value first where a test must tell an overwritten key from one left alone. The
// later tests follow what SaveSettings does besides writing: deleting temporary files, dropping
// their recent entries and asking about a picture on the clipboard. Globals, forms and the
// clipboard outlive a single test, so SetUp and TearDown reset them.
class SaveSettingsTest : public corvtest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        gKeepRecent = platform::True;
        // The main window shown here must not open the Tip of the Day on its first activation.
        platform::SaveSetting(QStringLiteral("CorvMain"), QStringLiteral("Settings"), QStringLiteral("Show Tips at Startup"),
                              QStringLiteral("0"));
        // The clipboard belongs to the whole process, and a picture left on it can make
        // SaveSettings stop to ask its question.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // The geometry test opens the shared main window; it is destroyed here so that its size
        // and state do not reach the next test.
        ui::destroyAllForms();
        ResetModuleVariables();
        QGuiApplication::clipboard()->clear();
    }
    // The default separates a key that is absent from one written with an empty value, which reads
    // back as "".
    QString value(const QString& key, const QString& def = QStringLiteral("<missing>"))
    {
        return platform::GetPrivateProfileString(SettingsSection, key, def, SettingsFilePath());
    }
    // Writes straight to the file and leaves the variables untouched, so the planted value
    // survives only if the writer under test skips that key.
    void put(const QString& key, const QString& v)
    {
        platform::WritePrivateProfileString(SettingsSection, key, v, SettingsFilePath());
    }
};

// Booleans are written as the words True and False, and only the value -1 counts as True, so a
// variable holding 1 is saved as False. Numbers are written in plain decimal.
TEST_F(SaveSettingsTest, PreferencesAndSlideSettingsWriteTheirValueForms)
{
    gWindowMaximized = platform::True;
    gSaveWindowSize = 1; // not the program's True
    gBackgroundColor = 5;
    gStartupDialog = 3;
    gKeepRecent = platform::True;
    SavePreferences();
    EXPECT_EQ(value("WindowMaximized"), "True");
    EXPECT_EQ(value("SaveWindowSize"), "False");
    EXPECT_EQ(value("BackgroundColor"), "5");
    EXPECT_EQ(value("StartupDialog"), "3");
    EXPECT_EQ(value("KeepRecent"), "True");
    // The sound keys belong to SaveSlideSettings, so saving the preferences alone must not create
    // them.
    EXPECT_EQ(value("SoundMode"), "<missing>");

    // Modes 0 and 1 are written as they are and the other values become 2, so both 5 and -1 give
    // "2".
    struct Case {
        qint16 mode;
        const char* written;
    } modes[] = {{0, "0"}, {1, "1"}, {2, "2"}, {5, "2"}, {-1, "2"}};
    for (const Case& c : modes) {
        gSoundMode = c.mode;
        SaveSlideSettings();
        EXPECT_EQ(value("SoundMode"), c.written) << c.mode;
    }
    gSoundFile = QStringLiteral("C:\\Music\\a.mid");
    // The writer does not clamp: -3 reaches the file as "-3", and it is the loader that turns it
    // into 0.
    gSlideInterval = -3;
    SaveSlideSettings();
    EXPECT_EQ(value("SoundFile"), "C:\\Music\\a.mid");
    EXPECT_EQ(value("SlideInterval"), "-3");
    // Saving the slide settings must leave the keys of the earlier SavePreferences call in place.
    EXPECT_EQ(value("WindowMaximized"), "True");
}

// An empty slot is written as an empty value instead of being skipped. Otherwise an entry removed
// in the program would come back from the file at the next start.
TEST_F(SaveSettingsTest, ListsAreWrittenSlotBySlotWithEmptyValues)
{
    gRecent2 = QStringLiteral("C:\\two.bmp");
    gRecentShow[1] = QStringLiteral("C:\\a.cvq");
    gFavoriteFile[20] = QStringLiteral("C:\\fav.bmp");
    gQuickFolder3 = QStringLiteral("Holiday");
    gQuickFolderPath3 = QStringLiteral("C:\\Holiday\\");
    // This stale entry has no counterpart in gRecent1, so it must be blanked by the save.
    put("Recent1", "C:\\old.bmp");
    SaveSettings();
    EXPECT_EQ(value("Recent1"), "");
    EXPECT_EQ(value("Recent2"), "C:\\two.bmp");
    EXPECT_EQ(value("RecentShow20"), "");
    EXPECT_EQ(value("FavoriteFile20"), "C:\\fav.bmp");
    EXPECT_EQ(value("QuickFolderPath3"), "C:\\Holiday\\");
    const QStringList keys = platform::profileSectionKeys(SettingsSection, SettingsFilePath());
    EXPECT_TRUE(keys.contains("RecentShow17", Qt::CaseInsensitive));
    EXPECT_TRUE(keys.contains("QuickFolder4", Qt::CaseInsensitive));
}

// A maximized window has no useful normal position to report, so its geometry keys keep the last
// values saved in the normal state.
TEST_F(SaveSettingsTest, GeometryOnlyInTheNormalState)
{
    put("MainPosX", "111");
    MainViewFrm& f = MainViewFrm::instance();
    f.Show();
    f.setWindowState(ui::kMaximized);
    // Lets the change of window state arrive before SaveSettings looks at it.
    QCoreApplication::processEvents();
    SaveSettings();
    EXPECT_EQ(value("MainPosX"), "111");

    f.setWindowState(ui::kNormal);
    // Left, top, width and height. At 96 dpi a pixel is 15 twips and these are multiples of 15
    // (5010 is 334 pixels), so nothing is lost in rounding to whole pixels.
    f.Move(1500, 900, 6000, 5010);
    QCoreApplication::processEvents();
    SaveSettings();
    EXPECT_EQ(value("MainPosX"), "1500");
    EXPECT_EQ(value("MainPosY"), "900");
    EXPECT_EQ(value("MainSizeX"), "6000");
    EXPECT_EQ(value("MainSizeY"), "5010");
}

// Three outcomes: the picture in the temporary folder leaves the key alone, the same name in the
// program folder is written, and no picture at all writes an empty value.
TEST_F(SaveSettingsTest, TheTemporaryPictureIsNotRememberedAsLastOpened)
{
    put("LastOpenedFile", "C:\\earlier.jpg");
    gCurrentImage = GetTempDir() + QStringLiteral("Untitled.BMP");
    SaveSettings();
    EXPECT_EQ(value("LastOpenedFile"), "C:\\earlier.jpg");

    gCurrentImage = gAppPath + QStringLiteral("Untitled.BMP");
    SaveSettings();
    EXPECT_EQ(value("LastOpenedFile"), gCurrentImage);

    gCurrentImage.clear();
    SaveSettings();
    EXPECT_EQ(value("LastOpenedFile"), "");
}

// The undo file goes in both passes, while Untitled.BMP goes from the temporary and the program
// folder only when gDeleteUntitled is True.
TEST_F(SaveSettingsTest, ExitDeletesTemporaryFilesAndTheirRecentEntries)
{
    const QString temp = GetTempDir();
    struct Case {
        bool deleteUntitled;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        machine.writeFile(temp + "~undo.tmp", "u");
        machine.writeFile(temp + "Untitled.BMP", "t");
        machine.writeFile(gAppPath + "Untitled.BMP", "a");
        gDeleteUntitled = c.deleteUntitled ? platform::True : platform::False;
        gRecent1 = QStringLiteral("C:\\first.bmp");
        // The middle slot is used so that the closing of the gap shows: once this entry is
        // dropped, third.bmp moves from slot 3 to slot 2.
        gRecent2 = temp + "Untitled.BMP";
        gRecent3 = QStringLiteral("C:\\third.bmp");
        SaveSettings();
        EXPECT_FALSE(platform::fileExists(temp + "~undo.tmp"));
        EXPECT_EQ(platform::fileExists(temp + "Untitled.BMP"), !c.deleteUntitled);
        EXPECT_EQ(platform::fileExists(gAppPath + "Untitled.BMP"), !c.deleteUntitled);
        if (c.deleteUntitled) {
            EXPECT_EQ(gRecent2, "C:\\third.bmp");
            // The file must hold the shortened list too; a list written before the removal would
            // still name the deleted picture.
            EXPECT_EQ(value("Recent2"), "C:\\third.bmp");
        } else {
            EXPECT_EQ(value("Recent2"), temp + "Untitled.BMP");
        }
    }
}

// The question needs a picture, gClearClipboard on, and neither a screen saver run nor a show
// started directly. The last four rows each break one of these conditions and expect silence.
TEST_F(SaveSettingsTest, ClipboardQuestion)
{
    struct Case {
        const char* name;
        bool picture;
        qint16 clearClipboard, screenSaver, startedDirect;
        int answer;         // 0: no question expected
        bool keptPicture;
    } cases[] = {
        {"yes keeps", true, platform::True, 0, 0, ui::kYes, true},
        {"no clears", true, platform::True, 0, 0, ui::kNo, false},
        {"text only", false, platform::True, 0, 0, 0, false},
        {"option off", true, platform::False, 0, 0, 0, true},
        {"screen saver", true, platform::True, platform::True, 0, 0, true},
        {"show started direct", true, platform::True, 0, platform::True, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of boxes is compared for one row at a time, so those recorded by earlier rows
        // must be gone.
        UiSeams::reset();
        if (c.picture) {
            QImage img(4, 4, QImage::Format_RGB32);
            img.fill(Qt::red);
            QGuiApplication::clipboard()->setImage(img);
        } else {
            QGuiApplication::clipboard()->setText(QStringLiteral("words"));
        }
        gClearClipboard = c.clearClipboard;
        gScreenSaverMode = c.screenSaver;
        gShowStartedDirect = c.startedDirect;
        if (c.answer)
            UiSeams::answerMsgBox(c.answer);
        SaveSettings();
        // An assertion rather than an expectation, because front() below needs a recorded box.
        ASSERT_EQ(UiSeams::msgBoxes().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            const auto& box = UiSeams::msgBoxes().front();
            EXPECT_EQ(box.prompt, "There is an image on the clipboard.\r\n\r\nDo you want this data to be available to "
                                  "other applications?");
            EXPECT_EQ(box.buttons, ui::kQuestion + ui::kYesNo);
            EXPECT_EQ(box.escape, ui::kYes) << "Esc keeps the picture";
            EXPECT_EQ(box.title, "Corvala");
            EXPECT_EQ(gMsgAnswer, c.answer);
        }
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // In the text row there is no picture before or after, so this only confirms that none
        // appears.
        EXPECT_EQ(data && data->hasImage(), c.picture && c.keptPicture);
    }
}

// The real question at exit: Esc, or the close box of its title bar, leaves the picture on the
// clipboard, as Yes does; only No empties it.
TEST_F(SaveSettingsTest, EscAndTheCloseBoxOfTheClipboardQuestionKeepThePicture)
{
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    // A marker that is never sent as a key; it selects closing the window instead.
    constexpr Qt::Key kCloseBox = Qt::Key_unknown;
    const struct {
        const char* name;
        Qt::Key key;
        bool kept;
    } cases[] = {
        {"Esc", Qt::Key_Escape, true},
        {"close box", kCloseBox, true},
        {"N", Qt::Key_N, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(img);
        gClearClipboard = platform::True;
        QString prompt;
        bool stayed = false;
        // Settings are written before the question: it is answered once it shows.
        QTimer poll;
        // SaveSettings does not return while the box is open, but the modal event loop still runs
        // timers, so the answer has to come from one.
        poll.start(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Answering may destroy the box. The guarded pointer then becomes null, which the
            // check after the key press relies on.
            QPointer<QWidget> box = QApplication::activeModalWidget();
            if (!box)
                return;
            // Stopped before the input is sent, so that the events it sets off cannot start a
            // second answer.
            poll.stop();
            for (const QLabel* l : box->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    prompt = l->text();
            if (c.key == kCloseBox)
                box->windowHandle()->close();
            else
                QTest::keyClick(box->focusWidget(), c.key);
            // If the input did not close the box, it is answered by force so that SaveSettings
            // returns and the test fails instead of hanging.
            if (box && box->isVisible()) {
                stayed = true;
                static_cast<QDialog*>(box.data())->done(ui::kYes);
            }
        });
        SaveSettings();
        EXPECT_TRUE(prompt.startsWith("There is an image on the clipboard.")) << prompt.toStdString();
        EXPECT_FALSE(stayed);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        EXPECT_EQ(data && data->hasImage(), c.kept);
        EXPECT_EQ(gMsgAnswer, c.kept ? ui::kYes : ui::kNo);
    }
}

} // namespace
