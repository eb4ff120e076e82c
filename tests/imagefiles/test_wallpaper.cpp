// Set, Clear and Get Desktop Wallpaper with the Set Desktop Wallpaper dialog, and the
// desktops' settings programs they start.
#include "QStringPrint.h"
#include "editing/EditTest.h"

#include "RecordingHelp.h"
#include "RecordingLauncher.h"
#include "imagefiles/frmSetWallpaper.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "platform/Wallpaper.h"
#include "ui/Controls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <xcb/xcb.h>
#include <functional>

namespace {

using corvtest::RecordingHelp;
using corvtest::RecordingLauncher;
using corvtest::UiSeams;
using edittest::pattern;
using edittest::rgb32;

const QString kWallpaperFile = QStringLiteral("C:\\WINDOWS\\Corvala Wallpaper.BMP");

// An environment variable for the length of a test.
class EnvVar {
public:
    // The old value is read in the initializer list, before the body overwrites it. had_ is kept
    // beside old_ because qgetenv returns an empty array both for an unset variable and for an
    // empty one.
    EnvVar(const char* name, std::optional<QByteArray> value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        set(value);
    }
    // Puts back the former state: a variable that was not set is removed again, not left empty.
    ~EnvVar() { set(had_ ? std::optional<QByteArray>(old_) : std::nullopt); }
    void set(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// Fixture for the wallpaper commands. Its environment members take effect when the fixture is
// constructed, before SetUp, and are undone when it is destroyed, after TearDown, so a test starts
// from GNOME with no Wayland and no X display. Commands are driven by their shortcuts or menu
// items, with dialog scripts and message box answers queued first.
class Wallpaper : public edittest::EditTest {
protected:
    // No desktop of the machine running the tests may take part: each test names its own.
    EnvVar desktop{"XDG_CURRENT_DESKTOP", QByteArray("GNOME")};
    EnvVar wayland{"WAYLAND_DISPLAY", std::nullopt};
    EnvVar session{"XDG_SESSION_TYPE", std::nullopt};
    EnvVar display{"DISPLAY", std::nullopt};

    void SetUp() override
    {
        EditTest::SetUp();
        // The size table depends on these numbers: at 96 dpi a pixel is 1440 / 96 = 15 twips, so
        // the screen measures 12000 x 9000 twips.
        platform::setDisplayOverride({.bitsPerPixel = {}, .width = 800, .height = 600, .dpi = 96});
    }
    void TearDown() override
    {
        EditTest::TearDown();
        platform::setDisplayOverride({});
    }

    // A key on the main window, which a person first clicks (a closed dialog leaves no window active).
    void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The offscreen display gives the focus back to no window once a dialog has gone.
        QApplication::setActiveWindow(&frm());
        (void)QTest::qWaitForWindowActive(&frm());
        key(k, m);
    }
    // The message boxes shown from index `from` on.
    static std::vector<corvtest::ShownMsgBox> boxesFrom(size_t from)
    {
        // A start index at or past the end gives an empty list; begin() + from could otherwise
        // point outside the vector. The boxes are copied, so the result stays valid when later
        // boxes are added.
        const auto& all = UiSeams::msgBoxes();
        return from < all.size() ? std::vector<corvtest::ShownMsgBox>(all.begin() + from, all.end()) : std::vector<corvtest::ShownMsgBox>{};
    }

    // Set Desktop Wallpaper by its shortcut; `play` acts in the dialog and closes it.
    void setWallpaper(std::function<void(frmSetWallpaper&)> play)
    {
        // The script has to be in place before the key press, since the press opens the dialog.
        // play is captured by value, so it does not depend on the caller's variable.
        inDialog("frmSetWallpaper", [play](ui::Form& f) { play(static_cast<frmSetWallpaper&>(f)); });
        press(Qt::Key_F3, Qt::ControlModifier);
        EXPECT_FALSE(frmSetWallpaper::isLoaded());
    }
    // The dialog's choices made with the mouse, then OK.
    static void choose(frmSetWallpaper& d, bool tile, bool stretch, bool aspect)
    {
        clickLabel(tile ? static_cast<QWidget*>(d.OptionTile) : d.OptionCenter);
        // A click toggles the box, and the dialog opens with the choices of the last OK, so a
        // click is due just when the state differs. With Stretch left at 1 and false wanted, one
        // click clears it; with true wanted there is none.
        if ((d.CheckStretch->Value() == 1) != stretch)
            clickLabel(d.CheckStretch);
        if ((d.CheckAspect->Value() == 1) != aspect)
            clickLabel(d.CheckAspect);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    }
    // A click on an option or check box where a person clicks: its mark and the start of its caption.
    static void clickLabel(QWidget* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2)); }
    void setWith(bool tile, bool stretch = false, bool aspect = false)
    {
        setWallpaper([=](frmSetWallpaper& d) { choose(d, tile, stretch, aspect); });
    }
    void clearAnswering(int answer)
    {
        UiSeams::answerMsgBox(answer);
        press(Qt::Key_F3, Qt::ShiftModifier);
    }

    // The marker lets a test tell that no value was written at all, as after a failed first Set.
    QString storedWallpaper() { return platform::registryRead(platform::kDesktopKey, platform::kWallpaper).value_or("<missing>"); }
    std::optional<platform::RegValue> tileValue() { return platform::registryQuery(platform::kDesktopKey, platform::kTileWallpaper); }
    QImage wallpaperImage() { return QImage(machine.host(kWallpaperFile)); }
    QSize wallpaperSize() { return QImageReader(machine.host(kWallpaperFile)).size(); }
};

// The wallpaper bitmap's pixel size on an 800 x 600 screen at 15 twips per pixel.
TEST_F(Wallpaper, SizesOfTheWallpaperBitmap)
{
    // ew and eh are the expected size. With both boxes set, the longer side is fitted to its
    // screen side and the other follows: 300 x 400 gets height 600 and width 300 * 600 / 400 =
    // 450, and 500 x 450 gets width 800 and height 720, past the screen's 600. Rounding shows at
    // 832 x 507: 507 * 12000 / 832 = 7312.5 twips; taken up to 7313 it would be 487.53 pixels and
    // end as 488.
    struct Row {
        int w, h;
        bool stretch, aspect;
        int ew, eh;
    } rows[] = {
        {123, 45, false, false, 123, 45},     // its own size
        {123, 45, false, true, 123, 45},      // aspect alone changes nothing
        {300, 400, true, false, 800, 600},    // stretched to the screen
        {1600, 1200, true, false, 800, 600},
        {1600, 1200, true, true, 800, 600},   // shrinking
        {1600, 800, true, true, 800, 400},
        {600, 1200, true, true, 300, 600},
        {400, 300, true, true, 800, 600},     // enlarging
        {300, 400, true, true, 450, 600},
        {800, 300, true, true, 800, 300},     // as wide as the screen: unchanged
        {300, 600, true, true, 300, 600},     // as tall as the screen: unchanged
        {300, 300, true, true, 600, 600},     // square: height follows the width
        {500, 450, true, true, 800, 720},     // taller than the screen
        // Whole twips, halves to the even neighbour: 7312.5 twips gives 7312 (487.47 pixels).
        {832, 507, true, true, 800, 487},
        {494, 608, true, true, 487, 600},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QStringLiteral("%1 x %2, stretch %3, aspect %4").arg(r.w).arg(r.h).arg(r.stretch).arg(r.aspect).toStdString());
        QImage img(r.w, r.h, QImage::Format_RGB32);
        img.fill(QColor(200, 40, 90));
        open(img);
        setWith(true, r.stretch, r.aspect);
        EXPECT_EQ(wallpaperSize(), QSize(r.ew, r.eh));
        EXPECT_EQ(QImageReader(machine.host(kWallpaperFile)).format(), "bmp");
        EXPECT_EQ(gWallpaperStretch != 0, r.stretch);
        EXPECT_EQ(gWallpaperAspect != 0, r.aspect);
    }
}

TEST_F(Wallpaper, SetWritesThePictureAndLeavesTheCurrentOneAlone)
{
    const QImage img = pattern(7, 5);
    open(img);
    const QString caption = frm().Caption();
    auto& rec = RecordingLauncher::instance();
    setWith(true);
    EXPECT_EQ(rgb32(wallpaperImage()), img);
    EXPECT_EQ(storedWallpaper(), kWallpaperFile);
    EXPECT_FALSE(rec.calls().isEmpty());
    // The scratch box is empty, the current picture as it was.
    EXPECT_TRUE(frm().PictureTemp->Picture().isNull());
    EXPECT_EQ(frm().PictureTemp->width(), 0);
    EXPECT_EQ(frm().PictureTemp->height(), 0);
    EXPECT_EQ(gCurrentImage, QString::fromLatin1(kPicture));
    EXPECT_EQ(frm().Caption(), caption);
    EXPECT_EQ(shown(), img);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    EXPECT_TRUE(UiSeams::msgBoxes().empty());

    // A second Set replaces the file.
    open(pattern(3, 2));
    setWith(false);
    EXPECT_EQ(rgb32(wallpaperImage()), pattern(3, 2));
}

TEST_F(Wallpaper, DialogShowsTheStateAndOkStoresTheChoices)
{
    open(pattern(4, 4));
    // Nothing set yet: "(None)", Tile, both boxes clear.
    setWallpaper([](frmSetWallpaper& d) {
        EXPECT_EQ(d.Caption(), "Set Desktop Wallpaper");
        EXPECT_EQ(d.lblCurrent->Caption(), "(None)");
        EXPECT_EQ(d.lblLastFilename->Caption(), QString::fromLatin1(kPicture));
        EXPECT_TRUE(d.OptionTile->Value());
        EXPECT_EQ(d.CheckStretch->Value(), 0);
        EXPECT_EQ(d.CheckAspect->Value(), 0);
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        // Centre, Stretch on, Aspect off: this differs from the opening state in two places, so
        // the stored values show what OK wrote.
        choose(d, false, true, false);
    });
    // OK stored Centre as the text "0" and the check boxes in the variables.
    ASSERT_TRUE(tileValue());
    EXPECT_EQ(tileValue()->type, platform::REG_SZ);
    EXPECT_EQ(tileValue()->text, "0");
    EXPECT_EQ(gWallpaperStretch, platform::True);
    EXPECT_EQ(gWallpaperAspect, platform::False);

    // The next time: the file, Centre, the boxes as OK left them; Cancel changes nothing.
    setWallpaper([](frmSetWallpaper& d) {
        EXPECT_EQ(d.lblCurrent->Caption(), kWallpaperFile);
        EXPECT_TRUE(d.OptionCenter->Value());
        EXPECT_EQ(d.CheckStretch->Value(), 1);
        EXPECT_EQ(d.CheckAspect->Value(), 0);
        // The three clicks turn every choice into its opposite (Tile, 0, 1), so a Cancel that
        // stored one of them would show in the checks below.
        clickLabel(d.OptionTile);
        clickLabel(d.CheckStretch);
        clickLabel(d.CheckAspect);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(tileValue()->text, "0");
    EXPECT_EQ(gWallpaperStretch, platform::True);
    EXPECT_EQ(gWallpaperAspect, platform::False);

    // Tile and Enter (OK is the default button): "1".
    setWallpaper([](frmSetWallpaper& d) {
        clickLabel(d.OptionTile);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_EQ(tileValue()->type, platform::REG_SZ);
    EXPECT_EQ(tileValue()->text, "1");

    // Help opens topic 1030.
    RecordingHelp::clear();
    setWallpaper([](frmSetWallpaper& d) {
        QTest::mouseClick(d.CmdHelp, Qt::LeftButton);
        d.CmdCancel_Click();
    });
    ASSERT_EQ(RecordingHelp::calls().size(), 1);
    EXPECT_EQ(RecordingHelp::calls()[0].data, 1030);
}

TEST_F(Wallpaper, OnlyTheText0PreselectsCentre)
{
    // store puts the registry value into one state and centre tells which option is expected for
    // it. Type and exact text both matter: the number 0 and the text 00 count as Tile.
    struct Case {
        const char* what;
        std::function<void()> store;
        bool centre;
    } cases[] = {
        {"text 0", [] { platform::registryWrite(platform::kDesktopKey, platform::kTileWallpaper, "0"); }, true},
        {"text 1", [] { platform::registryWrite(platform::kDesktopKey, platform::kTileWallpaper, "1"); }, false},
        {"missing", [] { platform::registryDelete(platform::kDesktopKey, platform::kTileWallpaper); }, false},
        {"number 0", [] { platform::registryWriteDword(platform::kDesktopKey, platform::kTileWallpaper, 0); }, false},
        {"text 00", [] { platform::registryWrite(platform::kDesktopKey, platform::kTileWallpaper, "00"); }, false},
    };
    open(pattern(4, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.store();
        setWallpaper([&](frmSetWallpaper& d) {
            EXPECT_EQ(d.OptionCenter->Value(), c.centre);
            EXPECT_EQ(d.OptionTile->Value(), !c.centre);
            // Cancel, because OK would write TileWallpaper itself.
            d.CmdCancel_Click();
        });
    }
}

TEST_F(Wallpaper, SetWithoutAPictureSaysSo)
{
    ASSERT_TRUE(loads());
    ASSERT_TRUE(gCurrentImage.isEmpty());
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuSetWallpaper->fireClick();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Unable to set wallpaper, open an image and then try again...");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kOKOnly + ui::kInformation);
    EXPECT_EQ(UiSeams::msgBoxes()[0].title, "Corvala");
    EXPECT_TRUE(UiSeams::modalForms().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(machine.host(kWallpaperFile)));
}

TEST_F(Wallpaper, ClearAsksAndKeepsTheFile)
{
    open(pattern(4, 4));
    // Nothing to clear.
    UiSeams::answerMsgBox(ui::kOK);
    press(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Nothing to clear, desktop wallpaper is currently not in use...");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kOKOnly + ui::kInformation);

    setWith(false);
    auto& rec = RecordingLauncher::instance();
    // Set has started programs of its own; without this the empty list expected after No would
    // fail.
    rec.clear();
    // No: nothing happens.
    clearAnswering(ui::kNo);
    // Boxes add up over the test: one for nothing to clear, one for the question answered No, and
    // the Yes below brings the third.
    ASSERT_EQ(UiSeams::msgBoxes().size(), 2u);
    EXPECT_EQ(UiSeams::msgBoxes()[1].prompt, "Stop displaying the following desktop wallpaper file?\r\n\r\n" + kWallpaperFile);
    EXPECT_EQ(UiSeams::msgBoxes()[1].buttons, ui::kYesNo + ui::kQuestion);
    EXPECT_EQ(UiSeams::msgBoxes()[1].title, "Corvala");
    EXPECT_EQ(gMsgAnswer, ui::kNo);
    EXPECT_TRUE(rec.calls().isEmpty());
    EXPECT_EQ(storedWallpaper(), kWallpaperFile);

    // Yes: the desktop shows none, the file and TileWallpaper stay.
    clearAnswering(ui::kYes);
    EXPECT_FALSE(rec.calls().isEmpty());
    EXPECT_EQ(storedWallpaper(), "");
    EXPECT_EQ(GetWallpaperPath(), "");
    EXPECT_TRUE(QFileInfo::exists(machine.host(kWallpaperFile)));
    EXPECT_EQ(tileValue()->text, "0");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    EXPECT_EQ(UiSeams::msgBoxes().size(), 3u);
}

TEST_F(Wallpaper, GetMakesTheWallpaperTheTemporaryPicture)
{
    open(pattern(4, 4));
    // Nothing to display.
    UiSeams::answerMsgBox(ui::kOK);
    press(Qt::Key_F6);
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Nothing to display, desktop wallpaper is currently not in use...");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kOKOnly + ui::kInformation);
    EXPECT_EQ(gCurrentImage, QString::fromLatin1(kPicture));

    const QImage wall = pattern(9, 6);
    machine.makeDir("C:\\Walls");
    ASSERT_TRUE(wall.save(machine.host("C:\\Walls\\w.bmp"), "BMP"));
    platform::registryWrite(platform::kDesktopKey, platform::kWallpaper, "C:\\Walls\\w.bmp");
    const QString recent1 = gRecent1;
    press(Qt::Key_F6);
    EXPECT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(gCurrentImage, tempUntitled());
    EXPECT_EQ(frm().Caption(), "Corvala - [" + tempUntitled() + "]");
    EXPECT_EQ(shown(), wall);
    EXPECT_EQ(committed(), wall);
    EXPECT_EQ(gRecent1, recent1);
    EXPECT_TRUE(frm().mnuSetWallpaper->Enabled());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    // Now an unsaved picture: Get asks first, and No leaves everything.
    const int before = int(UiSeams::msgBoxes().size());
    UiSeams::answerMsgBox(ui::kNo);
    // The wallpaper now names another file than w.bmp, so a Get that went ahead in spite of No
    // would replace the picture checked below.
    platform::registryWrite(platform::kDesktopKey, platform::kWallpaper, kPicture);
    press(Qt::Key_F6);
    EXPECT_EQ(int(UiSeams::msgBoxes().size()), before + 1);
    EXPECT_EQ(shown(), wall);
    EXPECT_EQ(gCurrentImage, tempUntitled());
}

TEST_F(Wallpaper, GetFailuresShowTheBuiltInPicture)
{
    // prepare brings about the failure and sentence is the start of the message. The last sentence
    // stops at the blank line, so the reason after it is left open.
    struct Case {
        const char* what;
        std::function<void(corvtest::TestMachine&)> prepare;
        QString sentence;
    } cases[] = {
        {"deleted file", [](corvtest::TestMachine&) { platform::registryWrite(platform::kDesktopKey, platform::kWallpaper, "C:\\WINDOWS\\gone.bmp"); },
         "Unable to read current desktop wallpaper file.\r\n\r\nFile not found..."},
        {"not a picture", [](corvtest::TestMachine& m) {
             m.writeFile("C:\\WINDOWS\\notes.bmp", "just text");
             platform::registryWrite(platform::kDesktopKey, platform::kWallpaper, "C:\\WINDOWS\\notes.bmp");
         },
         "Unable to read current desktop wallpaper file.\r\n\r\nInvalid picture..."},
        // A folder where the temporary picture goes: the write fails.
        {"temporary picture unwritable", [](corvtest::TestMachine& m) {
             m.makeDir(GetTempDir() + "Untitled.BMP");
             platform::registryWrite(platform::kDesktopKey, platform::kWallpaper, edittest::EditTest::kPicture);
         },
         "Unable to write wallpaper image to a temporary file.\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened again for each case, because a failure leaves no current picture behind.
        open(pattern(4, 4));
        c.prepare(machine);
        const size_t n = UiSeams::msgBoxes().size();
        UiSeams::answerMsgBox(ui::kOK);
        frm().mnuLoadWallpaper->fireClick();
        ASSERT_EQ(boxesFrom(n).size(), 1u);
        const corvtest::ShownMsgBox box = boxesFrom(n)[0];
        EXPECT_TRUE(box.prompt.startsWith(c.sentence)) << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.endsWith("...")) << box.prompt.toStdString();
        EXPECT_EQ(box.buttons, ui::kOKOnly + ui::kCritical);
        EXPECT_EQ(box.title, "Corvala");
        EXPECT_TRUE(gCurrentImage.isEmpty());
        EXPECT_EQ(frm().Caption(), "Corvala");
        EXPECT_FALSE(frm().mnuSetWallpaper->Enabled());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        // Removes the folder of the last case, which would otherwise block the temporary picture
        // later; where no such folder exists the call does nothing.
        QDir(machine.host(GetTempDir() + "Untitled.BMP")).removeRecursively();
    }
}

// ---- The desktops' settings programs ----------------------------------------------------

// Fake settings programs on PATH, started by the real launcher: each records its argument
// vector and exits with 1 when told to fail.
class DesktopPrograms : public Wallpaper {
protected:
    QTemporaryDir bin;
    // Owned here, while setLauncher gets a bare pointer; TearDown therefore has to switch back
    // before this is destroyed.
    std::unique_ptr<platform::Launcher> real = platform::makeSystemLauncher();
    EnvVar path{"PATH", std::nullopt};
    // Names the programs that are to fail, read by the script in install(); empty means none.
    EnvVar failing{"CORV_FAKE_FAIL", QByteArray()};

    void SetUp() override
    {
        Wallpaper::SetUp();
        ASSERT_TRUE(bin.isValid());
        // bin is the whole PATH, so settings programs installed on the machine running the tests
        // are not found there. The script names /bin/sh by its full path and so still runs.
        path.set(bin.path().toLocal8Bit());
        for (const char* name : {"gsettings", "xfconf-query", "plasma-apply-wallpaperimage"})
            install(QString::fromLatin1(name));
        platform::setLauncher(real.get());
    }
    void TearDown() override
    {
        platform::setLauncher(&RecordingLauncher::instance());
        Wallpaper::TearDown();
    }
    // Writes a shell script under the given name. It appends its record to the file calls beside
    // it first and decides on failure afterwards, so failed starts are recorded too.
    // CORV_FAKE_FAIL is a comma-separated list of program names or name/third argument pairs; the
    // commas added around both sides make whole entries match. In a gsettings call the arguments
    // are set, schema, key, so the third one is the key.
    void install(const QString& name)
    {
        QFile f(bin.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One record per start: the name and each argument, unit-separated.
        f.write("#!/bin/sh\n"
                "n=${0##*/}\n"
                "printf '%s\\037' \"$n\" \"$@\" >> \"${0%/*}/calls\"\n"
                "printf '\\036' >> \"${0%/*}/calls\"\n"
                "case \",$CORV_FAKE_FAIL,\" in *\",$n,\"*|*\",$n/$3,\"*) exit 1;; esac\n"
                "exit 0\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void uninstall(const QString& name) { QFile::remove(bin.filePath(name)); }
    // The recorded argument vectors since the last call.
    QList<QStringList> takeCalls()
    {
        QFile f(bin.filePath("calls"));
        QList<QStringList> out;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& rec : f.readAll().split('\036'))
                if (!rec.isEmpty()) {
                    // Octal 037 in the script is 0x1F here. The script ends each argument with it,
                    // so the split leaves one empty entry at the end: a record of gsettings and
                    // set gives three parts, and the last is dropped. Empty arguments inside the
                    // record survive.
                    QStringList argv = QString::fromLocal8Bit(rec).split(QChar(0x1F));
                    argv.removeLast();
                    out << argv;
                }
        // Deleting the file is what makes the next call start from zero.
        f.remove();
        return out;
    }
};

TEST_F(DesktopPrograms, EachDesktopGetsItsArguments)
{
    open(pattern(4, 4));
    const QString file = machine.host(kWallpaperFile);
    ASSERT_TRUE(file.endsWith("/Corvala Wallpaper.BMP"));
    // Just spaces are escaped, so the expected text holds for a host folder whose path needs no
    // other escaping.
    const QString uri = "file://" + QString(file).replace(" ", "%20");
    // The offscreen test display has one screen without an output name: XFCE's old numbering.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    ASSERT_EQ(QGuiApplication::primaryScreen()->name(), "");
    const QStringList monitors{"0"};
    // For each monitor the picture comes first and the style second; with image false, as for
    // Clear, the style alone is set. Monitor 0 gives the base
    // /backdrop/screen0/monitor0/workspace0/.
    const auto xfce = [&](const char* style, bool image) {
        QList<QStringList> out;
        for (const QString& m : monitors) {
            const QString base = "/backdrop/screen0/monitor" + m + "/workspace0/";
            if (image)
                out << QStringList{"xfconf-query", "-c", "xfce4-desktop", "-p", base + "last-image", "-n", "-t", "string", "-s", file};
            out << QStringList{"xfconf-query", "-c", "xfce4-desktop", "-p", base + "image-style", "-n", "-t", "int", "-s", style};
        }
        return out;
    };
    const QString gnome = "org.gnome.desktop.background";
    // Three starts in this order; the lists are compared in order, so swapping two commands fails
    // the test. The picture is named for the light and the dark style before the options select
    // how it is shown.
    const auto gnomeSet = [&](const char* options) {
        return QList<QStringList>{{"gsettings", "set", gnome, "picture-uri", uri},
                                  {"gsettings", "set", gnome, "picture-uri-dark", uri},
                                  {"gsettings", "set", gnome, "picture-options", options}};
    };
    const QString cinnamon = "org.cinnamon.desktop.background", mate = "org.mate.background";
    // The expected starts for Tile, Centre and Clear under one value of XDG_CURRENT_DESKTOP, which
    // may be a colon-separated list such as ubuntu:GNOME. Cinnamon gets no dark key here, MATE
    // takes the plain file path instead of the URI, and an empty clear list marks a desktop that
    // cannot be cleared.
    struct Row {
        const char* desktop;
        QList<QStringList> tile, centre, clear;
    } rows[] = {
        {"GNOME", gnomeSet("wallpaper"), gnomeSet("centered"), {{"gsettings", "set", gnome, "picture-options", "none"}}},
        {"ubuntu:GNOME", gnomeSet("wallpaper"), gnomeSet("centered"), {{"gsettings", "set", gnome, "picture-options", "none"}}},
        {"Unity", gnomeSet("wallpaper"), gnomeSet("centered"), {{"gsettings", "set", gnome, "picture-options", "none"}}},
        {"Budgie:GNOME", gnomeSet("wallpaper"), gnomeSet("centered"), {{"gsettings", "set", gnome, "picture-options", "none"}}},
        {"X-Cinnamon",
         {{"gsettings", "set", cinnamon, "picture-uri", uri}, {"gsettings", "set", cinnamon, "picture-options", "wallpaper"}},
         {{"gsettings", "set", cinnamon, "picture-uri", uri}, {"gsettings", "set", cinnamon, "picture-options", "centered"}},
         {{"gsettings", "set", cinnamon, "picture-options", "none"}}},
        {"MATE",
         {{"gsettings", "set", mate, "picture-filename", file}, {"gsettings", "set", mate, "picture-options", "wallpaper"}},
         {{"gsettings", "set", mate, "picture-filename", file}, {"gsettings", "set", mate, "picture-options", "centered"}},
         {{"gsettings", "set", mate, "picture-options", "none"}}},
        {"XFCE", xfce("2", true), xfce("1", true), xfce("0", false)},
        {"KDE",
         {{"plasma-apply-wallpaperimage", "--fill-mode", "tile", file}},
         {{"plasma-apply-wallpaperimage", "--fill-mode", "pad", file}},
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.desktop);
        desktop.set(QByteArray(r.desktop));
        takeCalls();
        setWith(true);
        EXPECT_EQ(takeCalls(), r.tile);
        setWith(false);
        EXPECT_EQ(takeCalls(), r.centre);
        EXPECT_EQ(storedWallpaper(), kWallpaperFile);
        if (r.clear.isEmpty()) {
            // Plasma always shows a picture: clearing is refused and reported.
            UiSeams::answerMsgBox(ui::kYes);
            // Two boxes appear, so two answers are queued: the Yes above for the question and this
            // OK for the refusal.
            clearAnswering(ui::kOK);
            EXPECT_TRUE(takeCalls().isEmpty());
            EXPECT_EQ(storedWallpaper(), kWallpaperFile);
            EXPECT_TRUE(UiSeams::msgBoxes().back().prompt.startsWith("Unable to clear the desktop wallpaper.\r\n\r\n"));
        } else {
            clearAnswering(ui::kYes);
            EXPECT_EQ(takeCalls(), r.clear);
            EXPECT_EQ(storedWallpaper(), "");
        }
    }
}

TEST_F(DesktopPrograms, FailuresAreReportedAndLoseNothing)
{
    open(pattern(4, 4));
    setWith(true);
    ASSERT_EQ(storedWallpaper(), kWallpaperFile);
    takeCalls();

    struct Case {
        const char* what;
        const char* desktop;
        std::function<void()> prepare;
        const char* reasonHas;
    } cases[] = {
        {"settings program missing", "GNOME", [this] { uninstall("gsettings"); }, "gsettings"},
        {"settings program fails", "XFCE", [this] { failing.set(QByteArray("xfconf-query")); }, "xfconf-query"},
        {"no desktop and no X display", nullptr, {}, ""},
        {"Wayland without a known desktop", "sway", [this] {
             // DISPLAY is set as well, and Set must still fail: under Wayland the X display is not
             // taken as a way to set the wallpaper.
             wayland.set(QByteArray("wayland-1"));
             display.set(QByteArray(":0"));
         }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.set(c.desktop ? std::optional<QByteArray>(c.desktop) : std::nullopt);
        if (c.prepare)
            c.prepare();
        open(pattern(5, 3));
        const size_t n = UiSeams::msgBoxes().size();
        UiSeams::answerMsgBox(ui::kOK);
        setWith(false);
        ASSERT_EQ(boxesFrom(n).size(), 1u);
        const corvtest::ShownMsgBox box = boxesFrom(n)[0];
        EXPECT_TRUE(box.prompt.startsWith("Unable to set the desktop wallpaper.\r\n\r\n")) << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.endsWith("...")) << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.contains(QString::fromLatin1(c.reasonHas))) << box.prompt.toStdString();
        EXPECT_EQ(box.buttons, ui::kOKOnly + ui::kCritical);
        EXPECT_EQ(box.title, "Corvala");
        // The stored wallpaper and the current picture as they were.
        EXPECT_EQ(storedWallpaper(), kWallpaperFile);
        EXPECT_EQ(gCurrentImage, QString::fromLatin1(kPicture));
        EXPECT_EQ(shown(), pattern(5, 3));
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

        // Clear fails the same way and keeps the value, so the wallpaper can still be got.
        UiSeams::answerMsgBox(ui::kYes);
        clearAnswering(ui::kOK);
        // Counted from n: the failed Set, the Clear question and the failed Clear, so index 2 is
        // the last.
        ASSERT_EQ(boxesFrom(n).size(), 3u);
        EXPECT_TRUE(boxesFrom(n)[2].prompt.startsWith("Unable to clear the desktop wallpaper.\r\n\r\n"))
            << boxesFrom(n)[2].prompt.toStdString();
        EXPECT_EQ(boxesFrom(n)[2].buttons, ui::kOKOnly + ui::kCritical);
        EXPECT_EQ(storedWallpaper(), kWallpaperFile);

        // Undoes what a case changed, whichever it was, so that the next one fails for its own
        // reason.
        install("gsettings");
        failing.set(QByteArray());
        wayland.set(std::nullopt);
        display.set(std::nullopt);
    }

    // Only the dark-style picture fails (an older GNOME): the wallpaper is set.
    desktop.set(QByteArray("GNOME"));
    // The script matches the name together with its third argument, so the calls for picture-uri
    // and picture-options succeed and just the dark one exits with 1.
    failing.set(QByteArray("gsettings/picture-uri-dark"));
    // Replaces the path stored at the start; otherwise the last check would pass without Set
    // having written anything.
    platform::registryWrite(platform::kDesktopKey, platform::kWallpaper, "");
    const size_t n = UiSeams::msgBoxes().size();
    setWith(true);
    EXPECT_TRUE(boxesFrom(n).empty());
    EXPECT_EQ(storedWallpaper(), kWallpaperFile);
}

TEST_F(Wallpaper, AnUnwritableWallpaperFileIsReportedAndTheDesktopNotTold)
{
    // The bitmap cannot be written: the box gives the system's reason.
    const QString host = machine.host(kWallpaperFile);
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString reason;
    } cases[] = {
        {"a folder in the file's place", [&] { machine.makeDir(kWallpaperFile); }, "Path/File access error"},
        {"a loop of links at its name",
         [&] {
             // The two names point at each other, relative to their own folder, so opening either
             // one follows links without end until the system gives up.
             QFile::link("Corvala Wallpaper 2.BMP", host);
             QFile::link("Corvala Wallpaper.BMP", QFileInfo(host).absolutePath() + "/Corvala Wallpaper 2.BMP");
         },
         "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(pattern(4, 4));
        c.arrange();
        auto& rec = RecordingLauncher::instance();
        rec.clear();
        UiSeams::answerMsgBox(ui::kOK);
        setWith(true);
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Unable to set the desktop wallpaper.\r\n\r\n" + c.reason + "...");
        // Writing the bitmap comes before telling the desktop: when it fails, no program starts
        // and the registry gets no wallpaper value.
        EXPECT_TRUE(rec.calls().isEmpty());
        EXPECT_EQ(storedWallpaper(), "<missing>");
        EXPECT_EQ(gWallpaperStretch, platform::False);
        // The dialog's OK has already stored Tile when the write fails, so this value is there
        // although the wallpaper was not set.
        EXPECT_EQ(tileValue()->text, "1");
        // The first call removes the folder case, the two after it the links; QFile::remove
        // deletes a link itself and not its target. The next case needs both names free.
        QDir(host).removeRecursively();
        QFile::remove(host);
        QFile::remove(QFileInfo(host).absolutePath() + "/Corvala Wallpaper 2.BMP");
        UiSeams::reset();
    }
}

// ---- No desktop: the X root window -------------------------------------------------------

// A private X server of 64 x 48 pixels, without window manager or desktop.
class Xvfb {
public:
    // Asks the server to end and kills it after 5 seconds if it does not; the last wait lets the
    // process finish before proc_ is destroyed.
    ~Xvfb()
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.terminate();
            if (!proc_.waitForFinished(5000))
                proc_.kill();
            proc_.waitForFinished(5000);
        }
    }
    // The display name (":N"), or "" with the reason.
    QString start(QString* why)
    {
        // Checked up front because the fixture also needs import for screenshots and xprop for
        // properties; a missing tool then gives a clear reason instead of a failure in the middle
        // of a test.
        for (const char* tool : {"Xvfb", "import", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                *why = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
                return {};
            }
        // The server picks a free display and writes its number to fd 3.
        const QString numberFile = dir_.filePath("display");
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The shell opens fd 3 on the file and exec then replaces it with the server, so proc_ is
        // the server itself and terminate() reaches it. After -c, xvfb becomes $0 and the file
        // name $1, quoted so that spaces in it do no harm.
        proc_.start("bash", {"-c", "exec Xvfb -displayfd 3 -screen 0 64x48x24 -nolisten tcp 3>\"$1\"", "xvfb", numberFile});
        for (int i = 0; i < 200; ++i) {
            QFile f(numberFile);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray line = f.readAll();
                // The newline marks a complete number; without this check 1 could be read while 12
                // is still being written.
                if (line.endsWith('\n'))
                    return ":" + QString::fromLatin1(line.trimmed());
            }
            // Serves as the pause between rounds, about 10 seconds in all, and returns early when
            // the server has ended.
            if (proc_.waitForFinished(50)) {
                *why = QStringLiteral("Xvfb ended at once");
                return {};
            }
        }
        *why = QStringLiteral("Xvfb did not start");
        return {};
    }

private:
    QTemporaryDir dir_;
    QProcess proc_;
};

// Fixture for a session without a desktop: XDG_CURRENT_DESKTOP is unset and DISPLAY names a
// private Xvfb, so Set and Clear work on that server's root window. SetUp starts the server first,
// because its display name is needed for the variable and for the session connection. Results are
// read from outside through import, xprop and xcb.
class RootWallpaper : public Wallpaper {
protected:
    Xvfb server;
    QString displayName;
    // Hides the base class's environment variable member of the same name, which stays in force.
    xcb_connection_t* session = nullptr;

    void TearDown() override
    {
        // Null when SetUp stopped before connecting, as TearDown runs in that case too. The
        // connection is closed while the server still runs; server is destroyed later with the
        // fixture.
        if (session)
            xcb_disconnect(session);
        Wallpaper::TearDown();
    }

    void SetUp() override
    {
        Wallpaper::SetUp();
        QString why;
        displayName = server.start(&why);
        ASSERT_FALSE(displayName.isEmpty()) << why.toStdString();
        desktop.set(std::nullopt);
        display.set(displayName.toLocal8Bit());
        // A session keeps a connection open (a window manager, say); without one the server
        // resets when the setter leaves, and the wallpaper goes with it.
        session = xcb_connect(displayName.toLocal8Bit().constData(), nullptr);
        // xcb_connect does not return null on failure, so the error has to be asked for.
        ASSERT_FALSE(xcb_connection_has_error(session));
    }
    // What a person sees: the root window as ImageMagick's import takes it.
    QImage screen()
    {
        const QString png = machine.hostRoot() + "/root.png";
        // Otherwise a failed import would leave the previous screenshot to be read as the new one.
        QFile::remove(png);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start("import", {"-display", displayName, "-window", "root", "png:" + png});
        EXPECT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0);
        return rgb32(QImage(png));
    }
    // xprop's line for a root property.
    QString rootProperty(const char* name)
    {
        QProcess p;
        p.start("xprop", {"-display", displayName, "-root", QString::fromLatin1(name)});
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    // Whether a pixmap still exists on the server.
    bool pixmapExists(quint32 id)
    {
        // The request serves as a probe: for an id that is not in use the server answers with an
        // error and the reply is null. The null third argument discards that error. The reply is
        // allocated with malloc, hence std::free, which accepts null.
        auto* reply = xcb_get_geometry_reply(session, xcb_get_geometry(session, id), nullptr);
        const bool exists = reply != nullptr;
        std::free(reply);
        return exists;
    }
    // Reads the number after the # sign: a line ending in # 0x200001 gives 2097153, since base 16
    // accepts the 0x prefix. A line without that sign, such as the one for a missing property,
    // gives 0.
    static quint32 pixmapId(const QString& xpropLine)
    {
        const int at = xpropLine.indexOf("# ");
        return at < 0 ? 0 : xpropLine.mid(at + 2).toUInt(nullptr, 16);
    }
};

// Four colours in 6 x 4 pixels: a tile that is not a divisor of the screen shows every seam.
QImage fourColours()
{
    // Red and green over blue and yellow, each 3 x 2 pixels, so a flipped picture or exchanged
    // colour channels show. Across 64 pixels fit 10 whole tiles and 4 columns of an eleventh.
    QImage img(6, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            img.setPixel(x, y, y < 2 ? (x < 3 ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) : (x < 3 ? qRgb(0, 0, 255) : qRgb(255, 255, 0)));
    return img;
}

TEST_F(RootWallpaper, TiledThenCentredThenCleared)
{
    const QImage pic = fourColours();
    open(pic);

    setWith(true);
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
    QImage shot = screen();
    ASSERT_EQ(shot.size(), QSize(64, 48));
    // Tiles start at the top left corner: the last pixel (63, 47) maps to (3, 3), which is yellow.
    // ASSERT stops at the first wrong pixel, where EXPECT could report up to 3072.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(shot.pixel(x, y), pic.pixel(x % 6, y % 4)) << "tiled, at " << x << "," << y;
    const QString first = rootProperty("_XROOTPMAP_ID");
    EXPECT_TRUE(first.startsWith("_XROOTPMAP_ID(PIXMAP): pixmap id # 0x")) << first.toStdString();
    EXPECT_EQ(pixmapId(rootProperty("ESETROOT_PMAP_ID")), pixmapId(first));
    EXPECT_EQ(storedWallpaper(), kWallpaperFile);

    // Centred: the picture in the middle, black around it; the first pixmap is freed.
    setWith(false);
    shot = screen();
    // This is (29, 22): the picture covers x 29 to 34 and y 22 to 25.
    const QPoint at((64 - 6) / 2, (48 - 4) / 2);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Position relative to the picture: (0, 0) becomes (-29, -22), outside it, and so has
            // to be black, while (29, 22) becomes its first pixel.
            const QPoint p = QPoint(x, y) - at;
            const QRgb want = QRect(0, 0, 6, 4).contains(p) ? pic.pixel(p) : qRgb(0, 0, 0);
            ASSERT_EQ(shot.pixel(x, y), want) << "centred, at " << x << "," << y;
        }
    const QString second = rootProperty("_XROOTPMAP_ID");
    // The second Set makes a new pixmap, and the previous one must not stay behind on the server,
    // where it would go on using memory.
    EXPECT_NE(pixmapId(second), pixmapId(first));
    EXPECT_TRUE(pixmapExists(pixmapId(second)));
    EXPECT_FALSE(pixmapExists(pixmapId(first)));

    // Clear: a plain background, both properties gone, the pixmap freed.
    clearAnswering(ui::kYes);
    EXPECT_EQ(UiSeams::msgBoxes().size(), 1u);
    shot = screen();
    EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0));
    // This is (30, 23), which lay inside the centred picture and was red, so black here shows that
    // the picture is gone.
    EXPECT_EQ(shot.pixel(at + QPoint(1, 1)), qRgb(0, 0, 0));
    EXPECT_EQ(rootProperty("_XROOTPMAP_ID"), "_XROOTPMAP_ID:  not found.");
    EXPECT_EQ(rootProperty("ESETROOT_PMAP_ID"), "ESETROOT_PMAP_ID:  not found.");
    EXPECT_FALSE(pixmapExists(pixmapId(second)));
    EXPECT_EQ(storedWallpaper(), "");
}

} // namespace
