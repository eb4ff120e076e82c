// Export JPG / BMP and Import PCX / TGA.
#include "QStringPrint.h"
#include "editing/EditTest.h"
#include "Immutable.h"
#include "NoFileOverride.h"
#include "OtherVolume.h"

#include "app/RecentLists.h"
#include "imagefiles/ExportFrm.h"
#include "imagefiles/frmImportImage.h"
#include "filetools/SaveCopyFrm.h"
#include "imaging/Kavrilib.h"
#include "imaging/Picture.h"
#include "platform/Paths.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <optional>
#include <sys/stat.h>

namespace {

using corvtest::UiSeams;
using edittest::pattern;
using edittest::rgb32;

// A 256-colour PCX of the image (grey levels of its red channel), every pixel one RLE run.
QByteArray pcxOf(const QImage& img)
{
    QByteArray h(128, '\0');
    h[0] = 0x0A; h[1] = 5; h[2] = 1; h[3] = 8;
    auto put16 = [&](int at, int v) { h[at] = char(v & 255); h[at + 1] = char(v >> 8); };
    put16(8, img.width() - 1);
    put16(10, img.height() - 1);
    put16(12, 72);
    put16(14, 72);
    h[65] = 1;
    const int bpl = (img.width() + 1) & ~1;
    put16(66, bpl);
    put16(68, 1);
    QByteArray out = h;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < bpl; ++x) {
            out.append(char(0xC1));
            out.append(char(x < img.width() ? qRed(img.pixel(x, y)) : 0));
        }
    out.append(char(0x0C));
    for (int i = 0; i < 256; ++i)
        out.append(3, char(i));
    return out;
}

QImage grey(const QImage& img)
{
    QImage g = rgb32(img);
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) {
            const int r = qRed(g.pixel(x, y));
            g.setPixel(x, y, qRgb(r, r, r));
        }
    return g;
}

class Export : public edittest::EditTest {
protected:
    // The dialog: folder, name, answers; Export pressed. Plays and checks inside.
    template <class Dialog>
    void exportAs(const char* form, const QString& folder, const QString& name, std::vector<int> answers,
                  std::function<void(Dialog&)> before = {}, bool staysOpen = false)
    {
        UiSeams::answerModalForm(QString::fromLatin1(form), [=](ui::Form& f) {
            auto& d = static_cast<Dialog&>(f);
            if (before)
                before(d);
            d.Dir1->setPath(folder);
            d.txtFilename->setText(name);
            for (int a : answers)
                UiSeams::answerMsgBox(a);
            QTest::mouseClick(d.CmdExport, Qt::LeftButton);
            EXPECT_EQ(Dialog::isLoaded(), staysOpen);
            if (Dialog::isLoaded())
                d.Unload();
        });
    }
};

TEST_F(Export, ProposalReplacesTheTextAfterTheLastDot)
{
    const struct {
        const char* current;
        const char* ext;
        const char* proposal;
    } cases[] = {
        {"C:\\Pics\\Sea.gif", "JPG", "Sea.JPG"},
        {"C:\\Pics\\Sea.jpeg", "JPG", "Sea.JPG"},
        {"C:\\Pics\\my.sea.png", "BMP", "my.sea.BMP"},
        {"C:\\Pics\\noext", "JPG", "noext.JPG"},
        {"C:\\TEMP\\Untitled.BMP", "JPG", "Untitled.JPG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportProposal(QString::fromLatin1(c.current), QString::fromLatin1(c.ext)), QString::fromLatin1(c.proposal));
}

TEST_F(Export, MenuRefusals)
{
    const struct {
        const char* current;
        bool jpeg;
        const char* prompt;
    } cases[] = {
        {"C:\\P\\a.JPG", true, "The current image is already in the JPEG (.JPG) format, unable to export file..."},
        {"C:\\P\\a.jpg", true, "The current image is already in the JPEG (.JPG) format, unable to export file..."},
        {"C:\\P\\a.ico", true, "Icon (.ICO) files can't be directly converted to JPEG (.JPG) files.\r\n\r\nExport the icon as a Bitmap (.BMP) and then try again..."},
        {"C:\\P\\a.wmf", true, "Metafiles (.WMF and .EMF) can't be directly converted to JPEG (.JPG) files.\r\n\r\nExport the Metafile as a Bitmap (.BMP) and then try again..."},
        {"C:\\P\\a.Emf", true, "Metafiles (.WMF and .EMF) can't be directly converted to JPEG (.JPG) files.\r\n\r\nExport the Metafile as a Bitmap (.BMP) and then try again..."},
        {"C:\\P\\a.bmp", false, "The current image is already in the bitmap (.BMP) format, unable to export file.\r\n\r\nUse the \"Copy / Current Image\" option to save this file..."},
        {"", true, "An image has not been opened yet, nothing to export..."},
        {"", false, "An image has not been opened yet, nothing to export..."},
    };
    open(pattern(4, 4));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        gCurrentImage = QString::fromLatin1(c.current);
        const size_t before = UiSeams::msgBoxes().size();
        UiSeams::answerMsgBox(ui::kOK);
        (c.jpeg ? frm().mnuExportJPG : frm().mnuExportBMP)->fireClick();
        ASSERT_EQ(UiSeams::msgBoxes().size(), before + 1);
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, c.prompt);
        EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kOKOnly + ui::kInformation);
        EXPECT_TRUE(UiSeams::modalForms().isEmpty());
    }
}

TEST_F(Export, NamesAndRefusals)
{
    const struct {
        const char* typed;
        const char* prompt;     // nullptr: accepted
        const char* completed;  // the box's text afterwards
        int caret;
    } cases[] = {
        {"picture.jpg", nullptr, "picture.jpg", -1},
        {"picture", nullptr, "picture.JPG", -1},
        {"picture.bmp", nullptr, "picture.bmp.JPG", -1},
        {"  a:b ", "A filename may not contain a colon (:), unable to export image...", "a:b", 2},
        {"x\\y", "A filename may not contain a backslash (\\), unable to export image...", "x\\y", 2},
        {"sub/y", "A filename may not contain a slash (/), unable to export image...", "sub/y", 4},
        {"   ", "A filename was not entered, unable to export image...", "", -1},
        {".x", "A filename may not start with a period (.), unable to export image...", ".x", -1},
        {"a*b", "A filename may not contain an asterisk (*) or a question mark (?), unable to export image...", "a*b", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        open(pattern(4, 4), "C:\\Pics\\Sea.gif");
        QString text;
        int caret = -1;
        UiSeams::answerModalForm("ExportJpgFrm", [&](ui::Form& f) {
            auto& d = static_cast<ExportJpgFrm&>(f);
            EXPECT_EQ(d.txtFilename->Text(), "Sea.JPG");
            d.txtFilename->setText(QString::fromLatin1(c.typed));
            UiSeams::answerMsgBox(c.prompt ? ui::kOK : ui::kNo);
            QTest::mouseClick(d.CmdExport, Qt::LeftButton);
            EXPECT_TRUE(ExportJpgFrm::isLoaded());
            text = d.txtFilename->Text();
            caret = d.txtFilename->SelStart();
            d.Unload();
        });
        frm().mnuExportJPG->fireClick();
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        if (c.prompt) {
            EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, c.prompt);
            if (c.caret >= 0) {
                EXPECT_EQ(caret, c.caret);
            }
        } else {
            EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
                      "About to export the image as:\r\n\r\nC:\\Pics\\" + QString::fromLatin1(c.completed) + "\r\n\r\nIs this filename OK?");
        }
        EXPECT_EQ(text, c.completed);
        EXPECT_EQ(gCurrentImage, "C:\\Pics\\Sea.gif");
        UiSeams::reset();
    }
}

TEST_F(Export, JpegOfAGifBecomesTheCurrentPicture)
{
    open(pattern(16, 12), "C:\\Pics\\Sea.gif");
    gQualityJPG = 3;
    machine.makeDir("C:\\Out");
    exportAs<ExportJpgFrm>("ExportJpgFrm", "C:\\Out", "Sea.JPG", {ui::kYes}, [](ExportJpgFrm& d) {
        EXPECT_EQ(d.ComboQuality->Text(), "30");
        EXPECT_EQ(d.ComboQuality->Style(), 2);
        EXPECT_EQ(d.ComboQuality->ListCount(), 11);
        d.ComboQuality->setListIndex(10);
    });
    frm().mnuExportJPG->fireClick();
    EXPECT_EQ(gCurrentImage, "C:\\Out\\Sea.JPG");
    EXPECT_EQ(frm().Caption(), "Corvala - [C:\\Out\\Sea.JPG]");
    EXPECT_EQ(gRecent1, "C:\\Out\\Sea.JPG");
    EXPECT_EQ(gQualityJPG, 10);
    EXPECT_FALSE(frm().mnuAnimatedGIF->Enabled());
    QImageReader reader(machine.host("C:\\Out\\Sea.JPG"));
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.read().size(), QSize(16, 12));
    EXPECT_TRUE(QFile::exists(machine.host("C:\\Pics\\Sea.gif")));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(Export, BmpReplacesOnlyAfterYes)
{
    open(pattern(5, 3), "C:\\Pics\\Sea.gif");
    machine.writeFile("C:\\Pics\\Sea.BMP", "old");
    exportAs<ExportBmpFrm>("ExportBmpFrm", "C:\\Pics", "Sea.BMP", {ui::kNo}, {}, true);
    frm().mnuExportBMP->fireClick();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "The following filename already exists:\r\n\r\nC:\\Pics\\Sea.BMP\r\n\r\nReplace this file?");
    EXPECT_EQ(machine.readFile("C:\\Pics\\Sea.BMP"), "old");
    exportAs<ExportBmpFrm>("ExportBmpFrm", "C:\\Pics", "Sea.BMP", {ui::kYes});
    frm().mnuExportBMP->fireClick();
    EXPECT_EQ(rgb32(imaging::loadPicture("C:\\Pics\\Sea.BMP")), rgb32(pattern(5, 3)));
    EXPECT_EQ(gCurrentImage, "C:\\Pics\\Sea.BMP");
}

TEST_F(Export, QualityIsKeptAfterCancel)
{
    open(pattern(4, 4), "C:\\Pics\\Sea.gif");
    UiSeams::answerModalForm("ExportJpgFrm", [](ui::Form& f) {
        auto& d = static_cast<ExportJpgFrm&>(f);
        EXPECT_EQ(d.ComboQuality->Text(), "80 (Default)");
        d.ComboQuality->setListIndex(10);
        QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    });
    gQualityJPG = 8;
    frm().mnuExportJPG->fireClick();
    EXPECT_EQ(gQualityJPG, 10);
    EXPECT_EQ(gCurrentImage, "C:\\Pics\\Sea.gif");
}

// A name typed as soon as Export BMP, Export JPG or Save Copy opens goes into the name box and
// replaces the selected proposal: a first letter neither goes to the drive list (which would
// change the drive) nor is lost. Enter then asks about the typed name.
TEST_F(Export, ANameTypedAtOnceReplacesTheProposal)
{
    using Box = ui::TextBox* (*)(ui::Form&);
    const struct {
        const char* form;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        Box box;
        const char* proposal;
        const char* asked;
    } cases[] = {
        {"ExportBmpFrm", Qt::Key_F3, Qt::NoModifier, [](ui::Form& f) { return static_cast<ExportFrmBase&>(f).txtFilename; },
         "Sea.BMP", "About to export the image as:\r\n\r\nC:\\Pics\\album.BMP\r\n\r\nIs this filename OK?"},
        {"ExportJpgFrm", Qt::Key_G, Qt::ControlModifier, [](ui::Form& f) { return static_cast<ExportFrmBase&>(f).txtFilename; },
         "Sea.JPG", "About to export the image as:\r\n\r\nC:\\Pics\\album.JPG\r\n\r\nIs this filename OK?"},
        {"SaveCopyFrm", Qt::Key_U, Qt::ControlModifier, [](ui::Form& f) { return static_cast<SaveCopyFrm&>(f).txtFilename; },
         "Sea.gif", "About to save the image as:\r\n\r\nC:\\Pics\\album.gif\r\n\r\nIs this filename OK?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        open(pattern(4, 4), "C:\\Pics\\Sea.gif");
        bool inNameBox = false;
        QString selected, typed, drive;
        UiSeams::answerModalForm(QString::fromLatin1(c.form), [&](ui::Form& f) {
            ui::TextBox* box = c.box(f);
            inNameBox = QApplication::focusWidget() == box;
            selected = box->selectedText();
            // Typed where the focus is; "a" would pick the floppy drive A: in the drive list.
            if (QWidget* focus = QApplication::focusWidget()) {
                QTest::keyClicks(focus, "album");
                UiSeams::answerMsgBox(ui::kNo);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            typed = box->Text();
            drive = dynamic_cast<FolderPicker&>(f).Drive1->Drive();
            f.Unload();
        });
        key(c.key, c.mods);
        ASSERT_EQ(UiSeams::modalForms(), QStringList{QString::fromLatin1(c.form)});
        EXPECT_TRUE(inNameBox);
        EXPECT_EQ(selected, c.proposal);
        EXPECT_EQ(typed.left(5), "album");
        EXPECT_EQ(drive.left(2).toUpper(), "C:");
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, c.asked);
        EXPECT_EQ(gCurrentImage, "C:\\Pics\\Sea.gif");
        UiSeams::reset();
    }
}

// The failure boxes of the exports: the target and the system's reason, the current picture
// kept. A folder in the way is said at once (no replace question) and the dialog stays.
TEST_F(Export, FailureBoxesNameTheTargetAndTheReason)
{
    const QString kB = "\r\n\r\n";
    struct Case {
        const char* what;
        const char* folder;
        std::function<void(const QString& target)> arrange; // runs in the open dialog
        bool asked;                                          // "About to export..." came first
        QString reason;
        bool taken = false; // an entry of that name: the replace question came first instead
    } cases[] = {
        {"a full floppy", "A:\\",
         [this](const QString&) { machine.writeFile("A:\\fill.bin", QByteArray(corvtest::TestMachine::FloppyCapacity - 10, 'f')); },
         true, "Disk full"},
        {"the folder vanished", "C:\\Gone", [this](const QString&) { QDir(machine.host("C:\\Gone")).removeRecursively(); },
         true, "Path not found"},
        {"a folder in the way", "C:\\RO", [this](const QString& target) { machine.makeDir(target); }, false,
         "A folder of this name is in the way (Path/File access error)"},
        {"a loop of links at the name", "C:\\Loop",
         [this](const QString& target) {
             const QString host = machine.host(target);
             QFile::link(QFileInfo(host).fileName() + "2", host);
             QFile::link(QFileInfo(host).fileName(), host + "2");
         },
         true, "Too many levels of symbolic links", true},
    };
    for (const Case& c : cases) {
        for (bool jpeg : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (jpeg ? " JPG" : " BMP"));
            open(pattern(40, 30), "C:\\Pics\\Sea.gif");
            gRecent1 = "C:\\Pics\\Sea.gif";
            const QString folder = QString::fromLatin1(c.folder);
            const QString target = platform::withBackslash(folder) + (jpeg ? "x.JPG" : "x.BMP");
            machine.makeDir(folder);
            bool stayed = false;
            UiSeams::answerModalForm(jpeg ? "ExportJpgFrm" : "ExportBmpFrm", [&](ui::Form& f) {
                auto& d = static_cast<ExportFrmBase&>(f);
                d.Dir1->setPath(folder);
                d.txtFilename->setText("x");
                c.arrange(target);
                if (c.asked)
                    UiSeams::answerMsgBox(ui::kYes);
                UiSeams::answerMsgBox(ui::kOK);
                QTest::mouseClick(d.CmdExport, Qt::LeftButton);
                stayed = jpeg ? ExportJpgFrm::isLoaded() : ExportBmpFrm::isLoaded();
                if (stayed)
                    d.Unload();
            });
            (jpeg ? frm().mnuExportJPG : frm().mnuExportBMP)->fireClick();
            ASSERT_EQ(UiSeams::msgBoxes().size(), c.asked ? 2u : 1u);
            if (c.asked) {
                EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, c.taken ? "The following filename already exists:" + kB + target + kB + "Replace this file?"
                                                                 : "About to export the image as:" + kB + target + kB + "Is this filename OK?");
            }
            EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Unable to export image:" + kB + target + kB + c.reason + "...");
            EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kOKOnly + ui::kCritical);
            EXPECT_EQ(stayed, !c.asked);
            EXPECT_FALSE(QFileInfo(machine.host(target)).isFile());
            EXPECT_EQ(gCurrentImage, "C:\\Pics\\Sea.gif");
            EXPECT_EQ(frm().Caption(), "Corvala - [C:\\Pics\\Sea.gif]");
            EXPECT_EQ(gRecent1, "C:\\Pics\\Sea.gif");
            EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
            UiSeams::reset();
            QFile::remove(machine.host("A:\\fill.bin"));
        }
    }
}

// The reasons as the system gives them: an immutable file ("Operation not permitted") and a
// medium mounted read-only ("Read-only file system", in a child with a mount of its own; skipped
// where the machine allows none), as Delete and Save Copy give them.
TEST_F(Export, FailuresGiveTheSystemsOwnReasons)
{
    const QString kB = "\r\n\r\n";
    for (bool jpeg : {true, false}) {
        SCOPED_TRACE(jpeg ? "JPG" : "BMP");
        UiSeams::reset();
        open(pattern(40, 30), "C:\\Pics\\Sea.gif");
        const QString target = QString("C:\\Out\\x.") + (jpeg ? "JPG" : "BMP");
        const QString host = machine.writeFile(target, "old");
        corvtest::Immutable lock(host);
        if (!lock.ok())
            GTEST_SKIP() << "the immutable flag cannot be set here";
        if (jpeg)
            exportAs<ExportJpgFrm>("ExportJpgFrm", "C:\\Out", "x", {ui::kYes, ui::kOK});
        else
            exportAs<ExportBmpFrm>("ExportBmpFrm", "C:\\Out", "x", {ui::kYes, ui::kOK});
        (jpeg ? frm().mnuExportJPG : frm().mnuExportBMP)->fireClick();
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Unable to export image:" + kB + target + kB + "Operation not permitted...");
        EXPECT_EQ(machine.readHostFile(host), QByteArray("old"));
    }
    const int code = corvtest::inChildWithVolume("size=1m,mode=755", [](const QString& v) {
        if (::mount("tmpfs", QFile::encodeName(v).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return corvtest::kChildCannot;
        corvtest::onlyDriveM(v, platform::DriveType::Removable);
        int number = 0;
        if (imaging::saveBmp("M:\\x.BMP", QImage(4, 4, QImage::Format_RGB32), nullptr, &number) || number != platform::err::PermissionDenied)
            return 2;
        return imaging::lastWriteReason() == "Read-only file system" ? 0 : 3;
    });
    if (code == corvtest::kChildCannot)
        GTEST_SKIP() << "the machine allows no private mount";
    EXPECT_EQ(code, 0) << "2: not refused as a permission, 3: not the system's reason";
}

// A write-protected floppy reached another way (a link on C: into a folder of it, its host
// path on Z:, a drive letter on a link to it) takes neither an export nor a new folder, for the
// administrator and an ordinary user.
TEST_F(Export, AWriteProtectedFloppyReachedAnotherWayTakesNoExport)
{
    const QString kB = "\r\n\r\n";
    const QString floppy = machine.hostDrive(QChar('A'));
    machine.writeFile("A:\\sub\\keep.jpg", "on the disk");
    QFile::link(floppy + "/sub", machine.host("C:\\") + "/toSub");
    QFile::link(floppy, machine.hostRoot() + "/d-link");
    machine.addDriveOn('Z', "/");
    machine.addDriveOn('D', machine.hostRoot() + "/d-link");
    const QString folders[] = {"C:\\toSub", "Z:" + QString(floppy + "/sub").replace('/', '\\'), "D:\\sub"};
    open(pattern(8, 6), "C:\\Pics\\Sea.gif");
    ::chmod(QFile::encodeName(floppy).constData(), 0555);
    for (const bool asUser : {false, true}) {
        for (const QString& folder : folders) {
            for (const bool jpeg : {true, false}) {
                SCOPED_TRACE(folder.toStdString() + (jpeg ? ", JPG" : ", BMP") + (asUser ? ", as a user" : ""));
                UiSeams::reset();
                const QString target = folder + "\\x." + (jpeg ? "JPG" : "BMP");
                const auto run = [&](auto& d) {
                    d.Drive1->setDrive(folder.left(2));
                    d.Dir1->setPath(folder);
                    // New Folder first: refused, the list stays.
                    UiSeams::answerInputBox("New");
                    UiSeams::answerMsgBox(ui::kOK);
                    QTest::mouseClick(d.CmdNew, Qt::LeftButton);
                    EXPECT_EQ(d.Dir1->Path().toUpper(), folder.toUpper());
                };
                std::optional<corvtest::NoFileOverride> user;
                if (asUser)
                    user.emplace();
                if (jpeg)
                    exportAs<ExportJpgFrm>("ExportJpgFrm", folder, "x", {ui::kYes, ui::kOK}, run);
                else
                    exportAs<ExportBmpFrm>("ExportBmpFrm", folder, "x", {ui::kYes, ui::kOK}, run);
                (jpeg ? frm().mnuExportJPG : frm().mnuExportBMP)->fireClick();
                user.reset();
                QStringList shown;
                for (const auto& b : UiSeams::msgBoxes())
                    shown << b.prompt;
                ASSERT_EQ(shown.size(), 3) << shown.join("|").toStdString();
                EXPECT_EQ(shown[0], "Unable to create folder." + kB + "Permission denied...");
                EXPECT_EQ(shown[2], "Unable to export image:" + kB + target + kB + "Permission denied...");
                EXPECT_EQ(gCurrentImage, "C:\\Pics\\Sea.gif");
                EXPECT_EQ(QDir(floppy + "/sub").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList{"keep.jpg"});
                EXPECT_EQ(QDir(floppy).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"sub"});
            }
        }
    }
    ::chmod(QFile::encodeName(floppy).constData(), 0755);
}

class Import : public edittest::EditTest {
protected:
    void importVia(ui::Menu* item, const QString& folder, const QString& file)
    {
        UiSeams::answerModalForm("frmImportImage", [=](ui::Form& f) {
            auto& d = static_cast<frmImportImage&>(f);
            d.Dir1->setPath(folder);
            if (!file.isEmpty())
                d.File1->setListIndex(d.File1->Items().indexOf(file));
            QTest::mouseClick(d.CmdImport, Qt::LeftButton);
            if (frmImportImage::isLoaded())
                d.Unload();
        });
        item->fireClick();
    }
};

TEST_F(Import, PcxBecomesTheUnsavedTemporaryPicture)
{
    open(pattern(4, 4));
    const QImage logo = pattern(7, 5);
    machine.writeFile("C:\\Art\\Logo.pcx", pcxOf(logo));
    gRecent1 = QString::fromLatin1(kPicture);
    UiSeams::answerModalForm("frmImportImage", [](ui::Form& f) {
        auto& d = static_cast<frmImportImage&>(f);
        EXPECT_EQ(d.Caption(), "Import PCX Image File");
        EXPECT_EQ(d.File1->Pattern(), "*.pcx");
        EXPECT_EQ(d.HelpContextID(), 1140);
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        d.Dir1->setPath("C:\\Art");
        EXPECT_EQ(d.File1->ListIndex(), 0); // the first entry is selected
        QTest::mouseDClick(d.File1->viewport(), Qt::LeftButton, Qt::NoModifier,
                           d.File1->visualItemRect(d.File1->item(0)).center());
    });
    frm().mnuImportPCX->fireClick();
    EXPECT_EQ(gCurrentImage, tempUntitled());
    EXPECT_EQ(frm().Caption(), "Corvala - [" + tempUntitled() + "]");
    EXPECT_EQ(shown(), grey(logo));
    EXPECT_EQ(fileAt(tempUntitled()), grey(logo));
    EXPECT_EQ(gRecent1, QString::fromLatin1(kPicture));
    EXPECT_EQ(platform::Drives::currentDir(QChar('C')).toUpper(), "C:\\ART");
    EXPECT_TRUE(frm().mnuSaveCopy->Enabled());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    // A second import asks first; No opens nothing.
    UiSeams::answerMsgBox(ui::kNo);
    frm().mnuImportTGA->fireClick();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "The current file has not been saved.\r\n\r\nDiscard changes and continue?");
    EXPECT_EQ(UiSeams::modalForms().size(), 1);
}

TEST_F(Import, EmptyFolderCancelAndDamagedFiles)
{
    open(pattern(4, 4));
    machine.makeDir("C:\\Empty");
    // No files of the pattern: the dialog stays.
    UiSeams::answerModalForm("frmImportImage", [](ui::Form& f) {
        auto& d = static_cast<frmImportImage&>(f);
        d.Dir1->setPath("C:\\Empty");
        UiSeams::answerMsgBox(ui::kOK);
        QTest::mouseClick(d.CmdImport, Qt::LeftButton);
        EXPECT_TRUE(frmImportImage::isLoaded());
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "There are no .TGA image files in the selected directory...");
        QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    });
    frm().mnuImportTGA->fireClick();
    EXPECT_EQ(gCurrentImage, QString::fromLatin1(kPicture));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    // A file the library cannot read: reported, nothing committed, no picture.
    for (const char* bad : {"C:\\Bad\\cut.pcx", "C:\\Bad\\huge.pcx"}) {
        SCOPED_TRACE(bad);
        open(pattern(4, 4));
        QByteArray data = pcxOf(pattern(6, 6));
        if (QByteArray(bad).contains("cut"))
            data.truncate(140);
        else {
            data[8] = char(0xFF); data[9] = char(0x7F); data[10] = char(0xFF); data[11] = char(0x7F);
        }
        machine.writeFile(QString::fromLatin1(bad), data);
        QFile::remove(machine.host(tempUntitled()));
        UiSeams::answerMsgBox(ui::kOK);
        importVia(frm().mnuImportPCX, "C:\\Bad", QString::fromLatin1(bad).mid(7));
        ASSERT_FALSE(UiSeams::msgBoxes().empty());
        EXPECT_TRUE(UiSeams::msgBoxes().back().prompt.startsWith("Unable to import selected file.\r\n\r\n"))
            << UiSeams::msgBoxes().back().prompt.toStdString();
        EXPECT_EQ(gCurrentImage, "");
        EXPECT_EQ(frm().Caption(), "Corvala");
        EXPECT_FALSE(QFile::exists(machine.host(tempUntitled())));
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        UiSeams::reset();
        QFile::remove(machine.host(QString::fromLatin1(bad)));
    }
}

// A pipe or a device is no picture: the import says so with the system's reason, without
// waiting for a writer, and commits nothing.
TEST_F(Import, APipeOrDeviceIsNotARegularFile)
{
    machine.makeDir("C:\\Odd");
    ASSERT_EQ(::mkfifo(QFile::encodeName(machine.host("C:\\Odd") + "/pipe.pcx").constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(machine.host("C:\\Odd") + "/pipe.tga").constData(), 0600), 0);
    for (bool tga : {false, true}) {
        SCOPED_TRACE(tga ? "TGA" : "PCX");
        open(pattern(4, 4));
        QFile::remove(machine.host(tempUntitled()));
        UiSeams::answerMsgBox(ui::kOK);
        importVia(tga ? frm().mnuImportTGA : frm().mnuImportPCX, "C:\\Odd", tga ? "pipe.tga" : "pipe.pcx");
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
                  "Unable to import selected file.\r\n\r\nNot a regular file (a device, pipe or socket)...");
        EXPECT_EQ(gCurrentImage, "");
        EXPECT_FALSE(QFile::exists(machine.host(tempUntitled())));
        UiSeams::reset();
    }
    // A device the file list never offers, through the library the import uses.
    platform::DriveInfo dev;
    dev.letter = QLatin1Char('Y');
    dev.hostRoot = QStringLiteral("/dev");
    machine.addDrive(dev);
    int error = 0;
    EXPECT_EQ(imaging::KavrilibLoad("Y:\\zero", 1, &error), 0);
    EXPECT_EQ(error, platform::err::NotAFile);
}

} // namespace
