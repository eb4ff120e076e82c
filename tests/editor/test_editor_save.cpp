// The editor's save with copies: the file holds the list as it was when the save began,
// whatever the user presses or drops while "Copying Files..." shows, and afterwards the
// editor's list, its descriptions and the file agree.
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "EditorTest.h"

#include "filetools/WaitCopyFrm.h"

namespace editortest {
namespace {

constexpr int kSlides = 40;

class SaveCopiesTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        for (int i = 0; i < kSlides; ++i)
            machine.writeFile(QStringLiteral("C:\\Src\\p%1.jpg").arg(i, 3, 10, QChar('0')), "picture " + QByteArray::number(i));
        open();
        source(QStringLiteral("C:\\Pics"));
    }
public:
    // A double click on the folder list's first row (the drive's root).
    void doubleClickFolder()
    {
        QListWidget* dirs = ed().Dir1;
        QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, dirs->visualItemRect(dirs->item(0)).center());
    }

protected:
    static QString name(int i) { return QStringLiteral("p%1.jpg").arg(i, 3, 10, QChar('0')); }
    static QString description(int i) { return QStringLiteral("about %1").arg(i); }
    void startShow()
    {
        QStringList items, texts;
        for (int i = 0; i < kSlides; ++i) {
            items << "C:\\Src\\" + name(i);
            texts << description(i);
        }
        show(items, texts);
        gSlideShowChanged = platform::True;
        gSaveSlides = platform::True;
    }
    // Save As into folder with Yes to the copy question; meanwhile runs at every pass of the
    // event loop while the progress window shows; later answers the boxes that follow. Returns
    // how often meanwhile ran.
    int saveAsWhile(const QString& folder, const std::function<void()>& meanwhile, const std::vector<int>& later = {})
    {
        WhileCopying user(meanwhile);
        UiSeams::answerModalForm(QStringLiteral("SaveSlideFile"), [&](ui::Form& f) {
            auto& d = static_cast<SaveSlideFile&>(f);
            d.Dir1->setPath(folder);
            d.txtFilename->setText(QStringLiteral("Trip"));
            UiSeams::answerMsgBox(ui::kYes);                        // the name is right
            UiSeams::answerMsgBox(ui::kYes, [&user] { user.start(); }); // copy the pictures
            for (int answer : later)
                UiSeams::answerMsgBox(answer);
            QTest::mouseClick(d.CmdOK, Qt::LeftButton);
        });
        click(ed().CmdSaveAs);
        user.stop();
        return user.ran();
    }
    // The slides of a written show: entries and descriptions after the twelve header lines.
    static std::pair<QStringList, QStringList> slidesOf(const QByteArray& file)
    {
        const QStringList lines = QString::fromUtf8(file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QStringList items, texts;
        for (int i = 12; i + 1 < lines.size(); i += 2) {
            items << lines[i].mid(1, lines[i].size() - 2);
            texts << lines[i + 1].mid(1, lines[i + 1].size() - 2);
        }
        return {items, texts};
    }
};

// Every command that changes the list, given while the pictures are copied: refused, so the
// file and the list hold every slide once, in the order of the save, with its description.
TEST_F(SaveCopiesTest, ChangesWhileCopyingAreRefusedAndTheFileAndListAgree)
{
    struct Case {
        const char* name;
        std::function<void(SaveCopiesTest&)> act;
    };
    const std::vector<Case> cases = {
        {"reverse (~)", [](SaveCopiesTest& t) { t.key(t.ed().ListView, Qt::Key_QuoteLeft); }},
        {"shuffle (Insert)", [](SaveCopiesTest& t) { t.key(t.ed().ListView, Qt::Key_Insert); }},
        {"move up (-)", [](SaveCopiesTest& t) { t.key(t.ed().ListView, Qt::Key_Minus); }},
        {"move down (=)", [](SaveCopiesTest& t) { t.key(t.ed().ListView, Qt::Key_Equal); }},
        {"to the top (F7)", [](SaveCopiesTest& t) { t.key(t.ed().ListView, Qt::Key_F7); }},
        {"to the bottom (F8)", [](SaveCopiesTest& t) { t.key(t.ed().ListView, Qt::Key_F8); }},
        {"remove selected (Delete)", [](SaveCopiesTest& t) { t.key(t.ed().ListView, Qt::Key_Delete); }},
        {"remove all (Backspace)", [](SaveCopiesTest& t) { t.key(t.ed().ListView, Qt::Key_Backspace); }},
        {"clear descriptions (F4)", [](SaveCopiesTest& t) { t.key(t.ed().ListView, Qt::Key_F4); }},
        {"edit descriptions (F3)", [](SaveCopiesTest& t) { t.key(t.ed().ListView, Qt::Key_F3); }},
        {"delete the show (Shift+Delete)", [](SaveCopiesTest& t) { t.key(t.ed().ListView, Qt::Key_Delete, Qt::ShiftModifier); }},
        {"add from the source list (Insert)", [](SaveCopiesTest& t) {
             t.ed().File1->setSelected(0, true);
             t.key(t.ed().File1, Qt::Key_Insert);
         }},
        {"drag from the source list", [](SaveCopiesTest& t) {
             QListWidget* files = t.ed().File1;
             QTest::mousePress(files->viewport(), Qt::LeftButton, Qt::ShiftModifier, files->visualItemRect(files->item(1)).center());
             QTest::mouseRelease(t.ed().ListView->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
         }},
        // A double click in the folder list changes the source folder, which resets the
        // pointer: the editor stays busy all the same.
        {"options after a folder change (double click)", [](SaveCopiesTest& t) {
             t.doubleClickFolder();
             click(t.ed().CmdOptions);
         }},
        {"rename a slide's picture (Alt+F11)", [](SaveCopiesTest& t) {
             t.source(QStringLiteral("C:\\Src"));
             t.ed().File1->setListIndex(7);
             t.key(t.ed().File1, Qt::Key_F11, Qt::AltModifier);
         }},
        {"delete a source picture (Delete)", [](SaveCopiesTest& t) {
             t.doubleClickFolder();
             t.source(QStringLiteral("C:\\Pics"));
             t.ed().File1->setSelected(0, true);
             t.key(t.ed().File1, Qt::Key_Delete);
         }},
        {"drop from the desktop", [this](SaveCopiesTest& t) {
             QMimeData mime;
             mime.setUrls({QUrl::fromLocalFile(machine.host(QStringLiteral("C:\\Pics\\a.jpg")))});
             QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             static_cast<QObject*>(t.ed().Label2)->event(&event); // the caption passes it to the View List
         }},
    };
    int folderNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startShow();
        clickItem(ed().ListView, 5); // a current, selected slide for the moves and removals
        const QString folder = QStringLiteral("C:\\Shows%1").arg(++folderNumber);
        machine.makeDir(folder);
        const int ran = saveAsWhile(folder, [&] { c.act(*this); });
        EXPECT_GE(ran, 1);

        QStringList names, texts;
        for (int i = 0; i < kSlides; ++i) {
            names << name(i);
            texts << description(i);
        }
        const auto [fileItems, fileTexts] = slidesOf(machine.readFile(folder + "\\Trip.cvq"));
        // Joined, so that a failure prints the lists readably.
        const QString all = names.join(u','), allTexts = texts.join(u',');
        EXPECT_EQ(fileItems.join(u','), all);
        EXPECT_EQ(fileTexts.join(u','), allTexts);
        EXPECT_EQ(entries().join(u','), all);
        EXPECT_EQ(descriptions(kSlides + 1).join(u','), allTexts + ",");
        EXPECT_EQ(ed().lblFilename->Caption(), folder + "\\Trip.cvq");
        EXPECT_EQ(ed().lblNumSlides->Caption(), QStringLiteral("40 slides (images) total..."));
        EXPECT_EQ(gSlideShowChanged, platform::False);
        EXPECT_EQ(QDir(machine.host(folder)).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), kSlides);
        EXPECT_EQ(machine.readFile(folder + "\\p007.jpg"), "picture 7");
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        UiSeams::verifyAllAnswered();
    }
    // Once the save is over the same keys work again.
    key(ed().ListView, Qt::Key_QuoteLeft);
    EXPECT_EQ(entries().first(), name(kSlides - 1));
    EXPECT_EQ(gSlideDescription[0], description(kSlides - 1));
    EXPECT_EQ(gSlideShowChanged, platform::True);
}

// Pictures whose names clash with files already in the folder, in any letter case: the file
// there is kept, an identical one is used as it is, another gets the next free "(n)" name.
TEST_F(SaveCopiesTest, ClashingNamesKeepTheFilesThereInAnyLetterCase)
{
    machine.makeDir(QStringLiteral("C:\\Shows"));
    machine.writeFile(QStringLiteral("C:\\Shows\\P000.JPG"), "the show's own picture");
    machine.writeFile(QStringLiteral("C:\\Shows\\p001 (2).jpg"), "another");
    machine.writeFile(QStringLiteral("C:\\Other\\p001.jpg"), "picture 1, elsewhere");
    machine.makeDir(QStringLiteral("C:\\Shows\\p002.jpg")); // a folder in the way
    show({"C:\\Src\\p000.jpg", "C:\\Src\\p001.jpg", "C:\\Other\\p001.jpg", "C:\\Src\\p002.jpg", "C:\\Src\\p001.jpg"},
         {"a", "b", "c", "d", "e"});
    gSlideShowChanged = platform::True;
    gSaveSlides = platform::True;
    saveAsWhile(QStringLiteral("C:\\Shows"), [] {});

    const QStringList expected = {"p000 (2).jpg", "p001.jpg", "p001 (3).jpg", "p002 (2).jpg", "p001.jpg"};
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(slidesOf(machine.readFile(QStringLiteral("C:\\Shows\\Trip.cvq"))).first, expected);
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Shows\\P000.JPG")), "the show's own picture");
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Shows\\p000 (2).jpg")), "picture 0");
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Shows\\p001 (2).jpg")), "another");
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Shows\\p001 (3).jpg")), "picture 1, elsewhere");
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Shows\\p002 (2).jpg")), "picture 2");
    EXPECT_EQ(gSlideShowChanged, platform::False);
}

// Cancel in the progress window while the pictures are copied: the old file stays, the list
// stays as it was (absolute entries), and the show still counts as changed.
TEST_F(SaveCopiesTest, CancelWhileCopyingLeavesTheListAndTheOldFile)
{
    startShow();
    machine.makeDir(QStringLiteral("C:\\Shows"));
    machine.writeFile(QStringLiteral("C:\\Shows\\Trip.cvq"), "old show");
    saveAsWhile(QStringLiteral("C:\\Shows"), [] { QTest::mouseClick(WaitCopyFrm::instance().CmdCancel, Qt::LeftButton); }, {ui::kOK});
    EXPECT_EQ(lastPrompt(), "Save was canceled before it could complete, the slide show file was left as it was...");
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Shows\\Trip.cvq")), "old show");
    EXPECT_EQ(entries().first(), "C:\\Src\\p000.jpg");
    EXPECT_EQ(entries().size(), kSlides);
    EXPECT_EQ(ed().lblFilename->Caption(), "Untitled.cvq");
    EXPECT_EQ(gSlideShowChanged, platform::True);
}

} // namespace
} // namespace editortest
