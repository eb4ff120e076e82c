// Slide show playback in the full-screen view: loading slides, the step, captions, keys,
// removing the shown picture and pausing, and the way into the description editor.
#include <QApplication>
#include <QPointer>

#include "app/MainModule.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "slideshow/Random.h"
#include "slideshow/SlideEditorLink.h"
#include "slideshow/SlideItemReader.h"
#include "slideshow/SlideShowFile.h"
#include "slideshow/SlideShowLinks.h"
#include "slideshow/SlideShowUi.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"

using platform::Error;

namespace {

const QString NoDescriptionTip = QStringLiteral("No Description Available");
const QString NoDescriptionBar = QStringLiteral(">> No Description Available <<");

// The hourglass doubles as the lock of the playback: a step sets it on entry and puts the default
// pointer back when it is done. Steps asked for in between, through the events SlideDoEvents
// handles, are turned away by this test.
bool busy() { return ui::Screen::MousePointer() == ui::kHourglass; }

} // namespace

QString ShortenedSlidePath(const QString& path)
{
    return path.size() <= 30 ? path : "..." + platform::Right(path, 30);
}

// ---- Loading a slide --------------------------------------------------------------------------

namespace {

// Where a slide's picture is read from: the list's path, or when no file has that name, the
// bare name in the show's folder.
struct SlideSource {
    bool found = false;
    QString bareName;
    QString gifName;
    QString stillName;
};

SlideSource slideSource(const QString& entry)
{
    // The show's folder is current while it plays: its starter made it so.
    // The editor's rows are kept names, spelled once when its show was read or the slide added:
    // played from there a slide whose file went is missing. A show played from its file is read
    // from outside, in any letter case.
    const SlidePicture picture =
        SlidePictureFile(entry, platform::withBackslash(platform::Drives::currentDir()), !gShowStartedDirect);
    SlideSource s;
    s.found = picture.found;
    s.bareName = picture.bareName;
    s.gifName = picture.path;
    s.stillName = picture.path;
    return s;
}

} // namespace

// Loads the picture of slide mSlideIndex into Image1 or Gif89a1 and lets a platform error out to
// the caller. At load it handles no events. In a step it also switches between the two controls
// and handles events on the way, so the view may be gone when it returns and the caller has to
// check.
void FullViewFrm::loadSlidePicture(bool atLoad)
{
    const SlideSource source = slideSource(gSlideFile[mSlideIndex]);
    if (!source.found)
        mBareName = source.bareName;
    const QString& gifName = source.gifName;
    const QString& stillName = source.stillName;
    const bool animated = IsAnimatedGif(gifName);

    auto giveGif = [&] {
        if (!platform::fileExists(gifName))
            throw platform::notFoundError(gifName);
        Gif89a1->setFileName(gifName);
        // A width of 0 after the name is set is taken as a file the control cannot show. The name
        // is emptied again before the error goes out, since an empty name is what marks a still
        // picture in the step.
        if (Gif89a1->width() == 0) {
            Gif89a1->setFileName(QString());
            throw Error(platform::err::InvalidPicture, gifName);
        }
    };

    if (atLoad) {
        if (animated) {
            giveGif();
        } else {
            loadStill(stillName);
            Gif89a1->setFileName(QString());
        }
        return;
    }
    // Events handled by SlideDoEvents can end the view and destroy this object. The guarded
    // pointer turns null then, and no member may be touched before it has been tested.
    QPointer<FullViewFrm> self(this);
    if (animated) {
        Image1->clearPicture();
        SlideDoEvents();
        if (!self)
            return;
        Image1->setStretch(false);
        Image1->Move(0, 0, ui::Screen::Width(), ui::Screen::Height());
        giveGif();
        Gif89a1->show();
        Gif89a1->raise();
    } else {
        // The name has to be emptied for a still: SlideTimer_Timer reads it after the load to
        // choose between PlacePicture and centring the GIF control.
        Gif89a1->setFileName(QString());
        Gif89a1->hide();
        SlideDoEvents();
        if (!self)
            return;
        // takePrefetched fills Image1 itself when it succeeds. Otherwise the slide is decoded now,
        // and an error in the file comes out of this load.
        if (!takePrefetched(stillName))
            loadStill(stillName);
    }
}

// ---- The next slide ahead -----------------------------------------------------------------------

SlidePrefetch::Request FullViewFrm::stillRequest(int index, const QString& path) const
{
    // Both the start of the decoding ahead and the later take build their request here, so the two
    // describe a slide by the same rules. The view size is filled in just for a reduced picture.
    SlidePrefetch::Request r;
    r.index = index;
    r.drivePath = path;
    r.hostPath = platform::toHost(path);
    r.reduce = gStretchImages != 0;
    if (r.reduce)
        r.view = viewSize();
    return r;
}

// Decodes the slide that the next plain step shows, while this one shows. In random order the
// next step's draw is made now and kept for it, so the sequence of the slides stays the same.
void FullViewFrm::prefetchNextSlide()
{
    // An empty second entry means a show of one slide, where the step does nothing and there is no
    // next picture to prepare.
    if (!gFullViewIsShow || gSlideFile[1].isEmpty())
        return;
    // A draw that is still unused is kept. This method runs again for the same slide after a
    // declined removal, and a second draw there would skip a number of the sequence.
    if (gRandomSlides && !mNextRandom)
        mNextRandom = Rnd();
    // The same formula as in SlideTimer_Timer, without changing mSlideIndex. With four slides
    // mSlideTotal is 4, so a draw of 0.5 gives int(2.5) = 2, and 0.9 gives int(4.5) = 4, the empty
    // entry behind the list, which counts as its end.
    int next = gRandomSlides ? int(*mNextRandom * (mSlideTotal + 1)) : mSlideIndex + 1;
    if (next > SlideListLast || gSlideFile[next].isEmpty()) {
        if (!gLoopSlideShow && !gScreenSaverMode)
            return;
        next = 0;
    }
    // Decoding ahead is a help, not a condition: an error here is swallowed, and the step then
    // loads the slide itself and reports what goes wrong.
    const int error = platform::ignoreErrors([&] {
        const SlideSource source = slideSource(gSlideFile[next]);
        if (IsAnimatedGif(source.gifName)) {
            dropPrefetch();
            return;
        }
        if (!mPrefetch)
            mPrefetch = std::make_unique<SlidePrefetch>();
        mPrefetch->start(stillRequest(next, source.stillName));
    });
    if (error)
        dropPrefetch();
}

bool FullViewFrm::takePrefetched(const QString& path)
{
    // A prepared picture gets one chance. Whether or not it fits the slide now wanted, it is
    // dropped after the take, and a result of false sends the caller to the ordinary load.
    if (!mPrefetch || !mPrefetch->pending())
        return false;
    std::optional<SlidePrefetch::Picture> picture;
    platform::ignoreErrors([&] { picture = mPrefetch->take(stillRequest(mSlideIndex, path)); });
    dropPrefetch();
    if (!picture)
        return false;
    // In this case the request asked for a reduced picture, so the picture's own size is handed
    // over along with the image.
    if (gStretchImages)
        Image1->setPicture(std::move(picture->image), picture->ownSize);
    else
        Image1->setPicture(std::move(picture->image));
    return true;
}

float FullViewFrm::nextRandomDraw()
{
    // Uses up the draw made for the decoding ahead, or makes one when there is none, so each
    // random step consumes one number of the sequence either way.
    const float draw = mNextRandom ? *mNextRandom : Rnd();
    mNextRandom.reset();
    return draw;
}

void FullViewFrm::dropPrefetch()
{
    if (mPrefetch)
        mPrefetch->drop();
}

// ---- Load steps of a show ---------------------------------------------------------------------

void FullViewFrm::loadShowSteps()
{
    // A first slide that cannot be loaded does not stop the load steps. The failure is kept in
    // mLoadFailed and mLoadError, and captions, sound and toolbar are still set up.
    try {
        loadSlidePicture(true);
    } catch (const Error& e) {
        mLoadFailed = true;
        mLoadError = e.description();
    }
    if (!gScreenSaverMode && !gShowToolbar)
        showCaptions();
    // The number of filled entries, which scales the draws of the random order.
    if (gRandomSlides)
        mSlideTotal = qint16(endIndex());
    platform::ignoreErrors([&] { SlideShowSound_Start(*this); });
    if (gShowToolbar && !gScreenSaverMode)
        setUpToolbar();
}

void FullViewFrm::setUpToolbar()
{
    // Guards each toolbar call by itself: a failing one brings up the message and the calls after
    // it still run.
    auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Error&) {
            SlideMsg("Unexpected error initializing navigation toolbar, will attempt to continue anyway...", ui::kExclamation);
        }
    };
    const QString path = gSlideFile[mSlideIndex];
    const QString description = gSlideDescription[mSlideIndex].isEmpty() ? NoDescriptionBar : gSlideDescription[mSlideIndex];
    step([] { NavigatorToolbar_Show(); });
    if (gShowFilenames && gShowDescription) {
        step([&] { NavigatorToolbar_SetStatus(ShortenedSlidePath(path)); });
        step([&] { NavigatorToolbar_SetDescription(description); });
    } else if (gShowFilenames) {
        step([] { NavigatorToolbar_SetHeight(1335); });
        step([&] { NavigatorToolbar_SetStatus(ShortenedSlidePath(path)); });
    } else if (gShowDescription) {
        step([] { NavigatorToolbar_SetDescriptionTop(750); });
        step([] { NavigatorToolbar_SetHeight(NavigatorToolbar_Height() - 270); });
        step([&] { NavigatorToolbar_SetDescription(description); });
    } else {
        step([] { NavigatorToolbar_SetHeight(1070); });
    }
}

// ---- Captions ---------------------------------------------------------------------------------

void FullViewFrm::showCaptions()
{
    if (gScreenSaverMode)
        return;
    const QString path = gSlideFile[mSlideIndex];
    const QString description = gSlideDescription[mSlideIndex];
    // Without the toolbar the captions are the tool tip of the picture. A missing description is
    // replaced by the standard text just when it stands beside a file name; alone it leaves the
    // tip empty.
    if (!gShowToolbar) {
        if (gShowFilenames && gShowDescription)
            Image1->setToolTipText(path + " <--> " + (description.isEmpty() ? NoDescriptionTip : description));
        else if (gShowFilenames)
            Image1->setToolTipText(path);
        else if (gShowDescription)
            Image1->setToolTipText(description);
        return;
    }
    if (gShowFilenames)
        platform::ignoreErrors([&] { NavigatorToolbar_SetStatus(ShortenedSlidePath(path)); });
    if (gShowDescription)
        platform::ignoreErrors([&] { NavigatorToolbar_SetDescription(description.isEmpty() ? NoDescriptionBar : description); });
}

// ---- The step ---------------------------------------------------------------------------------

int FullViewFrm::endIndex() const
{
    // The list ends at its first empty entry, so the result is also the number of slides. A full
    // list has no empty entry and gives one past the last index.
    for (int i = 0; i <= SlideListLast; ++i)
        if (gSlideFile[i].isEmpty())
            return i;
    return SlideListLast + 1;
}

// The single path to another slide, taken by the timer, the keys and the removal of a picture. It
// locks with the hourglass, moves the index, loads, places, shows, and unlocks last. Callers that
// want a certain slide set mSlideIndex to the one before it.
void FullViewFrm::SlideTimer_Timer()
{
    if (busy())
        return;
    if (gSlideFile[1].isEmpty())
        return;
    QPointer<FullViewFrm> self(this);

    gLoadingSlide = platform::True;
    // The timer stands still during the load and starts again once the slide shows, so a slow
    // picture does not shorten its own time on the screen.
    SlideTimer->setEnabled(false);
    ui::Screen::setMousePointer(ui::kHourglass);
    SlideDoEvents();
    if (!self)
        return;
    gMouseMoves = 0;

    int next = gRandomSlides ? int(nextRandomDraw() * (mSlideTotal + 1)) : mSlideIndex + 1;
    if (next > SlideListLast)
        next = 0;
    mSlideIndex = qint16(next);

    Image1->hide();
    SlideDoEvents();
    if (!self)
        return;

    // An empty entry is the end of the list. The index goes back to 0, which is also where a
    // looping show and the screen saver go on; another show ends here.
    if (mSlideIndex < 0 || gSlideFile[mSlideIndex].isEmpty()) {
        mSlideIndex = 0;
        if (!gLoopSlideShow && !gScreenSaverMode) {
            // The pointer has to be reset first, because FormUnload does nothing while the
            // hourglass shows.
            ui::Screen::setMousePointer(ui::kDefault);
            FormUnload();
            return;
        }
    }

    // Written after the wrap to 0 above, so the stored resume point is a filled entry and not the
    // end of the list.
    if (gScreenSaverMode && gResumeLastDisplayed)
        platform::WritePrivateProfileString(mIniSection, mIniKey, QString::number(mSlideIndex), mIniFile);

    Image1->setStretch(false);
    const QString path = gSlideFile[mSlideIndex];
    try {
        loadSlidePicture(false);
    } catch (const Error& e) {
        if (self)
            slideFailureEnd(path, e.description());
        return;
    }
    if (!self)
        return;

    if (Gif89a1->fileName().isEmpty()) {
        platform::ignoreErrors([&] { PlacePicture(true); });
    } else {
        // The GIF control has its size in pixels while the view is measured in twips. The centring
        // is done in twips and the result converted back.
        const double gw = ui::pixelsToTwipsX(Gif89a1->width());
        const double gh = ui::pixelsToTwipsY(Gif89a1->height());
        Gif89a1->move(ui::twipsToPixelsX((ScaleWidth() - gw) / 2), ui::twipsToPixelsY((ScaleHeight() - gh) / 2));
    }

    showCaptions();

    PicFocus->SetFocus();
    Image1->show();
    SlideDoEvents();
    if (!self)
        return;
    gLoadingSlide = platform::False;
    // Counted from 0 again, so that mouse moves made during the load are not added to those made
    // while the slide shows.
    gMouseMoves = 0;
    SlideTimer->setEnabled(true);
    SlideDoEvents();
    if (!self)
        return;
    ui::Screen::setMousePointer(ui::kDefault);
    // Comes last, when the slide is visible and the lock is released, so the preparation of the
    // next one does not hold up this one.
    prefetchNextSlide();
}

void FullViewFrm::slideFailureEnd(const QString& path, const QString& errorText)
{
    QPointer<FullViewFrm> self(this);
    platform::ShowCursor(true);
    SlideDoEvents();
    if (!self)
        return;
    // The view leaves the topmost layer before the message opens, so that it does not cover the
    // message box.
    ui::SetWindowPos(hWnd(), ui::HWND_NOTOPMOST, 0, 0, 0, 0, ui::SWP_NOSIZE | ui::SWP_NOMOVE);
    ui::MsgBox("Unable to view image:" + gCrLfCrLf + path + gCrLfCrLf + errorText + "...",
               ui::kCritical + ui::kSystemModal, QStringLiteral("Corvala"));
    if (!self)
        return;
    ui::Screen::setMousePointer(ui::kDefault);
    FormUnload();
}

// ---- Keys -------------------------------------------------------------------------------------

void FullViewFrm::Form_KeyDown(int& KeyCode, int Shift)
{
    // A single picture or the screen saver has no keys of its own: whichever key arrives ends the
    // view.
    if (!gFullViewIsShow || gScreenSaverMode) {
        FormUnload();
        return;
    }
    const bool fromEditor = !gShowStartedDirect;
    // Moves the index so that one step lands on the wanted slide. While a step runs, or in a
    // show of one slide (where the step does nothing), the index is left alone.
    auto stepFrom = [this](int index) {
        if (busy() || gSlideFile[1].isEmpty())
            return;
        dropPrefetch();
        mSlideIndex = qint16(index);
        SlideTimer_Timer();
    };
    switch (KeyCode) {
    case ui::kKeyRight:
    case ui::kKeyDown:
    case ui::kKeySpace:
    case ui::kKeyNumpad6:
    case ui::kKeyNumpad2:
        SlideTimer_Timer();
        return;
    case ui::kKeyLeft:
    case ui::kKeyUp:
    case ui::kKeyBack:
    case ui::kKeyNumpad4:
    case ui::kKeyNumpad8:
        // The step adds one, so two are taken off: from slide 3 the index becomes 1 and slide 2
        // shows. From slide 0 it becomes endIndex() - 2, and the last slide shows. In random order
        // the step draws instead and ignores the index set here.
        stepFrom(mSlideIndex - 2 < -1 ? endIndex() - 2 : mSlideIndex - 2);
        return;
    case ui::kKeyHome:
        stepFrom(-1);
        return;
    case ui::kKeyEnd:
        stepFrom(endIndex() - 2);
        return;
    case ui::kKeyPageDown:
        // Four here and one from the step make five slides forward. An empty entry behind the list
        // is handled by the step as the end of the show.
        stepFrom(mSlideIndex + 4);
        return;
    case ui::kKeyPageUp:
        // Five slides back, stopping at the first: from 8 the index becomes 2 and slide 3 shows,
        // from 3 it becomes -1 and slide 0 shows. The first slide itself goes round to the last.
        stepFrom(mSlideIndex == 0 ? endIndex() - 2 : std::max(mSlideIndex - 6, -1));
        return;
    case ui::kKeyDelete:
        if (fromEditor && slideEditorLink()) {
            removeShownPicture();
            return;
        }
        break;
    case ui::kKeyP:
    case ui::kKeyPause:
        if (fromEditor) {
            pauseOrResume();
            return;
        }
        break;
    default:
        break;
    }
    FormUnload();
}

// ---- Removing the shown picture -----------------------------------------------------------------

void FullViewFrm::removeShownPicture()
{
    QPointer<FullViewFrm> self(this);
    SlideTimer->setEnabled(false);
    // The entries behind the shown slide may move, so a picture prepared for the next index could
    // belong to another slide.
    dropPrefetch();
    ShowPointer();
    const QString shown = gSlideFile[mSlideIndex];
    SlideMsg("Remove the picture:" + gCrLfCrLf + shown + gCrLfCrLf + "...from the slide show?" + gCrLf
                 + "(Note: Image file will NOT be deleted.)",
             ui::kYesNo + ui::kQuestion);
    if (!self)
        return;
    SetFocus();
    SlideDoEvents();
    if (!self)
        return;
    if (gMsgAnswer != ui::kYes) {
        // Declined: the timer and the decoding ahead, both stopped above, are started again for
        // the unchanged list.
        SlideTimer->setEnabled(true);
        prefetchNextSlide();
        return;
    }
    ui::Screen::setMousePointer(ui::kHourglass);
    SlideDoEvents();
    if (!self)
        return;
    SlideEditorLink* editor = slideEditorLink();
    if (!editor || editor->listCount() == 1) {
        SlideMsg("You may not remove the last picture from the slide show...", ui::kInformation);
        if (!self)
            return;
        SetFocus();
        SlideDoEvents();
        if (!self)
            return;
    } else {
        const int count = editor->listCount();
        // The shown slide's own item when it holds the path, else the first item that does.
        int at = -1;
        if (mSlideIndex >= 0 && mSlideIndex < count && editor->listItem(mSlideIndex) == shown)
            at = mSlideIndex;
        for (int i = 0; at < 0 && i < count; ++i)
            if (editor->listItem(i) == shown)
                at = i;
        if (at >= 0) {
            // The descriptions close the gap. Removing item 1 of four moves 2 to 1 and 3 to 2, and
            // then clears entry 3, which would otherwise repeat its text.
            for (int j = at + 1; j <= count - 1 && j <= SlideListLast; ++j)
                gSlideDescription[j - 1] = gSlideDescription[j];
            if (count - 1 <= SlideListLast)
                gSlideDescription[count - 1].clear();
            editor->removeListItem(at);
        }
        // The file names follow the editor's list; the descriptions were moved above and stay.
        for (auto& s : gSlideFile)
            s.clear();
        const int remaining = std::min(editor->listCount(), MaxSlidesLoaded);
        for (int i = 0; i < remaining; ++i)
            gSlideFile[i] = editor->listItem(i);
        const int n = editor->listCount();
        editor->setNumSlidesCaption(n == 0   ? QStringLiteral("Zero slides (images) total...")
                                    : n == 1 ? QStringLiteral("One slide (image) total...")
                                             : platform::Format(n, QStringLiteral("###,##0")) + " slides (images) total...");
    }
    gSlideShowChanged = platform::True;
    // One back, so that the step lands on the slide that moved into the freed place: after slide 2
    // is removed the index is 1 and the step goes to 2. The pointer has to be reset before the
    // step, which returns at once while the hourglass shows.
    mSlideIndex = qint16(mSlideIndex - 1);
    ui::Screen::setMousePointer(ui::kDefault);
    SlideTimer_Timer();
    if (!self)
        return;
    // A step that did nothing (one slide left) must not leave the index before the list.
    if (mSlideIndex < 0)
        mSlideIndex = 0;
    SlideTimer->setEnabled(true);
}

// ---- Pausing ------------------------------------------------------------------------------------

void FullViewFrm::pauseOrResume()
{
    // An interval of 0 means that the slides are changed by hand, so there is no timer to pause.
    if (SlideTimer->Interval() == 0) {
        ShowPointer();
        SlideMsg("Pause key has been disabled." + gCrLfCrLf + "Slide Show Timer is currently not in use...",
                 ui::kInformation);
        return;
    }
    SlideTimer->setEnabled(!SlideTimer->Enabled());
    QApplication::beep();
}

// ---- Into the description editor ----------------------------------------------------------------

void EditDescriptionFromShow()
{
    // Does nothing during a step, in a show not started from the editor, or without a loaded view.
    // In the other cases the view is hidden and unloaded before the description editor opens.
    if (busy() || gShowStartedDirect || !FullViewFrm::isLoaded())
        return;
    FullViewFrm& view = FullViewFrm::instance();
    QPointer<FullViewFrm> self(&view);
    view.SlideTimer->setEnabled(false);
    ui::Screen::setMousePointer(ui::kHourglass);
    SlideDoEvents();
    if (self) {
        view.TimerMouse->setEnabled(false);
        FullViewFrm::ShowPointer();
        view.Hide();
        SlideDoEvents();
    }
    platform::ignoreErrors([] { NavigatorToolbar_Hide(); });
    SlideDoEvents();
    if (self) {
        // The view may have ended during the events above, so it is reached through the guarded
        // pointer from here on, and tested again after the next round of events.
        self->SlideTimer->setEnabled(false);
        SlideDoEvents();
        if (self)
            self->Unload();
    }
    SlideDoEvents();
    if (SlideEditorLink* editor = slideEditorLink()) {
        editor->setListIndex(0);
        editor->showDescriptionEditor();
    }
    SlideDoEvents();
    ui::Screen::setMousePointer(ui::kDefault);
}
