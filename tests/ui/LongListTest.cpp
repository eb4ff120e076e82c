// The list box for a drive's worth of results.
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "ui/Controls.h"
#include "ui/LongList.h"

namespace {

// Drives a list box that is given a row count and a function for the text of a row, instead of the
// texts themselves. The function made by fill counts its calls in asked, which shows how many rows
// were really read. The other tests send clicks and keys and check the selected row and the number
// of Click events. rowPoint gives a point in viewport coordinates, which is why mouse events go to
// the viewport and not to the list.
class LongListTest : public corvtest::MachineTest {
protected:
    ui::Form* form = nullptr;
    ui::LongListBox* list = nullptr;
    int asked = 0;
    void SetUp() override
    {
        form = new ui::Form(QStringLiteral("HostFrm"));
        form->Load();
        list = new ui::LongListBox(form);
        list->Move(0, 0, 3000, 3000);
        form->Show();
    }
    void TearDown() override { delete form; }
    void fill(int n)
    {
        list->setRows(n, [this](qsizetype i) {
            ++asked;
            return QStringLiteral("row %1").arg(i);
        });
    }
    QPoint rowPoint(int row) const { return list->visualRect(list->model()->index(row, 0)).center(); }
};

TEST_F(LongListTest, OnlyTheRowsShownAreRead)
{
    fill(250000);
    // Without time to paint, few rows would be read and the limit on asked would prove nothing.
    QTest::qWait(50); // painted
    list->setListIndex(200000);
    QTest::qWait(50);
    EXPECT_EQ(list->ListCount(), 250000);
    EXPECT_EQ(list->List(200000), "row 200000");
    // One past the last row reads as empty text, whereas selecting or removing such a row throws.
    EXPECT_EQ(list->List(250000), "");
    // Reading everything up to row 200000 would go far past this; the slack allows for rows read
    // again on repaint.
    EXPECT_LT(asked, 2000);
}

TEST_F(LongListTest, ClicksKeysAndRemovalsKeepTheListBoxSemantics)
{
    fill(5);
    EXPECT_EQ(list->ListIndex(), -1);
    int clicks = 0;
    list->Click = [&] { ++clicks; };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowPoint(2));
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowPoint(2)); // the same item: no Click
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 3);
    EXPECT_EQ(clicks, 2);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->Text(), "row 4");
    int doubles = 0;
    // Counts only if row 1 is already selected when DblClick runs, so the selection has to come
    // first.
    list->DblClick = [&] { doubles += list->ListIndex() == 1; };
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowPoint(1));
    EXPECT_EQ(doubles, 1);
    list->setListIndex(4);

    list->RemoveItem(1);
    EXPECT_EQ(list->Items(), QStringList({"row 0", "row 2", "row 3", "row 4"}));
    // The selected row was 4 and a row above it went, so the same row is now index 3. The texts
    // are not renumbered: index 1 reads "row 2".
    EXPECT_EQ(list->ListIndex(), 3);
    EXPECT_THROW(list->RemoveItem(4), platform::Error);
    EXPECT_THROW(list->setListIndex(4), platform::Error);
    list->setListIndex(-1);
    EXPECT_EQ(list->ListIndex(), -1);
    list->setItems(QStringList{"a", "b"});
    EXPECT_EQ(list->Items(), QStringList({"a", "b"}));
    EXPECT_EQ(list->ListIndex(), -1);
    list->Clear();
    EXPECT_EQ(list->ListCount(), 0);
}

// A click or key that selects no other row keeps the selected one: the finders' Open, Delete
// and Preview act on it.
TEST_F(LongListTest, TheSelectedRowStaysUnderClicksAndKeysThatSelectNoOtherRow)
{
    fill(5);
    const QPoint empty(10, list->viewport()->height() - 4);
    ASSERT_FALSE(list->indexAt(empty).isValid()) << "the fixture needs an empty part below the rows";
    auto click = [&](Qt::KeyboardModifiers keys, QPoint at) { QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, at); };
    // Copies k and keys into the returned function, because they are gone by the time the case
    // runs; references to them would dangle.
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers keys = {}) { return [=, this] { QTest::keyClick(list, k, keys); }; };
    struct Case {
        const char* what;
        int start;
        // Run later, in the loop, so rowPoint is worked out against the layout of that moment.
        std::function<void()> act;
        int selected;
    } cases[] = {
        {"click in the empty part", 2, [&] { click({}, empty); }, 2},
        {"Ctrl+click in the empty part", 2, [&] { click(Qt::ControlModifier, empty); }, 2},
        {"Shift+click in the empty part", 2, [&] { click(Qt::ShiftModifier, empty); }, 2},
        {"Ctrl+click on the selected row", 2, [&] { click(Qt::ControlModifier, rowPoint(2)); }, 2},
        {"press on the row, release in the empty part", 2,
         [&] {
             // Press, move and release are sent apart, so the pointer leaves the row with the
             // button down.
             QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowPoint(2));
             QTest::mouseMove(list->viewport(), empty);
             QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, empty);
         },
         2},
        {"Space", 2, key(Qt::Key_Space), 2},
        {"Ctrl+Space", 2, key(Qt::Key_Space, Qt::ControlModifier), 2},
        {"Down on the last row", 4, key(Qt::Key_Down), 4},
        {"End on the last row", 4, key(Qt::Key_End), 4},
        {"Page Down on the last row", 4, key(Qt::Key_PageDown), 4},
        {"Up on the first row", 0, key(Qt::Key_Up), 0},
        {"Ctrl+Up on the first row", 0, key(Qt::Key_Up, Qt::ControlModifier), 0},
        {"a letter no row starts with", 2, key(Qt::Key_Z), 2},
        // Another row is still chosen as ever.
        {"Ctrl+click on another row", 2, [&] { click(Qt::ControlModifier, rowPoint(3)); }, 3},
        {"Down", 2, key(Qt::Key_Down), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Done before Click is set, so going back to the start row is not counted.
        list->setListIndex(c.start);
        list->setFocus();
        int clicks = 0;
        list->Click = [&] { ++clicks; };
        c.act();
        EXPECT_EQ(list->ListIndex(), c.selected);
        // ListIndex alone is not enough: a Ctrl+click could take the highlight off the row while
        // it stays current.
        EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
        // Down from 2 to 3 gives one Click; Space on row 2 gives none.
        EXPECT_EQ(clicks, c.selected == c.start ? 0 : 1);
        // The handler refers to clicks, which ends with this pass, and the next pass changes the
        // selection before setting its own.
        list->Click = nullptr;
    }
}

} // namespace
