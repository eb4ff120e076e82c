// The show's list: adding, removing, ordering and shuffling move the descriptions with their
// slides, through the buttons, keys and drags a person uses.
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "EditorTest.h"

#include "editor/SlideList.h"
#include "slideshow/Random.h"

namespace editortest {
namespace {

// Opens the editor with C:\Pics as its source folder before each test. The tests fill the View
// List through show(), act on it with clicks, keys or drops, then compare entries() with
// descriptions(). The two are held apart, so a command that moves a slide without its text shows
// up as a mismatch. The editor and the global settings live through all cases of a test, which is
// why the loops refill the list and reset gSlideShowChanged before they act.
class ListTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        open();
        source(QStringLiteral("C:\\Pics"));
    }
    // Parallel to sixDescriptions: N.jpg belongs with dN, so a description left behind shows in
    // the numbers. Shorter lists take the same leading part of both.
    const QStringList six = {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"};
    const QStringList sixDescriptions = {"d1", "d2", "d3", "d4", "d5", "d6"};
};

// Every command that changes the order or the number of slides, each with what the list and
// the descriptions are afterwards.
TEST_F(ListTest, DescriptionsTravelWithTheirSlides)
{
    // The expected descriptions may outnumber the expected entries. The extra places check that
    // text past the last slide was cleared.
    struct Case {
        const char* name;
        std::function<void(ListTest&)> act;
        QStringList entries;
        QStringList descriptions;
    };
    const std::vector<Case> cases = {
        {"move up (F-key minus)", [](ListTest& t) { t.clickItem(t.ed().ListView, 3); t.key(t.ed().ListView, Qt::Key_Minus); },
         {"1.jpg", "2.jpg", "4.jpg", "3.jpg", "5.jpg", "6.jpg"}, {"d1", "d2", "d4", "d3", "d5", "d6"}},
        {"move down (equals)", [](ListTest& t) { t.clickItem(t.ed().ListView, 3); t.key(t.ed().ListView, Qt::Key_Equal); },
         {"1.jpg", "2.jpg", "3.jpg", "5.jpg", "4.jpg", "6.jpg"}, {"d1", "d2", "d3", "d5", "d4", "d6"}},
        {"to the top (F7)", [](ListTest& t) { t.clickItem(t.ed().ListView, 3); t.key(t.ed().ListView, Qt::Key_F7); },
         {"4.jpg", "1.jpg", "2.jpg", "3.jpg", "5.jpg", "6.jpg"}, {"d4", "d1", "d2", "d3", "d5", "d6"}},
        {"to the bottom (F8)", [](ListTest& t) { t.clickItem(t.ed().ListView, 3); t.key(t.ed().ListView, Qt::Key_F8); },
         {"1.jpg", "2.jpg", "3.jpg", "5.jpg", "6.jpg", "4.jpg"}, {"d1", "d2", "d3", "d5", "d6", "d4"}},
        {"remove 2 and 4 (Delete)",
         [](ListTest& t) {
             // Rows count from 0, so 1 and 3 are 2.jpg and 4.jpg. The second click adds to the
             // selection instead of replacing it. Four slides remain, but six descriptions are
             // compared: the last two must be blank, or slides added later could pick up old text.
             t.clickItem(t.ed().ListView, 1);
             t.clickItem(t.ed().ListView, 3);
             t.key(t.ed().ListView, Qt::Key_Delete);
         },
         {"1.jpg", "3.jpg", "5.jpg", "6.jpg"}, {"d1", "d3", "d5", "d6", "", ""}},
        {"reverse (tilde)", [](ListTest& t) { t.key(t.ed().ListView, Qt::Key_QuoteLeft); },
         {"6.jpg", "5.jpg", "4.jpg", "3.jpg", "2.jpg", "1.jpg"}, {"d6", "d5", "d4", "d3", "d2", "d1"}},
        {"add selected before the current slide",
         [](ListTest& t) {
             // The new slides go in before row 2, so they land between 2.jpg and 3.jpg with blank
             // descriptions, and d3 to d6 move along by two. Source rows 0 and 2 are a.jpg and
             // c.jpg, which enter with their full path.
             t.clickItem(t.ed().ListView, 2);
             t.clickItem(t.ed().ListView, 2); // current again, but not selected
             t.clickItem(t.ed().File1, 0);
             t.clickItem(t.ed().File1, 2);
             t.click(t.ed().CmdAdd);
         },
         {"1.jpg", "2.jpg", "C:\\Pics\\a.jpg", "C:\\Pics\\c.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"},
         {"d1", "d2", "", "", "d3", "d4", "d5", "d6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(six, sixDescriptions);
        // The source list keeps its selection from case to case, so it is cleared to let a case
        // add just the files it clicks.
        ed().File1->setAllSelected(false);
        // Reset after show() has filled the list, so that True afterwards comes from the command
        // itself.
        gSlideShowChanged = platform::False;
        c.act(*this);
        EXPECT_EQ(entries(), c.entries);
        EXPECT_EQ(descriptions(int(c.descriptions.size())), c.descriptions);
        EXPECT_EQ(gSlideShowChanged, platform::True);
        EXPECT_EQ(ed().lblNumSlides->Caption(), slidelist::countCaption(int(c.entries.size())));
    }
}

TEST_F(ListTest, ShuffleOfThreeOrFourAlwaysReversesAndTwoSwap)
{
    // With these sizes the outcome does not depend on the random numbers. For four slides Int((4 -
    // 3) * u) is 0 for any u from 0 up to but not including 1, so each slide taken out goes to the
    // front: 1234, 2134, 3214, 4321. For three the factor is 0, with the same effect. For two the
    // factor is negative, and a plain swap is expected.
    for (int n : {2, 3, 4}) {
        SCOPED_TRACE(n);
        show(six.mid(0, n), sixDescriptions.mid(0, n));
        ed().ListView->setAllSelected(true);
        key(ed().ListView, Qt::Key_Insert);
        QStringList reversed = six.mid(0, n), reversedDescriptions = sixDescriptions.mid(0, n);
        std::reverse(reversed.begin(), reversed.end());
        std::reverse(reversedDescriptions.begin(), reversedDescriptions.end());
        EXPECT_EQ(entries(), reversed);
        EXPECT_EQ(descriptions(n), reversedDescriptions);
        EXPECT_TRUE(ed().ListView->SelectedIndices().isEmpty());
    }
}

// The shuffle's order, step by step as the command is written: take the slide at position i
// out and put it back at Int((n - 3) * u).
QList<int> naiveShuffle(int n, const std::vector<float>& values)
{
    // Holds the original positions, so the result reads as "the slide now at place k came from
    // list[k]". The values must number at least n, one for each step.
    QList<int> list;
    for (int i = 0; i < n; ++i)
        list.append(i);
    for (int i = 0; i < n; ++i) {
        const int v = list.takeAt(i);
        // The slide is taken out first, so the target counts places in a list of n - 1. With n = 5
        // and the values 0, 0.919, 0.838, 0.757, 0.676 the targets are 0, 1, 1, 1, 1 and the order
        // ends as 0 4 3 2 1. The product is formed in float; in double it could fall on the other
        // side of a whole number and give another place.
        list.insert(int(std::floor(float(n - 3) * values[i])), v);
    }
    return list;
}

TEST(ShuffleOrder, FollowsTheStepByStepOrder)
{
    // A fixed sequence from 0 to 0.999, so a failure can be repeated: 0, 0.919, 0.838 and so on.
    // 7919 shares no factor with 1000, so 1000 values in a row hold each thousandth once. The 2000
    // values cover the largest size below, 1999.
    std::vector<float> values;
    for (int k = 0; k < 2000; ++k)
        values.push_back(float((k * 7919) % 1000) / 1000.0f);
    for (int n : {5, 6, 17, 300, 1999}) {
        // Starts over for each size, because naiveShuffle reads from values[0]. The orders agree
        // only if shuffleOrder uses its draws in the same sequence, one for each slide.
        size_t at = 0;
        const QList<int> fast = slidelist::shuffleOrder(n, [&] { return values[at++]; });
        EXPECT_EQ(fast, naiveShuffle(n, values)) << n;
    }
}

TEST_F(ListTest, RefusalsLeaveTheListAsItWas)
{
    // The cases cover an empty list, a single slide, no selection, and a slide already at the edge
    // it should move past. With one slide, F8 reports the single item even though that slide is
    // selected.
    struct Case {
        int count;
        int current;   // -1: none selected
        Qt::Key key;
        const char* message;
    } cases[] = {
        {0, -1, Qt::Key_Minus, "There is nothing in the View List, unable to move file up..."},
        {1, 0, Qt::Key_F8, "There is only one item in the View List, file is already at the bottom..."},
        {3, -1, Qt::Key_F7, "Select the image to move to the top and try again..."},
        {3, 0, Qt::Key_Minus, "The selected file is already at top of View List, unable to move file up..."},
        {3, 2, Qt::Key_Equal, "The selected file is already at bottom of View List, unable to move file down..."},
        {0, -1, Qt::Key_QuoteLeft, "There is nothing in the View List, unable to reverse the order of images..."},
        {1, -1, Qt::Key_Insert, "There is only one item in the View List, unable to randomize files..."},
        {0, -1, Qt::Key_Delete, "There are no files in the View List to remove..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        show(six.mid(0, c.count), sixDescriptions.mid(0, c.count));
        if (c.current >= 0)
            clickItem(ed().ListView, c.current);
        gSlideShowChanged = platform::False;
        // The answer is queued before the key press, because the message box opens and closes
        // within it.
        UiSeams::answerMsgBox(ui::kOK);
        key(ed().ListView, c.key);
        EXPECT_EQ(lastPrompt(), c.message);
        EXPECT_EQ(boxes().back().title, "Corvala");
        EXPECT_EQ(entries(), six.mid(0, c.count));
        EXPECT_EQ(gSlideShowChanged, platform::False);
    }
}

TEST_F(ListTest, AddingPastTheSlideLimitAddsNothing)
{
    QStringList many;
    // Leaves room for exactly two slides. The names need no files behind them here.
    for (int i = 0; i < slidelist::MaxSlides - 2; ++i)
        many << QString::number(i) + ".jpg";
    show(many);
    gSlideShowChanged = platform::False;
    UiSeams::answerMsgBox(ui::kOK);
    click(ed().CmdAddAll); // five pictures: two fit, five do not
    EXPECT_EQ(lastPrompt(), "Unable to add these files to the View List, a slide show can hold no more than 30,000 slides...");
    EXPECT_EQ(ed().ListView->ListCount(), slidelist::MaxSlides - 2);
    // Adding is all or nothing: the files that would have fitted are not added either, and the
    // show does not count as changed.
    EXPECT_EQ(gSlideShowChanged, platform::False);
    // Two still fit.
    clickItem(ed().File1, 0);
    // Extends the selection to two files, which brings the list to exactly MaxSlides. The limit
    // itself is allowed; going past it is what gets refused.
    clickItem(ed().File1, 1);
    click(ed().CmdAdd);
    EXPECT_EQ(ed().ListView->ListCount(), slidelist::MaxSlides);
    EXPECT_EQ(ed().lblNumSlides->Caption(), "30,000 slides (images) total...");
}

TEST_F(ListTest, DragsFromTheSourceListAddByTheirModifier)
{
    // In each case a.jpg is selected and c.jpg is pressed. Shift adds the pressed file alone,
    // Control adds the selected file along with it, and Alt adds the whole source list, selected
    // or not.
    struct Case {
        Qt::KeyboardModifiers mods;
        QStringList added;
    } cases[] = {
        {Qt::ShiftModifier, {"C:\\Pics\\c.jpg"}},
        {Qt::ControlModifier, {"C:\\Pics\\a.jpg", "C:\\Pics\\c.jpg"}},
        {Qt::AltModifier, {"C:\\Pics\\a.jpg", "C:\\Pics\\b.jpg", "C:\\Pics\\c.jpg", "C:\\Pics\\d.gif", "C:\\Pics\\e.bmp", "C:\\Pics\\f.jpg"}},
    };
    QListWidget* files = ed().File1;
    for (const Case& c : cases) {
        show({});
        files->clearSelection();
        clickItem(files, 0);
        // Press with the modifier on c.jpg, release over the View List.
        const QPoint at = files->visualItemRect(files->item(2)).center();
        QTest::mousePress(files->viewport(), Qt::LeftButton, c.mods, at);
        // The release carries no modifier, so the kind of add has to be remembered from the press.
        QTest::mouseRelease(ed().ListView->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(entries(), c.added);
        // The drag must be over after the drop, or the next case would start with a source still
        // set. The same holds below, where the drop lands on a button that takes nothing.
        EXPECT_EQ(ui::dragSource(), nullptr);
    }
    // A drag dropped on a button adds nothing.
    show({});
    QTest::mousePress(files->viewport(), Qt::LeftButton, Qt::ControlModifier, files->visualItemRect(files->item(1)).center());
    QTest::mouseRelease(ed().CmdRemove, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(ui::dragSource(), nullptr);
}

TEST_F(ListTest, RemoveMissingLooksRelativeEntriesUpInTheShowsFolder)
{
    machine.writeFile(QStringLiteral("C:\\Shows\\here.jpg"), "x");
    ed().lblFilename->setCaption(QStringLiteral("C:\\Shows\\trip.cvq"));
    // A different folder from the caption's. Looked up there, here.jpg would count as missing too,
    // giving four instead of three.
    gLastSlideShow = QStringLiteral("C:\\Elsewhere\\old.cvq");
    // gone1.jpg and gone2.jpg stand next to each other on purpose for the check: a removal that
    // steps on after deleting a row would skip the second one.
    show({"here.jpg", "gone1.jpg", "gone2.jpg", "C:\\Pics\\a.jpg", "C:\\Pics\\none.jpg"}, {"h", "g1", "g2", "a", "n"});
    // Two boxes open in turn: the question before the search, then the report of its result.
    UiSeams::answerMsgBox(ui::kYes);
    UiSeams::answerMsgBox(ui::kOK);
    key(ed().ListView, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(boxes()[0].context, 220);
    EXPECT_EQ(lastPrompt(), "3 missing slide show files were removed from the View List...");
    EXPECT_EQ(boxes().back().title, "Corvala - [Remove Missing Slides]");
    EXPECT_EQ(entries(), (QStringList{"here.jpg", "C:\\Pics\\a.jpg"}));
    EXPECT_EQ(descriptions(5), (QStringList{"h", "a", "", "", ""}));
}

// Entries written from the drive's root or with "/" name the files the player shows: both
// missing-slide commands find only the slide whose file is gone.
TEST_F(ListTest, MissingSlidesAreLookedUpWhereThePlayerFindsThem)
{
    machine.writeFile(QStringLiteral("C:\\Small\\blue.bmp"), "x");
    machine.writeFile(QStringLiteral("C:\\Shows\\sub\\here.jpg"), "x");
    ed().lblFilename->setCaption(QStringLiteral("C:\\Shows\\trip.cvq"));
    const QStringList slides = {"\\Small\\blue.bmp", "sub/here.jpg", "\\Small\\gone.bmp", "/Small/blue.bmp"};
    show(slides, {"b", "h", "g", "b2"});
    // Selects a slide that exists, so the expected selection of row 2 alone also shows that the
    // search drops the earlier selection.
    clickItem(ed().ListView, 0);
    UiSeams::answerMsgBox(ui::kYes);
    UiSeams::answerMsgBox(ui::kOK);
    key(ed().ListView, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(lastPrompt(), "One missing slide show file was found in the View List...");
    EXPECT_EQ(ed().ListView->SelectedIndices(), QList<int>{2});
    // Finding missing slides only selects them; the list stays as it was until the removal command
    // below.
    EXPECT_EQ(entries(), slides);

    UiSeams::answerMsgBox(ui::kYes);
    UiSeams::answerMsgBox(ui::kOK);
    key(ed().ListView, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(lastPrompt(), "One missing slide show file was removed from the View List...");
    EXPECT_EQ(entries(), (QStringList{"\\Small\\blue.bmp", "sub/here.jpg", "/Small/blue.bmp"}));
    EXPECT_EQ(descriptions(4), (QStringList{"b", "h", "b2", ""}));
}

// Files dropped from the desktop on the View List or one of its labels.
TEST_F(ListTest, ShellDrops)
{
    machine.writeFile(QStringLiteral("C:\\Pics\\pic.JPEG"), "x");
    machine.writeFile(QStringLiteral("C:\\Pics\\x.tga"), "x");
    machine.writeFile(QStringLiteral("C:\\Shows\\good.cvq"),
                      "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n0\r\n\"\"\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n\"p.jpg\"\r\n\"d\"\r\n");
    machine.writeFile(QStringLiteral("C:\\Shows\\bad.cvq"), "\"Corvala Slide Show\"\r\n");
    // The show that loads also starts to play, so its picture has to be a real image, unlike the
    // one-byte files above. The format is passed explicitly because QImage would otherwise choose
    // it from the .jpg ending.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(machine.host(QStringLiteral("C:\\Shows\\p.jpg")), "BMP");
    const QString tgaNote = QStringLiteral(".TGA files must be imported into Corvala before they can be used in Slide Shows...");
    const QString noneNote = QStringLiteral("No valid image files were dropped, unable to add these items to the View List...");
    // The prompts are listed in the order they appear, and plays tells whether the drop opens the
    // full view. Unsuitable files such as notes.txt are passed over without a message, while a TGA
    // gets its own note. A dropped show replaces the list, and the picture dropped with it is not
    // added.
    struct Case {
        const char* name;
        QStringList files;
        std::vector<QString> prompts;
        QStringList entries;
        bool plays;
    };
    const std::vector<Case> cases = {
        {"pictures", {"C:\\Pics\\a.jpg", "C:\\Pics\\x.tga", "C:\\Pics\\notes.txt", "C:\\Pics\\pic.JPEG"}, {tgaNote},
         {"old.jpg", "C:\\Pics\\a.jpg", "C:\\Pics\\pic.JPEG"}, false},
        {"only a TGA", {"C:\\Pics\\x.tga"}, {tgaNote, noneNote}, {"old.jpg"}, false},
        {"a show that reads", {"C:\\Shows\\good.cvq", "C:\\Pics\\a.jpg"}, {}, {"p.jpg"}, true},
        {"a show that fails", {"C:\\Shows\\bad.cvq"},
         {"An error occurred while reading the Slide Show file header.\r\n\r\nInput past end of file..."}, {"old.jpg"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show({"old.jpg"}, {"kept"});
        ed().lblFilename->setCaption(QStringLiteral("C:\\Shows\\mine.cvq"));
        gSlideShowChanged = platform::False;
        for (size_t i = 0; i < c.prompts.size(); ++i)
            UiSeams::answerMsgBox(ui::kOK);
        // boxes() keeps the messages of earlier cases, so this case's own begin at this index.
        const size_t before = boxes().size();
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& f : c.files)
            urls << QUrl::fromLocalFile(machine.host(f));
        mime.setUrls(urls);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The cast is needed because event() is public in QObject but protected in QWidget. It is
        // virtual, so the label's own handling still runs.
        static_cast<QObject*>(ed().Label2)->event(&event); // as the window delivers it; the caption passes it on
        std::vector<QString> shown;
        for (size_t i = before; i < boxes().size(); ++i)
            shown.push_back(boxes()[i].prompt);
        EXPECT_EQ(shown, c.prompts);
        EXPECT_EQ(entries(), c.entries);
        EXPECT_EQ(FullViewFrm::isLoaded(), c.plays);
        if (c.plays) {
            EXPECT_EQ(ed().lblFilename->Caption(), "C:\\Shows\\good.cvq");
            EXPECT_EQ(gSlideDescription[0], "d");
            // Closes the player so that isLoaded() starts out false for the next case.
            FullViewFrm::instance().Unload();
        } else if (c.entries.size() == 1) {
            // Reached when nothing was added and no show was read. The show's name, its
            // description and its unchanged state must all survive the refused drop.
            EXPECT_EQ(ed().lblFilename->Caption(), "C:\\Shows\\mine.cvq");
            EXPECT_EQ(gSlideDescription[0], "kept");
            EXPECT_EQ(gSlideShowChanged, platform::False);
        }
        // Catches an answer that no box used up, which would otherwise go to a box in the next
        // case.
        UiSeams::verifyAllAnswered();
    }
}

} // namespace
} // namespace editortest
