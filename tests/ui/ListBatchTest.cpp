// List box batch work, the in-window drag and the multi-line text box.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "ui/Controls.h"
#include "ui/Drag.h"
#include "ui/ListControls.h"
#include "ui/TextArea.h"

namespace {

// Checks the batch calls of a multi-select list box against results worked out in the test, then a
// drag from press to release, and typing and pasting into a box with a maximum length. Each test
// gets its own form with the list on it, and TearDown deletes only the form. fill(n) gives each
// entry its own starting index as text, so after removals or insertions the text still tells which
// entry it was.
class BatchTest : public corvtest::MachineTest {
protected:
    ui::Form* form = nullptr;
    ui::ListBox* list = nullptr;
    void SetUp() override
    {
        form = new ui::Form(QStringLiteral("HostFrm"));
        form->Load();
        list = new ui::ListBox(form);
        list->setMultiSelect(ui::kMultiSelectSimple);
        list->Move(0, 0, 3000, 3000);
        form->Show();
    }
    void TearDown() override { delete form; }
    void fill(int n)
    {
        QStringList items;
        for (int i = 0; i < n; ++i)
            items << QString::number(i);
        list->setItems(items);
    }
};

TEST_F(BatchTest, RemoveItemsKeepsTheSurvivorsSelectionAndTheCurrentItem)
{
    // Few and many removals take different ways; both must give the same list.
    for (int n : {10, 200}) {
        SCOPED_TRACE(n);
        fill(n);
        QList<int> remove, select;
        for (int i = 0; i < n; i += 3)
            remove << i;          // 0, 3, 6, ...
        for (int i = 1; i < n; i += 4)
            select << i;          // 1, 5, 9, ... (some of them removed)
        list->setSelectedIndices(select, true);
        // Entry 4 is neither removed (not a multiple of 3) nor in the selected set, so it tests
        // the current item apart from the selection.
        list->setListIndex(4);
        int clicks = 0;
        // Set only now, after the selection and the current item are in place, so that the count
        // covers the removal alone.
        list->Click = [&] { ++clicks; };
        // For n = 10 the extra indexes are a second 3, then -1 and 15, which lie outside the list.
        list->removeItems(remove + QList<int>{3, -1, n + 5}); // duplicates and strays are ignored
        list->Click = nullptr;
        QStringList expected;
        QList<int> expectedSelected;
        for (int i = 0; i < n; ++i) {
            if (i % 3 == 0)
                continue;
            // The size before the append is the survivor's new index, so this has to come ahead of
            // the append. For n = 10 the survivors are 1, 2, 4, 5, 7, 8; the selected 1 and 5 land
            // on 0 and 3, and 9 is gone.
            if (i % 4 == 1)
                expectedSelected << int(expected.size());
            expected << QString::number(i);
        }
        EXPECT_EQ(list->Items(), expected);
        EXPECT_EQ(list->SelectedIndices(), expectedSelected);
        // Compared by text because the index moves: with 0 and 3 removed, entry 4 now sits at
        // index 2.
        EXPECT_EQ(list->List(list->ListIndex()), "4");
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(BatchTest, InsertSelectAndInvert)
{
    fill(4);
    list->insertItems(2, {"x", "y"});
    EXPECT_EQ(list->Items(), (QStringList{"0", "1", "x", "y", "2", "3"}));
    // Index 6 equals the count at this point, so the insertion appends.
    list->insertItems(6, {"end"});
    EXPECT_EQ(list->List(6), "end");
    list->setSelectedIndices({1, 2}, true);
    list->invertSelection();
    EXPECT_EQ(list->SelectedIndices(), (QList<int>{0, 3, 4, 5, 6}));
    list->setAllSelected(true);
    EXPECT_EQ(list->SelectedIndices().size(), 7);
    list->setAllSelected(false);
    EXPECT_TRUE(list->SelectedIndices().isEmpty());
}

TEST_F(BatchTest, WholeListSelectionIsOneChangeEvenOnALongSplitSelection)
{
    const int n = 30000;
    fill(n);
    QList<int> even, odd;
    // Every other entry is selected, so no two selected entries touch and the selection falls into
    // 15000 separate ranges, the hardest shape for a model that stores ranges.
    for (int i = 0; i < n; ++i)
        (i % 2 ? odd : even).append(i);
    list->setSelectedIndices(even, true);
    list->setListIndex(7);
    int changes = 0;
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, [&] { ++changes; });
    list->invertSelection();
    EXPECT_EQ(list->SelectedIndices(), odd);
    EXPECT_LE(changes, 2) << "one batch, not one change per entry";
    EXPECT_EQ(list->ListIndex(), 7) << "the focused entry stays";
    // The first entries only (a 16-bit loop's share of a longer list).
    list->invertSelection(4);
    // Only entries 0 to 3 flip: 1 and 3 go off, 0 and 2 come on, and from 5 upwards the odd ones
    // stay.
    EXPECT_EQ(list->SelectedIndices().mid(0, 4), (QList<int>{0, 2, 5, 7}));
    list->setAllSelected(false, 3);
    // Clears entries 0 to 2 only; 3 was already off, so 5 is the first one left.
    EXPECT_EQ(list->SelectedIndices().mid(0, 3), (QList<int>{5, 7, 9}));
    list->setAllSelected(true, 2);
    EXPECT_EQ(list->SelectedIndices().mid(0, 4), (QList<int>{0, 1, 5, 7}));
    changes = 0;
    list->setAllSelected(true);
    EXPECT_EQ(list->SelCount(), n);
    EXPECT_LE(changes, 2);
    changes = 0;
    list->setAllSelected(false);
    EXPECT_EQ(list->SelCount(), 0);
    EXPECT_EQ(changes, 1);
    // The second argument is the state to set, not a toggle: the repeated 3 stays selected. The
    // next call then takes out 1 and passes over 2, which was not selected.
    list->setSelectedIndices({3, 1, 3}, true);
    list->setSelectedIndices({1, 2}, false);
    EXPECT_EQ(list->SelectedIndices(), QList<int>{3});
}

TEST_F(BatchTest, DragEndsOnTheControlUnderTheReleaseOrOnTheForm)
{
    fill(3);
    auto* target = new ui::CommandButton(form, QStringLiteral("Target"));
    // The list ends at 3000 and the target starts at 3200, so the two do not overlap.
    target->Move(3200, 0, 1200, 400);
    QString dropped;
    target->DragDrop = [&](ui::Control* source, float, float) { dropped = source == list ? "list on target" : "other"; };
    // The drag starts inside the list's own MouseDown handler, while the press is still being
    // handled.
    list->MouseDown = [&](int, int, float, float) { list->Drag(ui::kBeginDrag); };
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(ui::dragSource(), list);
    // The press that began the drag did not select.
    EXPECT_TRUE(list->SelectedIndices().isEmpty());
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(dropped, "list on target");
    EXPECT_EQ(ui::dragSource(), nullptr);
    // Esc cancels without a drop.
    dropped.clear();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(ui::dragSource(), nullptr);
    // The same release that dropped before; with the drag cancelled it must not reach DragDrop.
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(dropped.isEmpty());
}

TEST_F(BatchTest, MultiLineBoxKeepsItsMaximumForTypingAndPasting)
{
    auto* box = new ui::MultiLineTextBox(form);
    box->Move(0, 3200, 3000, 900);
    box->setMaxLength(5);
    box->setFocus();
    QTest::keyClicks(box, "abcdefg");
    EXPECT_EQ(box->Text(), "abcde");
    box->setText("ab");
    box->setSelStart(2);
    QApplication::clipboard()->setText(QStringLiteral("123456"));
    // Two characters are there and five are allowed, so only the first three of the pasted six
    // fit.
    box->paste();
    EXPECT_EQ(box->Text(), "ab123");
    box->setSelStart(1);
    box->setSelLength(3);
    EXPECT_EQ(box->SelText(), "b12");
    EXPECT_EQ(box->SelStart(), 1);
    EXPECT_EQ(box->SelLength(), 3);
}

} // namespace
