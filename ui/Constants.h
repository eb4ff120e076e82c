#pragma once
// The toolkit's constants with their original values, so program code keeps its numbers.

namespace ui {

// Message box styles and answers.
enum : int {
    kOKOnly = 0, kOKCancel = 1, kAbortRetryIgnore = 2, kYesNoCancel = 3, kYesNo = 4, kRetryCancel = 5,
    kCritical = 16, kQuestion = 32, kExclamation = 48, kInformation = 64,
    kDefaultButton1 = 0, kDefaultButton2 = 256, kDefaultButton3 = 512, kDefaultButton4 = 768,
    kApplicationModal = 0, kSystemModal = 4096, kMsgBoxHelpButton = 16384,
    kMsgBoxSetForeground = 65536, kMsgBoxRight = 524288, kMsgBoxRtlReading = 1048576,
};
enum : int { kOK = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };
// Our own flags, above the original's: Esc and the title bar's close box take Cancel, else No,
// else a lone OK. A question whose Cancel or No writes, changes or deletes something names the
// answer that does not (Yes, or No beside a Cancel), or none: then Esc does nothing and the box
// has no close box. MsgBox takes them off the style before anyone else reads it.
enum : int { kEscAnswersYes = 1 << 24, kEscAnswersNo = 1 << 25, kEscDoesNothing = 1 << 26 };

// Show styles.
enum : int { kModeless = 0, kModal = 1 };

// Unload modes of Form_QueryUnload.
enum : int { kFormControlMenu = 0, kFormCode = 1, kAppWindows = 2, kAppTaskManager = 3, kFormMDIForm = 4, kFormOwner = 5 };

// Window states.
enum : int { kNormal = 0, kMinimized = 1, kMaximized = 2 };

// Drag modes and the actions of Drag.
enum : int { kManual = 0, kAutomatic = 1 };
enum : int { kCancelDrag = 0, kBeginDrag = 1, kEndDrag = 2 };

// Mouse buttons and shift masks.
enum : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

// Mouse pointers.
enum : int {
    kDefault = 0, kArrow = 1, kCrosshair = 2, kIbeam = 3, kSizePointer = 5, kSizeNESW = 6, kSizeNS = 7,
    kSizeNWSE = 8, kSizeWE = 9, kUpArrow = 10, kHourglass = 11, kNoDrop = 12, kArrowHourglass = 13,
    kArrowQuestion = 14, kSizeAll = 15, kCustom = 99,
};

// Scale modes.
enum : int { kUser = 0, kTwips = 1, kPoints = 2, kPixels = 3 };

// Draw modes (the useful ones; the numbers are the original's).
enum : int { kBlackness = 1, kInvert = 6, kXorPen = 7, kNotXorPen = 10, kNop = 11, kCopyPen = 13, kWhiteness = 16 };

// Raster operations of PaintPicture.
enum : int { kSrcCopy = 0x00CC0020, kSrcPaint = 0x00EE0086, kSrcAnd = 0x008800C6, kSrcInvert = 0x00660046, kNotSrcCopy = 0x00330008, kDstInvert = 0x00550009 };

// Check box values.
enum : int { kUnchecked = 0, kChecked = 1, kGrayed = 2 };

// List box multi-selection.
enum : int { kMultiSelectNone = 0, kMultiSelectSimple = 1, kMultiSelectExtended = 2 };

// Drop modes and effects; the clipboard format of a file list.
enum : int { kOLEDropNone = 0, kOLEDropManual = 1 };
enum : int { kDropEffectNone = 0, kDropEffectCopy = 1, kDropEffectMove = 2 };
enum : int { kCFText = 1, kCFBitmap = 2, kCFDIB = 8, kCFFiles = 15 };

// Alignment of labels and text.
enum : int { kLeftJustify = 0, kRightJustify = 1, kCenter = 2 };

// Colours in the 0x00BBGGRR form.
enum : long { kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000,
              kYellow = 0x00FFFF, kMagenta = 0xFF00FF, kCyan = 0xFFFF00 };
// System colours: 0x80000000 + the system's colour index.
enum : long { kButtonFace = 0x8000000F, kWindowBackground = 0x80000005, kWindowText = 0x80000008,
              kHighlight = 0x8000000D, kButtonText = 0x80000012, kApplicationWorkspace = 0x8000000C };

// Virtual-key codes.
enum : int {
    kKeyLButton = 1, kKeyRButton = 2, kKeyCancel = 3, kKeyMButton = 4,
    kKeyBack = 8, kKeyTab = 9, kKeyClear = 12, kKeyReturn = 13, kKeyShift = 16, kKeyControl = 17,
    kKeyMenu = 18, kKeyPause = 19, kKeyCapital = 20, kKeyEscape = 27, kKeySpace = 32,
    kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35, kKeyHome = 36,
    kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40,
    kKeySelect = 41, kKeyPrint = 42, kKeyExecute = 43, kKeySnapshot = 44, kKeyInsert = 45, kKeyDelete = 46, kKeyHelp = 47,
    kKey0 = 48, kKey1, kKey2, kKey3, kKey4, kKey5, kKey6, kKey7, kKey8, kKey9,
    kKeyA = 65, kKeyB, kKeyC, kKeyD, kKeyE, kKeyF, kKeyG, kKeyH, kKeyI, kKeyJ, kKeyK, kKeyL, kKeyM,
    kKeyN, kKeyO, kKeyP, kKeyQ, kKeyR, kKeyS, kKeyT, kKeyU, kKeyV, kKeyW, kKeyX, kKeyY, kKeyZ,
    kKeyNumpad0 = 96, kKeyNumpad1, kKeyNumpad2, kKeyNumpad3, kKeyNumpad4, kKeyNumpad5, kKeyNumpad6,
    kKeyNumpad7, kKeyNumpad8, kKeyNumpad9,
    kKeyMultiply = 106, kKeyAdd = 107, kKeySeparator = 108, kKeySubtract = 109, kKeyDecimal = 110, kKeyDivide = 111,
    kKeyF1 = 112, kKeyF2, kKeyF3, kKeyF4, kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10, kKeyF11, kKeyF12,
    kKeyF13, kKeyF14, kKeyF15, kKeyF16,
    kKeyNumlock = 144, kKeyScrollLock = 145,
    // Punctuation keys of the US layout.
    kKeySemicolon = 186, kKeyEquals = 187, kKeyComma = 188, kKeyMinus = 189, kKeyPeriod = 190,
    kKeySlash = 191, kKeyBackquote = 192, kKeyLBracket = 219, kKeyBackslash = 220, kKeyRBracket = 221,
    kKeyQuote = 222,
};

} // namespace ui
