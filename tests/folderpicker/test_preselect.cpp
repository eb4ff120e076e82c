// The current-image preselection that hosts run from their Form_Load.
#include "PickerTest.h"
#include "app/SystemHelpers.h"

#include <QFile>

using namespace pickertest;

namespace {

class PreselectTest : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        // Listed in this order: a.bmp, Photo.JPG, z.gif.
        for (const char* f : {"a.bmp", "Photo.JPG", "z.gif"})
            machine.writeFile(QStringLiteral("C:\\Pics\\") + f, "x");
        // Spelled as its folder spells it, as every road makes the current picture.
        gCurrentImage = "C:\\Pics\\Photo.JPG";
        gCurrentImageName = "KEEP";
    }
    TestHost& loaded(const char* row)
    {
        TestHost& h = host(row);
        h.CurrentImagePreselection();
        return h;
    }
    static QList<int> selected(ui::FileListBox* f)
    {
        QList<int> s;
        for (int i = 0; i < f->ListCount(); ++i)
            if (f->Selected(i))
                s << i;
        return s;
    }
};

} // namespace

TEST_F(PreselectTest, FindsThePictureAsEachHostMarksIt)
{
    struct Case {
        const char* host;
        int listIndex;
        QList<int> selected;
    };
    const Case cases[] = {
        {"OpenFrm", 1, {}},                 // current item (single selection)
        {"OpenPaletteFrm", 0, {}},          // its pattern lists no JPEG: the first entry
        {"frmCopyImages", 1, {1}},          // current item and marked
        {"frmPutOnFloppy", -1, {1}},        // marked only; the search re-read the list
        {"RenameImgFrm", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        TestHost& h = loaded(c.host);
        EXPECT_EQ(gCurrentImageName, "PHOTO.JPG");
        EXPECT_EQ(h.Drive1->Drive().left(2), "c:");
        EXPECT_EQ(h.Dir1->Path(), "C:\\Pics");
        EXPECT_EQ(h.File1->ListIndex(), c.listIndex);
        if (h.File1->MultiSelect() != ui::kMultiSelectNone) {
            EXPECT_EQ(selected(h.File1), c.selected);
        }
        h.Unload();
    }
    EXPECT_TRUE(boxes.empty());
}

// photo.jpg beside the shown Photo.JPG is another file: the picture's own row is found and
// marked, never its twin's; a picture gone from its folder finds no twin in its place.
TEST_F(PreselectTest, ThePicturesOwnRowNeverItsCaseTwins)
{
    machine.writeHostFile(machine.hostDrive('C') + "/Pics/photo.jpg", "x");
    for (const char* current : {"Photo.JPG", "photo.jpg"}) {
        gCurrentImage = QStringLiteral("C:\\Pics\\") + current;
        SCOPED_TRACE(gCurrentImage.toStdString());
        for (const char* row : {"OpenFrm", "frmCopyImages"}) {
            SCOPED_TRACE(row);
            TestHost& h = loaded(row);
            ASSERT_GE(h.File1->ListIndex(), 0);
            EXPECT_EQ(h.File1->List(h.File1->ListIndex()), current);
            if (h.File1->MultiSelect() != ui::kMultiSelectNone) {
                EXPECT_EQ(selected(h.File1), QList<int>({h.File1->ListIndex()}));
            }
            h.Unload();
        }
    }
    gCurrentImage = QStringLiteral("C:\\Pics\\photo.jpg");
    ASSERT_TRUE(QFile::remove(machine.hostDrive('C') + "/Pics/photo.jpg"));
    TestHost& marking = loaded("frmPutOnFloppy");
    EXPECT_TRUE(selected(marking.File1).isEmpty());
}

TEST_F(PreselectTest, PictureNotListedFallsBackToTheFirstEntryWhereTheHostHasStepFour)
{
    gCurrentImage = "C:\\Pics\\missing.jpg";
    EXPECT_EQ(loaded("OpenFrm").File1->ListIndex(), 0);
    TestHost& marking = loaded("frmPutOnFloppy");
    EXPECT_TRUE(selected(marking.File1).isEmpty());
}

TEST_F(PreselectTest, TemporaryPictureLeavesTheListsButIsStillSearchedFor)
{
    gCurrentImage = GetTempDir() + "Untitled.BMP";
    machine.writeFile("C:\\b.bmp", "x");
    machine.writeFile("C:\\untitled.bmp", "x");
    TestHost& h = loaded("OpenFrm");
    EXPECT_EQ(h.Dir1->Path(), "C:\\");
    EXPECT_EQ(gCurrentImageName, "UNTITLED.BMP");
    ASSERT_GE(h.File1->ListIndex(), 0);
    EXPECT_EQ(h.File1->List(h.File1->ListIndex()), "untitled.bmp");

    // Hosts whose name step depends on the folder step leave the name alone.
    gCurrentImageName = "KEEP";
    TestHost& del = loaded("DeleteImgFrm");
    EXPECT_EQ(gCurrentImageName, "KEEP");
    EXPECT_EQ(del.Dir1->Path(), "C:\\");

    // The rename host neither searches nor re-reads, but takes the first entry.
    TestHost& ren = loaded("RenameImgFrm");
    EXPECT_EQ(ren.File1->ListIndex(), 0);
}

TEST_F(PreselectTest, FolderOnlyHostsOpenTheFolderWithoutTouchingTheName)
{
    for (const char* row : {"ExportBmpFrm", "SaveCopyFrm", "frmMoveCurrentImg"}) {
        SCOPED_TRACE(row);
        TestHost& h = loaded(row);
        EXPECT_EQ(h.Dir1->Path(), "C:\\Pics");
        EXPECT_EQ(gCurrentImageName, "KEEP");
        h.Unload();
    }
}

TEST_F(PreselectTest, NoCurrentPictureLeavesTheListsWhereTheyOpened)
{
    platform::Drives::setCurrentDir("C:\\Pics");
    gCurrentImage.clear();
    TestHost& h = loaded("frmCopyImages");
    EXPECT_EQ(h.Dir1->Path(), "C:\\Pics");
    EXPECT_EQ(h.File1->ListIndex(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PreselectTest, PictureOnAnUnavailableDriveGivesTheDriveMessage)
{
    gCurrentImage = "B:\\Pics\\photo.jpg";
    TestHost& h = loaded("OpenFrm");
    EXPECT_EQ(prompts(), QStringList({"The selected drive is currently not available..."}));
    EXPECT_EQ(h.Dir1->Path(), "C:\\Corvala");
}
