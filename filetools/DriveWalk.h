#pragma once
// The walk of the picture and slide show finders over a drive: depth first, a folder's
// sub-folders before its own files, each folder once by identity (a drive inside another, as
// C: lies inside Z:, or a bind mount, is not walked twice), never through a link; file systems
// mounted inside the drive are walked, kernel views (proc, sysfs...) are not (platform's
// MountTable); a folder that cannot be listed adds nothing. The folders are read on a worker thread;
// their files come back to the GUI thread in the walk's order, where the visitor runs. The
// GUI thread lets events run every few tens of milliseconds so that the window repaints and a
// Cancel click gets through; once the cancel test says so, the walk stops and what the worker
// read beyond that point is dropped.
#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace filetools {

// The finders' tables: at most this many sub-folders of one folder are walked, and at most this
// many found files are kept (the rest are counted, not listed).
constexpr int kFinderMaxSubfolders = 3001;
constexpr qint64 kFinderMaxFiles = 200001;

class DriveWalk {
public:
    // `cancelled` is asked after every step; `onYield` runs right before events are let run
    // (a status line catches up there).
    explicit DriveWalk(std::function<bool()> cancelled, std::function<void()> onYield = {});

    // At most this many sub-folders of one folder are walked (in name order); 0: all.
    void setMaxSubfolders(int n) { maxSubfolders_ = n; }

    // Walks a folder ("C:\" or a path ending in "\"); `visit` gets each folder (ending in "\")
    // with the names of its files that match `patterns`, in name order. Returns false when the
    // walk was cancelled. Folders visited stay known until forget(), so walking a second
    // drive skips what the first one reached.
    bool walk(const QString& root, const QString& patterns,
              const std::function<void(const QString& folder, const QStringList& names)>& visit);
    void forget() { visited_.clear(); }

    // Lets events run when the last time is long enough ago.
    void yieldSometimes();
    // Lets events run now.
    void yieldNow();

private:
    std::function<bool()> cancelled_;
    std::function<void()> onYield_;
    QSet<std::pair<quint64, quint64>> visited_;
    QElapsedTimer sinceYield_;
    int maxSubfolders_ = 0;
};

} // namespace filetools
