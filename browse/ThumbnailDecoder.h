#pragma once
// Decodes the pictures of one thumbnail page ahead of the page, at reduced size, on a small
// pool of worker threads. The page takes the results in its own order on the GUI thread;
// a new page (or cancel()) starts a new generation and the results of the old one are
// dropped, never handed out later.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <optional>

namespace browse {

struct DecodedThumb {
    QImage image;       // fits kThumbMaxW x kThumbMaxH; null when the file can't be read
    QSize fullSize;     // the picture's own size
    int errorNumber = 0;
};

class ThumbnailDecoder : public QObject {
public:
    explicit ThumbnailDecoder(QObject* parent = nullptr);
    ~ThumbnailDecoder() override;

    // Starts a new generation: decodes each (index, drive path) pair ahead.
    void start(const QList<std::pair<int, QString>>& files);
    // Drops the current generation.
    void cancel();
    // The result for an index, once it has arrived.
    std::optional<DecodedThumb> take(int index);
    bool has(int index) const { return results_.contains(index); }

private:
    void deliver(quint64 generation, int index, const DecodedThumb& result);
    QThreadPool pool_;
    quint64 generation_ = 0;
    QHash<int, DecodedThumb> results_;
};

} // namespace browse
