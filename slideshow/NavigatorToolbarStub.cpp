// Stand-in for the navigator toolbar until it is built: it is never loaded.
#include "slideshow/SlideShowLinks.h"

void NavigatorToolbar_Show() {}
bool NavigatorToolbar_IsLoaded() { return false; }
void NavigatorToolbar_Hide() {}
void NavigatorToolbar_Unload() {}
double NavigatorToolbar_Height() { return 0; }
void NavigatorToolbar_SetHeight(double) {}
void NavigatorToolbar_SetStatus(const QString&) {}
void NavigatorToolbar_SetDescription(const QString&) {}
void NavigatorToolbar_SetDescriptionTop(double) {}
void NavigatorToolbar_HideHoverLabels() {}
QRectF NavigatorToolbar_WindowRect() { return {}; }
