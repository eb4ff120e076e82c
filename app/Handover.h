#pragma once
// Where start-up hands control to the window that takes over: the Screen Saver Settings
// dialog, the full-screen player or the main window. Tests install a recorder in place of the
// real windows.
#include <QString>
#include <functional>

// Shows the Screen Saver Settings dialog modally; returns when it has closed.
void ShowSaverSetupModal();
// Shows the full-screen player modeless (the slide list is filled, the flags are set).
void ShowFullViewFrm();
// Shows the main window modeless.
void ShowMainViewFrm();

// Tests: called with "SaverSetup", "FullViewFrm" or "MainViewFrm" instead of showing the window;
// nullptr returns to the real windows.
using HandoverRecorder = std::function<void(const QString& window)>;
void setHandoverRecorder(HandoverRecorder recorder);
