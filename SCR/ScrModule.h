#pragma once
// CorvSCR's module state: one set per run, owned by no window. The handler's start-up, its
// hidden preview window and the Locate dialog read and write it.
#include <QString>

// The handler's own folder, with a trailing "\".
extern QString gAppPath;
// CorvMain's folder: EXEPath or the Locate dialog's choice; a "\" is added before use.
extern QString gExePath;
// The command line; "/C" when the system passed none.
extern QString gCommandLine;
extern qint32 gPasswordParent;
// The screen saver's show file (CurrentSaver).
extern QString gCurrentSaver;
extern QString gCrLf;
extern QString gCrLfCrLf;
extern qint32 gApiResult;
// Set just before the handler unloads its hidden window itself; while it is not set, that
// unload ends the CorvMain it started.
extern qint16 gQuitting;
// The started CorvMain (0 when none).
extern qint64 gProcessHandle;

// The preview's state.
extern qint32 gPreviewParent;
extern QString gPreviewImage;
extern qint16 gPreviewActive;

// Where the handler finds CorvMain and its chosen show.
inline const QString kProgramKeyApp = QStringLiteral("CorvMain");
inline const QString kProgramKeySection = QStringLiteral("Settings");
// Title of every message box of the handler and caption of the Locate dialog: while one is
// open, another handler ends at once.
inline const QString kHandlerCaption = QStringLiteral("Corvala - [Screen Saver Handler]");
inline const QString kSaverShowCaption = QStringLiteral("Screen Saver Main Form");
inline const QString kMainProgramName = QStringLiteral("CORVMAIN.EXE");

// Back to the values of a fresh start (tests).
void ResetScrModule();
