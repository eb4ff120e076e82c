#pragma once
// The picture opening: the one routine by which a window that lets the user choose a picture
// file hands it to the main window. Loads the file into the main window, makes it the current
// picture (drive and folder, caption, recent lists), enables the picture commands, shows it
// full screen when that option is on, and unloads the chooser; after a failure it reports
// the error and leaves the main window without a current picture. Runs on the GUI thread
// inside the chooser's handler; the caller does nothing after it.
#include <QImage>
#include <QString>
#include <functional>

namespace ui {
class Form;
}

namespace browse {

struct PictureOpening {
    QString path;                 // full path of the file
    ui::Form* chooser = nullptr;  // hidden at the start, unloaded at the end
    QString drive;                // becomes the current drive (its first character)
    QString folder;               // becomes the current folder
    QString failureText = QStringLiteral("Unable to open the selected file.");
    QString failureTitle = QStringLiteral("Corvala");
    // Skips the first step (the caller has already set the hourglass and let events run).
    bool hourglassSet = false;
    // Runs right after the chooser is hidden and events have run once.
    std::function<void()> afterHide;
    // The caller's checks, once the chooser is hidden, before the load. May change `path`
    // (through the reference). Returns false to stop; the caller has then undone the start
    // itself (frame, chooser, pointer). An error it raises runs the failure recovery.
    std::function<bool(QString& path)> check;
    // Loads the picture (default: the toolkit's picture loader). Throws platform::Error.
    std::function<QImage(const QString& path)> loader;
    // Names the current picture after a load, once the drive and folder are current
    // (default: the path). An error it raises shows `keepFailureText` (title "Corvala")
    // and runs the same recovery as a failed load.
    std::function<QString(const QString& path)> makeCurrent;
    QString keepFailureText;
};

void OpenPicture(PictureOpening opening);

} // namespace browse
