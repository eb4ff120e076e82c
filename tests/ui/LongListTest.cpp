// The list box for a drive's worth of results.
#include <QTest>
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "ui/Controls.h"
#include "ui/LongList.h"

namespace {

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
    QTest::qWait(50); // painted
    list->setListIndex(200000);
    QTest::qWait(50);
    EXPECT_EQ(list->ListCount(), 250000);
    EXPECT_EQ(list->List(200000), "row 200000");
    EXPECT_EQ(list->List(250000), "");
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
    list->DblClick = [&] { doubles += list->ListIndex() == 1; };
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowPoint(1));
    EXPECT_EQ(doubles, 1);
    list->setListIndex(4);

    list->RemoveItem(1);
    EXPECT_EQ(list->Items(), QStringList({"row 0", "row 2", "row 3", "row 4"}));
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

} // namespace
