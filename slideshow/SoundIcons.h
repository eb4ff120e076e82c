#pragma once
// The small pictures of the slide show windows, drawn here rather than stored: the sound
// options' speaker, CD and heading pictures, the navigator's buttons and its hand pointer.
#include <QCursor>
#include <QImage>

QImage SpeakerIcon();
QImage CdIcon();
QImage SlideOptionsIcon();
QImage SoundFileIcon();

enum class NavButton { First, Last, Previous, Next, Stop };
QImage NavigatorButtonIcon(NavButton button);

// A 32 x 32 monochrome pointing hand.
QCursor HandCursor();
