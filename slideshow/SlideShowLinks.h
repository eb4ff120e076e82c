#pragma once
// What the full-screen player asks of the parts that are built beside it: the navigator
// toolbar (frmToolbar.cpp) and the slide show sound (SlideShowSound.cpp).
#include <QRectF>
#include <QString>

class FullViewFrm;

// ---- Navigator toolbar --------------------------------------------------------------------
// Shows frmToolbar without waiting and without an owner (loads it first).
void NavigatorToolbar_Show();
bool NavigatorToolbar_IsLoaded();
void NavigatorToolbar_Hide();
void NavigatorToolbar_Unload();
double NavigatorToolbar_Height();                     // twips
void NavigatorToolbar_SetHeight(double twips);
void NavigatorToolbar_SetStatus(const QString& text);  // lblStatus
void NavigatorToolbar_SetDescription(const QString& text); // lblDescription
void NavigatorToolbar_SetDescriptionTop(double twips);
// Hides the five hover labels (lblStop, lblStart, lblEnd, lblPrevious, lblNext).
void NavigatorToolbar_HideHoverLabels();
// The toolbar window's left, top, width and height in twips.
QRectF NavigatorToolbar_WindowRect();

// ---- Slide show sound ---------------------------------------------------------------------
// Starts the show's sound at load (sets view.mSoundOpenFailed / mCdDriveFailed) and stops it
// at unload.
void SlideShowSound_Start(FullViewFrm& view);
void SlideShowSound_Stop(FullViewFrm& view);
