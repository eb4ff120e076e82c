#pragma once
// The walk of the picture finders over a drive: depth first, a folder's sub-folders before
// its own files, each folder once by identity (a drive inside another, as C: lies inside Z:,
// is not walked twice), never through a link or into another file system, and a folder that
// cannot be listed adds nothing. The walk lets events run every few tens of milliseconds so
// that the window repaints and a Cancel click gets through, and stops at the next step once
// the cancel test says so.
#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace filetools {

class DriveWalk {
public:
    // `cancelled` is asked after every step; `onYield` runs right before events are let run
    // (a status line catches up there).
    explicit DriveWalk(std::function<bool()> cancelled, std::function<void()> onYield = {});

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
    struct Frame {
        QString folder;
        QStringList subs;
        QStringList files;
        qsizetype next = 0;
    };
    std::optional<Frame> enter(const QString& folder, const QString& patterns);
    std::function<bool()> cancelled_;
    std::function<void()> onYield_;
    QSet<std::pair<quint64, quint64>> visited_;
    QElapsedTimer sinceYield_;
};

} // namespace filetools
