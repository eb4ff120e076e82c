#include "imaging/Gif89a.h"
#include "imaging/Decoders.h"
#include <QBuffer>
#include <QMovie>

namespace imaging {

Gif89a::Gif89a(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(0, 0);
}

Gif89a::~Gif89a() = default;

void Gif89a::setHostFileName(const QString& hostPath)
{
    fileName_ = hostPath;
    play(hostPath);
}

void Gif89a::play(const QString& hostPath)
{
    if (movie_) {
        movie_->stop();
        setMovie(nullptr);
        delete movie_;
        movie_ = nullptr;
    }
    clear();
    resize(0, 0);
    // The file is read once and checked as every GIF is before Qt's reader sees it (a screen
    // or frame far larger than the data); only a regular file is read (a pipe would block). The
    // signature's letter case is not checked, as the control never did.
    QByteArray bytes;
    int error = 0;
    if (hostPath.isEmpty() || !detail::readPictureFile(hostPath, &bytes, &error) || bytes.left(4).toUpper() != "GIF8"
        || !detail::qtMayRead(Bytes(bytes), "gif"))
        return;
    auto* m = new QMovie(this);
    auto* buffer = new QBuffer(m);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    m->setDevice(buffer);
    m->setFormat("gif");
    if (!m->isValid() || !m->jumpToFrame(0)) {
        delete m;
        return;
    }
    movie_ = m;
    // The control is never scaled: it is as large as the frames.
    const QSize size = m->frameRect().size().isEmpty() ? m->currentImage().size() : m->frameRect().size();
    setMovie(m);
    resize(size);
    m->start();
    if (!isVisible())
        m->setPaused(true);
}

bool Gif89a::isPlaying() const { return movie_ && movie_->state() != QMovie::NotRunning; }
int Gif89a::frameCount() const { return movie_ ? movie_->frameCount() : 0; }
int Gif89a::currentFrame() const { return movie_ ? movie_->currentFrameNumber() : -1; }

void Gif89a::showEvent(QShowEvent* e)
{
    QLabel::showEvent(e);
    if (movie_ && movie_->state() == QMovie::Paused)
        movie_->setPaused(false);
}

void Gif89a::hideEvent(QHideEvent* e)
{
    // No frames are decoded for a control nobody sees.
    if (movie_ && movie_->state() == QMovie::Running)
        movie_->setPaused(true);
    QLabel::hideEvent(e);
}

} // namespace imaging
