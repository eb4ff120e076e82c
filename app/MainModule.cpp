// Definitions of the shared module variables; see MainModule.h.
#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "platform/Paths.h"

// Scratch shared by all windows
qint16 gCounter;
qint16 gMsgAnswer;
qint32 gApiResult;
QString gReturnText;
QString gSelectedFolder;
QString gCrLf;
QString gCrLfCrLf;

// Program folder, command line and run mode
QString gAppPath;
QString gCommandLine;
qint16 gScreenSaverMode;
qint16 gShowStartedDirect;
qint16 gMouseMoves;

// Start-up checks: display, devices, settings key, system version
qint16 gShowDisplaySettings;
qint32 gFrameWidth;
qint32 gFrameHeight;
qint16 gHasWaveOut;
qint16 gHasMidiOut;
qint16 gHasCdRom;
qint16 gFirstRun;
OsVersionInfo gOsVersion;
qint32 gPlatformId;
qint16 gSaverUsesPassword;

// Help
qint32 gMainHwnd;
QString gAppHelpFile;

// Current picture
QString gCurrentImage;
QString gCurrentImageName;

// Full-screen player mode
QString gFullViewImage;
qint16 gFullViewIsGif;
qint16 gFullViewIsShow;

// Slide list and show state (the first empty file name ends the list)
std::array<QString, SlideListLast + 1> gSlideFile;
std::array<QString, SlideListLast + 1> gSlideDescription;
qint16 gSlideCount;
qint16 gSaveFromArray;
qint16 gSlideShowChanged;

// Copy progress
qint16 gCopyCancelled;

// Settings: section [Tessaly] of corvala.ini, one variable per key (read by LoadSettings)
// Options and program state
qint16 gColor256Msg;
qint16 gUseRecycleBin;
qint16 gUseRecentDocuments;
qint16 gQualityJPG;
qint16 gRotateAngle;
qint16 gRotateDirection;
qint16 gRotatePreserve;
qint16 gImageSizeAspect;
qint16 gMouseSensitivity;
QString gCdRomDriveLetter;
QString gDefaultFloppy;
qint16 gTopMostWindow;
qint16 gSaveWindowSize;
qint32 gMainPosX;
qint32 gMainPosY;
qint32 gMainSizeX;
qint32 gMainSizeY;
qint16 gNewImageX;
qint16 gNewImageY;
qint16 gBackColorR;
qint16 gBackColorG;
qint16 gBackColorB;
qint16 gNewGetsClipboard;
qint16 gBackColorCaller;
qint16 gDeleteUntitled;
qint16 gClearClipboard;
qint16 gAutosizeWindow;
qint16 gSoundMode;
QString gSoundFile;
qint16 gCDTrack;
qint16 gSoundLoop;
qint16 gSlideInterval;
qint16 gRandomSlides;
qint16 gShowFilenames;
qint16 gShowDescription;
qint16 gLoopSlideShow;
qint16 gAnimateGIF89;
qint16 gShowToolbar;
qint32 gToolbarX;
qint32 gToolbarY;
qint16 gSaveSlides;
qint16 gResumeLastDisplayed;
qint16 gPasswordDelay;
qint16 gImageLastDisplayed;
qint16 gWindowMaximized;
qint16 gBackgroundColor;
qint16 gStartupDialog;
qint16 gViewFullScreen;
qint16 gStretchImages;
qint16 gEnlargeImages;
qint16 gClickScreenOpen;
qint16 gDisplayLastOpened;
QString gLastCopyToPath;
QString gThumbnailExtension;
qint16 gThumbnailDelete;
qint16 gOpenShowPreview;
qint16 gOpenPreviewTimer;
qint16 gWallpaperStretch;
qint16 gWallpaperAspect;
qint16 gSelectDuplicates;
QString gLastSlideShow;
QString gImportFile;
qint16 gKeepRecent;
QString gRecent1;
QString gRecent2;
QString gRecent3;
QString gRecent4;
QString gRecent5;
QString gRecent6;
QString gRecent7;
std::array<QString, RecentShowCount + 1> gRecentShow;
std::array<QString, FavoriteFileCount + 1> gFavoriteFile;
QString gFavoriteFolder;
QString gQuickFolder1;
QString gQuickFolder2;
QString gQuickFolder3;
QString gQuickFolder4;
QString gQuickFolderPath1;
QString gQuickFolderPath2;
QString gQuickFolderPath3;
QString gQuickFolderPath4;

// Slide shows: the full-screen player
qint16 gLoadingSlide;

// Folder picker: favorite and quick folders
qint16 gQuickFolderIndex;

// Image browsing
QString gThumbSource;
std::array<QString, ThumbFileLast + 1> gThumbFile;
qint16 gThumbCount = 0;
qint16 gThumbsShown = 0;

// Slide show editor
QString gSaveAsPath;

// Slide show packages
QString gPackageName;
QString gPackageSource;
QString gPackageDestination;
QString gPackageSize;
qint16 gPackageScreenSaver = 0;
qint16 gPackageDefaultSaver = 0;
qint16 gPackageShortcut = 0;

void ResetModuleVariables()
{
    // Scratch shared by all windows
    gCounter = 0;
    gMsgAnswer = 0;
    gApiResult = 0;
    gReturnText.clear();
    gSelectedFolder.clear();
    gCrLf.clear();
    gCrLfCrLf.clear();

    // Program folder, command line and run mode
    gAppPath.clear();
    gCommandLine.clear();
    gScreenSaverMode = 0;
    gShowStartedDirect = 0;
    gMouseMoves = 0;

    // Start-up checks: display, devices, settings key, system version
    gShowDisplaySettings = 0;
    gFrameWidth = 0;
    gFrameHeight = 0;
    gHasWaveOut = 0;
    gHasMidiOut = 0;
    gHasCdRom = 0;
    gFirstRun = 0;
    gOsVersion = OsVersionInfo{};
    gPlatformId = 0;
    gSaverUsesPassword = 0;

    // Help
    gMainHwnd = 0;
    gAppHelpFile.clear();

    // Current picture
    gCurrentImage.clear();
    gCurrentImageName.clear();

    // Full-screen player mode
    gFullViewImage.clear();
    gFullViewIsGif = 0;
    gFullViewIsShow = 0;

    // Slide list and show state (the first empty file name ends the list)
    gSlideFile.fill(QString());
    gSlideDescription.fill(QString());
    gSlideCount = 0;
    gSaveFromArray = 0;
    gSlideShowChanged = 0;

    // Copy progress
    gCopyCancelled = 0;

    // Settings: section [Tessaly] of corvala.ini, one variable per key (read by LoadSettings)
    // Options and program state
    gColor256Msg = 0;
    gUseRecycleBin = 0;
    gUseRecentDocuments = 0;
    gQualityJPG = 0;
    gRotateAngle = 0;
    gRotateDirection = 0;
    gRotatePreserve = 0;
    gImageSizeAspect = 0;
    gMouseSensitivity = 0;
    gCdRomDriveLetter.clear();
    gDefaultFloppy.clear();
    gTopMostWindow = 0;
    gSaveWindowSize = 0;
    gMainPosX = 0;
    gMainPosY = 0;
    gMainSizeX = 0;
    gMainSizeY = 0;
    gNewImageX = 0;
    gNewImageY = 0;
    gBackColorR = 0;
    gBackColorG = 0;
    gBackColorB = 0;
    gNewGetsClipboard = 0;
    gBackColorCaller = 0;
    gDeleteUntitled = 0;
    gClearClipboard = 0;
    gAutosizeWindow = 0;
    gSoundMode = 0;
    gSoundFile.clear();
    gCDTrack = 0;
    gSoundLoop = 0;
    gSlideInterval = 0;
    gRandomSlides = 0;
    gShowFilenames = 0;
    gShowDescription = 0;
    gLoopSlideShow = 0;
    gAnimateGIF89 = 0;
    gShowToolbar = 0;
    gToolbarX = 0;
    gToolbarY = 0;
    gSaveSlides = 0;
    gResumeLastDisplayed = 0;
    gPasswordDelay = 0;
    gImageLastDisplayed = 0;
    gWindowMaximized = 0;
    gBackgroundColor = 0;
    gStartupDialog = 0;
    gViewFullScreen = 0;
    gStretchImages = 0;
    gEnlargeImages = 0;
    gClickScreenOpen = 0;
    gDisplayLastOpened = 0;
    gLastCopyToPath.clear();
    gThumbnailExtension.clear();
    gThumbnailDelete = 0;
    gOpenShowPreview = 0;
    gOpenPreviewTimer = 0;
    gWallpaperStretch = 0;
    gWallpaperAspect = 0;
    gSelectDuplicates = 0;
    gLastSlideShow.clear();
    gImportFile.clear();
    gKeepRecent = 0;
    ClearRecentFiles();
    gRecentShow.fill(QString());
    gFavoriteFile.fill(QString());
    gFavoriteFolder.clear();
    gQuickFolder1.clear();
    gQuickFolder2.clear();
    gQuickFolder3.clear();
    gQuickFolder4.clear();
    gQuickFolderPath1.clear();
    gQuickFolderPath2.clear();
    gQuickFolderPath3.clear();
    gQuickFolderPath4.clear();
    // Slide shows: the full-screen player
    gLoadingSlide = 0;
    // Folder picker: favorite and quick folders
    gQuickFolderIndex = 0;
    // Image browsing
    gThumbSource.clear();
    gSaveAsPath.clear();
    gThumbFile.fill(QString());
    gThumbCount = 0;
    gThumbsShown = 0;
    // Slide show packages
    gPackageName.clear();
    gPackageSource.clear();
    gPackageDestination.clear();
    gPackageSize.clear();
    gPackageScreenSaver = 0;
    gPackageDefaultSaver = 0;
    gPackageShortcut = 0;
}
