#pragma once
// The next slide of a running show, decoded ahead on a worker thread while the current one
// shows. A picture made ahead is used only for the slide it was made for: the same place in
// the list, the same file (unchanged since: device, inode, size, modification and change
// time), the same view and the same way of loading.
// Anything else drops it, and the step decodes as it always did.
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class SlidePrefetch {
public:
    // How the view loads a still picture: its host file, and with reduce the view's size,
    // which a larger picture is decoded straight down to.
    struct Request {
        int index = -1;        // place in the slide list
        QString drivePath;     // the name the step loads
        QString hostPath;
        QSize view;
        bool reduce = false;
        bool operator==(const Request&) const = default;
    };
    struct Picture {
        QImage image;
        QSize ownSize;
    };

    SlidePrefetch() = default;
    ~SlidePrefetch();
    SlidePrefetch(const SlidePrefetch&) = delete;
    SlidePrefetch& operator=(const SlidePrefetch&) = delete;

    // Starts decoding for a request, dropping any earlier one.
    void start(const Request& request);
    // The picture made for exactly this request, waiting for it when it is still being made;
    // nothing when none was made for it, the file changed since, or its decode failed (the
    // step's own load then gives the failure as before). Every call ends the job.
    std::optional<Picture> take(const Request& request);
    // Forgets the job; a decode still running finishes on its own and is thrown away.
    void drop();
    bool pending() const { return job_ != nullptr; }

    struct Job;

private:
    std::shared_ptr<Job> job_;
};
