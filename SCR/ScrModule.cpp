/*
 * Holds the handler's shared state and can set it back to empty or zero, so that a run starts with
 * no process handle, no preview window and gQuitting unset.
 */
#include "SCR/ScrModule.h"

QString gAppPath;
QString gExePath;
QString gCommandLine;
qint32 gPasswordParent = 0;
QString gCurrentSaver;
QString gCrLf;
QString gCrLfCrLf;
qint32 gApiResult = 0;
qint16 gQuitting = 0;
qint64 gProcessHandle = 0;
qint32 gPreviewParent = 0;
QString gPreviewImage;
qint16 gPreviewActive = 0;

void ResetScrModule()
{
    gAppPath.clear();
    gExePath.clear();
    gCommandLine.clear();
    gPasswordParent = 0;
    gCurrentSaver.clear();
    gCrLf.clear();
    gCrLfCrLf.clear();
    gApiResult = 0;
    gQuitting = 0;
    gProcessHandle = 0;
    gPreviewParent = 0;
    gPreviewImage.clear();
    gPreviewActive = 0;
}
