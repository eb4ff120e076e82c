#include "filetools/WaitCopyFrm.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "app/MainModule.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/X11Hints.h"

namespace {
const QString CopyTip = QStringLiteral("Copying files, please wait...");
}

QPixmap WaitCopyFrm::copyIcon(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // The drive: a grey box with a slot and a light.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(QRectF(2.5, 21.5, 27, 9));
    p.setBrush(Qt::black);
    p.drawRect(QRectF(8, 25, 16, 1.5));
    p.setBrush(QColor(0, 160, 0));
    p.drawRect(QRectF(25, 27, 2, 2));
    // The disc above it: a dark square with a shutter and a label.
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(QRectF(8.5, 1.5, 15, 16));
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(QRectF(12, 1.5, 8, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10.5, 9.5, 11, 7));
    return pm;
}

WaitCopyFrm::WaitCopyFrm() : ui::Form(QStringLiteral("WaitCopyFrm"))
{
    // Fixed dialog border without a close, minimise or maximise box, and no task-bar button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(ui::twipsToPixelsX(7005), ui::twipsToPixelsY(1230));
    setBackColor(ui::RGB(192, 192, 192));
    setFormMousePointer(ui::kHourglass);
    setHelpContextID(10);
    setCaption(QStringLiteral("Error..."));

    Image1 = new QLabel(client());
    Image1->setGeometry(ui::twipsToPixelsX(240), ui::twipsToPixelsY(240), ui::twipsToPixelsX(480),
                        ui::twipsToPixelsY(480));
    Image1->setPixmap(copyIcon(ui::twipsToPixelsX(480)));
    Image1->setToolTip(CopyTip);
    Image1->show();

    lblMsg = new ui::Label(this, QStringLiteral("Error..."));
    lblMsg->Move(960, 240, 4335, 975);
    lblMsg->setWordWrap(true);
    lblMsg->setUseMnemonic(false);
    lblMsg->setAlignment(ui::kLeftJustify);
    lblMsg->setToolTipText(CopyTip);

    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->Move(5400, 240, 1455, 495);
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QStringLiteral("Click here to cancel file copy."));
    CmdCancel->Click = [this] { CmdCancel_Click(); };

    // Centred on the screen: its frame, as the window manager will draw it, not its client area.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        ui::placeFrameCentred(this, screen->geometry(), QMargins());
}

void WaitCopyFrm::Form_Load()
{
    setCaption(QStringLiteral("Corvala") + " - [Copying Files...]");
    if (gTopMostWindow)
        gApiResult = ui::SetWindowPos(hWnd(), ui::HWND_TOP, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE);
    gCopyCancelled = platform::False;
}

void WaitCopyFrm::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // No close box: only the loop that owns the window closes it.
    if (UnloadMode == ui::kFormControlMenu)
        Cancel = platform::True;
}

void WaitCopyFrm::close()
{
    ui::DoEvents();
    if (isLoaded())
        instance().Unload();
}

void WaitCopyFrm::CmdCancel_Click()
{
    CmdCancel->setEnabled(false);
    ui::DoEvents();
    gCopyCancelled = platform::True;
}
