#pragma once
// The main window with a picture of known pixels, and the user's ways to act on it: keys
// and mouse drags sent as real events.
#include "mainwindow/test_main_fixture.h"

#include "app/SystemHelpers.h"
#include "imaging/Picture.h"
#include "ui/Menu.h"

#include <QBuffer>
#include <QMimeData>
#include <QTest>

namespace edittest {

using corvtest::UiSeams;

// Every pixel its own colour, so a moved pixel shows where it came from.
inline QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37 + 11) & 255, (y * 53 + 7) & 255, (x * 5 + y * 3 + 101) & 255));
    return img;
}

inline QImage rgb32(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }

// What another program puts on the clipboard: a picture of w x h pixels of one colour (the
// last pixel blue) as PNG file data.
inline QMimeData* foreignPicture(int w, int h, QRgb colour)
{
    QByteArray png;
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        img.setPixel(w - 1, h - 1, qRgb(0, 0, 255));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
    }
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    return data;
}

class EditTest : public mwtest::MainWindowTest {
protected:
    static constexpr const char* kPicture = "C:\\Pics\\p.bmp";

    // Opens the main window on a BMP holding img.
    void open(const QImage& img, const QString& path = QString::fromLatin1(kPicture), const char* format = "BMP")
    {
        const QString host = machine.host(path);
        machine.makeHostDir(QFileInfo(host).absolutePath());
        ASSERT_TRUE(img.save(host, format));
        if (ui::isLoaded<MainViewFrm>())
            ui::destroyAllForms();
        gCommandLine = path;
        ASSERT_TRUE(loads());
        ASSERT_EQ(gCurrentImage, path);
        // Menu shortcuts reach the active window only.
        frm().activateWindow();
        (void)QTest::qWaitForWindowActive(&frm());
    }

    QImage shown() { return rgb32(frm().MainImage->Image()); }
    QImage fileAt(const QString& path) { return rgb32(imaging::loadPicture(path)); }
    QImage committed() { return fileAt(gCurrentImage); }
    QString tempUntitled() { return GetTempDir() + "Untitled.BMP"; }
    QString undoCopy() { return GetTempDir() + "~undo.tmp"; }

    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&frm(), k, m); }

    // Plays the user in the next modal dialog of that name.
    template <class F>
    void inDialog(const char* name, F&& play)
    {
        UiSeams::answerModalForm(QString::fromLatin1(name), [play](ui::Form& f) { play(f); });
    }

    // A Shift + left-button drag over the picture from one pixel to another.
    void drag(QPoint from, QPoint to)
    {
        QWidget* image = frm().MainImage;
        QTest::mousePress(image, Qt::LeftButton, Qt::ShiftModifier, from);
        QTest::mouseMove(image, to);
        QTest::mouseRelease(image, Qt::LeftButton, Qt::ShiftModifier, to);
    }

    QString undoCaption() { return frm().mnuUndo->Caption(); }
    bool undoEnabled() { return frm().mnuUndo->Enabled(); }
};

} // namespace edittest
