// The finders' walk over a drive.
#include "filetools/DriveWalk.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "ui/Core.h"

namespace filetools {

namespace {
struct Found {
    QString folder;
    QStringList names;
};

// What the worker hands to the GUI thread.
struct Channel {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<Found> found;
    bool done = false;
    std::atomic<bool> stop{false};
};

QString joinHost(const QString& host, const QString& name)
{
    return host.endsWith(QLatin1Char('/')) ? host + name : host + QLatin1Char('/') + name;
}

// The worker's depth-first walk; folders with matching files go to the channel in the order
// the walk finishes them.
void walkTree(const QString& root, const QString& rootHost, const QString& patterns, int maxSubfolders,
              QSet<std::pair<quint64, quint64>>& visited, Channel& ch)
{
    struct Frame {
        QString folder;
        QString host;
        QStringList subs;
        QStringList files;
        qsizetype next = 0;
    };
    const platform::WalkReader reader(patterns);
    const auto enter = [&](const QString& folder, const QString& host) -> std::optional<Frame> {
        std::optional<platform::WalkFolder> read = reader.read(host);
        if (!read || visited.contains(read->identity))
            return std::nullopt;
        visited.insert(read->identity);
        if (maxSubfolders > 0 && read->folders.size() > maxSubfolders)
            read->folders.resize(maxSubfolders);
        return Frame{folder, host, std::move(read->folders), std::move(read->files)};
    };
    // An explicit stack: a deep tree must not run the thread out of stack.
    std::vector<Frame> stack;
    if (auto first = enter(root, rootHost))
        stack.push_back(std::move(*first));
    std::vector<Found> batch;
    QElapsedTimer sinceHandOver;
    sinceHandOver.start();
    const auto handOver = [&] {
        {
            std::lock_guard<std::mutex> g(ch.lock);
            for (Found& f : batch)
                ch.found.push_back(std::move(f));
        }
        batch.clear();
        ch.ready.notify_one();
        sinceHandOver.restart();
    };
    while (!stack.empty() && !ch.stop.load(std::memory_order_relaxed)) {
        Frame& top = stack.back();
        if (top.next < top.subs.size()) {
            const QString& name = top.subs[top.next++];
            if (auto frame = enter(top.folder + name + QLatin1Char('\\'), joinHost(top.host, name)))
                stack.push_back(std::move(*frame));
            continue;
        }
        if (!top.files.isEmpty())
            batch.push_back(Found{std::move(top.folder), std::move(top.files)});
        stack.pop_back();
        if (batch.size() >= 256 || (!batch.empty() && sinceHandOver.elapsed() >= 5))
            handOver();
    }
    handOver();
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

// At the display cadence: often enough for a repaint and a prompt Cancel, seldom enough to
// cost next to nothing.
void DriveWalk::yieldSometimes()
{
    if (sinceYield_.elapsed() >= ui::eventCadenceMs())
        yieldNow();
}

bool DriveWalk::walk(const QString& root, const QString& patterns,
                     const std::function<void(const QString& folder, const QStringList& names)>& visit)
{
    QString rootHost;
    bool ready = false;
    platform::ignoreErrors([&] {
        rootHost = platform::toHost(root);
        ready = true;
    });
    if (!ready)
        return !cancelled_();

    Channel ch;
    std::thread worker([&] {
        try {
            walkTree(root, rootHost, patterns, maxSubfolders_, visited_, ch);
        } catch (...) {
            // An unreadable corner ends the walk there; what was found stands.
        }
        {
            std::lock_guard<std::mutex> g(ch.lock);
            ch.done = true;
        }
        ch.ready.notify_one();
    });

    bool stopped = false;
    std::deque<Found> taken;
    for (;;) {
        bool done = false;
        {
            std::unique_lock<std::mutex> g(ch.lock);
            const qint64 left = std::max<qint64>(1, ui::eventCadenceMs() - sinceYield_.elapsed());
            ch.ready.wait_for(g, std::chrono::milliseconds(left), [&] { return ch.done || !ch.found.empty(); });
            taken.swap(ch.found);
            done = ch.done;
        }
        // A cancel stops the walk before the next folder, also one that came before the first.
        for (const Found& f : taken) {
            if ((stopped = cancelled_()))
                break;
            visit(f.folder, f.names);
            yieldSometimes();
        }
        taken.clear();
        if (stopped)
            break;
        if (done) {
            // Whatever came in after the last look.
            std::lock_guard<std::mutex> g(ch.lock);
            if (ch.found.empty())
                break;
            continue;
        }
        yieldSometimes();
        if ((stopped = cancelled_()))
            break;
    }
    ch.stop = true;
    worker.join();
    return !stopped && !cancelled_();
}

} // namespace filetools
