// The Thumbnail Browser: pages and paging, Stop, unreadable files, the commands on one
// thumbnail, drops and the window's own commands.
#include "mainwindow/test_launch_support.h"

#include "LnkBuilder.h"
#include "browse/ThumbChoosers.h"
#include "browse/frmThumbnail.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "slideshow/FullViewFrm.h"
#include "ui/FileControls.h"
#include "ui/PictureBox.h"

#include <QBuffer>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QTest>
#include <QTimer>

namespace {

using namespace mwtest;

// A 1 x 1 GIF with the given six-byte signature.
QByteArray gifFile(const char* signature)
{
    static const char rest[] = "\x01\x00\x01\x00\x80\x00\x00"      // screen 1 x 1, two colours
                               "\x00\x00\x00\xff\xff\xff"          // black, white
                               "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00" // the image, 1 x 1
                               "\x02\x02\x44\x01\x00\x3b";        // its data, the end
    return QByteArray(signature, 6) + QByteArray(rest, sizeof(rest) - 1);
}

class ThumbTest : public ShownWindowTest {
protected:
    // n pictures C:\Pics\f00.bmp .. whose widths (20 + index) tell them apart.
    void listOf(int n)
    {
        for (int i = 0; i < n; ++i)
            list(i, picture(QStringLiteral("C:\\Pics\\f%1.bmp").arg(i, 2, 10, QLatin1Char('0')), 20 + i, 10));
        gThumbCount = qint16(n);
        gThumbSource = QStringLiteral("C:\\Pics\\");
    }
    void list(int i, const QString& path)
    {
        gThumbFile[i] = path;
        gThumbCount = qint16(qMax(int(gThumbCount), i + 1));
    }
    frmThumbnail& open()
    {
        gThumbsShown = False;
        frm().Hide();
        frmThumbnail::instance().Show();
        return frmThumbnail::instance();
    }
    frmThumbnail& t() { return frmThumbnail::instance(); }
    int visibleSlots()
    {
        int n = 0;
        for (auto* p : t().picPreview)
            n += p->Visible() ? 1 : 0;
        return n;
    }
    static void click(QWidget* w, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(w, b); }
    // Answers message boxes with `answer`, running `during` while the first is up.
    struct BoxHook {
        BoxHook(std::function<int(const ui::MsgBoxRequest&)> h) : saved(ui::msgBoxHandler()) { ui::setMsgBoxHandler(std::move(h)); }
        ~BoxHook() { ui::setMsgBoxHandler(saved); }
        ui::MsgBoxHandler saved;
    };
    // Files dropped from the desktop, delivered as the window's drag handling delivers them.
    void dropOn(QWidget* w, const QStringList& drivePaths)
    {
        QList<QUrl> urls;
        for (const QString& p : drivePaths)
            urls << QUrl::fromLocalFile(machine.host(p));
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(w)->event(&enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(w)->event(&drop);
    }
    static QString unreadable(const QString& path, const char* error)
    {
        return QStringLiteral("Unable to show preview of the following image:\r\n(%1...)\r\n\r\n%2\r\n\r\n"
                              "Press \"Cancel\" to stop loading thumbnails...")
            .arg(QLatin1String(error), path);
    }
};

TEST_F(ThumbTest, PagingTable)
{
    enum Cmd { Next, Fwd1, Back1, Previous };
    struct Step {
        Cmd cmd;
        const char* showing;  // lblShowing afterwards
        int filled;           // filled slots
    };
    struct Case {
        int count;
        std::vector<Step> steps;
    } cases[] = {
        {10, {{Next, "10", 1}, {Next, "1 to 9", 9}, {Back1, "2 to 10", 9}, {Fwd1, "1 to 9", 9}}},
        {12, {{Next, "10 to 12", 3}, {Next, "1 to 9", 9}, {Fwd1, "2 to 10", 9}, {Fwd1, "3 to 11", 9}, {Previous, "1 to 9", 9}}},
        {20, {{Back1, "12 to 20", 9}, {Next, "1 to 9", 9}, {Next, "10 to 18", 9}, {Next, "19 to 20", 2},
              {Previous, "10 to 18", 9}, {Previous, "1 to 9", 9}, {Previous, "12 to 20", 9}, {Back1, "11 to 19", 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        listOf(c.count);
        frmThumbnail& f = open();
        EXPECT_EQ(f.lblShowing->Caption(), "1 to 9");
        EXPECT_EQ(f.lblShow->Caption(), "Showing Images:");
        EXPECT_TRUE(f.CmdNext->Visible());
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.showing);
            ui::CommandButton* b = s.cmd == Next ? f.CmdNext : s.cmd == Fwd1 ? f.CmdFwd1 : s.cmd == Back1 ? f.CmdBack1 : f.CmdPrevious;
            click(b);
            EXPECT_EQ(f.lblShowing->Caption(), QString::fromLatin1(s.showing));
            EXPECT_EQ(f.lblShow->Caption(), s.filled == 1 ? "Showing Image:" : "Showing Images:");
            EXPECT_EQ(visibleSlots(), s.filled);
            // Each slot shows its own file: the picture's width tells it.
            const int first = QString::fromLatin1(s.showing).section(' ', 0, 0).toInt() - 1;
            for (int n = 0; n < s.filled; ++n) {
                EXPECT_EQ(f.fileOfSlot(n), first + n);
                EXPECT_EQ(f.thumbWidth(n), 20 + first + n);
            }
        }
        f.Unload();
    }

    // Nine files or fewer: no paging buttons, and each command only says so.
    listOf(9);
    frmThumbnail& f = open();
    EXPECT_FALSE(f.CmdNext->Visible());
    EXPECT_FALSE(f.CmdBack1->Visible());
    for (int i = 0; i < 4; ++i)
        UiSeams::answerMsgBox(ui::kOK);
    f.CmdNext_Click();
    f.CmdFwd1_Click();
    f.CmdBack1_Click();
    f.CmdPrevious_Click();
    for (const auto& box : UiSeams::msgBoxes())
        EXPECT_EQ(box.prompt, "There are no more thumbnail files to show...");
    EXPECT_EQ(f.lblShowing->Caption(), "1 to 9");
}

TEST_F(ThumbTest, StopKeepsTheSlotsFilledSoFarAndTheirFiles)
{
    listOf(20);
    machine.writeFile("C:\\Pics\\f11.bmp", "not a picture");
    frmThumbnail& f = open();
    int boxes = 0;
    bool closeRefused = false;
    {
        BoxHook hook([&](const ui::MsgBoxRequest& r) {
            ++boxes;
            EXPECT_EQ(r.prompt, unreadable("C:\\Pics\\f11.bmp", "Invalid picture"));
            EXPECT_EQ(r.buttons, ui::kOKCancel + ui::kExclamation);
            // While the page builds the window can't be closed, by the title bar or by Esc.
            closeRefused = !f.closeByUser();
            QTest::keyClick(&f, Qt::Key_Escape);
            click(f.CmdStop);
            return int(ui::kOK);
        });
        click(f.CmdNext); // the page from index 9
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(closeRefused);
    ASSERT_TRUE(frmThumbnail::isLoaded());
    EXPECT_EQ(visibleSlots(), 2);
    EXPECT_FALSE(f.picPreview[2]->Visible());
    EXPECT_EQ(f.nextIndex(), 12);
    EXPECT_EQ(f.lblShowing->Caption(), "10 to 12");
    EXPECT_FALSE(f.CmdStop->Visible());
    EXPECT_TRUE(f.CmdClose->Enabled());
    // The slots keep their own files (the page started at 9).
    EXPECT_EQ(f.fileOfSlot(0), 9);
    EXPECT_EQ(f.fileOfSlot(1), 10);
    click(f.picPreview[0]);
    EXPECT_FALSE(frmThumbnail::isLoaded());
    EXPECT_EQ(frm().Caption(), "Corvala - [C:\\Pics\\f09.bmp]");
}

TEST_F(ThumbTest, UnreadableFilesOkFillsAnEmptyThumbnailCancelEndsThePage)
{
    listOf(12);
    machine.writeFile("C:\\Pics\\f02.bmp", "text named like a picture");
    machine.writeFile("C:\\Pics\\f03.bmp", "");
    QByteArray jpeg;
    {
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(Qt::red);
        QBuffer buf(&jpeg);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPEG");
    }
    list(4, QString());
    gThumbFile[4] = "C:\\Pics\\cut.jpg";
    machine.writeFile(gThumbFile[4], jpeg.left(jpeg.size() / 3));
    gThumbFile[5] = "C:\\Pics\\gone.bmp"; // deleted after listing
    for (int i = 0; i < 4; ++i)
        UiSeams::answerMsgBox(ui::kOK);
    frmThumbnail& f = open();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 4u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, unreadable("C:\\Pics\\f02.bmp", "Invalid picture"));
    EXPECT_EQ(UiSeams::msgBoxes()[3].prompt, unreadable("C:\\Pics\\gone.bmp", "File not found"));
    EXPECT_EQ(visibleSlots(), 9);
    EXPECT_EQ(f.lblShowing->Caption(), "1 to 9");
    for (int n : {2, 3, 5}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(f.thumbWidth(n), 165);
        EXPECT_EQ(f.thumbHeight(n), 125);
        EXPECT_EQ(f.picPreview[n]->Width(), 158);
        EXPECT_EQ(f.picPreview[n]->Height(), 120);
        // Nothing of another picture is left in the slot: all of it is the scratch background.
        const QImage shown = f.picPreview[n]->Picture().copy(0, 0, 158, 120);
        EXPECT_EQ(shown.pixel(0, 0), shown.pixel(157, 119));
        EXPECT_EQ(shown.pixel(0, 0), shown.pixel(80, 60));
    }

    // Cancel on the next page: "Canceled..." and the paging goes on from the old index.
    machine.writeFile("C:\\Pics\\f10.bmp", "text");
    UiSeams::answerMsgBox(ui::kCancel);
    click(f.CmdNext);
    EXPECT_EQ(f.lblShowing->Caption(), "Canceled...");
    EXPECT_EQ(f.nextIndex(), 9);
    EXPECT_EQ(visibleSlots(), 1);
    EXPECT_EQ(f.fileOfSlot(0), 9);
    EXPECT_TRUE(f.CmdNext->Enabled());
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdNext);
    EXPECT_EQ(f.lblShowing->Caption(), "10 to 12");
}

TEST_F(ThumbTest, ActivationFillsTheLabelsAndAnEmptyEntryEndsThePage)
{
    machine.writeFile("C:\\Pics\\a.jpg", QByteArray(1000, 'a'));
    machine.writeFile("C:\\Pics\\b.jpg", QByteArray(2000, 'b'));
    machine.writeFile("C:\\Pics\\c.jpg", QByteArray(500, 'c'));
    list(0, "C:\\Pics\\a.jpg");
    list(1, "C:\\Pics\\b.jpg");
    list(2, "C:\\Pics\\c.jpg");
    gThumbSource = "C:\\Pics\\";
    for (int i = 0; i < 3; ++i)
        UiSeams::answerMsgBox(ui::kOK);
    frmThumbnail& f = open();
    EXPECT_EQ(f.Caption(), "Corvala - [Thumbnail Browser]");
    EXPECT_EQ(f.lblNumFiles->Caption(), "3");
    EXPECT_EQ(f.lblTotalSize->Caption(), "3,500");
    EXPECT_EQ(f.lblInfo->Caption(), "C:\\Pics\\");
    EXPECT_EQ(f.lblInfo->ToolTipText(), "Click here to show full path.");
    EXPECT_EQ(f.lblHotspotMsg->Caption(), "Left-click an image to open file, right-click an image for popup menu...");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    UiSeams::answerMsgBox(ui::kOK);
    click(f.lblInfo);
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Corvala is browsing thumbnails in the folder:\r\n\r\nC:\\Pics\\");

    // An empty entry in the middle ends the page there.
    f.Unload();
    listOf(6);
    gThumbFile[3].clear();
    frmThumbnail& g = open();
    EXPECT_EQ(visibleSlots(), 3);
    EXPECT_EQ(g.lblShowing->Caption(), "1 to 4");
}

TEST_F(ThumbTest, BrowseCancelledLeavesAnEmptyBrowser)
{
    listOf(3);
    frmThumbnail& f = open();
    UiSeams::answerModalForm(QStringLiteral("frmThumbFolder"), [](ui::Form& c) { click(static_cast<frmThumbFolder&>(c).CmdCancel); });
    click(f.CmdBrowse);
    EXPECT_EQ(visibleSlots(), 0);
    EXPECT_EQ(f.lblShowing->Caption(), "None");
    EXPECT_EQ(f.lblNumFiles->Caption(), "0");
    EXPECT_EQ(f.lblTotalSize->Caption(), "0");
    EXPECT_EQ(f.lblInfo->Caption(), "No images are selected...");
    EXPECT_FALSE(f.lblHotspotMsg->Visible());
    EXPECT_TRUE(gThumbSource.isEmpty());
    UiSeams::answerMsgBox(ui::kOK);
    f.lblHotspotMsg->setVisible(true);
    click(f.lblHotspotMsg);
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Nothing is shown, click the Select or Browse button to choose thumbnail images...");

    // Select with OK builds the selection's pages.
    UiSeams::answerModalForm(QStringLiteral("frmThumbSelect"), [](ui::Form& c) {
        auto& s = static_cast<frmThumbSelect&>(c);
        s.Dir1->setPath("C:\\Pics");
        click(s.CmdAll);
        click(s.CmdOK);
    });
    click(f.CmdSelect);
    EXPECT_TRUE(gThumbSource.isEmpty());
    EXPECT_EQ(visibleSlots(), 3);
    EXPECT_EQ(f.lblInfo->Caption(), "Corvala is showing thumbnails of selected files...");
}

TEST_F(ThumbTest, CloseShowsTheMainWindowOnTopAgain)
{
    listOf(2);
    setTopmost(true, false);
    frmThumbnail& f = open();
    EXPECT_FALSE(frm().Visible());
    QTest::keyClick(&f, Qt::Key_Return); // Close is the default button
    EXPECT_FALSE(frmThumbnail::isLoaded());
    EXPECT_TRUE(frm().Visible());
    EXPECT_TRUE(frm().TopMost());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// Keys as a person types them reach the control that has the focus. The browser opens with
// the focus where Enter closes it, as Esc does, with or without the paging buttons; the keypad's
// Enter too. Select Files never opens.
TEST_F(ThumbTest, EnterOrEscOnTheOpenedBrowserClosesIt)
{
    struct Case {
        int count;
        Qt::Key key;
    } cases[] = {{2, Qt::Key_Return}, {2, Qt::Key_Enter}, {2, Qt::Key_Escape}, {12, Qt::Key_Return}, {12, Qt::Key_Escape}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " files, key " << c.key);
        listOf(c.count);
        frmThumbnail& f = open();
        ASSERT_EQ(f.lblShowing->Caption(), "1 to " + QString::number(qMin(c.count, 9)));
        QWidget* focus = f.focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, c.key);
        EXPECT_FALSE(frmThumbnail::isLoaded());
        EXPECT_FALSE(ui::isLoaded<frmThumbSelect>());
        EXPECT_TRUE(frm().Visible());
        EXPECT_TRUE(UiSeams::msgBoxes().empty());
    }
}

// While a page builds, Enter and Esc do nothing (Close is disabled), nor do they press Stop;
// the button that had the focus has it again when the page is done, and Enter presses it.
TEST_F(ThumbTest, KeysWhileAPageBuildsLeaveItAndTheFocusComesBack)
{
    listOf(12);
    machine.writeFile("C:\\Pics\\f10.bmp", "not a picture");
    frmThumbnail& f = open();
    int boxes = 0;
    {
        BoxHook hook([&](const ui::MsgBoxRequest&) {
            ++boxes;
            for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
                QWidget* focus = f.focusWidget();
                QTest::keyClick(focus ? focus : static_cast<QWidget*>(&f), k);
            }
            EXPECT_TRUE(frmThumbnail::isLoaded());
            EXPECT_TRUE(f.CmdStop->Enabled()); // not stopped
            return int(ui::kOK);
        });
        click(f.CmdNext); // the page of files 10 to 12, the eleventh unreadable
    }
    EXPECT_EQ(boxes, 1);
    ASSERT_TRUE(frmThumbnail::isLoaded());
    EXPECT_EQ(f.lblShowing->Caption(), "10 to 12");
    EXPECT_EQ(visibleSlots(), 3);
    // Enter goes to Next again: the first page.
    QTest::keyClick(f.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f.lblShowing->Caption(), "1 to 9");
    QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(frmThumbnail::isLoaded());
    EXPECT_TRUE(frm().Visible());
}

// While a page builds the browser reads what the person does: Esc and Enter do nothing, a click
// on a thumbnail already drawn opens nothing (the hourglass shows), and Stop ends the page at
// its next check; none of it waits to act once the page is done.
TEST_F(ThumbTest, InputWhileAPageBuildsActsThenNotAfterwards)
{
    listOf(12);
    frmThumbnail& f = open();
    const QString current = gCurrentImage;
    bool acted = false;
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (acted || !f.picPreview[0]->Visible() || f.CmdClose->Enabled())
            return;
        acted = true;
        for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Return}) {
            QWidget* focus = f.focusWidget();
            QTest::keyClick(focus ? focus : static_cast<QWidget*>(&f), k);
        }
        click(f.picPreview[0]);
        click(f.CmdStop);
    });
    during.start();
    click(f.CmdNext); // the page of files 10 to 12
    during.stop();
    ASSERT_TRUE(acted);
    QTest::qWait(20);
    ASSERT_TRUE(frmThumbnail::isLoaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(gCurrentImage, current);
    EXPECT_LT(visibleSlots(), 3); // stopped before the page was full
    EXPECT_TRUE(f.CmdClose->Enabled());
}

TEST_F(ThumbTest, PopupNamesTheFileAndOffersGifOnlyForGifs)
{
    const QString longGif = "C:\\Pics\\" + QString(56, 'g') + ".gif"; // 60 characters of name
    machine.writeFile(longGif, gifFile("GIF89a"));
    list(0, longGif);
    list(1, picture("C:\\Pics\\b.jpg", 30, 20, "JPEG"));
    frmThumbnail& f = open();
    UiSeams::answerPopup();
    click(f.picPreview[0], Qt::RightButton);
    UiSeams::answerPopup();
    QTest::mouseClick(f.picHoldPreview[1], Qt::RightButton, {}, QPoint(1, 1)); // the frame outside the thumbnail
    QTest::mouseClick(f.picHoldPreview[5], Qt::RightButton);                   // an empty frame: nothing
    ASSERT_EQ(UiSeams::popups().size(), 2u);
    const QStringList gif = UiSeams::popups()[0].captions;
    EXPECT_EQ(gif.value(2), "&Open Image \"..." + QString(46, 'g') + ".gif\"");
    EXPECT_TRUE(gif.contains("»»  &View Animated GIF  ««"));
    EXPECT_EQ(UiSeams::popups()[0].defaultItem, "mnuCloseMenu");
    const QStringList jpg = UiSeams::popups()[1].captions;
    EXPECT_EQ(jpg.value(2), "&Open Image \"...b.jpg\"");
    EXPECT_FALSE(jpg.contains("»»  &View Animated GIF  ««"));
    EXPECT_TRUE(jpg.contains("»»  Vie&w Image  ««"));

    // Open Image from the popup opens the picture.
    UiSeams::answerPopup(QStringLiteral("mnuOpenImage"));
    click(f.picPreview[1], Qt::RightButton);
    EXPECT_FALSE(frmThumbnail::isLoaded());
    EXPECT_EQ(gCurrentImage, "C:\\Pics\\b.jpg");
}

// With "View images full screen" on, a picture opened from the browser shows in the main
// window's full view: the view belongs to the main window, not to the browser, which stands
// alone and closes.
TEST_F(ThumbTest, APictureOpenedFullScreenIsViewedOverTheMainWindow)
{
    listOf(2);
    gViewFullScreen = True;
    struct Road {
        const char* name;
        std::function<void(frmThumbnail&)> open;
    } roads[] = {
        {"click", [](frmThumbnail& f) { click(f.picPreview[1]); }},
        {"Open Image", [](frmThumbnail& f) {
             UiSeams::answerPopup(QStringLiteral("mnuOpenImage"));
             click(f.picPreview[1], Qt::RightButton);
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ui::Form* owner = nullptr;
        bool mainShown = false;
        UiSeams::answerModalForm(QStringLiteral("FullViewFrm"), [&](ui::Form& v) {
            owner = v.OwnerOnScreen();
            mainShown = frm().Visible();
            v.Unload();
        });
        road.open(open());
        EXPECT_TRUE(mainShown);
        EXPECT_EQ(owner, &frm());
        EXPECT_FALSE(frmThumbnail::isLoaded());
        EXPECT_EQ(gCurrentImage, "C:\\Pics\\f01.bmp");
    }
}

// Each box of the browser belongs to a window on the screen as it shows, so that minimising
// that window takes the box along and OK leaves the window in sight. A thumbnail whose file no
// longer opens is reported after the browser has gone out of sight: its box belongs to the
// main window, which has taken the browser's place again.
TEST_F(ThumbTest, EachBoxBelongsToAWindowOnTheScreen)
{
    const struct {
        const char* road;
        const char* owner;
        std::function<void(frmThumbnail&)> act; // nullptr: the box comes as the page fills
    } roads[] = {
        {"an unreadable thumbnail", "frmThumbnail", nullptr},
        {"Show Image Information", "frmThumbnail",
         [](frmThumbnail& f) {
             UiSeams::answerPopup(QStringLiteral("mnuShowInfo"));
             click(f.picPreview[0], Qt::RightButton);
         }},
        {"the hint line clicked", "frmThumbnail", [](frmThumbnail& f) { click(f.lblHotspotMsg->widget()); }},
        {"a picture gone bad since its thumbnail", "MainViewFrm",
         [this](frmThumbnail& f) {
             machine.writeFile("C:\\Pics\\f00.bmp", "no longer a picture");
             click(f.picPreview[0]);
         }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        listOf(1);
        if (!r.act)
            machine.writeFile("C:\\Pics\\f00.bmp", "text named like a picture");
        QStringList owners;
        BoxHook hook([&](const ui::MsgBoxRequest& b) {
            owners << (!b.owner ? "none" : b.owner->Visible() ? b.owner->Name() : b.owner->Name() + " (hidden)");
            return int(ui::kOK);
        });
        frmThumbnail& f = open();
        if (r.act) {
            ASSERT_TRUE(owners.isEmpty()) << owners.join(", ").toStdString();
            r.act(f);
        }
        EXPECT_EQ(owners.join(", ").toStdString(), r.owner);
        if (frmThumbnail::isLoaded())
            f.Unload();
        UiSeams::reset();
    }
}

TEST_F(ThumbTest, ShowImageInformationPrintsThePicturesOwnSize)
{
    const QString p = picture("C:\\Pics\\photo.jpg", 640, 480, "JPEG");
    list(0, p);
    frmThumbnail& f = open();
    UiSeams::answerPopup(QStringLiteral("mnuShowInfo"));
    UiSeams::answerMsgBox(ui::kOK);
    click(f.picPreview[0], Qt::RightButton);
    ASSERT_FALSE(UiSeams::msgBoxes().empty());
    const auto& box = UiSeams::msgBoxes().back();
    EXPECT_EQ(box.title, "Corvala - [Image Information]");
    EXPECT_EQ(box.buttons, ui::kInformation);
    const QStringList lines = box.prompt.split("\r\n");
    ASSERT_EQ(lines.size(), 14);
    const QString size = platform::Format(double(platform::FileLen(p)), "###,##0");
    EXPECT_EQ(lines.mid(0, 13 - 1), (QStringList{"Image Information:", "", p, "_____________________", "", "Image Size:  (pixels)", "",
                                                 "Width = 640", "Height = 480", "_____________________", "",
                                                 "File size = " + size + " bytes"}));
    EXPECT_TRUE(lines[12].startsWith("File date and time = "));
    EXPECT_NE(lines[12], "File date and time = Unknown...");
    EXPECT_EQ(lines[13], "File type = JPEG (.JPG, .JIF, .JPE or .JPEG)");
}

TEST_F(ThumbTest, AnimatedGifNeedsTheGif89aSignatureInAnyCase)
{
    machine.writeFile("C:\\Pics\\old.gif", gifFile("GIF87a"));
    machine.writeFile("C:\\Pics\\new.gif", gifFile("gif89a"));
    list(0, "C:\\Pics\\old.gif");
    list(1, "C:\\Pics\\new.gif");
    UiSeams::answerMsgBox(ui::kOK); // the picture reader takes only the upper-case signature
    frmThumbnail& f = open();
    UiSeams::answerPopup(QStringLiteral("mnuViewAnimatedGIF"));
    UiSeams::answerMsgBox(ui::kOK);
    click(f.picPreview[0], Qt::RightButton);
    ASSERT_EQ(UiSeams::msgBoxes().size(), 2u);
    EXPECT_EQ(UiSeams::msgBoxes()[1].prompt, "The current file is not in the GIF89a format, unable to animate...");
    EXPECT_EQ(UiSeams::msgBoxes()[1].buttons, 16448);
    EXPECT_EQ(UiSeams::msgBoxes()[1].context, 1330);

    bool playing = false;
    UiSeams::answerPopup(QStringLiteral("mnuViewAnimatedGIF"));
    UiSeams::answerModalForm(QStringLiteral("FullViewFrm"), [&](ui::Form& v) {
        playing = gFullViewIsGif && gFullViewImage == "C:\\Pics\\new.gif";
        v.Unload();
    });
    click(f.picPreview[1], Qt::RightButton);
    EXPECT_TRUE(playing);
    EXPECT_EQ(gFullViewIsGif, False);
    EXPECT_EQ(visibleSlots(), 2); // the page was not rebuilt
}

TEST_F(ThumbTest, DroppedFilesReplaceTheList)
{
    listOf(2);
    frmThumbnail& f = open();
    machine.makeDir("C:\\Drop\\Folder");
    machine.writeFile("C:\\Drop\\scan.tif", "II*\0");
    const QString target = picture("C:\\Drop\\target.bmp", 33, 20);
    corvtest::LnkBuilder lnk;
    lnk.localBase = "C:\\Drop\\target.bmp";
    machine.writeFile("C:\\Drop\\photo.lnk", lnk.build());
    UiSeams::answerMsgBox(ui::kOK); // the folder
    UiSeams::answerMsgBox(ui::kOK); // the .TIF
    dropOn(f.picHoldPreview[4], {"C:\\Drop\\Folder", "C:\\Drop\\scan.tif", "C:\\Drop\\photo.lnk"});
    EXPECT_EQ(gThumbCount, 3);
    EXPECT_EQ(gThumbFile[2], target);
    EXPECT_TRUE(gThumbSource.isEmpty());
    EXPECT_EQ(f.lblInfo->Caption(), "Corvala is showing thumbnails of selected files...");
    EXPECT_EQ(visibleSlots(), 3);
    EXPECT_EQ(f.thumbWidth(2), 33);

    struct Case {
        int slot;
        QString message;
    } cases[] = {
        {0, "A folder was selected instead of an image file, unable to show information and/or view the folder:\r\n\r\nC:\\Drop\\Folder"},
        {1, "The selected file type (.TIF) is not supported by Corvala, unable to show information and/or open:\r\n\r\nC:\\Drop\\scan.tif"},
    };
    for (const Case& c : cases) {
        UiSeams::answerMsgBox(ui::kOK);
        click(f.picPreview[c.slot]);
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, c.message);
        EXPECT_TRUE(frmThumbnail::isLoaded());
    }

    // More than 5000: the first 5000 stay.
    QStringList many;
    for (int i = 0; i < 6000; ++i)
        many << QStringLiteral("C:\\Many\\m%1.jpg").arg(i);
    UiSeams::answerMsgBox(ui::kOK);      // the limit
    UiSeams::answerMsgBox(ui::kCancel);  // the first missing file ends the page
    dropOn(f.picPreview[0], many);
    EXPECT_EQ(UiSeams::msgBoxes()[UiSeams::msgBoxes().size() - 2].prompt,
              "You may not select any more than 5,000 thumbnails at one time, maximum has been reached...");
    EXPECT_EQ(UiSeams::msgBoxes()[UiSeams::msgBoxes().size() - 2].buttons, ui::kExclamation);
    EXPECT_EQ(gThumbCount, 5000);
    EXPECT_EQ(gThumbFile[4999], "C:\\Many\\m4999.jpg");
    EXPECT_EQ(f.lblNumFiles->Caption(), "5000");
}

TEST_F(ThumbTest, TheHintNamesTheFileUnderThePointer)
{
    const QString a = picture("C:\\Pics\\SUB\\A.BMP", 32, 8);
    list(0, a);
    gThumbSource = "C:\\Pics\\";
    frmThumbnail& f = open();
    const QString size = platform::Format(double(platform::FileLen(a)), "###,###");
    QTest::mouseMove(f.picPreview[0], QPoint(2, 2));
    EXPECT_EQ(f.lblHotspotMsg->Caption(), "SUB\\A.BMP (" + size + " bytes)");
    QTest::mouseMove(f.CmdBrowse, QPoint(3, 3));
    EXPECT_EQ(f.lblHotspotMsg->Caption(), "Select a folder to browse...");
}

} // namespace

namespace {

using namespace mwtest;

class HandOverTest : public ShownWindowTest {};

TEST_F(HandOverTest, TheThumbnailCommandsHideTheMainWindowForTheBrowser)
{
    for (int i = 0; i < 3; ++i)
        picture(QStringLiteral("C:\\Pics\\p%1.bmp").arg(i), 30, 20);
    struct Case {
        const char* chooser;
        QString info;
    } cases[] = {{"frmThumbFolder", "C:\\Pics\\"}, {"frmThumbSelect", "Corvala is showing thumbnails of selected files..."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chooser);
        UiSeams::answerModalForm(QString::fromLatin1(c.chooser), [](ui::Form& form) {
            if (auto* f = dynamic_cast<frmThumbFolder*>(&form)) {
                f->Dir1->setPath("C:\\Pics");
                QTest::mouseClick(f->CmdOK, Qt::LeftButton);
            } else {
                auto& s = static_cast<frmThumbSelect&>(form);
                s.Dir1->setPath("C:\\Pics");
                QTest::mouseClick(s.CmdAll, Qt::LeftButton);
                QTest::mouseClick(s.CmdOK, Qt::LeftButton);
            }
        });
        if (QString::fromLatin1(c.chooser) == "frmThumbFolder")
            frm().mnuThumbnailBrowse->fireClick();
        else
            frm().mnuThumbnailSelect->fireClick();
        ASSERT_TRUE(frmThumbnail::isLoaded());
        frmThumbnail& t = frmThumbnail::instance();
        EXPECT_TRUE(t.Visible());
        EXPECT_FALSE(frm().Visible());
        EXPECT_EQ(t.lblInfo->Caption(), c.info);
        EXPECT_EQ(t.lblShowing->Caption(), "1 to 3");
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        QTest::mouseClick(t.CmdClose, Qt::LeftButton);
        EXPECT_FALSE(frmThumbnail::isLoaded());
        EXPECT_TRUE(frm().Visible());
    }
}

} // namespace
