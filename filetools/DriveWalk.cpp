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

// Reads a folder new to this walk, once: its sub-folders and matching files (a folder that
// cannot be read is never entered).
std::optional<DriveWalk::Frame> DriveWalk::enter(const QString& folder, const QString& patterns)
{
    std::optional<platform::WalkFolder> read;
    platform::ignoreErrors([&] { read = platform::readWalkFolder(folder, patterns); });
    if (!read || visited_.contains(read->identity))
        return std::nullopt;
    visited_.insert(read->identity);
    return Frame{folder, std::move(read->folders), std::move(read->files)};
}

bool DriveWalk::walk(const QString& root, const QString& patterns,
                     const std::function<void(const QString& folder, const QStringList& names)>& visit)
{
    // An explicit stack: a deep tree must not run the program out of stack.
    std::vector<Frame> stack;
    if (auto first = enter(root, patterns))
        stack.push_back(std::move(*first));
    else
        return !cancelled_();
    while (!stack.empty()) {
        yieldSometimes();
        if (cancelled_())
            return false;
        Frame& top = stack.back();
        if (top.next < top.subs.size()) {
            const QString child = top.folder + top.subs[top.next++] + QLatin1Char('\\');
            if (auto frame = enter(child, patterns))
                stack.push_back(std::move(*frame));
            continue;
        }
        const Frame done = std::move(top);
        stack.pop_back();
        if (!done.files.isEmpty())
            visit(done.folder, done.files);
    }
    return !cancelled_();
}

} // namespace filetools
