#pragma once
// The full-screen view: one borderless window over the whole screen that shows a single
// picture, an animated GIF or a slide show, and in screen saver mode is the screen saver.
// Callers set the player flags (gFullViewIsShow, gFullViewImage, gFullViewIsGif,
// gShowStartedDirect) right before each opening; the window is unloaded at the end of every
// view, so each opening starts from its load steps again.
//
//   single picture:  gFullViewIsShow = False; gFullViewImage = path;
//                    FullViewFrm::instance().Show(ui::kModal);
//   slide show:      fill the slide list, make its folder current, set the flags;
//                    FullViewFrm::instance().Show();
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QSize>

#include <memory>
#include <optional>

#include "imaging/Gif89a.h"
#include "slideshow/Placement.h"
#include "slideshow/SlideImage.h"
#include "slideshow/SlidePrefetch.h"
#include "ui/Controls.h"
#include "ui/Form.h"

// The focus holder: placed outside the visible area, it takes the keys of the view.
class FocusBox : public ui::ControlT<QWidget> {
public:
    explicit FocusBox(QWidget* parent);

protected:
    bool focusNextPrevChild(bool) override { return false; } // Tab is a key like any other
};

class FullViewFrm : public ui::Form, public ui::SingleForm<FullViewFrm> {
public:
    FullViewFrm();
    ~FullViewFrm() override;

    // Controls.
    SlideImage* Image1 = nullptr;
    imaging::Gif89a* Gif89a1 = nullptr;
    QLabel* ImageIcon = nullptr;   // never visible; holds the screen saver's cursor
    FocusBox* PicFocus = nullptr;
    ui::Timer* SlideTimer = nullptr;
    ui::Timer* TimerMouse = nullptr;
    ui::Timer* TimerPass = nullptr;

    // Window state.
    qint16 mSlideIndex = 0;
    bool mLoadFailed = false;
    QString mLoadError;
    double mPictureRatio = 0;
    qint16 mSlideTotal = 0;
    QString mBareName;
    bool mSoundOpenFailed = false;
    bool mCdDriveFailed = false;
    qint32 mMoveStart = 0;
    QPoint mCursorPos;

    // ---- The view (full-screen view) ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;
    void Form_MouseUp(int Button, int Shift, float X, float Y) override;
    void Image1_MouseUp(int Button, int Shift, float X, float Y);
    void PicFocus_KeyDown(int& KeyCode, int Shift);
    void TimerMouse_Timer();
    // Ends the view; does nothing while the busy pointer shows.
    void FormUnload();
    // Shrinks, enlarges and centres the still picture of Image1. exactHalves: the centring
    // of a slide change.
    void PlacePicture(bool exactHalves = false);

    // ---- Slide show playback ----
    void SlideTimer_Timer();

    // ---- Screen saver mode ----
    void TimerPass_Timer();

    // The mouse pointer through the system's display counter.
    static void ShowPointer();
    static void HidePointer();

    // Where the resume point is written: the settings file, its section and key.
    QString mIniFile;
    QString mIniSection;
    QString mIniKey;

private:
    // Full-screen view helpers.
    void applyBackground();
    void placeGifAtActivation();
    // Slide show helpers.
    void loadShowSteps();
    void loadSlidePicture(bool atLoad);
    void loadStill(const QString& path);
    void loadStillPicture(const QString& path);
    QSize viewSize() const;
    // The next slide decoded ahead while this one shows, and the step's use of it.
    SlidePrefetch::Request stillRequest(int index, const QString& path) const;
    void prefetchNextSlide();
    bool takePrefetched(const QString& path);
    void dropPrefetch();
    float nextRandomDraw();
    void showCaptions();
    void setUpToolbar();
    void slideFailureEnd(const QString& path, const QString& errorText);
    int endIndex() const;
    void removeShownPicture();
    void pauseOrResume();
    // Screen saver helpers.
    void saverLoadSteps();
    void countMouseMove();
    void ensureShownAfterCancel();

    bool inSaverPasswordMode() const;

    std::unique_ptr<SlidePrefetch> mPrefetch;
    // Random order: the draw of the next step, made when its slide was decoded ahead.
    std::optional<float> mNextRandom;
};

// The file goes to the GIF control: a ".GIF" name (any case), animation on, and a GIF89a header.
bool IsAnimatedGif(const QString& path);

// Leaves a playing show started from the editor for the slide description editor.
void EditDescriptionFromShow();

// "..." and the last 30 characters for a path longer than 30 characters.
QString ShortenedSlidePath(const QString& path);

// SlideTimer's interval in milliseconds for a slide interval in seconds, within what the
// timer takes.
int SlideTimerInterval(int seconds);

// The background colour of the view for gBackgroundColor (0x00BBGGRR or a system colour).
long FullViewBackColor(int setting);
