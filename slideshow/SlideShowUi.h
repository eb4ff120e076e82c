#pragma once
// The few toolkit calls of the slide show code, in one place.
#include <QString>

// A message box titled "Corvala"; the answer also goes to gMsgAnswer.
int SlideMsg(const QString& text, int style);
// One pass of the event loop.
void SlideDoEvents();
// In a loop over many slides: a pass only when a display frame is due.
void SlideDoEventsWhenDue();
