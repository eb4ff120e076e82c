// The full-screen view as the screen saver: preparations at load, the mouse-move count, the
// password check before it ends, and the screen-saver-running flag.
#include <QPointer>
#include <QTime>

#include "app/MainModule.h"
#include "platform/SaverPassword.h"
#include "platform/System.h"
#include "slideshow/FullViewFrm.h"
#include "ui/Core.h"
#include "ui/SaverPasswordDlg.h"

namespace {

// Password delays of the settings 0 to 4, in milliseconds.
int passwordDelayMs(int setting)
{
    static const int delays[] = {0, 5000, 10000, 30000, 60000};
    return (setting >= 0 && setting <= 4) ? delays[setting] : 0;
}

} // namespace

bool FullViewFrm::inSaverPasswordMode() const
{
    return gScreenSaverMode && gSaverUsesPassword && gPlatformId != platform::VER_PLATFORM_WIN32_NT;
}

void FullViewFrm::saverLoadSteps()
{
    Image1->setCursor(ImageIcon->cursor());
    if (inSaverPasswordMode()) {
        ui::installSaverPasswordDialogs();
        platform::setScreenSaverRunning(true);
        TimerPass->setInterval(passwordDelayMs(gPasswordDelay));
        if (gPasswordDelay != 0)
            TimerPass->setEnabled(true);
    }
}

void FullViewFrm::TimerPass_Timer() { TimerPass->setEnabled(false); }

void FullViewFrm::countMouseMove()
{
    QPointer<FullViewFrm> self(this);
    if (gMouseMoves > gMouseSensitivity) {
        FormUnload();
        if (!self)
            return;
    } else {
        ++gMouseMoves;
    }
    const qint32 now = qint32(std::lround(QTime::currentTime().msecsSinceStartOfDay() / 1000.0));
    if (mMoveStart == 0) {
        mMoveStart = now;
    } else if (now - mMoveStart > 5.0) {
        mMoveStart = 0;
        gMouseMoves = 0;
    }
}

void FullViewFrm::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (!inSaverPasswordMode() || TimerPass->Enabled())
        return;
    ShowPointer();
    if (platform::VerifyScreenSavePwd(hWnd()) != 0)
        return;
    HidePointer();
    Cancel = -1;
    gMouseMoves = 0;
    SlideTimer->setEnabled(true);
}

// After a cancelled unload the screen saver goes on: it must be on the screen, with its
// picture, and ready to count mouse moves again.
void FullViewFrm::ensureShownAfterCancel()
{
    gLoadingSlide = 0;
    mLoadFailed = false; // reported already: the screen saver goes on with its next slide
    if (isHidden()) {
        show();
        raise();
    }
    if (!Image1->isVisible() && Gif89a1->fileName().isEmpty() && Image1->hasPicture())
        Image1->show();
    PicFocus->SetFocus();
}
