/*
 * Forwards the slide show's message box and event-loop calls to the toolkit, keeping the box's
 * answer as 16 bits.
 */
#include "slideshow/SlideShowUi.h"

#include "app/MainModule.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"

int SlideMsg(const QString& text, int style)
{
    gMsgAnswer = static_cast<qint16>(ui::MsgBox(text, style, QStringLiteral("Corvala")));
    return gMsgAnswer;
}

void SlideDoEvents() { ui::DoEvents(); }
void SlideDoEventsWhenDue() { ui::DoEventsWhenDue(); }
