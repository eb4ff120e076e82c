// The finders' walk over a drive.
#include "filetools/DriveWalk.h"

#include <vector>

#include "platform/Error.h"
#include "platform/Files.h"
#include "ui/Core.h"

namespace filetools {

namespace {
// Often enough for a repaint and a prompt Cancel, seldom enough to cost next to nothing.
constexpr qint64 kYieldMs = 40;

QStringList subfolders(const QString& folder)
{
    QStringList names;
    platform::ignoreErrors([&] { names = platform::listWalkFolders(folder); });
    return names;
}
} // namespace

DriveWalk::DriveWalk(std::function<bool()> cancelled, std::function<void()> onYield)
    : cancelled_(std::move(cancelled)), onYield_(std::move(onYield))
{
    sinceYield_.start();
}

void DriveWalk::yieldNow()
{
    if (onYield_)
        onYield_();
    ui::DoEvents();
    sinceYield_.restart();
}

void DriveWalk::yieldSometimes()
{
    if (sinceYield_.elapsed() >= kYieldMs)
        yieldNow();
}

// True when the folder is new to this walk (a folder that cannot be read is never entered).
bool DriveWalk::enter(const QString& folder)
{
    const auto id = platform::entryIdentity(folder);
    if (!id)
        return false;
    if (visited_.contains(*id))
        return false;
    visited_.insert(*id);
    return true;
}

bool DriveWalk::walk(const QString& root, const QString& patterns,
                     const std::function<void(const QString& folder, const QStringList& names)>& visit)
{
    // An explicit stack: a deep tree must not run the program out of stack.
    struct Frame {
        QString folder;
        QStringList subs;
        int next = 0;
    };
    std::vector<Frame> stack;
    if (!enter(root))
        return !cancelled_();
    stack.push_back({root, subfolders(root)});
    while (!stack.empty()) {
        yieldSometimes();
        if (cancelled_())
            return false;
        Frame& top = stack.back();
        if (top.next < top.subs.size()) {
            const QString child = top.folder + top.subs[top.next++] + QLatin1Char('\\');
            if (enter(child))
                stack.push_back({child, subfolders(child)});
            continue;
        }
        QStringList names;
        platform::ignoreErrors([&] { names = platform::listFiles(top.folder, patterns); });
        const QString folder = top.folder;
        stack.pop_back();
        if (!names.isEmpty())
            visit(folder, names);
    }
    return !cancelled_();
}

} // namespace filetools
