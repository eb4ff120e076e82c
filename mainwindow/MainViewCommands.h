// The main window's menu click handlers, one row each. A row declares
// `void MainViewFrm::<item>_Click()` and wires the menu item's Click to it, so every row
// needs one definition in the program. To add a handler: add its row here and define it in
// the folder of the commands it belongs to; a handler listed in PendingCommands.cpp is a
// stand-in until its own folder defines it (then delete the stand-in there).
// (No include guard: included once per use with MAINVIEW_COMMAND defined.)

// Main window life cycle, layout, keys
MAINVIEW_COMMAND(mnuExit)

// Edit commands run by keys, and Clear Screen
MAINVIEW_COMMAND(mnuArbitrary)
MAINVIEW_COMMAND(mnu180Degrees)
MAINVIEW_COMMAND(mnu90CCW)
MAINVIEW_COMMAND(mnu90CW)
MAINVIEW_COMMAND(mnu25Smaller)
MAINVIEW_COMMAND(mnu25Larger)
MAINVIEW_COMMAND(mnu50Smaller)
MAINVIEW_COMMAND(mnu50Larger)
MAINVIEW_COMMAND(mnuEditImageSize)
MAINVIEW_COMMAND(mnuCrop)
MAINVIEW_COMMAND(mnuClear)

// File and favorites commands run by keys and clicks
MAINVIEW_COMMAND(mnuOpen)
MAINVIEW_COMMAND(mnuViewFavorites)
MAINVIEW_COMMAND(mnuSaveFavoritesAsShow)

// View commands (the corner button runs the first two)
MAINVIEW_COMMAND(mnuFullScreen)
MAINVIEW_COMMAND(mnuAnimatedGIF)
MAINVIEW_COMMAND(mnuImageSize)
MAINVIEW_COMMAND(mnuTopmost)

// Commands that open another window (the first three are also start-up requests)
MAINVIEW_COMMAND(mnuAbout)
MAINVIEW_COMMAND(mnuSlideShow)
MAINVIEW_COMMAND(mnuThumbnailBrowse)
MAINVIEW_COMMAND(mnuThumbnailSelect)
MAINVIEW_COMMAND(mnuFindImage)
MAINVIEW_COMMAND(mnuSearchDuplicate)
MAINVIEW_COMMAND(mnuFileCopyImages)
MAINVIEW_COMMAND(mnuCopyFromFloppy)
MAINVIEW_COMMAND(mnuCopyImgToFloppy)
MAINVIEW_COMMAND(mnuDiskcopyFloppy)
MAINVIEW_COMMAND(mnuDeleteImages)
MAINVIEW_COMMAND(mnuDelImgOnFloppy)
MAINVIEW_COMMAND(mnuDelEmptyFolder)
MAINVIEW_COMMAND(mnuMoveImages)
MAINVIEW_COMMAND(mnuRenameImg)
MAINVIEW_COMMAND(mnuOpenSlideShow)
MAINVIEW_COMMAND(mnuFindSlideShow)
MAINVIEW_COMMAND(mnuRenameShow)
MAINVIEW_COMMAND(mnuDeleteSlideShow)
MAINVIEW_COMMAND(mnuPackage)
MAINVIEW_COMMAND(mnuDeletePackage)
MAINVIEW_COMMAND(mnuFavoritesRemove)
MAINVIEW_COMMAND(mnuFavoriteFolder)
MAINVIEW_COMMAND(mnuQuickFolders)
MAINVIEW_COMMAND(mnuPref)
MAINVIEW_COMMAND(mnuAdvancedSettings)
MAINVIEW_COMMAND(mnuSysInfo)
MAINVIEW_COMMAND(mnuTipOfDay)

// Explore, floppy and system programs
MAINVIEW_COMMAND(mnuExplorer)
MAINVIEW_COMMAND(mnuExploreFloppy)
MAINVIEW_COMMAND(mnuExploreFolder)
MAINVIEW_COMMAND(mnuWinFolder)
MAINVIEW_COMMAND(mnuExploreMyDocuments)
MAINVIEW_COMMAND(mnuExploreFavFolder)
MAINVIEW_COMMAND(mnuShellDiskcopy)
MAINVIEW_COMMAND(mnuFormatFloppy)

// Help and web
MAINVIEW_COMMAND(mnuFaq)
MAINVIEW_COMMAND(mnuGettingStarted)
MAINVIEW_COMMAND(mnuHelpCreateShow)
MAINVIEW_COMMAND(mnuHelpSearch)
MAINVIEW_COMMAND(mnuHelpContents)
MAINVIEW_COMMAND(mnuWebSite)
MAINVIEW_COMMAND(mnuMainWebSite)
MAINVIEW_COMMAND(mnuCheckForUpgrade)
