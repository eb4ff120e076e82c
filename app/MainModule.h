#pragma once
// CorvMain's shared module: the program-wide variables that every window reads and writes.
//
// Types follow the program's own: Boolean is a 16-bit integer with True = -1 and False = 0
// (platform::True / platform::False), Integer is 16-bit, Long is 32-bit, String is QString.
// Every variable starts at 0, False or empty; ResetModuleVariables() puts them all back there.
//
// The file is kept by theme. Whoever adds variables for a part of the program adds them in
// a section of their own, here and in MainModule.cpp, and extends ResetModuleVariables().
#include <QString>
#include <QtGlobal>
#include <array>

#include "platform/System.h"

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

// The system version record, as the system fills it.
using OsVersionInfo = platform::OsVersionInfo;

// Sizes of the fixed arrays.
constexpr int SlideListLast = 30000;   // gSlideFile / gSlideDescription: indices 0..30000
constexpr int RecentShowCount = 20;    // gRecentShow: indices 1..20 (0 unused)
constexpr int FavoriteFileCount = 20;  // gFavoriteFile: indices 1..20 (0 unused)

// ---------------------------------------------------------------------------------------------
// Scratch shared by all windows
// ---------------------------------------------------------------------------------------------
extern qint16 gCounter;       // loop index
extern qint16 gMsgAnswer;     // answer of the last message box (1 OK, 2 Cancel, 6 Yes, 7 No)
extern qint32 gApiResult;     // result of the last system call
extern QString gReturnText;   // text handed back by a dialog
extern QString gSelectedFolder; // folder handed back by a dialog
extern QString gCrLf;         // CR LF
extern QString gCrLfCrLf;     // two line breaks: the blank line between a message's sentences

// ---------------------------------------------------------------------------------------------
// Program folder, command line and run mode
// ---------------------------------------------------------------------------------------------
extern QString gAppPath;          // program folder with a trailing "\"
extern QString gCommandLine;      // command line without one leading "/"
extern qint16 gScreenSaverMode;   // Boolean: started as screen saver (or its settings)
extern qint16 gShowStartedDirect; // Boolean: a show was started outside the slide show editor
extern qint16 gMouseMoves;        // the player's mouse-move counter

// ---------------------------------------------------------------------------------------------
// Start-up checks: display, devices, settings key, system version
// ---------------------------------------------------------------------------------------------
extern qint16 gShowDisplaySettings; // Boolean: open the display settings after start
extern qint32 gFrameWidth;          // twice a sizing frame's width, twips
extern qint32 gFrameHeight;         // twice a sizing frame's height, twips
extern qint16 gHasWaveOut;          // Boolean
extern qint16 gHasMidiOut;          // Boolean
extern qint16 gHasCdRom;            // Boolean
extern qint16 gFirstRun;            // Boolean: first start for this user
extern OsVersionInfo gOsVersion;
extern qint32 gPlatformId;          // 2 = the NT family
extern qint16 gSaverUsesPassword;   // Boolean: the system's screen saver password option is on

// ---------------------------------------------------------------------------------------------
// Help
// ---------------------------------------------------------------------------------------------
extern qint32 gMainHwnd;     // window that owns the help windows
extern QString gAppHelpFile; // the application's help file (set by InitHelp)

// ---------------------------------------------------------------------------------------------
// Current picture
// ---------------------------------------------------------------------------------------------
// The current picture's full path; empty when none (settings key LastOpenedFile). It is
// spelled as its folders spell it (a name from outside is respelled where it enters, a listed
// name already is), so a delete, rename or move later acts on that very file and never on a
// case twin.
extern QString gCurrentImage;
extern QString gCurrentImageName;   // scratch: the name part of a path

// ---------------------------------------------------------------------------------------------
// Full-screen player mode
// ---------------------------------------------------------------------------------------------
extern QString gFullViewImage;  // the single picture to show
extern qint16 gFullViewIsGif;   // Boolean: that picture is an animated GIF
extern qint16 gFullViewIsShow;  // Boolean: play the slide list rather than one picture

// ---------------------------------------------------------------------------------------------
// Slide list and show state (the first empty file name ends the list)
// ---------------------------------------------------------------------------------------------
extern std::array<QString, SlideListLast + 1> gSlideFile;
extern std::array<QString, SlideListLast + 1> gSlideDescription;
extern qint16 gSlideCount;
extern qint16 gSaveFromArray;    // Boolean: save from gSlideFile instead of the editor's list
extern qint16 gSlideShowChanged; // Boolean

// ---------------------------------------------------------------------------------------------
// Copy progress
// ---------------------------------------------------------------------------------------------
extern qint16 gCopyCancelled; // Boolean

// ---------------------------------------------------------------------------------------------
// Settings: section [Tessaly] of corvala.ini, one variable per key (read by LoadSettings)
// ---------------------------------------------------------------------------------------------
// Options and program state
extern qint16 gColor256Msg;        // Boolean
extern qint16 gUseRecycleBin;      // Boolean
extern qint16 gUseRecentDocuments; // Boolean
extern qint16 gQualityJPG;         // 0..10
extern qint16 gRotateAngle;        // 1..180
extern qint16 gRotateDirection;    // 0 clockwise, 1 counter-clockwise
extern qint16 gRotatePreserve;     // Boolean
extern qint16 gImageSizeAspect;    // Boolean
extern qint16 gMouseSensitivity;   // 1..20
extern QString gCdRomDriveLetter;  // "E:" or "E:\", or empty
extern QString gDefaultFloppy;     // "A:\" or "B:\"
extern qint16 gTopMostWindow;      // Boolean
extern qint16 gSaveWindowSize;     // Boolean
extern qint32 gMainPosX;           // twips
extern qint32 gMainPosY;
extern qint32 gMainSizeX;
extern qint32 gMainSizeY;
extern qint16 gNewImageX;          // pixels, 4..10000
extern qint16 gNewImageY;
extern qint16 gBackColorR;         // 0..255
extern qint16 gBackColorG;
extern qint16 gBackColorB;
extern qint16 gNewGetsClipboard;   // Boolean
extern qint16 gDeleteUntitled;     // Boolean
extern qint16 gClearClipboard;     // Boolean
extern qint16 gAutosizeWindow;     // Boolean
// Slide settings
extern qint16 gSoundMode;          // 0 none, 1 sound file, 2 CD audio
extern QString gSoundFile;
extern qint16 gCDTrack;            // 0 all tracks, else 1..100
extern qint16 gSoundLoop;          // Boolean
extern qint16 gSlideInterval;      // seconds, 0..60 (0 no timer)
extern qint16 gRandomSlides;       // Boolean
extern qint16 gShowFilenames;      // Boolean
extern qint16 gShowDescription;    // Boolean
extern qint16 gLoopSlideShow;      // Boolean
extern qint16 gAnimateGIF89;       // Boolean
extern qint16 gShowToolbar;        // Boolean
extern qint32 gToolbarX;           // twips
extern qint32 gToolbarY;
extern qint16 gSaveSlides;         // Boolean
// Screen saver
extern qint16 gResumeLastDisplayed; // Boolean
extern qint16 gPasswordDelay;       // 0..4
extern qint16 gImageLastDisplayed;  // slide index 0..30000
// Main window and display
extern qint16 gWindowMaximized;    // Boolean
extern qint16 gBackgroundColor;    // 0..5
extern qint16 gStartupDialog;      // 0 none, 1 about, 2 editor, 3 Open Image, 4 thumbnails
extern qint16 gViewFullScreen;     // Boolean
extern qint16 gStretchImages;      // Boolean
extern qint16 gEnlargeImages;      // Boolean
extern qint16 gClickScreenOpen;    // Boolean
extern qint16 gDisplayLastOpened;  // Boolean
// File tools, browsing, wallpaper
extern QString gLastCopyToPath;
extern QString gThumbnailExtension; // up to 3 characters; "?" for any
extern qint16 gThumbnailDelete;     // Boolean
extern qint16 gOpenShowPreview;     // Boolean
extern qint16 gOpenPreviewTimer;    // milliseconds, 1..5000
extern qint16 gWallpaperStretch;    // Boolean
extern qint16 gWallpaperAspect;     // Boolean
extern qint16 gSelectDuplicates;    // Boolean
extern QString gLastSlideShow;
extern QString gImportFile;      // the file chosen in the import dialog; empty when cancelled
// Recent lists, favorites and folders
extern qint16 gKeepRecent;          // Boolean
extern QString gRecent1;
extern QString gRecent2;
extern QString gRecent3;
extern QString gRecent4;
extern QString gRecent5;
extern QString gRecent6;
extern QString gRecent7;
extern std::array<QString, RecentShowCount + 1> gRecentShow;     // 1..20, newest first
extern std::array<QString, FavoriteFileCount + 1> gFavoriteFile; // 1..20
extern QString gFavoriteFolder;     // stored without a trailing backslash
extern QString gQuickFolder1;
extern QString gQuickFolder2;
extern QString gQuickFolder3;
extern QString gQuickFolder4;
extern QString gQuickFolderPath1;
extern QString gQuickFolderPath2;
extern QString gQuickFolderPath3;
extern QString gQuickFolderPath4;

// ---------------------------------------------------------------------------------------------
// Slide shows: the full-screen player
// ---------------------------------------------------------------------------------------------
extern qint16 gLoadingSlide;        // Boolean: a picture is being placed in the full-screen view

// ---------------------------------------------------------------------------------------------
// Folder picker: favorite and quick folders
// ---------------------------------------------------------------------------------------------
extern qint16 gQuickFolderIndex;    // 1..4: the quick folder that Browse Quick Folder chooses

// ---------------------------------------------------------------------------------------------
// Image browsing
// ---------------------------------------------------------------------------------------------
extern QString gThumbSource;  // folder of the thumbnail list, "" for a selection, "Selected" as the chooser's OK
constexpr int ThumbFileLast = 5000;  // gThumbFile: indices 0..5000
extern std::array<QString, ThumbFileLast + 1> gThumbFile; // full paths of the browse list; an empty entry ends it
extern qint16 gThumbCount;    // entries of gThumbFile in use, 0..5000
extern qint16 gThumbsShown;   // Boolean: the thumbnail pages show the current list

// ---------------------------------------------------------------------------------------------
// Slide show editor
// ---------------------------------------------------------------------------------------------
extern QString gSaveAsPath;   // the slide show path the Save dialog proposes

// ---------------------------------------------------------------------------------------------
// Slide show packages: the choices of the last package (section [Package] of corvala.ini)
// ---------------------------------------------------------------------------------------------
extern QString gPackageName;         // the name box; "Untitled" by default
extern QString gPackageSource;       // source folder with "\" and the show file
extern QString gPackageDestination;  // package folder with "\"
extern QString gPackageSize;         // size text in megabytes, or "Unknown"
extern qint16 gPackageScreenSaver;   // Boolean
extern qint16 gPackageDefaultSaver;  // Boolean
extern qint16 gPackageShortcut;      // Boolean

// ---------------------------------------------------------------------------------------------

// Puts every module variable back to 0, False or empty (tests; a fresh run starts that way).
void ResetModuleVariables();
