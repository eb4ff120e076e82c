// Files dropped on the main window: pictures, shortcuts, slide shows and the refusals.
#include "test_launch_support.h"

#include "LnkBuilder.h"
#include "app/SystemHelpers.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "slideshow/FullViewFrm.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace mwtest {
namespace {

// A shortcut file whose link info names an absolute target.
QByteArray shortcutTo(const QByteArray& target)
{
    corvtest::LnkBuilder b;
    // Only the target is set; the builder's other fields keep their defaults.
    b.localBase = target;
    return b.build();
}

// Every test starts with before.bmp dropped on the window, so a refused drop, which must keep that
// picture, can be told from one that replaced it.
class DropTest : public ShownWindowTest {
protected:
    void SetUp() override
    {
        ShownWindowTest::SetUp();
        before = picture("C:\\Pics\\before.bmp", 20, 20);
        drop({before});
        // A fatal failure in SetUp keeps the test body from running, so no test starts from the
        // wrong picture.
        ASSERT_EQ(gCurrentImage, before);
    }
    // Calls the drop handler directly with a copy effect and the left button. The tests that build
    // a QDropEvent cover the way from the window system to this handler.
    void drop(const QStringList& files)
    {
        ui::DataObject data{files};
        int effect = ui::kDropEffectCopy;
        frm().MainImage_OLEDragDrop(data, effect, ui::kLeftButton, 0, 100, 100);
    }
    // Writes a slide show of twelve header lines, then two quoted lines for each slide: its path
    // and an empty text. With no slides only the header is left, which is the empty show of the
    // refusal test. Paths go through Latin-1, so other characters would be lost.
    QString showFile(const QString& path, const QStringList& slides)
    {
        QByteArray text = "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n0\r\n\"\"\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
        for (const QString& s : slides)
            text += "\"" + s.toLatin1() + "\"\r\n\"\"\r\n";
        machine.writeFile(path, text);
        return path;
    }
    QString before;
};

TEST_F(DropTest, TheWindowTheFrameAndThePictureTakeDrops)
{
    const QString a = picture("C:\\Pics\\a.bmp", 30, 20);
    const QString b = picture("C:\\Pics\\b.bmp", 30, 20);
    const QString c = picture("C:\\Pics\\c.bmp", 30, 20);
    // Each widget gets a picture of its own, so a drop that one of them ignored would leave the
    // path of the one before and fail.
    struct Target {
        QWidget* widget;
        QString path;
    } targets[] = {{frm().client(), a}, {frm().picFrame, b}, {frm().MainImage, c}};
    for (const Target& t : targets) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(machine.host(t.path))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // event() is protected in QWidget but public in QObject. The call is virtual, so it still
        // reaches the widget's own handler.
        static_cast<QObject*>(t.widget)->event(&enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(t.widget)->event(&event); // as the window's drag handling delivers it
        EXPECT_EQ(gCurrentImage, t.path);
        EXPECT_EQ(frm().Caption(), "Corvala - [" + t.path + "]");
        EXPECT_EQ(gRecent1, t.path);
    }
}

TEST_F(DropTest, APictureBecomesTheCurrentPicture)
{
    const QString a = picture("C:\\Pics\\Sub\\a.bmp", 30, 20);
    const QString b = picture("C:\\Pics\\b.bmp", 30, 20);
    setTopmost(true, true);
    frm().hsbPict->setValue(0);
    drop({a, b, before}); // only the first counts
    EXPECT_EQ(gCurrentImage, a);
    EXPECT_EQ(gCurrentImageName, "a.bmp");
    // The drive's current folder follows the picture, here from the root of the drive's pictures
    // into Sub.
    EXPECT_EQ(platform::Drives::currentDir(QChar('C')), "C:\\Pics\\Sub");
    EXPECT_EQ(frm().MainImage->Picture().size(), QSize(30, 20));
    EXPECT_TRUE(frm().mnuFullScreen->Enabled());
    EXPECT_TRUE(frm().mnuEdit->Visible());
    EXPECT_TRUE(frm().picFrame->Visible());
    // Topmost was on before the drop, so it must be on again afterwards.
    EXPECT_TRUE(frm().TopMost());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

TEST_F(DropTest, AShortcutOpensItsTarget)
{
    const QString a = picture("C:\\Pics\\target.bmp", 30, 20);
    // The extension is in capitals here and in small letters in the other tests, so both spellings
    // have to be taken as a shortcut.
    machine.writeFile("C:\\Desk\\pic.LNK", shortcutTo("C:\\Pics\\target.bmp"));
    drop({"C:\\Desk\\pic.LNK"});
    EXPECT_EQ(gCurrentImage, a);
    // The caption and the recent list show the target, not the shortcut that was dropped.
    EXPECT_EQ(frm().Caption(), "Corvala - [C:\\Pics\\target.bmp]");
    EXPECT_EQ(gRecent1, a);
}

TEST_F(DropTest, RefusedDropsLeaveThePictureAsItWas)
{
    const QString noName =
        "An unexpected error occurred while getting filename that was dropped here, unable to open file...";
    const QString folder = "You may not drop a folder here, unable to open...";
    const QString import = " files must be imported into Corvala and then saved as a supported format first, unable to open:";
    machine.makeDir("C:\\Pics\\Folder");
    machine.writeFile("C:\\Desk\\folder.lnk", shortcutTo("C:\\Pics\\Folder"));
    machine.writeFile("C:\\Desk\\broken.lnk", "not a shortcut");
    machine.writeFile("C:\\Pics\\picture.pcx", "x");
    machine.writeFile("C:\\Pics\\picture.Tga", "x");
    showFile("C:\\Shows\\empty.cvq", {});
    // One row for each refusal. No file at all and an unreadable shortcut share a message, and a
    // folder is refused with or without its closing backslash and through a shortcut. The import
    // message gives the extension in capitals but the path as dropped: picture.Tga is reported as
    // .TGA, followed by C:\Pics\picture.Tga.
    struct Case {
        QStringList files;
        QString message;
    } cases[] = {
        {{}, noName},
        {{"C:\\Desk\\broken.lnk"}, noName},
        {{"C:\\Pics\\Folder"}, folder},
        {{"C:\\Pics\\Folder\\"}, folder},
        {{"C:\\Desk\\folder.lnk"}, folder},
        {{"C:\\Pics\\picture.pcx"}, ".PCX" + import + "\r\n\r\nC:\\Pics\\picture.pcx"},
        {{"C:\\Pics\\picture.Tga"}, ".TGA" + import + "\r\n\r\nC:\\Pics\\picture.Tga"},
        {{"C:\\Shows\\empty.cvq"}, "This slide show file does not contain any images, nothing to show..."},
    };
    for (const Case& c : cases) {
        // value(0) gives an empty string for the row without files, where indexing would run past
        // the end of the list.
        SCOPED_TRACE(c.files.value(0).toStdString());
        setTopmost(true, true);
        UiSeams::answerMsgBox(ui::kOK);
        // The probe has to exist before the drop, because it notes whether the main window was
        // topmost while the message was up. That moment is gone once drop() returns.
        DialogProbe probe;
        drop(c.files);
        // This has to stop the test, since back() on an empty list is undefined.
        ASSERT_FALSE(probe.seen.empty());
        EXPECT_EQ(probe.seen.back().what, c.message);
        // Topmost is off while the message shows, as the main window could otherwise cover it, and
        // is on again after the drop.
        EXPECT_FALSE(probe.seen.back().mainTopmost);
        EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kInformation);
        EXPECT_EQ(UiSeams::msgBoxes().back().title, "Corvala");
        EXPECT_EQ(gCurrentImage, before);
        EXPECT_EQ(frm().Caption(), "Corvala - [" + before + "]");
        EXPECT_TRUE(frm().TopMost());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        // An answer left over from this row would otherwise be taken by the next one.
        UiSeams::verifyAllAnswered();
    }
}

// Unlike the refusals above, this drop gets as far as loading the file, so the earlier picture is
// not kept: the current image becomes empty, the default picture shows and the picture menus are
// off again.
TEST_F(DropTest, AFileThatIsNoPictureLeavesTheDefaultPicture)
{
    machine.writeFile("C:\\Pics\\notes.txt", "just text");
    setTopmost(true, true);
    UiSeams::answerMsgBox(ui::kOK);
    drop({"C:\\Pics\\notes.txt"});
    const auto& box = UiSeams::msgBoxes().back();
    EXPECT_EQ(box.title, "Corvala - [Drag & Drop Error]");
    EXPECT_EQ(box.buttons, ui::kCritical);
    // Only the fixed start and end of the message are compared; the text between them is left
    // open.
    EXPECT_TRUE(box.prompt.startsWith(
        "Unable to display image, an unexpected error occurred during the drag and drop operation.\r\n\r\n"));
    EXPECT_TRUE(box.prompt.endsWith("..."));
    EXPECT_TRUE(gCurrentImage.isEmpty());
    EXPECT_EQ(frm().Caption(), "Corvala");
    EXPECT_EQ(frm().MainImage->Picture(), frm().ImageDefault->Picture());
    EXPECT_FALSE(frm().mnuFullScreen->Enabled());
    EXPECT_FALSE(frm().mnuEdit->Visible());
    EXPECT_TRUE(frm().picFrame->Visible());
    EXPECT_TRUE(frm().TopMost());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(DropTest, AnUnsavedPictureIsAskedAbout)
{
    const QString a = picture("C:\\Pics\\a.bmp", 30, 20);
    const QString question = "The current file has not been saved.\r\n\r\nDiscard changes and continue?";
    // No comes first and keeps the untitled picture; Yes then lets the same drop go on to a.bmp.
    for (int answer : {ui::kNo, ui::kYes}) {
        setTopmost(true, true);
        // A current image named Untitled.BMP in the temp folder is what counts as unsaved here; no
        // such picture has to be drawn. It is set again in each round because Yes replaces it.
        gCurrentImage = GetTempDir() + "Untitled.BMP";
        UiSeams::answerMsgBox(answer);
        drop({a});
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, question);
        EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kQuestion + ui::kYesNo);
        EXPECT_EQ(gCurrentImage, answer == ui::kNo ? GetTempDir() + "Untitled.BMP" : a);
        EXPECT_TRUE(frm().TopMost());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
}

TEST_F(DropTest, ViewFullScreenShowsTheDroppedPicture)
{
    const QString a = picture("C:\\Pics\\a.bmp", 30, 20);
    gViewFullScreen = True;
    QString shown;
    // The callback stands in for the user while the full view is up. It reads the image name at
    // that moment and unloads the form, so that drop() can return.
    UiSeams::answerModalForm("FullViewFrm", [&](ui::Form& f) {
        shown = gFullViewImage;
        f.Unload();
    });
    drop({a});
    EXPECT_EQ(shown, a);
}

TEST_F(DropTest, ASlideShowPlaysFromItsFolderAndKeepsThePicture)
{
    picture("C:\\Shows\\Pics\\one.bmp", 16, 16);
    picture("C:\\Shows\\Pics\\two.bmp", 16, 16);
    // Given as the dropped file, through a shortcut, and by a name relative to the current
    // folder (as a shortcut's target may be).
    showFile("C:\\Shows\\rel.cvq", {"Pics\\one.bmp", "Pics\\two.bmp"});
    machine.writeFile("C:\\Desk\\show.lnk", shortcutTo("C:\\Shows\\rel.cvq"));
    for (const QString& dropped : {QString("C:\\Shows\\rel.cvq"), QString("C:\\Desk\\show.lnk"), QString("Shows\\rel.cvq")}) {
        SCOPED_TRACE(dropped.toStdString());
        // The drop moves the current folder to C:\Shows. Without this reset the relative name of
        // the last round would mean C:\Shows\Shows\rel.cvq.
        platform::Drives::setCurrentDir("C:\\");
        setTopmost(true, true);
        // Both flags are cleared so that a later round cannot pass on what an earlier one set.
        gFullViewIsShow = False;
        gShowStartedDirect = False;
        drop({dropped});
        EXPECT_TRUE(UiSeams::msgBoxes().empty());
        // The slide keeps the relative path written in the show file, so it is found only because
        // the current folder becomes C:\Shows.
        EXPECT_EQ(gSlideFile[0], "Pics\\one.bmp");
        EXPECT_EQ(gFullViewIsShow, True);
        EXPECT_EQ(gShowStartedDirect, True);
        EXPECT_EQ(platform::Drives::currentDir(QChar('C')), "C:\\Shows");
        // Only the name changes to that of the show; the current image and the caption stay with
        // the picture.
        EXPECT_EQ(gCurrentImageName, "rel.cvq");
        EXPECT_TRUE(FullViewFrm::isLoaded());
        EXPECT_EQ(gCurrentImage, before);
        EXPECT_EQ(frm().Caption(), "Corvala - [" + before + "]");
        // The check above does not stop the round, so the form may be missing here. If it stayed
        // open, the next round would find it loaded whatever its drop did.
        if (FullViewFrm::isLoaded())
            FullViewFrm::instance().Unload();
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

// The desktop hands over host paths, written in any letter case (a file manager on a share, a
// list of names): each is the file its folders spell so.
TEST_F(DropTest, ANameDroppedInAnotherCaseIsTheFileItsFoldersSpell)
{
    const QString a = picture("C:\\Pics\\Sub\\a.bmp", 30, 20);
    picture("C:\\Shows\\Pics\\one.bmp", 16, 16);
    showFile("C:\\Shows\\rel.cvq", {"Pics\\one.bmp"});
    // The order of the rows matters: the first makes a.bmp the current picture, and the second, a
    // show, must leave it so.
    struct Case {
        QString dropped;
        QString picture;   // the current picture afterwards
        bool show;
    } cases[] = {
        {"C:\\PICS\\sub\\A.BMP", a, false},
        {"C:\\shows\\REL.CVQ", a, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped.toStdString());
        platform::Drives::setCurrentDir("C:\\");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(machine.host(c.dropped))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // These drops go through the widget's events rather than drop(), because the translation
        // from the host path is what is tested.
        static_cast<QObject*>(frm().MainImage)->event(&enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(frm().MainImage)->event(&event);
        EXPECT_TRUE(UiSeams::msgBoxes().empty());
        EXPECT_EQ(gCurrentImage, c.picture);
        EXPECT_EQ(FullViewFrm::isLoaded(), c.show);
        if (c.show) {
            // The name comes out as the folder spells it, rel.cvq, although REL.CVQ was dropped.
            EXPECT_EQ(gCurrentImageName, "rel.cvq");
            EXPECT_EQ(platform::Drives::currentDir(QChar('C')), "C:\\Shows");
            EXPECT_EQ(gSlideFile[0], "Pics\\one.bmp");
            // The show is closed here, so that a row added after this one starts without a full
            // view.
            FullViewFrm::instance().Unload();
        } else {
            EXPECT_EQ(gRecent1, a);
        }
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

} // namespace
} // namespace mwtest
