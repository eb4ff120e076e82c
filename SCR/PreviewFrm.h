#pragma once
// The hidden window of the handler and the preview it shows inside the display settings'
// window: the logo "CORVSCR.DAT" and the chosen show's first slide, in turn.
#include <QImage>
#include <QSize>
#include <QString>

#include "ui/Form.h"

namespace ui {
class PictureBox;
class Timer;
}

class PreviewFrm : public ui::Form, public ui::SingleForm<PreviewFrm> {
public:
    PreviewFrm();

    ui::PictureBox* Picture1 = nullptr;   // the preview box
    ui::Timer* Timer1 = nullptr;          // 200 ms, off until the preview starts

    // The first slide (decoded at about the box's size) and the size it is drawn at, in twips.
    QImage slidePicture;
    double slideWidth = 0, slideHeight = 0;

    void Timer1_Timer();
    void Form_Unload(int& Cancel) override;

    // Places the box in the host window, or gives it back to this window.
    bool hookPreviewWindow(qint64 host);
    void unhookPreviewWindow();
    bool hooked() const { return hooked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int mTickCount = 0;
    int mShowingSlide = 0;
    bool hooked_ = false;
};

// The preview start for "/P <window id>".
void StartPreview();

// The first picture path of a show file; "" when the file is not a show or has no slide.
QString ReadFirstSlidePath(const QString& showPath);

// The size a picture of natural size `natural` is drawn at in a box (both in twips): never
// enlarged; a wider picture takes the box width, then a taller one the box height, keeping its
// width-to-height ratio.
QSize FitPreviewSlide(QSize natural, QSize box);
