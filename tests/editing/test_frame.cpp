// The edit command frame: commit and its fallback, recovery, the undo copy, Undo, Clear
// Screen and the switching of the picture commands.
#include "EditTest.h"

#include "editing/frmRotateImg.h"
#include "platform/Files.h"
#include "ui/Controls.h"

#include <QFile>
#include <QApplication>
#include <cmath>
#include <QClipboard>
#include <QTimer>
#include <memory>
#include <sys/resource.h>

namespace edittest {
namespace {

class Frame : public EditTest {
protected:
    void makeReadOnly(const QString& drivePath)
    {
        const QString host = machine.host(drivePath);
        if (!QFile::exists(host))
            ASSERT_TRUE(pattern(2, 2).save(host, "BMP"));
        QFile::setPermissions(host, QFileDevice::ReadOwner);
    }
    QString appUntitled() { return gAppPath + "Untitled.BMP"; }
};

TEST_F(Frame, PictureCommandsFollowThePicture)
{
    open(pattern(8, 8));
    MainViewFrm& f = frm();
    const std::vector<ui::Menu*> switched = {f.mnuSaveCopy,     f.mnuExploreFolder,   f.mnuImageSize,
                                             f.mnuFullScreen,   f.mnuExportBMP,       f.mnuExportJPG,
                                             f.mnuSetWallpaper, f.mnuDeleteCurrentImage, f.mnuImportPalette,
                                             f.mnuFavoritesAdd, f.mnuRenameCurrentImg, f.mnuMoveCurrentImg};
    for (ui::Menu* m : switched)
        EXPECT_TRUE(m->Enabled()) << m->Name().toStdString();
    EXPECT_TRUE(f.mnuEdit->Visible());
    EXPECT_FALSE(f.CmdFullScreen->isHidden());

    key(Qt::Key_Delete);  // Clear Screen: a picture opened from a file asks nothing
    for (ui::Menu* m : switched)
        EXPECT_FALSE(m->Enabled()) << m->Name().toStdString();
    EXPECT_FALSE(f.mnuAnimatedGIF->Enabled());
    EXPECT_FALSE(f.mnuEdit->Visible());
    EXPECT_TRUE(f.mnuEdit->Enabled());        // hidden, not disabled
    EXPECT_TRUE(f.CmdFullScreen->isHidden());
    EXPECT_TRUE(f.CmdFullScreen->isEnabled());
    EXPECT_EQ(f.Caption(), "Corvala");
    EXPECT_TRUE(gCurrentImage.isEmpty());
    EXPECT_EQ(shown(), rgb32(f.ImageDefault->Picture()));

    // The GIF rule, and Undo reset first.
    struct Case {
        const char* path;
        bool gif;
    } cases[] = {{"C:\\a.GIF", true}, {"C:\\a.gif", true}, {"C:\\a.Gif", true}, {"C:\\a.JPEG", false},
                 {"C:\\a.gif.bmp", false}};
    for (const Case& c : cases) {
        f.mnuUndo->setEnabled(true);
        gCurrentImage = QString::fromLatin1(c.path);
        EnableImageCommands();
        EXPECT_EQ(f.mnuAnimatedGIF->Enabled(), c.gif) << c.path;
        EXPECT_FALSE(undoEnabled());
        EXPECT_EQ(undoCaption(), "Can't Undo");
    }
}

TEST_F(Frame, HiddenEditMenuKeysDoNothing)
{
    const QImage src = pattern(6, 4);
    open(src);
    key(Qt::Key_Delete);
    ASSERT_TRUE(gCurrentImage.isEmpty());
    frm().mnuUndo->setEnabled(true);   // even an enabled Undo
    for (Qt::Key k : {Qt::Key_H, Qt::Key_J, Qt::Key_V, Qt::Key_X})
        key(k, Qt::ControlModifier);
    EXPECT_TRUE(gCurrentImage.isEmpty());
    EXPECT_EQ(shown(), rgb32(frm().ImageDefault->Picture()));
    EXPECT_EQ(UiSeams::msgBoxes().size(), 0u);
    // Shown again, they act.
    open(src);
    key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(shown(), src.mirrored(true, false));
}

// The temporary picture is a name the program makes: a file of the person's own whose name
// differs only in letter case is another file, never written over, and the picture stays unsaved.
TEST_F(Frame, AnEditNeverWritesOverAFileThatOnlyDiffersFromTheTemporaryPictureInCase)
{
    const QString own = GetTempDir() + "untitled.bmp";
    machine.writeFile(own, "the person's own");
    open(pattern(5, 5));
    key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(gCurrentImage, tempUntitled());
    EXPECT_EQ(frm().Caption(), "Corvala - [" + tempUntitled() + "]");
    EXPECT_EQ(fileAt(tempUntitled()), shown());
    EXPECT_EQ(machine.readFile(own), "the person's own");
    UiSeams::answerMsgBox(ui::kNo);
    key(Qt::Key_Delete);
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "The current file has not been saved.\r\n\r\nDiscard changes and continue?");
}

TEST_F(Frame, ReadOnlyTemporaryPictureMovesTheCommitToTheProgramFolder)
{
    makeReadOnly(tempUntitled());
    open(pattern(5, 5));
    key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(gCurrentImage, appUntitled());
    EXPECT_EQ(frm().Caption(), "Corvala - [" + appUntitled() + "]");
    EXPECT_EQ(fileAt(appUntitled()), shown());
    // The unsaved-image check knows this path too.
    UiSeams::answerMsgBox(ui::kNo);
    key(Qt::Key_Delete);
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "The current file has not been saved.\r\n\r\nDiscard changes and continue?");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kQuestion + ui::kYesNo);
    EXPECT_EQ(gCurrentImage, appUntitled());
    UiSeams::answerMsgBox(ui::kYes);
    key(Qt::Key_Delete);
    EXPECT_TRUE(gCurrentImage.isEmpty());
    EXPECT_TRUE(QFile::exists(machine.host(appUntitled())));  // Clear Screen deletes nothing
}

TEST_F(Frame, FailedCommitClearsWithoutAsking)
{
    makeReadOnly(tempUntitled());
    makeReadOnly(appUntitled());
    const QByteArray userFile = [&] {
        open(pattern(5, 5));
        return machine.readFile(kPicture);
    }();
    UiSeams::answerMsgBox(ui::kOK);
    key(Qt::Key_Right, Qt::AltModifier);
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_TRUE(UiSeams::msgBoxes()[0].prompt.startsWith("Unable to write edited image to a temporary file.\r\n\r\n"));
    EXPECT_TRUE(UiSeams::msgBoxes()[0].prompt.endsWith("..."));
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kCritical);
    EXPECT_TRUE(gCurrentImage.isEmpty());
    EXPECT_EQ(frm().Caption(), "Corvala");
    EXPECT_FALSE(frm().mnuEdit->Visible());
    EXPECT_EQ(shown(), rgb32(frm().ImageDefault->Picture()));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    EXPECT_EQ(machine.readFile(kPicture), userFile);
}

TEST_F(Frame, EditWithoutUndoCopyStillCommits)
{
    // The undo copy's name is taken by a folder: the copy fails, silently.
    machine.makeHostDir(machine.host(undoCopy()));
    const QImage src = pattern(5, 4);
    open(src);
    key(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(committed(), src.mirrored(false, true));
    EXPECT_EQ(undoCaption(), "Can't Undo");
    EXPECT_FALSE(undoEnabled());
    EXPECT_EQ(UiSeams::msgBoxes().size(), 0u);
}

TEST_F(Frame, UndoAfterAJpegKeepsItsBytesAndWritesABitmap)
{
    const QString jpg = "C:\\Pics\\photo.jpg";
    open(pattern(16, 12), jpg, "JPG");
    const QImage asShown = shown();
    key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(machine.readFile(undoCopy()), machine.readFile(jpg));
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(shown(), asShown);
    EXPECT_EQ(gCurrentImage, tempUntitled());
    EXPECT_EQ(frm().Caption(), "Corvala - [" + tempUntitled() + "]");
    EXPECT_EQ(imaging::detectFormat(machine.readFile(tempUntitled())), imaging::Format::Bmp);
    EXPECT_EQ(committed(), asShown);
}

TEST_F(Frame, TwoEditsThenUndoGoesBackOneStep)
{
    const QImage src = pattern(5, 3);
    open(src);
    key(Qt::Key_H, Qt::ControlModifier);
    const QImage afterFirst = shown();
    key(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(undoCaption(), "&Undo Flip Vertically");
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(shown(), afterFirst);
    EXPECT_EQ(committed(), afterFirst);
    EXPECT_FALSE(undoEnabled());
    key(Qt::Key_X, Qt::ControlModifier);  // no second Undo
    EXPECT_EQ(shown(), afterFirst);
}

TEST_F(Frame, DamagedUndoCopyIsReportedAndChangesNothing)
{
    open(pattern(5, 3));
    key(Qt::Key_H, Qt::ControlModifier);
    const QImage edited = shown();
    machine.writeFile(undoCopy(), QByteArray("BM this is no picture"));
    UiSeams::answerMsgBox(ui::kOK);
    key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Unable to undo changes.\r\n\r\n" + platform::errorText(481) + "...");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kExclamation);
    EXPECT_EQ(shown(), edited);
    EXPECT_TRUE(undoEnabled());
    EXPECT_EQ(undoCaption(), "&Undo Flip Horizontally");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// The undo copy is the program's own file, writable whatever the picture it was taken from: the
// next undo step replaces it and the exit deletes it. The pictures keep their own permissions.
TEST_F(Frame, AReadOnlyPictureLeavesAnUndoCopyThatLaterEditsAndTheExitCanReplace)
{
    enum class ReadOnly { TempUntitled, OwnPicture, BothUntitled, LeftUndoCopy };
    const struct {
        const char* what;
        ReadOnly which;
    } cases[] = {{"the temporary picture, opened", ReadOnly::TempUntitled},
                 {"the person's own picture", ReadOnly::OwnPicture},
                 {"both temporary pictures, the program folder's opened", ReadOnly::BothUntitled},
                 {"an undo copy left by an earlier run", ReadOnly::LeftUndoCopy}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& p : {undoCopy(), tempUntitled(), appUntitled()})
            QFile::remove(machine.host(p));
        QString picture = QString::fromLatin1(kPicture);
        switch (c.which) {
        case ReadOnly::TempUntitled:
            picture = tempUntitled();
            open(pattern(5, 3), picture);
            makeReadOnly(picture);
            break;
        case ReadOnly::OwnPicture:
            open(pattern(5, 3), picture);
            makeReadOnly(picture);
            break;
        case ReadOnly::BothUntitled:
            picture = appUntitled();
            open(pattern(5, 3), picture);
            makeReadOnly(tempUntitled());
            makeReadOnly(picture);
            break;
        case ReadOnly::LeftUndoCopy:
            makeReadOnly(undoCopy());
            open(pattern(5, 3), picture);
            break;
        }
        key(Qt::Key_H, Qt::ControlModifier);
        const QImage afterFirst = shown();
        EXPECT_FALSE(platform::GetAttr(undoCopy()) & platform::ReadOnly);
        key(Qt::Key_J, Qt::ControlModifier);
        EXPECT_EQ(undoCaption(), "&Undo Flip Vertically");
        EXPECT_TRUE(undoEnabled());
        EXPECT_FALSE(platform::GetAttr(undoCopy()) & platform::ReadOnly);
        key(Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(shown(), afterFirst);
        EXPECT_EQ(committed(), afterFirst);
        EXPECT_EQ(UiSeams::msgBoxes().size(), 0u);
        if (c.which == ReadOnly::TempUntitled || c.which == ReadOnly::OwnPicture)
            EXPECT_TRUE(platform::GetAttr(picture) & platform::ReadOnly);
        // What the exit does with the undo copy.
        EXPECT_NO_THROW(platform::Kill(undoCopy()));
        EXPECT_FALSE(QFile::exists(machine.host(undoCopy())));
    }
}

TEST_F(Frame, UndoNeverWritesTheUsersOwnFile)
{
    const QImage src = pattern(5, 3);
    open(src);
    const QByteArray userFile = machine.readFile(kPicture);
    ASSERT_TRUE(pattern(7, 7).save(machine.host(undoCopy()), "BMP"));
    frm().mnuUndo->setEnabled(true);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(machine.readFile(kPicture), userFile);
    EXPECT_EQ(gCurrentImage, tempUntitled());
    EXPECT_EQ(committed(), pattern(7, 7));
}

TEST_F(Frame, ClearScreenAsksOnlyForTheTemporaryPicture)
{
    open(pattern(5, 3));
    key(Qt::Key_H, Qt::ControlModifier);
    const QImage edited = shown();
    UiSeams::answerMsgBox(ui::kNo);
    key(Qt::Key_Delete);
    EXPECT_EQ(shown(), edited);
    EXPECT_EQ(gCurrentImage, tempUntitled());
    UiSeams::answerMsgBox(ui::kYes);
    key(Qt::Key_Delete);
    EXPECT_TRUE(gCurrentImage.isEmpty());
    EXPECT_EQ(UiSeams::msgBoxes().size(), 2u);
    EXPECT_TRUE(QFile::exists(machine.host(tempUntitled())));
    EXPECT_TRUE(QFile::exists(machine.host(undoCopy())));
}

// ---- Del during an edit, and an edit that fails -------------------------------------------

class EditUnderWay : public Frame {
protected:
    // Presses Del at about the k-th pass of the event loop from now, while *running holds
    // and the edit has not yet committed (its picture is still the one it began with).
    void delAtPass(int k, std::shared_ptr<bool> running, std::shared_ptr<bool> landed, const QString& picture)
    {
        QTimer::singleShot(0, [this, k, running, landed, picture] {
            if (!*running || gCurrentImage != picture)
                return;
            if (k > 1) {
                delAtPass(k - 1, running, landed, picture);
                return;
            }
            *landed = true;
            // As the window manager does once a dialog has hidden itself.
            QApplication::setActiveWindow(&frm());
            key(Qt::Key_Delete);
        });
    }
    // Runs a command whose keys first arm Del at pass k; true when Del came while it ran.
    using Keys = std::function<void(const std::function<void()>& arm)>;
    bool pressWithDel(const Keys& keys, int k)
    {
        auto running = std::make_shared<bool>(true);
        auto landed = std::make_shared<bool>(false);
        keys([&] { delAtPass(k, running, landed, gCurrentImage); });
        *running = false;
        QCoreApplication::processEvents();
        return *landed;
    }
    Keys plain(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        return [this, k, m](const std::function<void()>& arm) {
            arm();
            key(k, m);
        };
    }
    // Ctrl+V with the picture on the clipboard.
    Keys pasting(const QImage& picture)
    {
        return [this, picture](const std::function<void()>& arm) {
            QGuiApplication::clipboard()->setImage(picture);
            arm();
            key(Qt::Key_V, Qt::ControlModifier);
        };
    }
    static QImage pastedInTheMiddle(QImage onto, const QImage& picture)
    {
        // Halves go to the even pixel.
        const int x0 = int(std::nearbyint((onto.width() - picture.width()) / 2.0));
        const int y0 = int(std::nearbyint((onto.height() - picture.height()) / 2.0));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                onto.setPixel(x0 + x, y0 + y, picture.pixel(x, y));
        return onto;
    }
    QByteArray bytes(const QString& path)
    {
        return QFile::exists(machine.host(path)) ? machine.readFile(path) : QByteArray("<none>");
    }
    void expectCleared()
    {
        EXPECT_TRUE(gCurrentImage.isEmpty());
        EXPECT_EQ(frm().Caption(), "Corvala");
        EXPECT_FALSE(frm().mnuEdit->Visible());
        EXPECT_EQ(shown(), rgb32(frm().ImageDefault->Picture()));
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
};

TEST_F(EditUnderWay, DelCancelsTheEditWithNothingCommitted)
{
    const QImage src = pattern(61, 40);
    struct Command {
        const char* name;
        Keys keys;
        int passes;
        QImage result;
    } commands[] = {
        {"Alt+Down", plain(Qt::Key_Down, Qt::AltModifier), 5, {}},
        {"Alt+Right", plain(Qt::Key_Right, Qt::AltModifier), 5, {}},
        {"Ctrl+H", plain(Qt::Key_H, Qt::ControlModifier), 5, src.mirrored(true, false)},
        {"3 (50% smaller)", plain(Qt::Key_3), 5, {}},
        // Paste of a smaller picture: it lands unscaled in the middle.
        {"Ctrl+V", pasting(pattern(20, 10)), 5, pastedInTheMiddle(src, pattern(20, 10))},
        // Del while the menu command opens the dialog: no dialog comes.
        {"Alt+Up", plain(Qt::Key_Up, Qt::AltModifier), 1, {}},
        {"Rotate Image 30",
         [this](const std::function<void()>& arm) {
             inDialog("frmRotateImg", [arm](ui::Form& f) {
                 auto& d = static_cast<frmRotateImg&>(f);
                 d.txtAngle->setText("30");
                 arm();
                 QTest::keyClick(d.txtAngle, Qt::Key_Return);
             });
             key(Qt::Key_Up, Qt::AltModifier);
         },
         5, {}},
    };
    for (const Command& c : commands) {
        int landings = 0;
        for (int k = 1; k <= c.passes; ++k) {
            SCOPED_TRACE(std::string(c.name) + ", Del at pass " + std::to_string(k));
            open(src);
            const QByteArray untitled = bytes(tempUntitled()), undo = bytes(undoCopy());
            if (!pressWithDel(c.keys, k)) {
                // The edit was done before Del came: it is committed whole.
                EXPECT_EQ(gCurrentImage, tempUntitled());
                if (!c.result.isNull())
                    EXPECT_EQ(committed(), c.result);
                EXPECT_EQ(committed(), shown());
                continue;
            }
            ++landings;
            expectCleared();
            EXPECT_EQ(bytes(tempUntitled()), untitled);
            EXPECT_EQ(bytes(undoCopy()), undo);
            EXPECT_EQ(undoCaption(), "Can't Undo");
            EXPECT_TRUE(UiSeams::msgBoxes().empty());
        }
        EXPECT_GE(landings, 1) << c.name;
    }
}

// Undo runs inside the edit frame: Del (with Yes to the question) while it lets events run
// cancels it, with nothing shown, written or named, or comes after it has committed whole.
TEST_F(EditUnderWay, DelDuringUndoCancelsItOrComesAfterItsCommit)
{
    const QImage src = pattern(61, 40);
    int landings = 0;
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("Del at pass " + std::to_string(k));
        UiSeams::reset();
        open(src);
        key(Qt::Key_H, Qt::ControlModifier);
        const QByteArray flipped = bytes(tempUntitled()), undo = bytes(undoCopy());
        UiSeams::answerMsgBox(ui::kYes); // discard the edited picture
        if (!pressWithDel(plain(Qt::Key_X, Qt::ControlModifier), k)) {
            UiSeams::reset();
            EXPECT_EQ(gCurrentImage, tempUntitled());
            EXPECT_EQ(shown(), src);
            EXPECT_EQ(committed(), src);
            continue;
        }
        ++landings;
        expectCleared();
        EXPECT_EQ(bytes(undoCopy()), undo);
        EXPECT_TRUE(bytes(tempUntitled()) == flipped || fileAt(tempUntitled()) == src);
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "The current file has not been saved.\r\n\r\nDiscard changes and continue?");
    }
    EXPECT_GE(landings, 1);
}

TEST_F(EditUnderWay, DelOnAnEditedPictureAsksFirst)
{
    const QImage src = pattern(9, 7);
    open(src);
    key(Qt::Key_H, Qt::ControlModifier);
    const QImage flipped = shown();

    // No: the turn goes on and is committed.
    UiSeams::answerMsgBox(ui::kNo);
    ASSERT_TRUE(pressWithDel(plain(Qt::Key_Down, Qt::AltModifier), 1));
    EXPECT_EQ(gCurrentImage, tempUntitled());
    EXPECT_EQ(committed(), shown());
    EXPECT_EQ(fileAt(undoCopy()), flipped);
    EXPECT_EQ(undoCaption(), QString::fromUtf8("&Undo Rotate 180\u00B0"));

    // Yes: the picture goes and the next turn commits nothing.
    key(Qt::Key_X, Qt::ControlModifier);
    const QByteArray before = bytes(tempUntitled()), undoBefore = bytes(undoCopy());
    UiSeams::answerMsgBox(ui::kYes);
    ASSERT_TRUE(pressWithDel(plain(Qt::Key_Right, Qt::AltModifier), 1));
    expectCleared();
    EXPECT_EQ(bytes(tempUntitled()), before);
    EXPECT_EQ(bytes(undoCopy()), undoBefore);
    EXPECT_EQ(UiSeams::msgBoxes().size(), 2u);
}

// Del during a paste over an edited picture: the question first; Yes clears, and neither the
// pasted nor the built-in picture is written or named.
TEST_F(EditUnderWay, DelDuringPasteOnAnEditedPictureWritesNothing)
{
    open(pattern(9, 7));
    key(Qt::Key_H, Qt::ControlModifier);
    const QByteArray before = bytes(tempUntitled()), undoBefore = bytes(undoCopy());
    const QString undoCaptionBefore = undoCaption();
    UiSeams::answerMsgBox(ui::kYes);
    ASSERT_TRUE(pressWithDel(pasting(pattern(30, 30)), 1));
    expectCleared();
    EXPECT_EQ(bytes(tempUntitled()), before);
    EXPECT_EQ(bytes(undoCopy()), undoBefore);
    EXPECT_EQ(undoCaption(), undoCaptionBefore);
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "The current file has not been saved.\r\n\r\nDiscard changes and continue?");
    // The next paste is refused with the picture gone (the Edit menu is hidden).
    key(Qt::Key_V, Qt::ControlModifier);
    expectCleared();
    EXPECT_EQ(bytes(tempUntitled()), before);
}

// A turn that finds no memory for its canvas: the picture, the temporary picture and the
// previous undo step stay, and Undo still brings back the picture before that step.
TEST_F(EditUnderWay, AFailedTurnKeepsThePreviousUndoStep)
{
    const QImage src = pattern(3000, 2000);
    open(src);
    key(Qt::Key_H, Qt::ControlModifier);
    const QImage flipped = shown();
    const QByteArray untitled = bytes(tempUntitled()), undo = bytes(undoCopy());

    // Address space for the program as it stands and a little more, not for another canvas.
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &was), 0);
    long pages = 0;
    {
        QFile statm("/proc/self/statm");
        ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
        pages = statm.readAll().split(' ').value(0).toLong();
    }
    rlimit tight = was;
    tight.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(16) << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    UiSeams::answerMsgBox(ui::kOK);
    key(Qt::Key_Right, Qt::AltModifier);
    setrlimit(RLIMIT_AS, &was);

    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_TRUE(UiSeams::msgBoxes()[0].prompt.startsWith("Unable to rotate the current image.\r\n\r\n"));
    EXPECT_EQ(shown(), flipped);
    EXPECT_EQ(gCurrentImage, tempUntitled());
    EXPECT_EQ(bytes(tempUntitled()), untitled);
    EXPECT_EQ(bytes(undoCopy()), undo);
    EXPECT_EQ(undoCaption(), "&Undo Flip Horizontally");
    EXPECT_TRUE(undoEnabled());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(shown(), src);
}

} // namespace
} // namespace edittest
