#pragma once
// The toolkit's constants with their original values, so program code keeps its numbers.

namespace ui {

// Message box styles and answers.
enum : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512, vbDefaultButton4 = 768,
    vbApplicationModal = 0, vbSystemModal = 4096, vbMsgBoxHelpButton = 16384,
    vbMsgBoxSetForeground = 65536, vbMsgBoxRight = 524288, vbMsgBoxRtlReading = 1048576,
};
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Show styles.
enum : int { vbModeless = 0, vbModal = 1 };

// Unload modes of Form_QueryUnload.
enum : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3, vbFormMDIForm = 4, vbFormOwner = 5 };

// Window states.
enum : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// Mouse buttons and shift masks.
enum : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Mouse pointers.
enum : int {
    vbDefault = 0, vbArrow = 1, vbCrosshair = 2, vbIbeam = 3, vbSizePointer = 5, vbSizeNESW = 6, vbSizeNS = 7,
    vbSizeNWSE = 8, vbSizeWE = 9, vbUpArrow = 10, vbHourglass = 11, vbNoDrop = 12, vbArrowHourglass = 13,
    vbArrowQuestion = 14, vbSizeAll = 15, vbCustom = 99,
};

// Scale modes.
enum : int { vbUser = 0, vbTwips = 1, vbPoints = 2, vbPixels = 3 };

// Draw modes (the useful ones; the numbers are the original's).
enum : int { vbBlackness = 1, vbInvert = 6, vbXorPen = 7, vbNotXorPen = 10, vbNop = 11, vbCopyPen = 13, vbWhiteness = 16 };

// Raster operations of PaintPicture.
enum : int { vbSrcCopy = 0x00CC0020, vbSrcPaint = 0x00EE0086, vbSrcAnd = 0x008800C6, vbSrcInvert = 0x00660046, vbNotSrcCopy = 0x00330008, vbDstInvert = 0x00550009 };

// Check box values.
enum : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// List box multi-selection.
enum : int { vbMultiSelectNone = 0, vbMultiSelectSimple = 1, vbMultiSelectExtended = 2 };

// Drop modes and effects; the clipboard format of a file list.
enum : int { vbOLEDropNone = 0, vbOLEDropManual = 1 };
enum : int { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2 };
enum : int { vbCFText = 1, vbCFBitmap = 2, vbCFDIB = 8, vbCFFiles = 15 };

// Alignment of labels and text.
enum : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

// Colours in the 0x00BBGGRR form.
enum : long { vbBlack = 0x000000, vbWhite = 0xFFFFFF, vbRed = 0x0000FF, vbGreen = 0x00FF00, vbBlue = 0xFF0000,
              vbYellow = 0x00FFFF, vbMagenta = 0xFF00FF, vbCyan = 0xFFFF00 };
// System colours: 0x80000000 + the system's colour index.
enum : long { vbButtonFace = 0x8000000F, vbWindowBackground = 0x80000005, vbWindowText = 0x80000008,
              vbHighlight = 0x8000000D, vbButtonText = 0x80000012, vbApplicationWorkspace = 0x8000000C };

// Virtual-key codes.
enum : int {
    vbKeyLButton = 1, vbKeyRButton = 2, vbKeyCancel = 3, vbKeyMButton = 4,
    vbKeyBack = 8, vbKeyTab = 9, vbKeyClear = 12, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17,
    vbKeyMenu = 18, vbKeyPause = 19, vbKeyCapital = 20, vbKeyEscape = 27, vbKeySpace = 32,
    vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36,
    vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40,
    vbKeySelect = 41, vbKeyPrint = 42, vbKeyExecute = 43, vbKeySnapshot = 44, vbKeyInsert = 45, vbKeyDelete = 46, vbKeyHelp = 47,
    vbKey0 = 48, vbKey1, vbKey2, vbKey3, vbKey4, vbKey5, vbKey6, vbKey7, vbKey8, vbKey9,
    vbKeyA = 65, vbKeyB, vbKeyC, vbKeyD, vbKeyE, vbKeyF, vbKeyG, vbKeyH, vbKeyI, vbKeyJ, vbKeyK, vbKeyL, vbKeyM,
    vbKeyN, vbKeyO, vbKeyP, vbKeyQ, vbKeyR, vbKeyS, vbKeyT, vbKeyU, vbKeyV, vbKeyW, vbKeyX, vbKeyY, vbKeyZ,
    vbKeyNumpad0 = 96, vbKeyNumpad1, vbKeyNumpad2, vbKeyNumpad3, vbKeyNumpad4, vbKeyNumpad5, vbKeyNumpad6,
    vbKeyNumpad7, vbKeyNumpad8, vbKeyNumpad9,
    vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySeparator = 108, vbKeySubtract = 109, vbKeyDecimal = 110, vbKeyDivide = 111,
    vbKeyF1 = 112, vbKeyF2, vbKeyF3, vbKeyF4, vbKeyF5, vbKeyF6, vbKeyF7, vbKeyF8, vbKeyF9, vbKeyF10, vbKeyF11, vbKeyF12,
    vbKeyF13, vbKeyF14, vbKeyF15, vbKeyF16,
    vbKeyNumlock = 144, vbKeyScrollLock = 145,
    // Punctuation keys of the US layout.
    vbKeySemicolon = 186, vbKeyEquals = 187, vbKeyComma = 188, vbKeyMinus = 189, vbKeyPeriod = 190,
    vbKeySlash = 191, vbKeyBackquote = 192, vbKeyLBracket = 219, vbKeyBackslash = 220, vbKeyRBracket = 221,
    vbKeyQuote = 222,
};

} // namespace ui
