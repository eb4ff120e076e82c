// The Thumbnail Browser: window, pages and the commands on one thumbnail.
#include "browse/frmThumbnail.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "browse/Fitting.h"
#include "browse/PictureOpening.h"
#include "browse/ThumbChoosers.h"
#include "browse/ThumbnailDecoder.h"
#include "mainwindow/ImageInfo.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "ui/Controls.h"
#include "ui/LongCommand.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <algorithm>

using platform::ignoreErrors;
using platform::UCase;

namespace {

const QString kTitle = QStringLiteral("Corvala");
const QString kDefaultHint = QStringLiteral("Left-click an image to open file, right-click an image for popup menu...");
const QString kPleaseWait = QStringLiteral("Please wait...");
// The slot frames: 165 x 125 pixels, three rows of three.
constexpr double kFrameW = 2475, kFrameH = 1875;
constexpr double kFrameLeft[3] = {120, 2640, 5160};
constexpr double kFrameTop[3] = {120, 2040, 3960};

void info(const QString& text)
{
    ui::MsgBox(text, ui::kOKOnly + ui::kInformation, kTitle);
}

bool busy() { return ui::Screen::MousePointer() != ui::kDefault; }

// The picture types the browser opens, by the end of the name.
bool isOpenableType(const QString& path)
{
    static const QStringList four = {QStringLiteral(".BMP"), QStringLiteral(".DIB"), QStringLiteral(".JPG"), QStringLiteral(".JIF"),
                                     QStringLiteral(".JPE"), QStringLiteral(".GIF"), QStringLiteral(".WMF"), QStringLiteral(".EMF"),
                                     QStringLiteral(".ICO"), QStringLiteral(".RLE"), QStringLiteral(".CUR")};
    return four.contains(UCase(platform::Right(path, 4))) || UCase(platform::Right(path, 5)) == QLatin1String(".JPEG");
}

} // namespace

// ---- Construction ------------------------------------------------------------------------------

frmThumbnail::frmThumbnail() : ui::Form(QStringLiteral("frmThumbnail"))
{
    mSlotFile.fill(-1);
    mDecoder = new browse::ThumbnailDecoder(this);
    createControls();
    createMenu();
}

frmThumbnail::~frmThumbnail() = default;

void frmThumbnail::createControls()
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    lblBack = new ui::Label(this);
    lblBack->Move(0, 0, 9375, 6735);
    lblBack->setBackColor(0xC0C0C0);
    lblBack->setBackStyle(1);

    for (int n = 0; n < kSlots; ++n) {
        auto* hold = new ui::PictureBox(this);
        hold->setObjectName(QStringLiteral("picHoldPreview%1").arg(n));
        hold->setScaleMode(ui::kPixels);
        hold->Move(kFrameLeft[n % 3], kFrameTop[n / 3], kFrameW, kFrameH);
        hold->setOLEDropMode(ui::kOLEDropManual);
        auto* img = new ui::Image(hold);
        img->setObjectName(QStringLiteral("picPreview%1").arg(n));
        img->setVisible(false);
        img->setOLEDropMode(ui::kOLEDropManual);
        img->widget()->setCursor(Qt::PointingHandCursor);
        picHoldPreview[n] = hold;
        picPreview[n] = img;
        img->MouseDown = [this, n](int b, int s, float x, float y) { picPreview_MouseDown(n, b, s, x, y); };
        img->MouseMove = [this, n](int b, int s, float x, float y) { picPreview_MouseMove(n, b, s, x, y); };
        hold->MouseDown = [this, n](int b, int s, float x, float y) { picHoldPreview_MouseDown(n, b, s, x, y); };
        hold->MouseMove = [this, n](int b, int s, float x, float y) {
            // The frame around the thumbnail only: a move over the thumbnail is its own.
            if (!overThumbnail(n, x, y))
                lblHotspotMsg_MouseMove(b, s, x, y);
        };
        const ui::DropHandler drop = [this, n](ui::DataObject& d, int& e, int b, int s, float x, float y) {
            picHoldPreview_OLEDragDrop(n, d, e, b, s, x, y);
        };
        hold->OLEDragDrop = drop;
        img->OLEDragDrop = drop;
    }
    // Scratch boxes below the client area.
    PicLoad = new ui::PictureBox(this);
    PicLoad->setScaleMode(ui::kPixels);
    PicLoad->Move(120, 7000, kFrameW, kFrameH);
    PicLoad->setVisible(false);
    PicStretch = new ui::PictureBox(this);
    PicStretch->setScaleMode(ui::kPixels);
    PicStretch->Move(2640, 7000, ui::pixelsToTwipsX(browse::kThumbMaxW), ui::pixelsToTwipsY(browse::kThumbMaxH));
    PicStretch->setVisible(false);

    lblButtonFrame = new ui::Label(this);
    lblButtonFrame->Move(7680, 120, 1590, 6510);
    lblButtonFrame->setBackColor(ui::kWhite);
    lblButtonFrame->setBackStyle(1);
    auto button = [this](const char* caption, double l, double t, double w, double h, const char* tip) {
        auto* b = new ui::CommandButton(this, QString::fromLatin1(caption));
        b->Move(l, t, w, h);
        b->setToolTipText(QString::fromLatin1(tip));
        return b;
    };
    CmdBack1 = button("<-", 7800, 240, 615, 375, "Go back one image.");
    CmdFwd1 = button("->", 8520, 240, 615, 375, "Go forward one image.");
    CmdPrevious = button("&Previous 9", 7800, 720, 1350, 375, "Show the previous 9 images.");
    CmdNext = button("&Next 9", 7800, 1200, 1350, 375, "Show the next 9 images.");
    CmdStop = button("&Stop", 7800, 1680, 1350, 375, "Stop loading thumbnail images.");
    CmdStop->setVisible(false);
    auto label = [this](const QString& caption, double l, double t, double w) {
        auto* lb = new ui::Label(this, caption);
        lb->setUseMnemonic(false);
        lb->Move(l, t, w, 300);
        lb->setBackColor(ui::kWhite);
        return lb;
    };
    // The captions span the whole panel, centred, so that they fit at any font.
    lblNumMsg = label(QStringLiteral("Number of files:"), 7680, 2280, 1590);
    lblNumFiles = label(kPleaseWait, 7680, 2760, 1590);
    lblShow = label(QStringLiteral("Showing Images:"), 7680, 3120, 1590);
    lblShowing = label(kPleaseWait, 7680, 3600, 1590);
    lblSizeMsg = label(QStringLiteral("Total size (Bytes)"), 7680, 3960, 1590);
    lblTotalSize = label(kPleaseWait, 7680, 4440, 1590);
    for (ui::Label* lb : {lblNumMsg, lblNumFiles, lblShow, lblShowing, lblSizeMsg, lblTotalSize})
        lb->setAlignment(ui::kCenter);
    for (ui::Label* lb : {lblNumMsg, lblShow, lblSizeMsg})
        lb->setFontSize(8);
    CmdSelect = button("S&elect", 7800, 4800, 1350, 495, "Click here to select the files to show.");
    CmdBrowse = button("&Browse", 7800, 5400, 1350, 495, "Click here to select another folder to browse.");
    CmdClose = button("&Close", 7800, 6000, 1350, 495, "Click here to close the Thumbnail Browser.");
    CmdClose->setDefault(true);
    CmdClose->setCancel(true);
    CmdClose->setFontBold(true);
    // The window opens with the focus on Close, so that Enter, like Esc, closes it; Tab then
    // goes round the buttons from the top.
    setTabOrder({CmdClose, CmdBack1, CmdFwd1, CmdPrevious, CmdNext, CmdStop, CmdSelect, CmdBrowse});

    lblMsgFrame = new ui::Label(this);
    lblMsgFrame->Move(120, 5880, 7515, 750);
    lblMsgFrame->setBackColor(ui::kWhite);
    lblMsgFrame->setBackStyle(1);
    lblHotspotMsg = new ui::Label(this, QStringLiteral("Error..."));
    lblHotspotMsg->setUseMnemonic(false);
    lblHotspotMsg->Move(240, 6000, 7335, 375);
    lblHotspotMsg->setBackColor(ui::kWhite);
    lblHotspotMsg->widget()->setCursor(Qt::PointingHandCursor);
    lblHotspotMsg->setToolTipText(QStringLiteral("Right-click an image and select \"Show Image Information\" for a detailed file description."));
    lblInfo = new ui::Label(this, QStringLiteral("Error showing info..."));
    lblInfo->setUseMnemonic(false);
    lblInfo->Move(120, 6360, 7455, 255);
    lblInfo->setBackColor(ui::kWhite);

    CmdBack1->Click = [this] { CmdBack1_Click(); };
    CmdFwd1->Click = [this] { CmdFwd1_Click(); };
    CmdPrevious->Click = [this] { CmdPrevious_Click(); };
    CmdNext->Click = [this] { CmdNext_Click(); };
    CmdStop->Click = [this] { CmdStop_Click(); };
    CmdStop->MouseDown = [](int, int, float, float) { ui::DoEvents(); };
    CmdStop->MouseUp = [](int, int, float, float) { ui::DoEvents(); };
    CmdSelect->Click = [this] { CmdSelect_Click(); };
    CmdBrowse->Click = [this] { CmdBrowse_Click(); };
    CmdClose->Click = [this] { CmdClose_Click(); };
    lblHotspotMsg->Click = [this] { lblHotspotMsg_Click(); };
    lblInfo->Click = [this] { lblInfo_Click(); };

    // The hint line.
    const std::pair<ui::CommandButton*, const char*> hints[] = {
        {CmdBrowse, "Select a folder to browse..."},       {CmdClose, "Close the Thumbnail Browser..."},
        {CmdNext, "Show the next image thumbnails..."},     {CmdPrevious, "Show the previous image thumbnails..."},
        {CmdSelect, "Show thumbnails of the selected files..."},
    };
    for (const auto& [b, text] : hints) {
        const QString t = QString::fromLatin1(text);
        b->MouseMove = [this, t](int, int, float, float) { setHint(t); };
    }
    CmdStop->MouseMove = [this](int, int, float, float) {
        setHint(QStringLiteral("Stop showing thumbnails..."));
        ui::DoEvents();
    };
    for (ui::Label* lb : {lblHotspotMsg, lblBack, lblButtonFrame, lblMsgFrame, lblInfo, lblNumMsg, lblNumFiles, lblShow, lblShowing,
                          lblSizeMsg, lblTotalSize})
        lb->MouseMove = [this](int b, int s, float x, float y) { lblHotspotMsg_MouseMove(b, s, x, y); };

    setClientArea(9375, 6735);
}

void frmThumbnail::createMenu()
{
    mnuPopup = addMenu(QStringLiteral("mnuPopup"), QStringLiteral("Popup"), false);
    mnuCloseMenu = mnuPopup->add(QStringLiteral("mnuCloseMenu"), QStringLiteral(">>  Close Menu  <<          [Esc]"));
    mnuPopup->add(QStringLiteral("mnuLine1"), QStringLiteral("-"));
    mnuOpenImage = mnuPopup->add(QStringLiteral("mnuOpenImage"), QStringLiteral("&Open Image"));
    mnuPopup->add(QStringLiteral("mnuLine4"), QStringLiteral("-"));
    mnuSelectFiles = mnuPopup->add(QStringLiteral("mnuSelectFiles"), QStringLiteral("S&elect Files          [Alt+E]"));
    mnuBrowseFolder = mnuPopup->add(QStringLiteral("mnuBrowseFolder"), QStringLiteral("&Browse Folder          [Alt+B]"));
    mnuPopup->add(QStringLiteral("mnuLine3"), QStringLiteral("-"));
    mnuShowInfo = mnuPopup->add(QStringLiteral("mnuShowInfo"), QStringLiteral("Show &Image Information"));
    mnuPopup->add(QStringLiteral("mnuLine2"), QStringLiteral("-"));
    mnuViewAnimatedGIF = mnuPopup->add(QStringLiteral("mnuViewAnimatedGIF"), QStringLiteral("»»  &View Animated GIF  ««"));
    mnuPreviewImg = mnuPopup->add(QStringLiteral("mnuPreviewImg"), QStringLiteral("»»  Vie&w Image  ««"));
    mnuOpenImage->Click = [this] { mnuOpenImage_Click(); };
    mnuSelectFiles->Click = [this] { CmdSelect_Click(); };
    mnuBrowseFolder->Click = [this] { CmdBrowse_Click(); };
    mnuShowInfo->Click = [this] { mnuShowInfo_Click(); };
    mnuViewAnimatedGIF->Click = [this] { mnuViewAnimatedGIF_Click(); };
    mnuPreviewImg->Click = [this] { mnuPreviewImg_Click(); };
}

// ---- Window ------------------------------------------------------------------------------------

void frmThumbnail::Form_Load()
{
    ignoreErrors([&] { setCaption(QStringLiteral("Corvala - [Thumbnail Browser]")); });
    ui::DoEvents();
}

void frmThumbnail::Form_Activate()
{
    // A page being built is not rebuilt by an activation that its own boxes cause.
    if (mBuilding)
        return;
    if (!gThumbsShown) {
        ui::Screen::setMousePointer(ui::kArrowHourglass);
        ui::DoEvents();
        const bool paging = gThumbCount >= 10;
        for (ui::CommandButton* b : {CmdPrevious, CmdNext, CmdFwd1, CmdBack1})
            b->setVisible(paging);
        ui::DoEvents();
        if (!gThumbSource.isEmpty()) {
            lblInfo->setCaption(gThumbSource);
            lblInfo->setToolTipText(QStringLiteral("Click here to show full path."));
            lblInfo->widget()->setCursor(Qt::PointingHandCursor);
        } else {
            lblInfo->setCaption(QStringLiteral("Corvala is showing thumbnails of selected files..."));
            lblInfo->setToolTipText(QString());
            lblInfo->widget()->unsetCursor();
        }
        defaultHint();
        lblNumFiles->setCaption(QString::number(gThumbCount));
        double total = 0;
        for (int i = 0; i < gThumbCount; ++i)
            ignoreErrors([&] { total += double(platform::FileLen(gThumbFile[i])); });
        lblTotalSize->setCaption(platform::Format(total, QStringLiteral("###,###,###")));
        ui::DoEvents();
        mNextIndex = 9;
        ShowThumbnails(0);
        lblHotspotMsg->setVisible(true);
    }
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmThumbnail::Form_QueryUnload(int& Cancel, int)
{
    if (!CmdClose->Enabled())
        Cancel = 1;
}

void frmThumbnail::Form_Unload(int&)
{
    CmdStop->setEnabled(false);
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    Hide();
    ui::DoEvents();
    mDecoder->cancel();
    MainViewFrm& main = MainViewFrm::instance();
    ignoreErrors([&] { main.Show(); });
    if (gTopMostWindow)
        ignoreErrors([&] { launch::SetMainTopmost(main, true); });
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmThumbnail::clearGrid()
{
    for (int n = 0; n < kSlots; ++n) {
        picPreview[n]->setVisible(false);
        picPreview[n]->setPicture(QImage());
        mSlotFile[n] = -1;
        ui::DoEvents();
    }
    ui::DoEvents();
}

// What Browse and Select show until a chooser hands a new list back.
void frmThumbnail::emptyBrowser()
{
    clearGrid();
    for (ui::CommandButton* b : {CmdBack1, CmdFwd1, CmdPrevious, CmdNext})
        b->setVisible(false);
    lblNumFiles->setCaption(QStringLiteral("0"));
    lblShowing->setCaption(QStringLiteral("None"));
    lblTotalSize->setCaption(QStringLiteral("0"));
    lblHotspotMsg->setVisible(false);
    lblInfo->setCaption(QStringLiteral("No images are selected..."));
    lblInfo->widget()->unsetCursor();
    lblInfo->setToolTipText(QString());
}

void frmThumbnail::CmdBrowse_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    emptyBrowser();
    gThumbsShown = platform::True;
    gThumbSource.clear();
    ignoreErrors([] { frmThumbFolder::instance().Show(ui::kModal); });
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::kDefault);
    // The activation that follows the chooser builds the new list's pages.
    if (!gThumbsShown)
        Form_Activate();
}

void frmThumbnail::CmdSelect_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    gThumbSource.clear();
    emptyBrowser();
    gThumbsShown = platform::True;
    ignoreErrors([] { frmThumbSelect::instance().Show(ui::kModal); });
    // That chooser leaves "Selected" as its OK signal for the main window.
    gThumbSource.clear();
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::kDefault);
    if (!gThumbsShown)
        Form_Activate();
}

void frmThumbnail::CmdClose_Click() { Unload(); }

void frmThumbnail::setHint(const QString& text)
{
    lblHotspotMsg->setCaption(text);
}

void frmThumbnail::defaultHint()
{
    if (lblHotspotMsg->Caption() != kDefaultHint) {
        lblHotspotMsg->setCaption(kDefaultHint);
        ui::DoEvents();
    }
}

void frmThumbnail::lblHotspotMsg_MouseMove(int, int, float, float) { defaultHint(); }

void frmThumbnail::lblHotspotMsg_Click()
{
    if (!picPreview[0]->Visible())
        info(QStringLiteral("Nothing is shown, click the Select or Browse button to choose thumbnail images..."));
    else
        info(QStringLiteral("NOTE:") + gCrLfCrLf +
             QStringLiteral("You can right-click an image to show information about the file, if all of it does not fit here."));
}

void frmThumbnail::lblInfo_Click()
{
    if (!gThumbSource.isEmpty())
        info(QStringLiteral("Corvala is browsing thumbnails in the folder:") + gCrLfCrLf + gThumbSource);
}

// ---- Pages -------------------------------------------------------------------------------------

bool frmThumbnail::stopped() const { return !CmdStop->Enabled(); }

bool frmThumbnail::stepDone()
{
    ui::DoEvents();
    return stopped();
}

bool frmThumbnail::waitForDecode(int index)
{
    while (!mDecoder->has(index)) {
        if (stopped())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void frmThumbnail::setPageCommands(bool enabled)
{
    const std::initializer_list<ui::CommandButton*> commands = {CmdBack1, CmdFwd1, CmdNext, CmdPrevious, CmdSelect, CmdBrowse, CmdClose};
    // A disabled button hands the focus on to the next one that takes it, Stop, which Enter
    // would then press: while the page builds the window itself holds the focus (Enter and Esc
    // find Close disabled and do nothing), and the button that had it gets it back.
    if (!enabled) {
        QWidget* had = focusWidget();
        mPageFocus = std::find(commands.begin(), commands.end(), had) != commands.end() ? had : nullptr;
        if (mPageFocus)
            setFocus(Qt::OtherFocusReason);
    }
    for (ui::CommandButton* b : commands)
        b->setEnabled(enabled);
    if (enabled && mPageFocus && mPageFocus->isVisibleTo(this))
        mPageFocus->setFocus(Qt::OtherFocusReason);
    if (enabled)
        mPageFocus = nullptr;
}

void frmThumbnail::ShowThumbnails(int s)
{
    if (s > browse::kThumbLimit || s < 0)
        return;
    mBuilding = true;
    lblShowing->setCaption(kPleaseWait);
    ui::DoEvents();
    CmdStop->setVisible(true);
    CmdStop->setEnabled(true);
    ui::DoEvents();
    setPageCommands(false);
    // While the page builds the browser reads its input: Stop stops the page at its next check,
    // and what the commands refuse under the hourglass does nothing, never waiting for the
    // page's end to act then.
    const ui::TakesInputWhileRunning input(*this);
    ui::DoEvents();
    clearGrid();
    int k = 0;
    mThumbW.fill(0);
    mThumbH.fill(0);

    // The page's files, decoded ahead while the slots fill in order.
    const int last = gThumbCount - 1;
    QList<std::pair<int, QString>> ahead;
    for (int i = s; i <= last && ahead.size() < kSlots && !gThumbFile[i].isEmpty(); ++i)
        ahead.append({i, gThumbFile[i]});
    mDecoder->start(ahead);

    bool cancelled = false;
    int i = s;
    for (; i <= last; ++i) {
        gCounter = qint16(i);
        const QString path = gThumbFile[i];
        if (path.isEmpty())
            break;
        ignoreErrors([&] { PicLoad->Move(PicLoad->Left(), PicLoad->Top(), picHoldPreview[k]->Width(), picHoldPreview[k]->Height()); });
        if (!waitForDecode(i))
            break;
        browse::DecodedThumb d = *mDecoder->take(i);
        QImage picture = d.image;
        int W = d.fullSize.width(), H = d.fullSize.height();
        if (picture.isNull()) {
            gMsgAnswer = qint16(ui::MsgBox(
                QStringLiteral("Unable to show preview of the following image:") + gCrLf + QStringLiteral("(") +
                    platform::errorText(d.errorNumber) + QStringLiteral("...)") + gCrLfCrLf + path + gCrLfCrLf +
                    QStringLiteral("Press \"Cancel\" to stop loading thumbnails..."),
                ui::kOKCancel + ui::kExclamation, kTitle));
            PicLoad->setPicture(QImage());
            if (gMsgAnswer == ui::kCancel) {
                lblShowing->setCaption(QStringLiteral("Canceled..."));
                cancelled = true;
                break;
            }
            // The empty scratch box keeps the frame's size.
            W = ui::twipsToPixelsX(PicLoad->Width());
            H = ui::twipsToPixelsY(PicLoad->Height());
        } else {
            PicLoad->setPicture(picture);
        }
        if (stepDone())
            break;
        mThumbW[k] = qint16(qBound(-32768, W, 32767));
        mThumbH[k] = qint16(qBound(-32768, H, 32767));
        if (stepDone())
            break;
        const QSize fit = browse::fitThumbnail(W, H);
        if (stepDone() || stepDone())
            break;
        QImage canvas(browse::kThumbMaxW, browse::kThumbMaxH, QImage::Format_RGB32);
        canvas.fill(ui::toQColor(PicStretch->BackColor()));
        if (!picture.isNull()) {
            QPainter p(&canvas);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRect(0, 0, fit.width(), fit.height()), picture);
        }
        PicStretch->setPicture(canvas);
        if (stepDone())
            break;
        picPreview[k]->setPicture(canvas);
        if (stepDone())
            break;
        const ui::PictureBox* hold = picHoldPreview[k];
        picPreview[k]->Move(browse::centredEdge(hold->ScaleWidth(), fit.width()), browse::centredEdge(hold->ScaleHeight(), fit.height()),
                            fit.width(), fit.height());
        if (stepDone() || stepDone())
            break;
        mSlotFile[k] = i;
        picPreview[k]->setVisible(true);
        ui::DoEvents();
        if (k == kSlots - 1)
            break;
        ++k;
    }

    if (!cancelled) {
        mNextIndex = qint16(i < gThumbCount - 1 ? i + 1 : gThumbCount);
        if (mNextIndex == s + 1) {
            lblShowing->setCaption(QString::number(mNextIndex));
            lblShow->setCaption(QStringLiteral("Showing Image:"));
        } else {
            lblShowing->setCaption(QString::number(s + 1) + QStringLiteral(" to ") + QString::number(mNextIndex));
            lblShow->setCaption(QStringLiteral("Showing Images:"));
        }
        ui::DoEvents();
    }

    // Results of a stopped page are never shown later.
    mDecoder->cancel();
    PicStretch->setPicture(QImage());
    PicLoad->setPicture(QImage());
    CmdStop->setVisible(false);
    CmdStop->setEnabled(true);
    setPageCommands(true);
    gThumbsShown = platform::True;
    mBuilding = false;
}

int frmThumbnail::filledSlotCount() const
{
    for (int n = 1; n < kSlots; ++n)
        if (!picPreview[n]->Visible())
            return n;
    return kSlots;
}

int frmThumbnail::fileOfSlot(int slot) const
{
    if (slot < 0 || slot >= kSlots)
        return -1;
    return mSlotFile[slot];
}

void frmThumbnail::runPaging(int start)
{
    ui::Screen::setMousePointer(ui::kArrowHourglass);
    ui::DoEvents();
    ShowThumbnails(start);
    ui::Screen::setMousePointer(ui::kDefault);
}

namespace {
bool pagingRefused()
{
    if (gThumbCount > 9)
        return false;
    info(QStringLiteral("There are no more thumbnail files to show..."));
    return true;
}
} // namespace

void frmThumbnail::CmdNext_Click()
{
    if (pagingRefused())
        return;
    if (mNextIndex >= gThumbCount) {
        mNextIndex = 0;
        runPaging(0);
    } else {
        runPaging(mNextIndex);
    }
}

void frmThumbnail::CmdFwd1_Click()
{
    if (pagingRefused())
        return;
    if (mNextIndex >= gThumbCount) {
        mNextIndex = 0;
        runPaging(0);
    } else {
        runPaging(mNextIndex - 8);
    }
}

void frmThumbnail::CmdBack1_Click()
{
    if (pagingRefused())
        return;
    if (mNextIndex <= 9) {
        mNextIndex = qint16(gThumbCount - 9);
        runPaging(gThumbCount - 9);
    } else {
        runPaging(mNextIndex - 10);
    }
}

void frmThumbnail::CmdPrevious_Click()
{
    if (pagingRefused())
        return;
    const int n = mNextIndex;
    if (n < 10)
        runPaging(gThumbCount - 9);
    else if (n < 18)
        runPaging(0);
    else
        runPaging(n - (filledSlotCount() + 9));
}

void frmThumbnail::CmdStop_Click()
{
    ui::DoEvents();
    CmdStop->setEnabled(false);
    ui::DoEvents();
}

// ---- One thumbnail -----------------------------------------------------------------------------

void frmThumbnail::picPreview_MouseDown(int Index, int Button, int Shift, float X, float Y)
{
    if (busy())
        return;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    gMsgAnswer = qint16(fileOfSlot(Index));
    if (gMsgAnswer < 0) {
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    const QString path = gThumbFile[gMsgAnswer];
    const QString type = UCase(platform::Right(path, 4));
    if (!isOpenableType(path)) {
        QString text;
        bool folder = false;
        gReturnText = path.endsWith(QLatin1Char('\\')) ? path : path + QLatin1Char('\\');
        ignoreErrors([&] { folder = platform::folderExists(gReturnText); });
        if (folder)
            text = QStringLiteral("A folder was selected instead of an image file, unable to show information and/or view the folder:");
        else if (type == QLatin1String(".TGA") || type == QLatin1String(".PCX"))
            text = type + QStringLiteral(" files must be imported into Corvala and then saved as a supported format first, unable to show information and/or open:");
        else if (type == QLatin1String(".CVQ"))
            text = QStringLiteral("The Corvala slide show file type (.CVQ) is not an image file, unable to show information and/or open:");
        else
            text = QStringLiteral("The selected file type (") + type +
                   QStringLiteral(") is not supported by Corvala, unable to show information and/or open:");
        ignoreErrors([&] { info(text + gCrLfCrLf + path); });
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    if (Button == ui::kRightButton) {
        mPopupIndex = qint16(Index);
        QString name = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
        if (name.size() > 50)
            name = name.right(50);
        mnuOpenImage->setCaption(QStringLiteral("&Open Image \"...") + name + QStringLiteral("\""));
        mnuViewAnimatedGIF->setVisible(UCase(platform::Right(name, 4)) == QLatin1String(".GIF"));
        ui::Screen::setMousePointer(ui::kDefault);
        PopupMenu(mnuPopup, -1e300, -1e300, mnuCloseMenu);
        return;
    }
    browse::PictureOpening o;
    o.path = path;
    o.chooser = this;
    o.drive = platform::Left(path, 1);
    o.folder = path.left(path.lastIndexOf(QLatin1Char('\\')) + 1);
    o.failureText = QStringLiteral("Unable to open the selected image file.");
    o.hourglassSet = true;
    o.afterHide = [] {
        ignoreErrors([] { MainViewFrm::instance().Show(); });
        ui::DoEvents();
    };
    browse::OpenPicture(o);
}

bool frmThumbnail::overThumbnail(int slot, float X, float Y) const
{
    const ui::Image* p = picPreview[slot];
    return p->Visible() && X >= p->Left() && X < p->Left() + p->Width() && Y >= p->Top() && Y < p->Top() + p->Height();
}

void frmThumbnail::picHoldPreview_MouseDown(int Index, int Button, int Shift, float X, float Y)
{
    // Outside the thumbnail only: a press on the thumbnail is the thumbnail's own.
    if (Button == ui::kRightButton && picPreview[Index]->Visible() && !overThumbnail(Index, X, Y))
        picPreview_MouseDown(Index, Button, Shift, X, Y);
}

void frmThumbnail::mnuOpenImage_Click() { picPreview_MouseDown(mPopupIndex, ui::kLeftButton, 0, 0, 0); }

void frmThumbnail::picPreview_MouseMove(int Index, int, int, float, float)
{
    ignoreErrors([&] {
        gMsgAnswer = qint16(fileOfSlot(Index));
        if (gMsgAnswer < 0)
            return;
        const QString path = gThumbFile[gMsgAnswer];
        const qint64 size = platform::FileLen(path);
        const QString name = gThumbSource.isEmpty() ? path : path.mid(gThumbSource.size());
        setHint(name + QStringLiteral(" (") + platform::Format(double(size), QStringLiteral("###,###")) + QStringLiteral(" bytes)"));
    });
}

void frmThumbnail::mnuPreviewImg_Click()
{
    if (busy())
        return;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    gMsgAnswer = qint16(fileOfSlot(mPopupIndex));
    gFullViewImage = gMsgAnswer >= 0 ? gThumbFile[gMsgAnswer] : QString();
    gThumbsShown = platform::True;
    gFullViewIsShow = platform::False;
    ignoreErrors([] { FullViewFrm::instance().Show(ui::kModal); });
}

void frmThumbnail::mnuShowInfo_Click()
{
    if (busy())
        return;
    gMsgAnswer = qint16(fileOfSlot(mPopupIndex));
    const QString path = gMsgAnswer >= 0 ? gThumbFile[gMsgAnswer] : QString();
    QString size = QStringLiteral("Unknown...");
    ignoreErrors([&] { size = platform::Format(double(platform::FileLen(path)), QStringLiteral("###,##0")) + QStringLiteral(" bytes"); });
    const QString type = ImageFileTypeText(path);
    QString date = QStringLiteral("Unknown...");
    ignoreErrors([&] {
        const QDateTime dt = platform::FileDateTime(path);
        if (dt.isValid())
            date = QLocale::system().toString(dt, QLocale::ShortFormat);
    });
    const QString line = QStringLiteral("_____________________");
    const QStringList lines = {QStringLiteral("Image Information:"),
                               QString(),
                               path,
                               line,
                               QString(),
                               QStringLiteral("Image Size:  (pixels)"),
                               QString(),
                               QStringLiteral("Width = ") + QString::number(mThumbW[mPopupIndex]),
                               QStringLiteral("Height = ") + QString::number(mThumbH[mPopupIndex]),
                               line,
                               QString(),
                               QStringLiteral("File size = ") + size,
                               QStringLiteral("File date and time = ") + date,
                               QStringLiteral("File type = ") + type};
    ui::MsgBox(lines.join(gCrLf), ui::kOKOnly + ui::kInformation, QStringLiteral("Corvala - [Image Information]"));
}

void frmThumbnail::mnuViewAnimatedGIF_Click()
{
    if (busy())
        return;
    gMsgAnswer = qint16(fileOfSlot(mPopupIndex));
    gFullViewImage = gMsgAnswer >= 0 ? gThumbFile[gMsgAnswer] : QString();
    gThumbsShown = platform::True;
    if (gFullViewImage.isEmpty()) {
        ignoreErrors([] { info(QStringLiteral("An image has not been opened yet, unable to view animated gif...")); });
        return;
    }
    if (UCase(platform::Right(gFullViewImage, 4)) != QLatin1String(".GIF")) {
        ignoreErrors([] { info(QStringLiteral("The current image is not a .GIF file, unable to animate...")); });
        return;
    }
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    const auto play = [] {
        gFullViewIsShow = platform::False;
        gFullViewIsGif = platform::True;
        ignoreErrors([] { FullViewFrm::instance().Show(ui::kModal); });
        gFullViewIsGif = platform::False;
    };
    QString head;
    try {
        head = ReadGifHeader(gFullViewImage);
    } catch (const platform::Error& e) {
        ignoreErrors([&] {
            info(QStringLiteral("Unable to determine format of this GIF file, will attempt to animate anyway.") + gCrLfCrLf +
                 e.description() + QStringLiteral("..."));
        });
        play();
        return;
    }
    if (UCase(head) == QLatin1String("GIF89A")) {
        play();
        return;
    }
    ui::Screen::setMousePointer(ui::kDefault);
    ignoreErrors([] {
        ui::MsgBox(QStringLiteral("The current file is not in the GIF89a format, unable to animate..."),
                   ui::kOKOnly + ui::kInformation + ui::kMsgBoxHelpButton, kTitle, gAppHelpFile, 1330);
    });
}

void frmThumbnail::picHoldPreview_OLEDragDrop(int, ui::DataObject& Data, int&, int, int, float, float)
{
    if (busy())
        return;
    try {
        gThumbFile.fill(QString());
        gThumbCount = 0;
        for (;;) {
            if (gThumbCount + 1 > Data.FilesCount())
                break;
            const QString name = Data.Files(gThumbCount + 1);
            if (name.isEmpty())
                break;
            if (UCase(platform::Right(name, 4)) == QLatin1String(".LNK"))
                gThumbFile[gThumbCount] = ResolveShortcutTarget(name);
            else
                gThumbFile[gThumbCount] = name;
            if (gThumbCount + 1 > browse::kThumbLimit) {
                ui::MsgBox(QStringLiteral("You may not select any more than ") +
                               platform::Format(double(browse::kThumbLimit), QStringLiteral("###,###")) +
                               QStringLiteral(" thumbnails at one time, maximum has been reached..."),
                           ui::kOKOnly + ui::kExclamation, kTitle);
                break;
            }
            ++gThumbCount;
        }
    } catch (const platform::Error&) {
    }
    gThumbSource.clear();
    gThumbsShown = platform::False;
    ignoreErrors([&] { activateWindow(); });
    ignoreErrors([&] { Form_Activate(); });
}
