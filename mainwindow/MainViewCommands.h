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

// View commands of the corner button
MAINVIEW_COMMAND(mnuFullScreen)
MAINVIEW_COMMAND(mnuAnimatedGIF)

// Start-up requests
MAINVIEW_COMMAND(mnuAbout)
MAINVIEW_COMMAND(mnuSlideShow)
MAINVIEW_COMMAND(mnuThumbnailBrowse)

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
