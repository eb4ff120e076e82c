// Pictures drawn with QPainter at 32 x 32 pixels.
#include "slideshow/SoundIcons.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

QImage canvas()
{
    // A new QImage of a given size holds undefined pixels, so the transparent fill is what keeps
    // the area around a drawing clear.
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Coordinates are relative to the given corner. With the corner at (2, 1) the body spans x 2 to 15
// and y 3 to 28, and the outer wave ends at x 28, so the picture stays inside 32 x 32.
void speaker(QPainter& p, QPointF at)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x60, 0x60, 0x60));
    QPolygonF body;
    body << at + QPointF(0, 9) << at + QPointF(6, 9) << at + QPointF(13, 2) << at + QPointF(13, 27) << at + QPointF(6, 20)
         << at + QPointF(0, 20);
    p.drawPolygon(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0x80), 2));
    // drawArc takes sixteenths of a degree, counted from three o'clock. Starting at -60 and
    // spanning 120 degrees gives an arc that bulges to the right, away from the body.
    p.drawArc(QRectF(at + QPointF(10, 8), QSizeF(10, 13)), -60 * 16, 120 * 16);
    p.drawArc(QRectF(at + QPointF(10, 3), QSizeF(16, 23)), -60 * 16, 120 * 16);
}

} // namespace

QImage SpeakerIcon()
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    speaker(p, QPointF(2, 1));
    return img;
}

QImage CdIcon()
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's radius of 15 is just over the disc's 14.5, so the rim gets nearly the last
    // colour.
    QRadialGradient g(QPointF(16, 16), 15);
    g.setColorAt(0, QColor(0xE0, 0xE0, 0xF0));
    g.setColorAt(0.6, QColor(0xB0, 0xC8, 0xE8));
    g.setColorAt(1, QColor(0xD8, 0xB0, 0xE0));
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(g);
    p.drawEllipse(QPointF(16, 16), 14.5, 14.5);
    // The hub goes over the finished disc and keeps the grey pen, which gives it an outline too.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 4, 4);
    return img;
}

QImage SlideOptionsIcon()
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    // With a pen one pixel wide, edges at half coordinates fall on whole pixels: 3.5 fills column
    // 3 exactly. On whole coordinates antialiasing would smear the line over two columns.
    p.drawRect(QRectF(3.5, 5.5, 25, 20));
    p.setBrush(QColor(0x30, 0x80, 0xC0));
    p.drawRect(QRectF(6.5, 8.5, 19, 11));
    p.setBrush(QColor(0x30, 0xA0, 0x30));
    QPolygonF hill;
    hill << QPointF(7, 19) << QPointF(13, 12) << QPointF(18, 17) << QPointF(21, 14) << QPointF(25, 19);
    p.drawPolygon(hill);
    p.setBrush(Qt::black);
    // The foot starts at 25.5, the frame's lower edge (5.5 + 20), so no gap shows between them.
    p.drawRect(QRectF(14, 25.5, 4, 3));
    return img;
}

QImage SoundFileIcon()
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    QPolygonF page;
    page << QPointF(6.5, 2.5) << QPointF(20.5, 2.5) << QPointF(26.5, 8.5) << QPointF(26.5, 29.5) << QPointF(6.5, 29.5);
    p.drawPolygon(page);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(12, 23), 3, 2.2);
    p.drawEllipse(QPointF(21, 21), 3, 2.2);
    p.setPen(QPen(Qt::black, 1.5));
    // The stems stand just inside the right edge of their note heads: the first head ends at 12 +
    // 3 = 15, its stem is at 14.8. The last line joins the two upper ends.
    p.drawLine(QPointF(14.8, 23), QPointF(14.8, 11));
    p.drawLine(QPointF(23.8, 21), QPointF(23.8, 9));
    p.drawLine(QPointF(14.8, 11), QPointF(23.8, 9));
    return img;
}

QImage NavigatorButtonIcon(NavButton button)
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    const QColor fill(0x20, 0x60, 0xC0);
    // Draws an arrow head whose base lies 11 pixels behind its tip, with the pen and brush set at
    // the time of the call. For example, tip 23 pointing right has its base at 12, and tip 9
    // pointing left has it at 20.
    auto triangle = [&](double tipX, bool right) {
        QPolygonF t;
        const double baseX = right ? tipX - 11 : tipX + 11;
        t << QPointF(tipX, 16) << QPointF(baseX, 6) << QPointF(baseX, 26);
        p.drawPolygon(t);
    };
    p.setBrush(fill);
    switch (button) {
    case NavButton::First:
        // The bar ends at 8.5, where the first tip begins at 9. The second arrow, tip at 17, is
        // drawn over the base of the first. Last mirrors this about x = 16.
        p.drawRect(QRectF(5.5, 6.5, 3, 19));
        triangle(9, false);
        triangle(17, false);
        break;
    case NavButton::Last:
        p.drawRect(QRectF(23.5, 6.5, 3, 19));
        triangle(23, true);
        triangle(15, true);
        break;
    case NavButton::Previous: triangle(9, false); break;
    case NavButton::Next: triangle(23, true); break;
    case NavButton::Stop: {
        // The stop sign: a red octagon with a white bar.
        QPolygonF oct;
        // Corners lie 5 and 12 from the centre, so the sign spans 4 to 28 with straight sides of
        // 10 and slanted ones of about 9.9. The points must follow the outline in order, or the
        // sides would cross.
        const double a = 5, b = 12;
        for (QPointF c : {QPointF(16 - a, 16 - b), QPointF(16 + a, 16 - b), QPointF(16 + b, 16 - a), QPointF(16 + b, 16 + a),
                          QPointF(16 + a, 16 + b), QPointF(16 - a, 16 + b), QPointF(16 - b, 16 + a), QPointF(16 - b, 16 - a)})
            oct << c;
        p.setBrush(QColor(0xD0, 0x10, 0x10));
        p.drawPolygon(oct);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 14, 16, 4));
        break;
    }
    }
    return img;
}

QCursor HandCursor()
{
    // Outline and fill of a hand with the index finger up; hot spot at the finger tip.
    static const char* const rows[] = {
        "      XX              ",
        "     X..X             ",
        "     X..X             ",
        "     X..X             ",
        "     X..X             ",
        "     X..XXX           ",
        "     X..X..XXX        ",
        "     X..X..X..XX      ",
        "     X..X..X..X.X     ",
        " XXX X..X..X..X..X    ",
        " X..XX........X..X    ",
        " X...X...........X    ",
        "  X..............X    ",
        "   X.............X    ",
        "   X.............X    ",
        "    X...........X     ",
        "    X...........X     ",
        "     X.........X      ",
        "     X.........X      ",
        "     XXXXXXXXXXX      ",
    };
    // QCursor reads the two bitmaps together: both bits set is black, the mask bit alone is white,
    // neither is transparent. Both start cleared, so the area outside the drawn rows stays
    // transparent.
    QBitmap bits(32, 32), mask(32, 32);
    bits.fill(Qt::color0);
    mask.fill(Qt::color0);
    QPainter pb(&bits), pm(&mask);
    for (int y = 0; y < int(std::size(rows)); ++y)
        for (int x = 0; rows[y][x]; ++x) {
            const char c = rows[y][x];
            if (c == ' ')
                continue;
            // Outline and fill both set the mask; a space was skipped above and leaves the screen
            // showing through.
            pm.setPen(Qt::color1);
            pm.drawPoint(x, y);
            pb.setPen(c == 'X' ? Qt::color1 : Qt::color0);
            pb.drawPoint(x, y);
        }
    // Both painters finish before the cursor is made from their bitmaps.
    pb.end();
    pm.end();
    return QCursor(bits, mask, 6, 0);
}
