// The full-screen view as the screen saver, and the screen saver password services.
#include <QCoreApplication>
#include <QTest>
#include <QImage>
#include <sys/stat.h>

#include "SlideTestSupport.h"
#include "app/Settings.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/SaverPassword.h"
#include "platform/System.h"
#include "platform/WindowTable.h"
#include "slideshow/FullViewFrm.h"
#include "slideshow/SlideShowFile.h"
#include "ui/SaverPasswordDlg.h"

using corvtest::UiSeams;
using namespace slidetest;

namespace {

// A fixture that starts each test from a show of three pictures with the view set up as the screen
// saver. Tests change the globals first and then call open(), because the form takes up the mode,
// interval, resume point and password settings while it starts. move() and key() call the form's
// handlers directly inside a user event, and the end of the program is seen as a rise in
// UiSeams::endCount().
class SaverTest : public SlideTest {
protected:
    void SetUp() override
    {
        SlideTest::SetUp();
        machine.makeDir(QStringLiteral("C:\\Shows"));
        platform::Drives::setCurrentDrive('C');
        platform::Drives::setCurrentDir(QStringLiteral("C:\\Shows"));
        gScreenSaverMode = platform::True;
        gMouseSensitivity = 4;
        gStretchImages = platform::True;
        gFullViewIsShow = platform::True;
        gShowStartedDirect = platform::True;
        // The widths are 20, 21 and 22, so a test can tell from the picture's width which slide is
        // on screen.
        for (int i = 0; i < 3; ++i) {
            QImage img(20 + i, 20, QImage::Format_RGB32);
            img.fill(Qt::darkGreen);
            const QString path = QStringLiteral("C:\\Shows\\s%1.bmp").arg(i);
            img.save(machine.host(path), "BMP");
            gSlideFile[i] = path;
        }
    }
    FullViewFrm& open()
    {
        FullViewFrm& v = FullViewFrm::instance();
        v.Show();
        return v;
    }
    static void move(FullViewFrm& v) { ui::runUserEvent([&] { v.Form_MouseMove(0, 0, 1, 1); }); }
    static void key(FullViewFrm& v, int code)
    {
        int k = code;
        ui::runUserEvent([&] { v.Form_KeyDown(k, 0); });
    }
    // Passwords: the other platform family, the option on, a password set.
    void usePassword(int delay)
    {
        // This overwrites the platform family, so a test that wants another one has to set
        // gPlatformId after calling usePassword.
        gPlatformId = platform::VER_PLATFORM_WIN32_WINDOWS;
        gSaverUsesPassword = platform::True;
        gPasswordDelay = qint16(delay);
        ASSERT_TRUE(platform::setSaverPassword(QStringLiteral("open sesame")));
    }
    // The answer has to be queued before the event that brings up the dialog, since the dialog
    // runs modally inside that event. The text is captured by value because the lambda runs after
    // this function has returned.
    static void typePassword(const QString& text)
    {
        UiSeams::answerModalForm(QStringLiteral("SaverPasswordDlg"), [text](ui::Form& f) {
            auto& d = static_cast<ui::SaverPasswordDlg&>(f);
            d.txtPassword->setText(text);
            d.CmdOK->click();
        });
    }
};

TEST_F(SaverTest, MarksItselfHidesThePointerAndEndsOnAKey)
{
    // No interval and no looping are the two settings the saver overrides: 0 becomes 5 seconds,
    // hence 5000 ms on the timer, and the list wraps at its end.
    gSlideInterval = 0;
    gLoopSlideShow = platform::False;
    FullViewFrm& v = open();
    EXPECT_EQ(v.Caption(), "Screen Saver Main Form");
    EXPECT_NE(platform::FindWindow({}, QStringLiteral("Screen Saver Main Form")), 0);
    // A count below 0 means the pointer is hidden, and ending the show must bring it back to 0 or
    // more.
    EXPECT_LT(platform::cursorCount(), 0);
    EXPECT_EQ(gSlideInterval, 5);
    EXPECT_EQ(v.SlideTimer->Interval(), 5000);
    EXPECT_FALSE(v.TimerMouse->Enabled());
    EXPECT_TRUE(v.Image1->ToolTipText().isEmpty());
    // The end of the list goes on with the first slide although the show does not loop.
    v.SlideTimer_Timer();
    v.SlideTimer_Timer();
    v.SlideTimer_Timer();
    // The first two ticks go from slide 0 to 1 and 2, and the third wraps to 0 instead of ending
    // the show.
    EXPECT_EQ(v.mSlideIndex, 0);
    EXPECT_TRUE(FullViewFrm::isLoaded());
    key(v, ui::kKeyRight);
    EXPECT_EQ(UiSeams::endCount(), 1);
    EXPECT_GE(platform::cursorCount(), 0);
}

TEST_F(SaverTest, AnyButtonEndsIt)
{
    FullViewFrm& v = open();
    ui::runUserEvent([&] { v.Image1_MouseUp(ui::kRightButton, 0, 0, 0); });
    EXPECT_EQ(UiSeams::endCount(), 1);
}

TEST_F(SaverTest, MouseMovesBeyondTheSensitivityEndIt)
{
    for (int sensitivity : {1, 4, 20}) {
        gMouseSensitivity = qint16(sensitivity);
        // The end count adds up over the rounds of this loop, so each round compares with the
        // value it started from.
        const int endsBefore = UiSeams::endCount();
        FullViewFrm& v = open();
        // Moves while a slide is being placed are not counted.
        gLoadingSlide = platform::True;
        // The largest sensitivity needs 22 moves to end the show, so 30 would end it in each round
        // if they were counted.
        for (int i = 0; i < 30; ++i)
            move(v);
        EXPECT_EQ(gMouseMoves, 0);
        gLoadingSlide = platform::False;
        // With sensitivity 4, moves 1 to 5 leave the show running and the sixth ends it.
        for (int i = 1; i <= sensitivity + 1; ++i)
            move(v);
        EXPECT_EQ(UiSeams::endCount(), endsBefore) << sensitivity;
        move(v); // the (sensitivity + 2)th move
        EXPECT_EQ(UiSeams::endCount(), endsBefore + 1) << sensitivity;
        ui::destroyAllForms();
        // Deferred deletes wait for an event loop, so they are sent by hand here, and the next
        // open() starts with a new form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SaverTest, RealMovesOverThePictureCountOnce)
{
    gMouseSensitivity = 4;
    FullViewFrm& v = open();
    ASSERT_FALSE(v.Image1->isHidden());
    // These are Qt mouse events sent to the picture, not handler calls. If the picture and the
    // form behind it both counted a move, the sixth count would come with the third move.
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(v.Image1, QPoint(i, i));
    EXPECT_EQ(UiSeams::endCount(), 0) << "five moves";
    QTest::mouseMove(v.Image1, QPoint(6, 6));
    EXPECT_EQ(UiSeams::endCount(), 1) << "the sixth move";
}

TEST_F(SaverTest, ResumesAtTheSlideShownLastAndWritesEachStep)
{
    gResumeLastDisplayed = platform::True;
    gImageLastDisplayed = 2;
    FullViewFrm& v = open();
    EXPECT_EQ(v.mSlideIndex, 2);
    // Slide 2 is 20 + 2 = 22 wide, which proves that the picture was loaded and not just the index
    // set.
    EXPECT_EQ(v.Image1->width(), 22);
    v.SlideTimer_Timer();
    EXPECT_EQ(v.mSlideIndex, 0);
    // The zero-based index is in the settings file after each tick, without waiting for the show
    // to end.
    EXPECT_EQ(platform::GetPrivateProfileString("Tessaly", "ImageLastDisplayed", "", SettingsFilePath()), "0");
    v.SlideTimer_Timer();
    EXPECT_EQ(platform::GetPrivateProfileString("Tessaly", "ImageLastDisplayed", "", SettingsFilePath()), "1");
    ui::destroyAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A resume point past the end of a shorter show starts at the first slide.
    gImageLastDisplayed = 7;
    EXPECT_EQ(open().mSlideIndex, 0);
}

TEST_F(SaverTest, NtFamilyNeverAsksForThePassword)
{
    usePassword(0);
    // Set after usePassword, which has just chosen the other family. The option stays on and the
    // password stays set, so the platform alone decides that nothing is asked.
    gPlatformId = platform::VER_PLATFORM_WIN32_NT;
    FullViewFrm& v = open();
    EXPECT_FALSE(platform::screenSaverRunning());
    key(v, ui::kKeyA);
    EXPECT_EQ(UiSeams::endCount(), 1);
    EXPECT_TRUE(UiSeams::modalForms().isEmpty());
}

TEST_F(SaverTest, PasswordIsAskedOnlyAfterTheDelay)
{
    // No tick of TimerPass is played here, so the delay has not run out when the key arrives.
    usePassword(2);
    FullViewFrm& v = open();
    EXPECT_TRUE(platform::screenSaverRunning());
    EXPECT_TRUE(v.TimerPass->Enabled());
    EXPECT_EQ(v.TimerPass->Interval(), 10000);
    key(v, ui::kKeyA); // within the delay: no password
    EXPECT_EQ(UiSeams::endCount(), 1);
    EXPECT_TRUE(UiSeams::modalForms().isEmpty());
    EXPECT_FALSE(platform::screenSaverRunning());
}

TEST_F(SaverTest, WrongPasswordKeepsTheScreenSaverRunning)
{
    usePassword(1);
    gSlideInterval = 3;
    FullViewFrm& v = open();
    // With a delay of 1 a single tick is enough: the timer switches itself off, and from then on
    // the password is asked for.
    v.TimerPass_Timer();
    EXPECT_FALSE(v.TimerPass->Enabled());

    typePassword(QStringLiteral("guess"));
    key(v, ui::kKeyA);
    EXPECT_EQ(UiSeams::endCount(), 0);
    // An ASSERT, because v may not be used further if the form has gone.
    ASSERT_TRUE(FullViewFrm::isLoaded());
    EXPECT_LT(platform::cursorCount(), 0);
    EXPECT_TRUE(v.SlideTimer->Enabled());
    // Moves counted before the prompt must not carry over, or the next few would bring the prompt
    // back too soon.
    EXPECT_EQ(gMouseMoves, 0);
    EXPECT_FALSE(v.isHidden());

    typePassword(QStringLiteral("open sesame"));
    key(v, ui::kKeyA);
    EXPECT_EQ(UiSeams::endCount(), 1);
    EXPECT_FALSE(platform::screenSaverRunning());
}

TEST_F(SaverTest, WindowComesBackWhenTheEndAfterAFailedPictureIsCancelled)
{
    // With a delay of 0 the password is needed from the start, without a tick of TimerPass.
    usePassword(0);
    gSlideFile[0] = QStringLiteral("C:\\Shows\\missing.bmp");
    // The first picture fails while open() is still running, so the answers to the message box and
    // to the password dialog that follows it are both queued beforehand.
    UiSeams::answerMsgBox(ui::kOK);
    typePassword(QStringLiteral("wrong"));
    FullViewFrm& v = open();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].prompt.startsWith("Unable to view image:"));
    ASSERT_TRUE(FullViewFrm::isLoaded());
    EXPECT_FALSE(v.isHidden());
    EXPECT_EQ(UiSeams::endCount(), 0);
    typePassword(QStringLiteral("open sesame"));
    key(v, ui::kKeyEscape);
    EXPECT_EQ(UiSeams::endCount(), 1);
}

// ---- Password services ----------------------------------------------------------------------------

TEST_F(SaverTest, PasswordIsKeptOnlyAsASaltedHash)
{
    EXPECT_FALSE(platform::saverPasswordIsSet());
    // As long as no password is set, the check accepts any text.
    EXPECT_TRUE(platform::checkSaverPassword(QStringLiteral("anything")));
    ASSERT_TRUE(platform::setSaverPassword(QStringLiteral("s3cret")));
    const QString stored = platform::registryRead(platform::kDesktopKey, platform::kScreenSaveData).value_or(QString());
    // These are the crypt prefixes of yescrypt and SHA-512. A missing registry value reads as an
    // empty string and fails here too.
    EXPECT_TRUE(stored.startsWith("$y$") || stored.startsWith("$6$")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("s3cret"));
    EXPECT_FALSE(machine.readHostFile(machine.hostConfigDir() + "/corvala/registry.ini").contains("s3cret"));
    // Since two hashes of one password differ, a check has to hash the typed text with the stored
    // salt and cannot compare with a new hash.
    EXPECT_NE(platform::hashSaverPassword(QStringLiteral("s3cret")), stored); // a fresh salt each time
    EXPECT_TRUE(platform::checkSaverPassword(QStringLiteral("s3cret")));
    EXPECT_FALSE(platform::checkSaverPassword(QStringLiteral("S3cret")));
    EXPECT_FALSE(platform::checkSaverPassword(QString()));
}

TEST_F(SaverTest, ChangeDialogChecksTheOldPasswordAndTheConfirmation)
{
    ui::installSaverPasswordDialogs();
    ASSERT_TRUE(platform::setSaverPassword(QStringLiteral("old")));
    // A refused OK leaves the dialog open, so thenCancel closes it and lets the modal call return.
    // After an accepted change OK has closed it already.
    auto change = [](QString old, QString now, QString confirm, bool thenCancel) {
        UiSeams::answerModalForm(QStringLiteral("SaverPasswordChangeDlg"), [=](ui::Form& f) {
            auto& d = static_cast<ui::SaverPasswordChangeDlg&>(f);
            EXPECT_FALSE(d.txtOld->isHidden());
            d.txtOld->setText(old);
            d.txtNew->setText(now);
            d.txtConfirm->setText(confirm);
            d.CmdOK->click();
            if (thenCancel)
                d.CmdCancel->click();
        });
    };
    UiSeams::answerMsgBox(ui::kOK);
    change("wrong", "new", "new", true);
    // The call returns 0 when the password was changed and another value when it was not.
    EXPECT_NE(platform::PwdChangePasswordA(QStringLiteral("SCRSAVE"), 0), 0);
    EXPECT_TRUE(boxes().back().prompt.startsWith("The old password you typed is not correct."));

    UiSeams::answerMsgBox(ui::kOK);
    change("old", "new", "neu", true);
    EXPECT_NE(platform::PwdChangePasswordA(QStringLiteral("SCRSAVE"), 0), 0);
    EXPECT_TRUE(platform::checkSaverPassword(QStringLiteral("old")));

    // No message box answer is queued, as a successful change shows none.
    change("old", "new", "new", false);
    EXPECT_EQ(platform::PwdChangePasswordA(QStringLiteral("SCRSAVE"), 0), 0);
    EXPECT_TRUE(platform::checkSaverPassword(QStringLiteral("new")));
    EXPECT_FALSE(platform::checkSaverPassword(QStringLiteral("old")));
}

// A new password that cannot be stored (the settings store cannot be written) says so, and the
// old one stays in force: else the user would take the saver for locked.
TEST_F(SaverTest, APasswordThatCannotBeStoredSaysSoAndTheOldOneStays)
{
    ui::installSaverPasswordDialogs();
    ASSERT_TRUE(platform::setSaverPassword(QStringLiteral("old")));
    const QString store = machine.hostConfigDir() + "/corvala/registry.ini";
    ::chmod(QFile::encodeName(store).constData(), 0444);
    UiSeams::answerModalForm(QStringLiteral("SaverPasswordChangeDlg"), [](ui::Form& f) {
        auto& d = static_cast<ui::SaverPasswordChangeDlg&>(f);
        QTest::keyClicks(d.txtOld, "old");
        QTest::keyClicks(d.txtNew, "a");
        QTest::keyClicks(d.txtConfirm, "a");
        // Queued just before the click, because the message box comes up inside the click on OK.
        UiSeams::answerMsgBox(ui::kOK);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    });
    EXPECT_NE(platform::PwdChangePasswordA(QStringLiteral("SCRSAVE"), 0), 0);
    ::chmod(QFile::encodeName(store).constData(), 0644);
    // The store is made writable again before this check, which would leave the test at once on
    // failure.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().back().prompt, "The new password could not be stored in:\r\n\r\n" + platform::registryFile()
                                         + "\r\n\r\nPermission denied\r\n\r\nThe old password is still in force...");
    EXPECT_EQ(boxes().back().buttons, ui::kExclamation);
    EXPECT_TRUE(platform::checkSaverPassword(QStringLiteral("old")));
    EXPECT_FALSE(platform::checkSaverPassword(QStringLiteral("a")));
}

} // namespace
