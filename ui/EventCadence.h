#pragma once
// Tests' hold on DoEventsWhenDue (ui/Core.h): the cadence in milliseconds; 0 lets every call
// run events, so a loop's events come in the loop's own order.
namespace ui {
void setEventCadence(int ms);
}
