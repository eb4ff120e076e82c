// Controls: key codes, scroll bar ranges, list selection, check and option boxes, text
// boxes, picture drawing, the image control and timers.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QPainter>
#include <QPointer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

#include "ErrorOf.h"
#include "TestMachine.h"
#include "UiSeams.h"
#include "platform/Error.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/Keys.h"
#include "ui/ListControls.h"
#include "ui/PictureBox.h"

using corvtest::errorOf;

namespace {

// Gives each test a loaded form to put controls on. The tests pass it, or a container on it, as
// the parent and do not delete the controls themselves; they go with the form in TearDown.
class ControlsTest : public corvtest::MachineTest {
protected:
    ui::Form* form = nullptr;
    void SetUp() override
    {
        form = new ui::Form(QStringLiteral("HostFrm"));
        form->Load();
    }
    void TearDown() override { delete form; }
};

// Runs a table of Qt key, modifiers and scan code against the expected key code. A scan code of 0
// means that only the symbol is known. The two rows with scan code 11 carry different symbols but
// must give the same digit, because layouts disagree about what Shift produces on a key.
TEST(Keys, CodesIgnoreShiftAndKeepTheKeypadApart)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        quint32 scan;
        int code;
    } cases[] = {
        {Qt::Key_1, Qt::NoModifier, 0, ui::kKey1},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0, ui::kKey1},        // Shift+1 without a scan code
        {Qt::Key_At, Qt::ShiftModifier, 11, ui::kKey2},           // by the physical key
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, 11, ui::kKey2},     // another layout's symbol on that key
        {Qt::Key_ParenRight, Qt::ShiftModifier, 0, ui::kKey0},
        {Qt::Key_1, Qt::KeypadModifier, 87, ui::kKeyNumpad1},     // keypad keeps its own code
        {Qt::Key_0, Qt::KeypadModifier | Qt::ShiftModifier, 90, ui::kKeyNumpad0},
        {Qt::Key_End, Qt::KeypadModifier, 87, ui::kKeyEnd},       // NumLock off
        {Qt::Key_A, Qt::ShiftModifier, 0, ui::kKeyA},
        {Qt::Key_Escape, Qt::NoModifier, 0, ui::kKeyEscape},
        {Qt::Key_Enter, Qt::KeypadModifier, 0, ui::kKeyReturn},
        {Qt::Key_PageDown, Qt::NoModifier, 0, ui::kKeyPageDown},
        {Qt::Key_Up, Qt::AltModifier, 0, ui::kKeyUp},
        {Qt::Key_F1, Qt::NoModifier, 0, ui::kKeyF1},
        {Qt::Key_Plus, Qt::KeypadModifier, 0, ui::kKeyAdd},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::keyCodeFor(c.key, c.mods, c.scan), c.code) << std::hex << c.key;
    // Shift counts 1, Control 2 and Alt 4, so Shift with Control is 3. The keypad modifier adds
    // nothing, which leaves Alt alone at 4.
    EXPECT_EQ(ui::shiftFromModifiers(Qt::ShiftModifier | Qt::ControlModifier), 3);
    EXPECT_EQ(ui::shiftFromModifiers(Qt::AltModifier | Qt::KeypadModifier), 4);
}

// Two kinds of error are kept apart: a number that does not fit 16 signed bits is an overflow,
// while one that fits but breaks the bar's own limits is an invalid property value.
TEST_F(ControlsTest, ScrollBarValuesAre16BitAndStayInRange)
{
    auto* bar = new ui::VScrollBar(form);
    int changes = 0;
    bar->Change = [&] { ++changes; };
    bar->setMax(1000);
    bar->setLargeChange(300);
    bar->setValue(900);
    // Only the step to 900 counts: raising Max and setting the page step leave Value alone and
    // must not fire Change.
    EXPECT_EQ(changes, 1);
    bar->setValue(900);
    EXPECT_EQ(changes, 1) << "no change, no event";
    // 32768 and -32769 lie just outside the 16-bit range. The 1001 further down fits it but is one
    // more than the Max of 1000.
    EXPECT_EQ(errorOf([&] { bar->setMax(32768); }), platform::err::Overflow);
    EXPECT_EQ(errorOf([&] { bar->setValue(-32769); }), platform::err::Overflow);
    EXPECT_EQ(errorOf([&] { bar->setValue(1001); }), platform::err::InvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { bar->setLargeChange(0); }), platform::err::InvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { bar->setSmallChange(32768); }), platform::err::Overflow);
    // A refused setter must leave the old setting in place.
    EXPECT_EQ(bar->Max(), 1000);
    EXPECT_EQ(bar->LargeChange(), 300);

    // A lower Max pulls Value down and tells the program.
    bar->setMax(500);
    // Value was 900, above the new Max of 500, so it is clamped to 500 and Change fires for the
    // second time.
    EXPECT_EQ(bar->Value(), 500);
    EXPECT_EQ(changes, 2);
    bar->setMax(32767);
    bar->setValue(32767);
    EXPECT_EQ(bar->value(), 32767);

    // The user's page step goes through Change as well.
    bar->setValue(0);
    // Taken after Value is set to 0, since that step fires Change itself. The page step then goes
    // from 0 to 300, the LargeChange set above, with one more event.
    const int before = changes;
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->Value(), 300);
    EXPECT_EQ(changes, before + 1);
}

// With multiple selection the current item and the marked items are separate states, and changing
// one must not change the other. With single selection they are one state, as the second list
// shows.
TEST_F(ControlsTest, ListIndexIsApartFromSelectedInMultiSelectLists)
{
    auto* list = new ui::ListBox(form);
    list->setMultiSelect(ui::kMultiSelectSimple);
    for (const char* s : {"a.bmp", "b.bmp", "c.bmp"})
        list->AddItem(QString::fromLatin1(s));
    int clicks = 0;
    list->Click = [&] { ++clicks; };
    list->setSelected(2, true);
    EXPECT_EQ(list->ListIndex(), -1) << "marking an item does not make it current";
    list->setListIndex(0);
    EXPECT_FALSE(list->Selected(0)) << "the current item is not marked by that";
    EXPECT_TRUE(list->Selected(2));
    EXPECT_EQ(list->SelCount(), 1);
    // One Click for marking item 2 and making item 0 current taken together. Setting the same
    // index again adds none.
    EXPECT_EQ(clicks, 1);
    list->setListIndex(0);
    EXPECT_EQ(clicks, 1);

    auto* single = new ui::ListBox(form);
    single->AddItem(QStringLiteral("x"));
    single->AddItem(QStringLiteral("y"));
    single->setSelected(1, true);
    EXPECT_EQ(single->ListIndex(), 1);
    EXPECT_EQ(single->Text(), QStringLiteral("y"));
    // Index -1 means no current item, and in a single-selection list that also takes the mark
    // away.
    single->setListIndex(-1);
    EXPECT_FALSE(single->Selected(1));
    // With two items the valid indexes run from -1 to 1, so 2 is the first one refused. Out of
    // range, Selected raises an error, but List gives an empty string.
    EXPECT_EQ(errorOf([&] { single->setListIndex(2); }), platform::err::InvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { single->Selected(5); }), 381);
    EXPECT_EQ(single->List(7), QString());
}

TEST_F(ControlsTest, SortedListsIgnoreCaseAndKeepItemData)
{
    auto* list = new ui::ListBox(form);
    list->setSorted(true);
    for (const char* s : {"beta", "Alpha", "gamma", "alpha2"}) {
        list->AddItem(QString::fromLatin1(s));
        // NewIndex is needed because sorting, not the order of adding, decides where an item
        // lands: beta goes to 0, Alpha to 0 before it, gamma to 2 and alpha2 to 1.
        list->setItemData(list->NewIndex(), long(list->NewIndex() + 100));
    }
    QStringList items;
    for (int i = 0; i < list->ListCount(); ++i)
        items << list->List(i);
    EXPECT_EQ(items, (QStringList{"Alpha", "alpha2", "beta", "gamma"}));
    list->RemoveItem(0);
    EXPECT_EQ(list->List(0), QStringLiteral("alpha2"));
    // Three items remain after the removal, at 0 to 2, so 3 is just past the end.
    EXPECT_EQ(errorOf([&] { list->RemoveItem(3); }), platform::err::InvalidCall);

    auto* combo = new ui::ComboBox(form, 2);
    combo->AddItem(QStringLiteral("Black"));
    combo->AddItem(QStringLiteral("White"));
    EXPECT_EQ(combo->ListIndex(), -1);
    int clicks = 0;
    combo->Click = [&] { ++clicks; };
    // In this style the text has to be one of the items. A match that ignores case selects the
    // item and fires Click like a choice from the list; text that matches nothing is an error.
    combo->setText(QStringLiteral("white"));
    EXPECT_EQ(combo->ListIndex(), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(errorOf([&] { combo->setText(QStringLiteral("Red")); }), 383);
}

TEST_F(ControlsTest, CheckAndOptionValuesFireClickWhenChanged)
{
    auto* check = new ui::CheckBox(form, QStringLiteral("&Loop"));
    int clicks = 0;
    check->Click = [&] { ++clicks; };
    check->setValue(ui::kGrayed);
    EXPECT_EQ(check->Value(), 2);
    check->click(); // the user: a grayed box becomes checked
    EXPECT_EQ(check->Value(), 1);
    check->setValue(1);
    // Two clicks in all: one for setting the grayed state from code, one for the user's click that
    // turned 2 into 1. Setting 1 again changes nothing and fires nothing.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(errorOf([&] { check->setValue(3); }), platform::err::InvalidPropertyValue);

    auto* frame = new ui::Frame(form, QStringLiteral("Colour"));
    auto* o1 = new ui::OptionButton(frame, QStringLiteral("Black"));
    auto* o2 = new ui::OptionButton(frame, QStringLiteral("White"));
    auto* other = new ui::OptionButton(form, QStringLiteral("Elsewhere"));
    other->setValue(true);
    // Options exclude each other within one parent. Setting o2 clears o1, since both sit on the
    // frame, while the option placed directly on the form keeps its value.
    o1->setValue(true);
    o2->setValue(true);
    EXPECT_FALSE(o1->Value());
    EXPECT_TRUE(o2->Value());
    EXPECT_TRUE(other->Value()) << "another container is another group";
}

// A disabled caption is engraved: dark grey text over a white shadow, one pixel down and right,
// readable on the dialogs' &HC0C0C0 and on white, whatever ForeColor the control was given.
TEST_F(ControlsTest, DisabledCaptionsAreEngravedOnGreyAndOnWhite)
{
    using Make = std::function<QWidget*(QWidget*, const QString&)>;
    // The kinds differ only in how they are built, so each is a factory returning a plain widget,
    // and the same measurement serves them all.
    const struct {
        const char* kind;
        bool ownFace; // drawn on its own button face, grey whatever the form's colour
        Make make;
    } kinds[] = {
        {"label", false, [](QWidget* p, const QString& c) -> QWidget* { return new ui::Label(p, c); }},
        {"check box", false, [](QWidget* p, const QString& c) -> QWidget* { return new ui::CheckBox(p, c); }},
        {"option", false, [](QWidget* p, const QString& c) -> QWidget* { return new ui::OptionButton(p, c); }},
        {"frame", false, [](QWidget* p, const QString& c) -> QWidget* { return new ui::Frame(p, c); }},
        {"button", true, [](QWidget* p, const QString& c) -> QWidget* { return new ui::CommandButton(p, c); }},
    };
    // Builds a fresh disabled control, takes its picture and deletes it again. Two calls that
    // differ only in the caption therefore give images that differ only where the caption is
    // drawn.
    const auto render = [&](const Make& make, const QString& caption, std::optional<long> foreColor) {
        QWidget* w = make(form, caption);
        w->setGeometry(10, 10, 150, 40);
        if (foreColor)
            dynamic_cast<ui::Control*>(w)->setForeColor(*foreColor);
        w->setEnabled(false);
        w->show();
        const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        delete w;
        return img;
    };
    form->show();
    for (const long back : {ui::RGB(0xC0, 0xC0, 0xC0), ui::RGB(0xFF, 0xFF, 0xFF)}) {
        form->setBackColor(back);
        for (const auto& k : kinds) {
            for (const std::optional<long> fore : {std::optional<long>{}, std::optional<long>{ui::RGB(0, 0, 0)}}) {
                SCOPED_TRACE(testing::Message() << k.kind << " on " << std::hex << back << (fore ? ", ForeColor black" : ""));
                // The caption's pixels are those that differ from the same control without one.
                const QImage with = render(k.make, QStringLiteral("Password Delay:"), fore);
                const QImage without = render(k.make, QString(), fore);
                // Stops the test here if the sizes differ, because the loops read both images at
                // the same coordinates.
                ASSERT_EQ(with.size(), without.size());
                int dark = 0, shadow = 0, black = 0;
                for (int y = 0; y < with.height(); ++y) {
                    for (int x = 0; x < with.width(); ++x) {
                        const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
                        if (a == b)
                            continue;
                        // The dark and black counts overlap on purpose: a grey of 0x80 counts as
                        // dark only, while pure black counts as both. Text drawn in the enabled
                        // colour would thus push black above zero.
                        if (qGray(a) < 0xA0)
                            ++dark;
                        if (qGray(a) < 0x60)
                            ++black;
                        if (qRed(a) >= 0xF8 && qGreen(a) >= 0xF8 && qBlue(a) >= 0xF8)
                            ++shadow;
                    }
                }
                EXPECT_GT(dark, 20) << "dark grey text";
                EXPECT_EQ(black, 0) << "grey, not the enabled colour";
                // On a white form a white shadow equals its background, so those pixels are
                // skipped as unchanged and there is nothing to count. A button is still checked
                // there because its grey face shows the shadow.
                if (back != ui::RGB(0xFF, 0xFF, 0xFF) || k.ownFace)
                    EXPECT_GT(shadow, 20) << "white shadow";
            }
        }
    }
}

// A frame is opaque: a picture lying beneath it shows only outside it. Without a colour of its
// own it takes its container's; with one, that one.
TEST_F(ControlsTest, FramesHideThePictureBeneathThem)
{
    // The three colours lie far more than the tolerance below apart, so a picture showing through
    // the frame cannot pass for the frame's own ground.
    const QColor grey(192, 192, 192), red(245, 0, 7), blue(0, 0, 255);
    struct Case {
        const char* name;
        std::optional<long> back;
        QColor inside;
    } cases[] = {
        {"frame of the form's colour", std::nullopt, grey},
        {"frame of its own colour", ui::RGB(0, 0, 255), blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As New Image lays it out: the picture holder first, the frame above it.
        ui::Form host(QStringLiteral("NewImageFrm"));
        host.setBackColor(ui::RGB(192, 192, 192));
        // Sizes are in twips, 15 to a pixel, so the client area is 400 by 200 pixels.
        host.setClientArea(400 * 15, 200 * 15);
        auto* holder = new ui::PictureBox(&host);
        holder->setBorderStyle(0);
        // With AutoSize on, the holder takes the size of the band, 800 by 100 pixels, and so
        // reaches under the whole frame and some way below it.
        holder->setAutoSize(true);
        QImage band(800, 100, QImage::Format_RGB32);
        band.fill(red);
        holder->setPicture(band);
        holder->Move(0, 0);
        auto* frame = new ui::Frame(&host, QStringLiteral("Image Attributes:"));
        // In pixels the frame starts at 16, 16 and is 321 wide and 60 high, so it covers rows 16
        // to 75. The label inside it starts at 70, 27 from the frame's corner, which is 86, 43 on
        // the form.
        frame->Move(240, 240, 4815, 900);
        if (c.back)
            frame->setBackColor(*c.back);
        (new ui::Label(frame, QStringLiteral("&Width:")))->Move(1050, 405, 1095, 255);
        (new ui::TextBox(frame))->Move(2280, 300, 975, 285);
        host.show();
        QCoreApplication::processEvents();
        const QImage shot = host.client()->grab().toImage();
        // The style shades a frame's panel a little.
        const auto near = [](QColor a, QColor b) {
            // Each channel may be off by up to 6, enough for the shading but not for another of
            // the test's colours.
            return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 && std::abs(a.blue() - b.blue()) <= 6;
        };
        // In the frame beside the label, on the label's own ground, and below the frame.
        EXPECT_PRED2(near, shot.pixelColor(30, 60), c.inside);
        // This point is on the label, which spans columns 86 to 158 and rows 43 to 59. The last
        // point, in row 90, is below the frame but still within the 100 rows of the picture, and
        // is compared exactly because no shading applies there.
        EXPECT_PRED2(near, shot.pixelColor(150, 52), c.inside);
        EXPECT_EQ(shot.pixelColor(200, 90), red) << "the picture shows outside the frame";
    }
}

TEST_F(ControlsTest, TextBoxLimitsAndSelection)
{
    auto* text = new ui::TextBox(form);
    int changes = 0;
    text->Change = [&] { ++changes; };
    text->setMaxLength(5);
    text->setText(QStringLiteral("Holiday"));
    // The text is cut to the first five characters, and the cut must not cause a second Change.
    EXPECT_EQ(text->Text(), QStringLiteral("Holid"));
    EXPECT_EQ(changes, 1);
    text->setSelStart(1);
    text->setSelLength(10);
    EXPECT_EQ(text->SelStart(), 1);
    // Only four characters follow position 1 in the five-character text, so a length of 10 is
    // reduced to 4.
    EXPECT_EQ(text->SelLength(), 4);
    text->setLocked(true);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // The key goes straight to the box, so no focus is needed. Locked must block typing even
    // though the box is still enabled.
    QApplication::sendEvent(text, &x);
    EXPECT_EQ(text->Text(), QStringLiteral("Holid"));
}

// Neighbouring pixels get different colours, so a shifted or wrongly restored pixel shows up in a
// comparison, which a plain fill would hide.
QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y) % 256));
    return img;
}

TEST_F(ControlsTest, InvertedBoxDrawnTwiceRestoresThePicture)
{
    auto* pic = new ui::PictureBox(form);
    pic->setAutoSize(true);
    int resizes = 0, changes = 0;
    pic->Resize = [&] { ++resizes; };
    pic->Change = [&] { ++changes; };
    pic->setPicture(gradient(40, 30));
    EXPECT_EQ(pic->width(), 40);
    // 40 pixels at 15 twips each are 600. Width() is in twips, Qt's width() in pixels.
    EXPECT_DOUBLE_EQ(pic->Width(), 600);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(changes, 1);
    const QImage before = pic->Image();

    // Inverting a pixel twice gives the old colour back, so drawing the same outline again removes
    // it without a saved copy of the picture.
    pic->setDrawMode(ui::kInvert);
    // Twips, corners unordered, one corner past the edge, a degenerate one-pixel-high box.
    pic->Line(450, 300, 45, 60, -1, true);
    // Both ends are at 150 twips, pixel row 10, so the top and bottom edges fall on one row. The
    // right end, near pixel 66, is well past the 40-pixel width and has to be clipped.
    pic->Line(0, 150, 1000, 150, -1, true);
    const QImage drawn = pic->Image();
    EXPECT_NE(drawn, before);
    const QRgb orig = before.pixel(3, 4);
    // Pixel 3, 4 is the first box's corner at 45, 60 twips. Its colour 21, 44, 7 must become 234,
    // 211, 248. The mask drops the alpha byte, which the complement flips too.
    EXPECT_EQ(drawn.pixel(3, 4) & 0xFFFFFF, ~orig & 0xFFFFFF);
    EXPECT_EQ(drawn.pixel(10, 12), before.pixel(10, 12)) << "inside the box stays";
    // The second pass repeats the first exactly. Where the two shapes cross, a pixel is inverted
    // twice in each pass and still comes back.
    pic->Line(450, 300, 45, 60, -1, true);
    pic->Line(0, 150, 1000, 150, -1, true);
    EXPECT_EQ(pic->Image(), before);
}

TEST_F(ControlsTest, PixelsPointsAndPaintPicture)
{
    auto* pic = new ui::PictureBox(form);
    pic->setScaleMode(ui::kPixels);
    pic->resize(20, 10);
    pic->setBackColor(ui::kWhite);
    pic->PSet(3, 4, ui::RGB(10, 20, 30));
    EXPECT_EQ(pic->Point(3, 4), ui::RGB(10, 20, 30));
    // Valid columns are 0 to 19, so 20 is just outside, where Point answers -1 and raises no
    // error.
    EXPECT_EQ(pic->Point(20, 0), -1);
    pic->Cls();
    EXPECT_EQ(pic->Point(3, 4), ui::kWhite);

    QImage src(4, 2, QImage::Format_RGB32);
    src.fill(Qt::black);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    // Mirrored and doubled: the red corner lands at the right end.
    pic->PaintPicture(src, 8, 0, -8, 4);
    // A width of -8 from x = 8 fills columns 0 to 7 from right to left. Each source pixel becomes
    // two by two, so the red one covers columns 6 and 7, and column 8 stays untouched.
    EXPECT_EQ(pic->Point(7, 0), ui::kRed);
    EXPECT_EQ(pic->Point(0, 0), ui::kBlack);
    EXPECT_EQ(pic->Point(8, 0), ui::kWhite);
}

TEST_F(ControlsTest, ImageControlSizesToItsPictureUnlessStretched)
{
    auto* img = new ui::Image(form);
    img->resize(10, 10);
    img->setPicture(gradient(201, 167));
    // The picture's size replaces the 10 by 10 set before. Under Stretch it is the control that
    // keeps its size.
    EXPECT_EQ(img->size(), QSize(201, 167));
    img->setStretch(true);
    img->resize(50, 50);
    img->setPicture(gradient(8, 8));
    EXPECT_EQ(img->size(), QSize(50, 50));
}

TEST_F(ControlsTest, MouseEventsCarryButtonShiftAndTwips)
{
    auto* cmd = new ui::CommandButton(form, QStringLiteral("&FF"));
    QList<QList<float>> downs;
    int clicks = 0;
    cmd->MouseDown = [&](int b, int s, float x, float y) { downs << QList<float>{float(b), float(s), x, y}; };
    cmd->Click = [&] { ++clicks; };
    cmd->resize(40, 20);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 3), QPointF(2, 3), Qt::RightButton, Qt::RightButton,
                      Qt::ControlModifier);
    QApplication::sendEvent(cmd, &right);
    ASSERT_EQ(downs.size(), 1);
    // Button 2 is the right one and shift 2 is Control. The position 2, 3 in pixels arrives as 30,
    // 45 twips.
    EXPECT_EQ(downs[0], (QList<float>{2, 2, 30, 45}));
    EXPECT_EQ(clicks, 0) << "a right press is no click";
}

TEST_F(ControlsTest, DroppedHostFilesArriveAsDrivePaths)
{
    auto* pic = new ui::PictureBox(form);
    pic->setOLEDropMode(ui::kOLEDropManual);
    QStringList got;
    int shift = -1;
    pic->OLEDragDrop = [&](ui::DataObject& data, int&, int, int s, float, float) {
        // Files are numbered from 1, so the last index equals the count.
        for (int i = 1; i <= data.FilesCount(); ++i)
            got << data.Files(i);
        shift = s;
    };
    const QString host = machine.writeFile(QStringLiteral("C:\\Pics\\sea.bmp"), "x");
    QMimeData mime;
    // The first file lies on the test machine's C: drive, the second outside it. Both must be
    // passed on, so that the count still matches what was dropped.
    mime.setUrls({QUrl::fromLocalFile(host), QUrl::fromLocalFile(QStringLiteral("/nonexistent-outside/x.bmp"))});
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
    // QWidget makes event() protected while QObject has it public, hence the cast. The call still
    // reaches the widget's own override.
    static_cast<QObject*>(pic)->event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
    static_cast<QObject*>(pic)->event(&drop); // straight to the widget, as the window's drag handling does
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], QStringLiteral("C:\\Pics\\sea.bmp"));
    EXPECT_TRUE(got[1].startsWith(QStringLiteral("Z:\\")) || got[1].isEmpty()) << got[1].toStdString();
    EXPECT_EQ(shift, ui::kShiftMask);
}

TEST_F(ControlsTest, TimerFiresWhileEnabledAndIsNotReentered)
{
    ui::Timer timer(form, 0);
    int ticks = 0, depth = 0, maxDepth = 0;
    timer.OnTimer = [&] {
        ++ticks;
        maxDepth = std::max(maxDepth, ++depth);
        // Lets the 1 ms timer come due again while its handler is still running. A nested call
        // would raise depth to 2 before the decrement, and maxDepth would keep that.
        ui::DoEvents();
        --depth;
    };
    timer.setInterval(1);
    QElapsedTimer clock;
    clock.start();
    // Ends after three ticks or five seconds, so a timer that does not fire fails the test instead
    // of hanging it.
    while (ticks < 3 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(maxDepth, 1);
    timer.setEnabled(false);
    const int stopped = ticks;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ticks, stopped);
    EXPECT_THROW(timer.setInterval(-1), platform::Error);
}

TEST_F(ControlsTest, ATimerWhoseFormIsDeletedDuringItsOwnHandlerEndsCleanly)
{
    // A form unloaded from outside any handler is deleted by the next DoEvents, here the one
    // inside its own timer's handler: the handler must finish with its captures intact.
    auto* owner = new ui::Form(QStringLiteral("BlinkFrm"));
    owner->Load();
    auto* timer = new ui::Timer(owner, 1);
    // Becomes null when the form is deleted, which lets the test check the deletion without
    // touching freed memory.
    QPointer<ui::Form> alive(owner);
    bool finished = false, capturesLost = false;
    // guard exists only to watch the closure's lifetime: the closure and its copies hold the sole
    // strong references. If the last of them is destroyed during DoEvents, the weak pointer on the
    // stack expires and capturesLost is set.
    timer->OnTimer = [&finished, &capturesLost, guard = std::make_shared<int>(0)] {
        // Kept on the stack: the closure itself is what must outlive the handler.
        bool* done = &finished;
        // Reading a captured reference after DoEvents would go through the closure, the very thing
        // that may be gone, so the addresses are copied out first.
        bool* lost = &capturesLost;
        const std::weak_ptr<int> watch = guard;
        // A handler that changes a picture posts events, so its DoEvents sends posted events.
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::User));
        ui::DoEvents();
        *lost = watch.expired();
        *done = true;
    };
    owner->destroyWithoutHandlers();
    QElapsedTimer clock;
    clock.start();
    while (!finished && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(finished);
    // Shows that the deletion really took place; without it the check on the captures would prove
    // nothing.
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(capturesLost);
}

} // namespace
