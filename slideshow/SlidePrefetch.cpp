#include "slideshow/SlidePrefetch.h"

#include <QFile>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>

#include <sys/stat.h>

#include "imaging/Picture.h"

namespace {

// What tells one file from another, or from itself rewritten. The change time is in it: a
// file rewritten in place at the same size with its modification time put back still gets
// a new change time, which no one can set.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileIdentity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && sameTime(modified, o.modified)
            && sameTime(changed, o.changed);
    }
    static bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
};

bool identify(const QString& hostPath, FileIdentity* id)
{
    struct stat st;
    if (::stat(QFile::encodeName(hostPath).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *id = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    return true;
}

// One worker: a show decodes one slide ahead. Its end waits for a decode still running.
QThreadPool& pool()
{
    static QThreadPool p;
    static const bool once = [] {
        p.setMaxThreadCount(1);
        return true;
    }();
    (void)once;
    return p;
}

} // namespace

struct SlidePrefetch::Job {
    SlidePrefetch::Request request;
    std::atomic<bool> dropped{false};
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool ok = false;
    FileIdentity identity;
    SlidePrefetch::Picture picture;

    void run()
    {
        bool good = false;
        FileIdentity before, after;
        Picture made;
        if (!dropped && identify(request.hostPath, &before)) {
            try {
                int error = 0;
                if (request.reduce)
                    made.image = imaging::loadThumbnailFile(request.hostPath, request.view, &error, &made.ownSize);
                else
                    made.image = imaging::loadPictureFile(request.hostPath, &error);
                // A file rewritten while it was read is left to the step.
                good = !made.image.isNull() && identify(request.hostPath, &after) && after == before;
            } catch (const std::bad_alloc&) {
                good = false;
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        ok = good;
        identity = before;
        if (good && !dropped)
            picture = std::move(made);
        done = true;
        doneChanged.notify_all();
    }
};

SlidePrefetch::~SlidePrefetch() { drop(); }

void SlidePrefetch::start(const Request& request)
{
    drop();
    job_ = std::make_shared<Job>();
    job_->request = request;
    std::shared_ptr<Job> job = job_;
    pool().start([job] { job->run(); });
}

std::optional<SlidePrefetch::Picture> SlidePrefetch::take(const Request& request)
{
    std::shared_ptr<Job> job = std::move(job_);
    if (!job || !(job->request == request)) {
        if (job)
            job->dropped = true;
        return std::nullopt;
    }
    std::unique_lock<std::mutex> lock(job->mutex);
    job->doneChanged.wait(lock, [&] { return job->done; });
    FileIdentity now;
    if (!job->ok || !identify(request.hostPath, &now) || !(now == job->identity))
        return std::nullopt;
    return std::move(job->picture);
}

void SlidePrefetch::drop()
{
    if (job_)
        job_->dropped = true;
    job_.reset();
}
