// Another program's picture on the clipboard: owns the clipboard with a picture of the given
// size (one colour, the last pixel blue) offered as PNG file data, prints "owning" and keeps
// it there until it is ended.
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int width = argc > 2 ? QString::fromLocal8Bit(argv[1]).toInt() : 7000;
    const int height = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 7000;
    QByteArray png;
    {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(qRgb(200, 10, 10));
        img.setPixel(width - 1, height - 1, qRgb(0, 0, 255));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
    }
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(data);
    std::printf("owning\n");
    std::fflush(stdout);
    return app.exec();
}
