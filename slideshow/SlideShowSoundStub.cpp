// Stand-in for the slide show sound until it is built: shows play silently.
#include "slideshow/SlideShowLinks.h"

void SlideShowSound_Start(FullViewFrm&) {}
void SlideShowSound_Stop(FullViewFrm&) {}
