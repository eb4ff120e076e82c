// Options menu: Full Screen View, View Animated GIF, Image Information and Topmost Window.
#include "test_launch_support.h"

#include "mainwindow/ImageInfo.h"

#include <QLocale>

namespace mwtest {
namespace {

// Runs the Options menu commands on the main window and checks what each one shows and the state
// it leaves. open() loads a picture through the command line; the tests then mostly call the menu
// handlers directly. Message boxes and the modal view open inside those calls, so their answers
// are queued beforehand. The view is told what to show through globals, which expectView() copies
// while the view is up. A rule checked throughout is that the main window gives up its topmost
// place while a box or view is open and takes it back afterwards.
class ViewTest : public ShownWindowTest {
protected:
    // Shows a picture as the current one, as a command line would.
    void open(const QString& path)
    {
        // Windows from an earlier picture go first, so the command line is taken up by a newly
        // loaded main window.
        ui::destroyAllForms();
        gCommandLine = path;
        // A failed ASSERT in a helper only leaves the helper: the calling test carries on, and its
        // later failures may just be consequences of this one.
        ASSERT_TRUE(loads());
        ASSERT_EQ(gCurrentImage, path);
    }
    // A 1 x 1 GIF whose first six bytes are the given header.
    QString gif(const QString& path, const QByteArray& header)
    {
        QByteArray bytes = QByteArray::fromHex("474946383961010001008000"
                                               "00ff000000000021f904000000"
                                               "00002c00000000010001000002024401003b");
        // The header given must itself be six bytes long, as a shorter or longer one would shift
        // all the bytes after it.
        bytes.replace(0, 6, header);
        machine.writeFile(path, bytes);
        return path;
    }
    // Expects the full-screen view and notes what it was asked to show.
    struct ViewSeen {
        // The starting values differ from what the tests expect, so a view that never opens fails
        // the checks instead of passing by chance.
        bool shown = false;
        QString image;
        qint16 isShow = -2, isGif = -2;
        bool mainTopmost = true;
    };
    std::shared_ptr<ViewSeen> expectView()
    {
        // The record is shared between the caller and the handler, which runs only later, when the
        // command opens the view; a local variable would be gone by then.
        auto seen = std::make_shared<ViewSeen>();
        UiSeams::answerModalForm(QStringLiteral("FullViewFrm"), [this, seen](ui::Form& f) {
            *seen = {true, gFullViewImage, gFullViewIsShow, gFullViewIsGif, frm().TopMost()};
            // Unloading the form ends the modal view and lets the menu command return.
            f.Unload();
        });
        return seen;
    }
};

TEST_F(ViewTest, WithoutAPictureEachCommandSaysSoOnTop)
{
    struct Case {
        void (MainViewFrm::*command)();
        const char* text;
    } cases[] = {
        {&MainViewFrm::mnuFullScreen_Click, "An image has not been opened yet, unable to view full screen..."},
        {&MainViewFrm::mnuAnimatedGIF_Click, "An image has not been opened yet, unable to view animated gif..."},
        {&MainViewFrm::mnuImageSize_Click, "An image has not been opened yet, unable to view image information..."},
    };
    for (const Case& c : cases) {
        // Topmost is switched on anew for each command, so that the probe can see it off during
        // the box and the check after the call can see it back on.
        setTopmost(true, true);
        UiSeams::answerMsgBox(ui::kOK);
        // The probe must exist before the command runs, and each case gets its own, so exactly one
        // box is expected in it.
        DialogProbe probe;
        (frm().*c.command)();
        ASSERT_EQ(probe.seen.size(), 1u);
        EXPECT_EQ(probe.seen[0].what, c.text);
        EXPECT_FALSE(probe.seen[0].mainTopmost);
        EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kInformation);
        EXPECT_TRUE(frm().TopMost());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
}

TEST_F(ViewTest, BusyPictureCommandsDoNothingButTopmostStillToggles)
{
    // With a playable GIF open, each of the three commands has something to show, so only the busy
    // pointer can be what holds them back.
    open(gif("C:\\Pics\\a.gif", "GIF89a"));
    ui::Screen::setMousePointer(ui::kHourglass);
    frm().mnuFullScreen_Click();
    frm().mnuAnimatedGIF_Click();
    frm().mnuImageSize_Click();
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
    EXPECT_TRUE(UiSeams::modalForms().empty());

    // The starting state is read, not assumed. Two clicks cover both directions, and after each
    // the menu tick, gTopMostWindow and the window itself must agree.
    const bool checked = frm().mnuTopmost->Checked();
    frm().mnuTopmost->Click();
    EXPECT_NE(frm().mnuTopmost->Checked(), checked);
    EXPECT_EQ(gTopMostWindow, frm().mnuTopmost->Checked() ? True : False);
    EXPECT_EQ(frm().TopMost(), !checked);
    EXPECT_NE(gApiResult, 0);
    frm().mnuTopmost->Click();
    EXPECT_EQ(frm().mnuTopmost->Checked(), checked);
    EXPECT_EQ(gTopMostWindow, checked ? True : False);
    EXPECT_EQ(frm().TopMost(), checked);
}

TEST_F(ViewTest, FullScreenShowsTheCurrentPictureAndErasesTheSelection)
{
    open(picture("C:\\Pics\\a.bmp", 40, 30));
    setTopmost(true, true);
    // A selection is made by hand: the corners, then the outline drawn into the picture, then the
    // flag that says it is there.
    frm().mSelStartX = 15;
    frm().mSelStartY = 15;
    frm().mSelEndX = 300;
    frm().mSelEndY = 300;
    // Taken before the outline is drawn. A QImage copy keeps its own pixels when the original is
    // painted on, so it can prove later that the outline was fully erased.
    const QImage clean = frm().MainImage->Image();
    frm().DrawLine(15, 15, 300, 300);
    frm().mSelectionDrawn = true;
    // Set to the wrong value on purpose: the view must see False, which shows that the command
    // sets the flag itself.
    gFullViewIsShow = True;
    auto seen = expectView();
    frm().mnuFullScreen_Click();
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->image, "C:\\Pics\\a.bmp");
    EXPECT_EQ(seen->isShow, False);
    EXPECT_FALSE(seen->mainTopmost);
    EXPECT_FALSE(frm().mSelectionDrawn);
    EXPECT_EQ(frm().MainImage->Image(), clean);
    EXPECT_TRUE(frm().TopMost());
}

TEST_F(ViewTest, AnimatedGifChecksNameAndHeader)
{
    const QString notGif = QStringLiteral("The current image is not a .GIF file, unable to animate...");
    const QString not89a = QStringLiteral("The current file is not in the GIF89a format, unable to animate...");
    const QString anyway = QStringLiteral("Unable to determine format of this GIF file, will attempt to animate anyway.");
    // The ending of the name is checked first, then the header, both without regard to case.
    // GIF87a is refused with a box, while a file too short to hold a header gets a box and is
    // tried anyway.
    struct Case {
        const char* path;
        QByteArray header;      // "" : a two-byte file
        QString message;        // "" none
        bool plays;
    } cases[] = {
        {"C:\\Pics\\lower.gif", "gif89a", "", true},
        {"C:\\Pics\\upper.GIF", "GIF89a", "", true},
        {"C:\\Pics\\old.gif", "GIF87a", not89a, false},
        {"C:\\Pics\\short.GIF", "", anyway, true},
        {"C:\\Pics\\still.bmp", "BM", notGif, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromLatin1(c.path);
        // Each file starts as a picture that loads, because open() expects it to become the
        // current one. The header under test is written afterwards, so the command has to read the
        // file again. "BM" only marks the case that stays a real bitmap.
        if (c.header == "BM")
            picture(path, 8, 8);
        else
            gif(path, "GIF89a");
        open(path);
        // The file as the command finds it.
        if (c.header.isEmpty())
            machine.writeFile(path, "GI");
        else if (c.header != "BM")
            gif(path, c.header);
        setTopmost(true, true);
        if (!c.message.isEmpty())
            UiSeams::answerMsgBox(ui::kOK);
        // Stays null for the refused files and the two-byte one; only the branch for files that
        // play reads it.
        std::shared_ptr<ViewSeen> seen;
        if (c.plays && !c.header.isEmpty())
            seen = expectView();
        if (c.header.isEmpty())
            UiSeams::answerMsgBox(ui::kOK); // the view cannot show two bytes and says so
        // The list also holds the boxes of earlier cases, so this is the index of the first new
        // one. For short.GIF the format warning is at before and the view's own error at before +
        // 1.
        const size_t before = UiSeams::msgBoxes().size();
        frm().mnuAnimatedGIF_Click();
        if (!c.message.isEmpty()) {
            ASSERT_GT(UiSeams::msgBoxes().size(), before);
            const auto& box = UiSeams::msgBoxes()[before];
            // Only the beginning is compared, since the text for the short file goes on with the
            // read error; that one is compared in full below.
            EXPECT_TRUE(box.prompt.startsWith(c.message)) << box.prompt.toStdString();
            if (c.message == not89a) {
                EXPECT_EQ(box.buttons, ui::kInformation + ui::kMsgBoxHelpButton);
                EXPECT_EQ(box.context, 1330);
            }
            if (c.message == anyway)
                EXPECT_EQ(box.prompt, anyway + "\r\n\r\n" + platform::errorText(platform::err::InputPastEnd) + "...");
        }
        if (c.header.isEmpty()) {
            ASSERT_EQ(UiSeams::msgBoxes().size(), before + 2);
            EXPECT_TRUE(UiSeams::msgBoxes()[before + 1].prompt.startsWith("Unable to view image:"));
            // No view was recorded for this file, so the global itself shows that the command went
            // on to the view.
            EXPECT_EQ(gFullViewImage, path);
        } else if (c.plays) {
            EXPECT_TRUE(seen->shown);
            EXPECT_EQ(seen->isGif, True);
            EXPECT_EQ(seen->isShow, False);
            EXPECT_EQ(seen->image, path);
        }
        // Holds for refused files as well as played ones: a flag left on would make the next
        // full-screen view take its picture for an animation.
        EXPECT_EQ(gFullViewIsGif, False);
        EXPECT_TRUE(frm().TopMost());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        // An answer left in the queue would be taken by a box of the next case, so each case must
        // use up its own.
        UiSeams::verifyAllAnswered();
    }
}

TEST_F(ViewTest, ImageInformationBox)
{
    open(picture("C:\\Pics\\wide.bmp", 640, 480));
    setTopmost(true, true);
    UiSeams::answerMsgBox(ui::kOK);
    DialogProbe probe;
    frm().mnuImageSize_Click();
    const auto& box = UiSeams::msgBoxes().back();
    EXPECT_EQ(box.title, "Corvala - [Image Information]");
    EXPECT_EQ(box.buttons, ui::kInformation + ui::kMsgBoxHelpButton);
    EXPECT_EQ(box.context, 280);
    EXPECT_FALSE(probe.seen.at(0).mainTopmost);
    // Size and date are read from the file on the host, so the expected text follows the file as
    // written and not fixed figures.
    const qint64 size = QFileInfo(machine.host("C:\\Pics\\wide.bmp")).size();
    const QString date =
        QLocale::system().toString(QFileInfo(machine.host("C:\\Pics\\wide.bmp")).lastModified(), QLocale::ShortFormat);
    const QString line = "_____________________";
    EXPECT_EQ(box.prompt, "Current Image File:\r\n\r\nC:\\Pics\\wide.bmp\r\n" + line +
                              "\r\n\r\nImage Size:  (pixels)\r\n\r\nWidth = 640\r\nHeight = 480\r\n" + line +
                              "\r\n\r\nFile size = " + platform::Format(double(size), "###,##0") +
                              " bytes\r\nFile date and time = " + date + "\r\nFile type = Windows Bitmap (.BMP)");
    EXPECT_TRUE(frm().TopMost());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(ViewTest, ImageInformationOfMissingAndEmptyFiles)
{
    // This test opens no picture, so it sets the line breaks used in the text itself.
    gCrLf = "\r\n";
    gCrLfCrLf = "\r\n\r\n";
    const QString missing = ImageInformationText("C:\\Pics\\gone.bmp", 1, 1);
    // A file that is not there has an unknown size and date, whereas an empty one exists and
    // reports 0 bytes.
    EXPECT_TRUE(missing.contains("File size = Unknown...\r\nFile date and time = Unknown...\r\n"));
    machine.writeFile("C:\\Pics\\empty.bmp", "");
    EXPECT_TRUE(ImageInformationText("C:\\Pics\\empty.bmp", 1, 1).contains("File size = 0 bytes\r\n"));
}

TEST(ImageFileType, ByEnding)
{
    corvtest::TestMachine machine;
    // Only this file exists; the other types are told by name alone. Its first six bytes appear in
    // the text just as they are spelled, and "REST" must not. A GIF that cannot be read falls back
    // to its ending.
    machine.writeFile("C:\\p\\a.gif", "gIf89aREST");
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"C:\\p\\a.gif", "Graphics Interchange Format (gIf89a)"},
        {"C:\\p\\missing.GIF", "Graphics Interchange Format (.GIF)"},
        {"C:\\p\\a.jpeg", "JPEG (.JPG, .JIF, .JPE or .JPEG)"},
        {"C:\\p\\a.JPG", "JPEG (.JPG, .JIF, .JPE or .JPEG)"},
        {"C:\\p\\a.jif", "JPEG (.JPG, .JIF, .JPE or .JPEG)"},
        {"C:\\p\\a.jpe", "JPEG (.JPG, .JIF, .JPE or .JPEG)"},
        {"C:\\p\\a.wmf", "Windows Meta File (.WMF)"},
        {"C:\\p\\a.emf", "Enhanced Metafile (.EMF)"},
        {"C:\\p\\a.ico", "Windows Icon (.ICO)"},
        {"C:\\TEMP\\Untitled.BMP", "Windows Bitmap (.BMP)"},
        {"C:\\p\\a.dib", "Device Independent Bitmap (.DIB)"},
        {"C:\\p\\a.cur", "Mouse Cursor (.CUR)"},
        {"C:\\p\\a.tga", "RLE4 or RLE8 Compressed Bitmap (.RLE)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageFileTypeText(QString::fromLatin1(c.path)), c.type) << c.path;
}

} // namespace
} // namespace mwtest
