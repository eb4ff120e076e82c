// Reduced-size decoding of a thumbnail page on worker threads.
#include "browse/ThumbnailDecoder.h"

#include "browse/Fitting.h"
#include "imaging/Picture.h"
#include "platform/Error.h"
#include "platform/Paths.h"

#include <QRunnable>

namespace browse {

ThumbnailDecoder::ThumbnailDecoder(QObject* parent) : QObject(parent)
{
    // A few threads: enough to keep the page ahead, few enough to leave the machine usable.
    pool_.setMaxThreadCount(qBound(1, QThread::idealThreadCount(), 4));
}

ThumbnailDecoder::~ThumbnailDecoder()
{
    cancel();
    pool_.waitForDone();
}

void ThumbnailDecoder::start(const QList<std::pair<int, QString>>& files)
{
    cancel();
    const quint64 generation = generation_;
    for (const auto& [index, drivePath] : files) {
        // Drive paths resolve on this thread (the drive table is the GUI thread's); the
        // workers only read host files.
        QString host;
        int error = platform::ignoreErrors([&] { host = platform::toHost(drivePath); });
        if (error) {
            DecodedThumb r;
            r.errorNumber = error;
            results_.insert(index, r);
            continue;
        }
        // The destructor waits for the workers, so `this` outlives every one of them.
        pool_.start([this, generation, index, host] {
            DecodedThumb r;
            r.image = imaging::loadThumbnailFile(host, QSize(kThumbMaxW, kThumbMaxH), &r.errorNumber, &r.fullSize);
            if (r.image.isNull() && r.errorNumber == 0)
                r.errorNumber = platform::err::InvalidPicture;
            QMetaObject::invokeMethod(this, [this, generation, index, r] { deliver(generation, index, r); }, Qt::QueuedConnection);
        });
    }
}

void ThumbnailDecoder::cancel()
{
    ++generation_;
    pool_.clear();
    results_.clear();
}

void ThumbnailDecoder::deliver(quint64 generation, int index, const DecodedThumb& result)
{
    if (generation != generation_)
        return;
    results_.insert(index, result);
}

std::optional<DecodedThumb> ThumbnailDecoder::take(int index)
{
    auto it = results_.find(index);
    if (it == results_.end())
        return std::nullopt;
    DecodedThumb r = it.value();
    results_.erase(it);
    return r;
}

} // namespace browse
