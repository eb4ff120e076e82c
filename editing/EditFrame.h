#pragma once
// What every edit command of the main window shares: the busy and no-picture guards, the
// undo step, erasing the selection, the edit commit to the temporary picture "Untitled.BMP"
// and the recovery through Clear Screen, plus the unsaved-image check.
#include <QImage>
#include <QString>
#include <functional>

#include "platform/Error.h"
#include "ui/LongCommand.h"

class MainViewFrm;

// Copies the current picture's file to the undo copy "~undo.tmp" and enables Undo; when
// the copy fails Undo reads "Can't Undo" and is disabled (no message).
void SaveUndoCopy();

// Asks before an unsaved temporary picture is discarded. False when the user answered No
// (gMsgAnswer holds the answer when a question was asked).
bool UnsavedImageCheck();

namespace editing {

// Clear Screen's key: it cancels an edit that lets events run.
inline constexpr QKeyCombination kClearScreenKey = Qt::Key_Delete;

// The pointer is not the default one: another command is under way.
bool busy();
// Hourglass, then one pass of the event loop.
void hourglass();
void normalPointer();

// The two paths of the temporary picture.
QString tempUntitled();
QString appUntitled();
bool isTemporaryPicture(const QString& path);

// The undo caption on mnuUndo, then SaveUndoCopy.
void takeUndoStep(MainViewFrm& f, const QString& caption);
// Undo is withdrawn: "Can't Undo", disabled.
void withdrawUndo(MainViewFrm& f);
// Erases a drawn selection rectangle (drawing it once more) and clears the flag.
void eraseSelection(MainViewFrm& f);
// Form_Resize, then both scroll bars to 0.
void layOut(MainViewFrm& f);

// One edit command under way, from its undo step to its commit. The undo step is taken at
// the commit, once the new picture is written: an edit that fails, or that Clear Screen
// (Del) cancels while it lets events run, leaves the undo copy and the Undo item as they
// were, and commits nothing. At the commit the new picture is written whole beside the
// temporary picture; the former file becomes the undo copy (renamed when it is the temporary
// picture the commit replaces, copied otherwise) and the new picture is renamed into place.
class PictureEdit {
public:
    PictureEdit(MainViewFrm& f, const QString& undoCaption);
    ~PictureEdit();
    PictureEdit(const PictureEdit&) = delete;
    PictureEdit& operator=(const PictureEdit&) = delete;

    // One pass of the event loop; false once the edit is cancelled.
    bool yield();
    // Clear Screen ran while the edit let events run: the edit must leave the window alone.
    bool cancelled() const { return cancelled_; }
    // The undo step and the edit commit (naming, the write, the recovery with the sentence
    // when the write fails). False when the edit was cancelled or its commit failed.
    bool commit(const QString& sentence);

    // Clear Screen calls it: the edit under way, if any, is cancelled.
    static void cancelRunning();

private:
    // The undo step: true when the former temporary picture was renamed to the undo copy.
    bool keepUndoCopy();
    MainViewFrm& f_;
    QString undoCaption_;
    QString source_; // the current picture's file when the edit began
    bool sourceReadOnly_ = false; // it was read-only when the undo step renamed it
    bool cancelled_ = false;
    PictureEdit* outer_;
    // Clear Screen must reach it meanwhile; other keys wait until the edit has returned.
    const ui::TakesInputWhileRunning input_;
};

// The opening steps of the rotations and flips, after the busy and no-picture guards: the
// hourglass and one pass of the event loop, then the selection erased. False when the edit
// was cancelled meanwhile.
bool startPictureEdit(MainViewFrm& f, PictureEdit& edit);
// The edit's own change: make(source) turns the persistent image of MainImage into the edited
// picture (null when the memory runs out), which is shown (showEdited), then one pass of the
// event loop. A failure is reported with the sentence; the picture and the undo step stay.
// False when the edit failed or was cancelled.
bool changePicture(MainViewFrm& f, PictureEdit& edit, const QString& failure,
                   const std::function<QImage(const QImage&)>& make);
// Shows an edited picture as the drawing of MainImage, on an empty picture, the box taking
// its size. False when the edit was cancelled while the new size was laid out.
bool showEdited(MainViewFrm& f, PictureEdit& edit, const QImage& image);
// The menu commands that open an edit's dialog: busy and no-picture guards, hourglass, the
// selection erased, then show() (the modal dialog) inside the topmost bracket, and the
// default pointer. A picture that Clear Screen took away while events ran opens no dialog.
void openEditDialog(MainViewFrm& f, const std::function<void()>& show);
// A failed edit before its commit: the picture stays, the message with the sentence and
// the error's text; the undo step stays as it was.
void reportEditFailure(const QString& sentence, const platform::Error& e);
// PictureTemp back to an empty picture of 0 x 0.
void emptyScratch(MainViewFrm& f);

// The temporary picture an edit commits to: the temporary folder's, or the program folder's
// when the temporary folder's is read-only.
QString temporaryPicturePath();
// The commit's first steps: gCurrentImage becomes the temporary picture and the caption names it.
void nameTemporaryPicture(MainViewFrm& f);
// The persistent image of MainImage written whole as BMP beside target (in its folder, under
// a scratch name), ready to be renamed into place; returns that scratch path. Throws.
QString writeBeside(MainViewFrm& f, const QString& target);
// The commit's write: the persistent image of MainImage as BMP to gCurrentImage. Throws.
void writeTemporaryPicture(MainViewFrm& f);

// The end of every edit: View Animated GIF disabled, default pointer.
void finishEdit(MainViewFrm& f);

// Recovery after a failed commit: default pointer, the critical message with the
// sentence and the error's text, no current picture, Clear Screen.
void recover(MainViewFrm& f, const QString& sentence, const platform::Error& e);

// The persistent image of a picture box's current picture, as 32-bit pixels.
QImage persistentImage(MainViewFrm& f);
// Makes an image the drawing of MainImage without a new picture: the picture is emptied,
// the box takes the image's size and the image is drawn at its corner.
void drawAsCanvas(MainViewFrm& f, const QImage& image);

// The selection rectangle in pixels: its left-top corner and the distances between its
// corners on each axis (0 when they share a coordinate).
struct Selection {
    int left = 0, top = 0, dx = 0, dy = 0;
};
Selection selectionPixels(MainViewFrm& f);

// Picture sizes in pixels from twips, and back.
int pixelsX(double twips);
int pixelsY(double twips);
double twipsX(int pixels);
double twipsY(int pixels);

// Sentences of the edit commands' failures.
extern const QString kWriteFailed;   // "Unable to write edited image to a temporary file."

} // namespace editing
